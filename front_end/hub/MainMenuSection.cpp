/*
 * Opens the tab bar, then ends the loading screen and reports the scene initialized, in that
 * order. Instance() searches the scene on first use and keeps a handle, which UnInitialize()
 * clears.
 */
#include "front_end/hub/MainMenuSection.h"

#include <string>

#include "foundation/Debug.h"
#include "front_end/hub/HubServices.h"
#include "front_end/hub/MenuSelectionTab.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/pages/UIHandler.h"
#include "shell/scenes/SceneHandler.h"
#include "shell/utility/UtilityTemplates.h"

namespace TambleEngine::GraphicalInterface::MainMenu {
namespace {

Platform::Engine::Handle<MainMenuSection>& Cached() {
  static Platform::Engine::Handle<MainMenuSection> instance;
  return instance;
}

}  // namespace

MainMenuSection* MainMenuSection::Instance() {
  // The scene is searched only while the handle yields nothing, so after a miss the next call
  // searches and logs again.
  if (!Cached().Get())
    Cached() = Platform::Engine::Handle<MainMenuSection>(Utility::GetObjectInScene<MainMenuSection>());
  if (!Cached().Get()) {
    Debug::LogError(std::string(fullClassName) +
                    ": Instance wasn't found, please make sure there is an instance in the scene from start.");
  }
  return Cached().Get();
}

void MainMenuSection::Initialize() {
  Section::Initialize();
  HubServices::Current().SetCurrencyBarVisible(true, true, true);
  if (auto* tabBar = UIHandler::TryGetUIObject<MenuSelectionTab>()) tabBar->GoTo();
  LoadingScreenManager::EndLoading(LoadingScreenManager::EndLoadingType::ALLOWOVERRIDE);
  SceneHandler::OnSceneFullyInitialized();
}

void MainMenuSection::UnInitialize() {
  Section::UnInitialize();
  // Clearing the handle makes the next Instance() call search afresh instead of relying on the
  // section that has ended.
  Cached() = {};
}

}  // namespace TambleEngine::GraphicalInterface::MainMenu
