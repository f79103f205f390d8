/*
 * Carries out the steps of a shared link through the game's own pages and dialogs. The link
 * manager decides which step comes next; each method here does one of them and, where a widget or
 * manager is absent, either falls back on the base class or does nothing. The open methods give a
 * page its search or contest before going to it, so that the page already has them when it is
 * entered.
 */
#include "front_end/browsing/SharedLevelScreens.h"

#include <memory>

#include "front_end/browsing/LevelBrowser.h"
#include "front_end/contests/EventLevelbrowser.h"
#include "front_end/contests/EventTab.h"
#include "front_end/hub/MenuSelectionTab.h"
#include "progression/Events/EventManager.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/loading/LoadingScreenManagerBehaviour.h"
#include "shell/pages/UIHandler.h"
#include "shell/scenes/SceneHandler.h"
#include "widgets/ConfirmScreen.h"

namespace TambleEngine::GraphicalInterface {

namespace {

using SharedLevel = Network::GetLevelManager::SharedLevel;

// Builds a search that holds only the linked level's ID; both browsers take it in this form.
std::shared_ptr<const SharedLevel> SearchOf(const SharedLevelScreens::LevelInfo& level) {
  return std::make_shared<const SharedLevel>(SharedLevel{level.LevelID});
}

}  // namespace

void SharedLevelScreens::ShowConfirm(const ConfirmRequest& request) {
  ConfirmScreen* screen = ConfirmScreen::CreateStandardConfirmScreen(request.templateName);
  if (!screen) {
    // Without the template the shell's own dialog still asks.
    Screens::ShowConfirm(request);
    return;
  }
  screen->Set(request.text, request.cancelButton, request.onConfirm);
  // An unset order leaves the canvas as the template made it.
  if (request.sortOrder)
    if (Platform::UI::Canvas* canvas = screen->GetCanvas()) canvas->SetSortingOrder(*request.sortOrder);
  // Only a request for native buttons is passed on; otherwise the screen keeps its own setting.
  if (request.nativeButtons) screen->SetNativeButtons(true);
}

void SharedLevelScreens::WhenLoadingFinished(Action action) {
  if (!LoadingScreenManagerBehaviour::Exists()) {
    Screens::WhenLoadingFinished(std::move(action));
    return;
  }
  LoadingScreenManagerBehaviour::OnFinishedLoading().Add(std::move(action));
}

bool SharedLevelScreens::InMainMenu() const {
  return SceneHandler::CurrentSceneIndex() == SceneHandler::SceneIndex::MAINMENU;
}

void SharedLevelScreens::ChangeToMainMenu(Action whenSetUp) {
  SceneHandler::GoToScene(SceneHandler::SceneIndex::MAINMENU, std::move(whenSetUp), {},
                          LoadingScreenManager::LoadingType::ILLUSTRATEDRAWING1, true);
}

bool SharedLevelScreens::HasEvent(int eventId) const { return Events::EventManager::GetEvent(eventId) != nullptr; }

void SharedLevelScreens::OpenLevelBrowser(const LevelInfo& level) {
  auto* browser = UIHandler::TryGetUIObject<LevelBrowser>();
  if (!browser) return;
  browser->Set(std::nullopt, std::nullopt, std::nullopt, true, SearchOf(level));
  // The tab bar does the navigation when there is one. Without it the browser is opened directly,
  // unless it is already the current page.
  if (auto* tabBar = UIHandler::TryGetUIObject<MainMenu::MenuSelectionTab>()) {
    tabBar->ToPlay();
  } else if (UIObject::CurrentUIObject() != browser) {
    browser->GoTo();
  }
}

void SharedLevelScreens::OpenEventTab(int eventId, Action onArrival) {
  auto* tab = UIHandler::TryGetUIObject<Events::EventTab>();
  if (!tab) return;
  // Both values are class-wide and are set before GoTo, so they are in place when the tab is
  // entered.
  Events::EventTab::ResetEventOnEnter = true;
  Events::EventTab::CurrentEventIndex = eventId;
  tab->GoTo(std::move(onArrival));
}

void SharedLevelScreens::OpenEventLevelBrowser(int eventId, const LevelInfo& level) {
  auto* browser = UIHandler::TryGetUIObject<Events::EventLevelbrowser>();
  // The contest is looked up again here, since an earlier HasEvent says nothing about this moment.
  // If it or the page is missing, nothing opens.
  const auto contest = Events::EventManager::GetEvent(eventId);
  if (!browser || !contest) return;
  browser->Set(contest, SearchOf(level));
  browser->GoTo();
}

void SharedLevelScreens::Install() { Network::SocialLinkManager::Install(std::make_unique<SharedLevelScreens>()); }

}  // namespace TambleEngine::GraphicalInterface
