// The edit-time drawing resource, the one levels hold: it adds the editor's
// paint-and-erase mask, stored as "maskTexture" (with the Edit flag)
// when set.
#pragma once

#include <memory>

#include "level/Tamble.h"

namespace TambleEngine::Edit {

class Tamble : public Play::Tamble {
public:
  using Play::Tamble::Tamble;
  ~Tamble() override;
  std::string_view FullClassName() const override { return "TambleEngine.Edit.Tamble"; }

  Json Serialize(BinaryCollection& collection, Flag flag) override;
  // "maskTexture", when present, is read into a new empty texture.
  void Deserialize(const Json& token, BinaryCollection& collection, Flag flag) override;
  void Clear() override;
  DataType::SuperDataType* GetMaskTexture() const override { return maskTexture.get(); }
  void SetMaskTexture(std::unique_ptr<DataType::SuperDataType> mask);

private:
  std::unique_ptr<DataType::SuperDataType> maskTexture;
};

}  // namespace TambleEngine::Edit
