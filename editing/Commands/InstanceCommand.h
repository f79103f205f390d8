// What the commands on a placed instance share: the instance is addressed by
// its scene's index among the project's scenes and by its guid, and a
// command replayed against a project that no longer holds them is logged
// and does nothing.
#pragma once

#include <cstdint>
#include <string_view>

#include "editing/Commands/Command.h"

namespace TambleEngine::Play {
class Instance;
class Scene;
}  // namespace TambleEngine::Play

namespace TambleEngine::Edit::Commands {

class InstanceCommand : public Command {
protected:
  // The project, scene and guid of the instance.
  explicit InstanceCommand(const Play::Instance& instance);

  // None, logged behind the kind's name, when the scene is gone.
  Play::Scene* FindScene(std::string_view kind) const;
  Play::Instance* FindInstance(std::string_view kind) const;

  int sceneIndex = -1;
  std::uint32_t guid = 0;
};

}  // namespace TambleEngine::Edit::Commands
