#include "editor/workspace/EditorCategories.h"

#include <string>

#include "foundation/Debug.h"
#include "platform/engine/World.h"

namespace TambleEngine::GraphicalInterface::Editor {

EditorCategories* EditorCategories::Instance() {
  if (!instance) instance = Platform::Engine::World::FindComponent<EditorCategories>(true);
  if (!instance) {
    Debug::LogError(std::string(className) +
                    ": Instance wasn't found, please make sure there is an instance in the scene from start.");
  }
  return instance.Get();
}

}  // namespace TambleEngine::GraphicalInterface::Editor
