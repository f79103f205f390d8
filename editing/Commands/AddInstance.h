// A placed instance: executing places it again from its stored copy,
// reverting removes it.
#pragma once

#include <memory>

#include "editing/Commands/InstanceCommand.h"
#include "foundation/BinaryCollectionArray.h"
#include "foundation/ISerializable.h"

namespace TambleEngine::Edit::Commands {

class AddInstance final : public InstanceCommand {
public:
  static constexpr std::string_view fullClassName = "TambleEngine.Edit.Commands.AddInstance";

  explicit AddInstance(Play::Instance& instance);

  // A new edit-time instance in the scene, read from the copy and initialised.
  void Execute() override;
  // The instance with the guid leaves the scene; its game object is not
  // recycled.
  void Revert() override;

private:
  BinaryCollectionArray bc;
  Json jInstance;
};

}  // namespace TambleEngine::Edit::Commands
