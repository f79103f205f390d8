// The edit-time drawing resource, the one levels hold. It adds the editor's
// paint-and-erase mask, stored as "maskTexture" whenever there is one, and
// SetImage, the one way editor pages change a sheet's picture, layers or
// mask: it runs the photo pipeline and rebuilds the geometry, the display
// texture and the mesh. Main thread only.
#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine_objects/Texture2D.h"
#include "level/Tamble.h"

namespace TambleEngine::Edit {

class Tamble : public Play::Tamble {
public:
  // A picture for SetImage. Handed over by its owner's pointer, it is taken
  // out of that pointer only when SetImage succeeds and otherwise stays with
  // the caller; handed over as a temporary it is the sheet's on success and
  // destroyed otherwise. Null is none; Keep is the one the sheet holds now.
  class TextureChoice {
  public:
    template <class Texture>
    requires std::derived_from<Texture, DataType::Texture2D> TextureChoice(std::unique_ptr<Texture>& lent)
        : texture(lent.get()), takeLent([&lent] { return std::unique_ptr<DataType::Texture2D>(lent.release()); }) {}
    template <class Texture>
    requires std::derived_from<Texture, DataType::Texture2D> TextureChoice(std::unique_ptr<Texture>&& given)
        : texture(given.get()), owned(std::move(given)) {}
    TextureChoice(std::nullptr_t) {}
    TextureChoice(TextureChoice&&) = default;
    TextureChoice& operator=(TextureChoice&&) = delete;
    ~TextureChoice();
    static TextureChoice Keep() {
      TextureChoice choice(nullptr);
      choice.keep = true;
      return choice;
    }

  private:
    friend class Tamble;
    std::unique_ptr<DataType::Texture2D> Take();

    DataType::Texture2D* texture = nullptr;
    std::function<std::unique_ptr<DataType::Texture2D>()> takeLent;
    std::unique_ptr<DataType::Texture2D> owned;
    bool keep = false;
  };

  using Play::Tamble::Tamble;
  ~Tamble() override;
  std::string_view FullClassName() const override { return "TambleEngine.Edit.Tamble"; }

  Json Serialize(BinaryCollection& collection, Flag flag) override;
  // "maskTexture", when present, is read into a new empty texture.
  void Deserialize(const Json& token, BinaryCollection& collection, Flag flag) override;
  void Clear() override;
  DataType::SuperDataType* GetMaskTexture() const override { return maskTexture.get(); }
  void SetMaskTexture(std::unique_ptr<DataType::SuperDataType> mask);

  // Takes the picture, the layers (none: no pipeline, an empty geometry)
  // and the mask, runs the pipeline over them, rebuilds the display
  // texture, the geometry and the mesh, and reports the change. An option
  // not given keeps the sheet's setting (the flags those of the current
  // geometry). Everything is made before anything is replaced: without a
  // colour texture, or when the pipeline fails (an unsupported layer, an
  // outline job that fails or times out), the error is logged, the sheet
  // stays exactly as it was and the result is false.
  bool SetImage(TextureChoice colorTexture, std::optional<LayerList> layerList, TextureChoice maskTexture,
                std::optional<float> reductionArg = std::nullopt,
                std::optional<bool> useEdgeDetectionArg = std::nullopt,
                std::optional<bool> lineRendererArg = std::nullopt, std::optional<bool> onewayArg = std::nullopt);
  // The picture of an image file with two layers, transparent ground and
  // opaque geometry, named `sheetName` (the file's stem when empty) + "_Tamble".
  // A file that cannot be read or decoded is logged and changes nothing
  // (false).
  bool LoadImage(const std::string& path, std::string sheetName);

private:
  std::unique_ptr<DataType::SuperDataType> maskTexture;
};

}  // namespace TambleEngine::Edit
