#include "front_end/hub/MainMenuSection.h"

#include "shell/loading/LoadingScreenManager.h"
#include "shell/scenes/SceneHandler.h"

namespace TambleEngine::GraphicalInterface::MainMenu {

void MainMenuSection::Initialize() {
  Section::Initialize();
  LoadingScreenManager::EndLoading(LoadingScreenManager::EndLoadingType::ALLOWOVERRIDE);
  SceneHandler::OnSceneFullyInitialized();
}

}  // namespace TambleEngine::GraphicalInterface::MainMenu
