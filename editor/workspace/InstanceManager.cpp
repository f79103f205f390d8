#include "editor/workspace/InstanceManager.h"

namespace TambleEngine::GraphicalInterface::Editor {

void InstanceManager::Init() {
  onCreateCallbackList.clear();
  onAssetValuesChanged = nullptr;
}

}  // namespace TambleEngine::GraphicalInterface::Editor
