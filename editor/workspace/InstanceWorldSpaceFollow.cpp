#include "editor/workspace/InstanceWorldSpaceFollow.h"

#include <string>

#include "foundation/Debug.h"
#include "platform/engine/World.h"

namespace TambleEngine::GraphicalInterface::Editor {

void InstanceWorldSpaceFollow::Init() {
  const auto followers = Platform::Engine::World::FindComponents<InstanceWorldSpaceFollow>(true);
  instance = followers.size() == 1 ? followers.front() : nullptr;
  if (followers.size() != 1) {
    Debug::LogError(std::string(className) + ": Expected one follower in the scene, found " +
                    std::to_string(followers.size()) + ".");
  }
}

InstanceWorldSpaceFollow* InstanceWorldSpaceFollow::Instance() {
  if (!instance) Debug::LogError(std::string(className) + ": Tried getting instance, but it wasn't in scene.");
  return instance.Get();
}

}  // namespace TambleEngine::GraphicalInterface::Editor
