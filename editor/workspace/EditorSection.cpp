#include "editor/workspace/EditorSection.h"

#include "shell/loading/LoadingScreenManager.h"
#include "shell/scenes/SceneHandler.h"

namespace TambleEngine::GraphicalInterface::Editor {

void EditorSection::Initialize() {
  Section::Initialize();
  LoadingScreenManager::EndLoading(LoadingScreenManager::EndLoadingType::ALLOWOVERRIDE);
  SceneHandler::OnSceneFullyInitialized();
}

}  // namespace TambleEngine::GraphicalInterface::Editor
