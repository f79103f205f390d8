#include "editor/workspace/InstanceInfoBar.h"

#include <string>

#include "foundation/Debug.h"
#include "platform/engine/World.h"

namespace TambleEngine::GraphicalInterface::Editor {

void InstanceInfoBar::Init() {
  const auto bars = Platform::Engine::World::FindComponents<InstanceInfoBar>(true);
  instance = bars.size() == 1 ? bars.front() : nullptr;
  if (bars.size() != 1) {
    Debug::LogError(std::string(className) + ": Expected one info bar in the scene, found " +
                    std::to_string(bars.size()) + ".");
  }
}

void InstanceInfoBar::UpdateCall() {
  if (InstanceInfoBar* bar = instance.Get()) ++bar->frameUpdates;
}

}  // namespace TambleEngine::GraphicalInterface::Editor
