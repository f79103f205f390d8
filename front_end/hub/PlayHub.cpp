/*
 * Wires the chooser's buttons: the two level buttons go straight to their browsers, while cancel
 * goes through the tab bar so that the tab state follows the page.
 */
#include "front_end/hub/PlayHub.h"

#include "front_end/hub/MenuSelectionTab.h"
#include "front_end/browsing/LevelBrowser.h"
#include "front_end/browsing/StoryModeLevelBrowser.h"
#include "shell/pages/UIHandler.h"

namespace TambleEngine::GraphicalInterface {
namespace {

template <class Page>
void GoToPage() {
  if (auto* page = UIHandler::TryGetUIObject<Page>()) page->GoTo();
}

}  // namespace

void PlayHub::OnInitPage() {
  UIObject::OnInitPage();
  if (storyModeButton) storyModeButton->SetOnClick([] { GoToPage<StoryModeLevelBrowser>(); });
  if (levelbrowserButton) levelbrowserButton->SetOnClick([] { GoToPage<LevelBrowser>(); });
  if (cancelButton) cancelButton->SetOnClick([this] { Cancel(); });
}

void PlayHub::Cancel() {
  using MainMenu::MenuSelectionTab;
  auto* tabBar = UIHandler::TryGetUIObject<MenuSelectionTab>();
  if (!tabBar) return;
  // Create is the one tab returned to as such; previous values of Home, Play and StoryMode lead
  // Home.
  if (MenuSelectionTab::PreviousTabType() == MenuSelectionTab::TabType::Create) {
    tabBar->ToCreateTab(nullptr);
  } else {
    tabBar->ToHomeTab(nullptr);
  }
}

}  // namespace TambleEngine::GraphicalInterface
