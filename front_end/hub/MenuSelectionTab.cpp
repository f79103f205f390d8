/*
 * Holds the current, previous and next tab in one state shared by the whole class and moves the
 * front end between tabs. Each of the four tab methods first selects its tab, which shifts the
 * state and sets music, camera and back button, and then goes to that tab's page. A flow that
 * wants a particular tab after the menu is entered stores it beforehand with SetNextTab, and
 * OnEnter uses it up.
 */
#include "front_end/hub/MenuSelectionTab.h"

#include <stdexcept>
#include <string>

#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "foundation/VersionManager.h"
#include "front_end/browsing/LevelBrowser.h"
#include "front_end/hub/CreateManageTab.h"
#include "front_end/hub/HubServices.h"
#include "front_end/hub/MainMenuTab.h"
#include "front_end/hub/SettingsManager.h"
#include "front_end/browsing/StoryModeLevelBrowser.h"
#include "shell/pages/UIHandler.h"

namespace TambleEngine::GraphicalInterface::MainMenu {
namespace {

struct TabState {
  MenuSelectionTab::TabType current = MenuSelectionTab::TabType::Home;
  MenuSelectionTab::TabType previous = MenuSelectionTab::TabType::Home;
  MenuSelectionTab::TabType next = MenuSelectionTab::TabType::Home;
};

TabState& Tabs() {
  static TabState state;
  return state;
}

}  // namespace

void MenuSelectionTab::SetTabSelected(TabType tabType) {
  // Must run before current is overwritten: selecting Play while Create is current leaves previous
  // at Create, which PlayHub::Cancel reads.
  Tabs().previous = Tabs().current;
  Tabs().current = tabType;
  HubServices::Current().PlayMusic("Music_MainMenu", true);
  HubServices::Current().ActivateWorldCamera();
  // The bounds mirror Home = 0 to StoryMode = 3, so a tab added to the enum needs this limit
  // raised.
  if (static_cast<std::int32_t>(tabType) > 3 || static_cast<std::int32_t>(tabType) < 0) {
    Debug::LogError(std::string(fullClassName) + ": Invalid tab type.");
    return;
  }
  if (backButton) backButton->ToggleVisibilityWithEffect(tabType != TabType::Home, backButtonTransitionTime, {}, true);
}

void MenuSelectionTab::GoToUnlessCurrent(UIObject* page, std::shared_ptr<UXData> uxData) {
  // The tab is already selected by now, so with no page, or with the page already current, only
  // the navigation and its data are dropped.
  if (!page || page == UIObject::CurrentUIObject()) return;
  page->GoTo(true, nullptr, std::move(uxData));
}

void MenuSelectionTab::ToHomeTab(std::shared_ptr<UXData> uxData) {
  SetTabSelected(TabType::Home);
  GoToUnlessCurrent(UIHandler::TryGetUIObject<MainMenuTab>(), std::move(uxData));
}

void MenuSelectionTab::ToPlay(std::shared_ptr<UXData> uxData) {
  SetTabSelected(TabType::Play);
  GoToUnlessCurrent(UIHandler::TryGetUIObject<LevelBrowser>(), std::move(uxData));
}

void MenuSelectionTab::ToCreateTab(std::shared_ptr<UXData> uxData) {
  SetTabSelected(TabType::Create);
  GoToUnlessCurrent(UIHandler::TryGetUIObject<CreateManageTab>(), std::move(uxData));
}

void MenuSelectionTab::ToStoryMode(std::shared_ptr<UXData> uxData) {
  SetTabSelected(TabType::StoryMode);
  GoToUnlessCurrent(UIHandler::TryGetUIObject<StoryModeLevelBrowser>(), std::move(uxData));
}

void MenuSelectionTab::SetNextTab(TabType tabType) { Tabs().next = tabType; }
MenuSelectionTab::TabType MenuSelectionTab::NextTab() { return Tabs().next; }
MenuSelectionTab::TabType MenuSelectionTab::CurrentTabType() { return Tabs().current; }
// Writes the field alone: unlike SetTabSelected it leaves previous, music, camera and back button
// untouched.
void MenuSelectionTab::SetCurrentTabType(TabType tabType) { Tabs().current = tabType; }
MenuSelectionTab::TabType MenuSelectionTab::PreviousTabType() { return Tabs().previous; }
void MenuSelectionTab::SetPreviousTabType(TabType tabType) { Tabs().previous = tabType; }
void MenuSelectionTab::ResetForTests() { Tabs() = TabState{}; }

const char* MenuSelectionTab::TabName(TabType tabType) {
  switch (tabType) {
    case TabType::Home: return "Home";
    case TabType::Play: return "Play";
    case TabType::Create: return "Create";
    case TabType::StoryMode: return "StoryMode";
  }
  return "Invalid";
}

void MenuSelectionTab::OnInitPage() {
  UIObject::OnInitPage();
  if (settingsButton) settingsButton->SetOnClick([] { SettingsManager::Open(nullptr); });
  if (versionNumberText) versionNumberText->SetText(VersionManager::CurrentVersionNumber());
  if (backButton) {
    backButton->SetOnClick([this] { ToHomeTab(nullptr); });
    // Starts hidden to match Home as the first tab; SetTabSelected shows it on the others.
    backButton->SetActive(false);
  }
}

void MenuSelectionTab::OnEnter() {
  UIObject::OnEnter();
  const TabType tab = Tabs().next;
  // Reset before the switch returns, so a stored tab serves one entry: after SetNextTab(Play) this
  // entry leads to Play and the following one to Home.
  Tabs().next = TabType::Home;
  switch (tab) {
    case TabType::Home: ToHomeTab(nullptr); return;
    case TabType::Play: ToPlay(nullptr); return;
    case TabType::Create: ToCreateTab(nullptr); return;
    case TabType::StoryMode: ToStoryMode(nullptr); return;
  }
  ErrorHandler::ErrorExceptionInterface::DoException(std::runtime_error("Invalid menu type. Quitting application."),
                                                     true);
}

}  // namespace TambleEngine::GraphicalInterface::MainMenu
