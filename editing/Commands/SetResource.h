// A resource set into a blueprint's slot of its kind: reverting empties the
// slot. Both are addressed by their indices in the active project.
#pragma once

#include <typeindex>

#include "editing/Commands/Command.h"

namespace TambleEngine::Play {
class Resource;
}
namespace TambleEngine::Edit {
class Blueprint;
}

namespace TambleEngine::Edit::Commands {

class SetResource final : public Command {
public:
  static constexpr std::string_view fullClassName = "TambleEngine.Edit.Commands.SetResource";

  SetResource(const Edit::Blueprint& blueprint, const Play::Resource& resource);

  void Execute() override;
  void Revert() override;

private:
  // None, logged, when the blueprint is gone.
  Edit::Blueprint* FindBlueprint() const;

  int blueprintIndex = -1;
  int resourceIndex = -1;
  std::type_index resourceType;
};

}  // namespace TambleEngine::Edit::Commands
