// A resource of the active project: executing makes it again from its stored
// copy, reverting removes it (its referencers stay).
#pragma once

#include <typeindex>

#include "editing/Commands/Command.h"
#include "foundation/BinaryCollectionArray.h"
#include "foundation/ISerializable.h"

namespace TambleEngine::Play {
class Resource;
}

namespace TambleEngine::Edit::Commands {

class CreateResource final : public Command {
public:
  static constexpr std::string_view fullClassName = "TambleEngine.Edit.Commands.CreateResource";

  explicit CreateResource(Play::Resource& resource);

  void Execute() override;
  void Revert() override;

private:
  int resourceIndex = -1;
  BinaryCollectionArray bc;
  Json jNode;
  std::type_index resourceType;
};

}  // namespace TambleEngine::Edit::Commands
