// The main menu's tab bar: a page that stays on screen above the front end
// and owns the current main-menu tab. Every front-end page of a tab reports
// itself through SetTabSelected; flows return to a tab through ToHomeTab,
// ToPlay, ToCreateTab and ToStoryMode. The tab state is class-wide and
// survives scene changes. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/TypeName.h"
#include "platform/ui/Label.h"
#include "shell/pages/UIObject.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::GraphicalInterface::MainMenu {

class MenuSelectionTab : public UIObject {
public:
  static constexpr const char* fullClassName =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::MainMenu::MenuSelectionTab>();
  // The back button's visibility transition.
  static constexpr float backButtonTransitionTime = 0.4f;

  enum class TabType : std::int32_t { Home = 0, Play = 1, Create = 2, StoryMode = 3 };

  ButtonInterface* settingsButton = nullptr;
  Platform::UI::Label* versionNumberText = nullptr;
  ButtonInterface* backButton = nullptr;

  void SetTabSelected(TabType tabType);
  void ToHomeTab(std::shared_ptr<UXData> uxData = nullptr);
  void ToPlay(std::shared_ptr<UXData> uxData = nullptr);
  void ToCreateTab(std::shared_ptr<UXData> uxData = nullptr);
  void ToStoryMode(std::shared_ptr<UXData> uxData = nullptr);

  static void SetNextTab(TabType tabType);
  static TabType NextTab();
  static TabType CurrentTabType();
  static void SetCurrentTabType(TabType tabType);
  static TabType PreviousTabType();
  static void SetPreviousTabType(TabType tabType);
  // The enumerator's name, or its number when out of range.
  static const char* TabName(TabType tabType);
  // All three back to Home.
  static void ResetForTests();

protected:
  void OnInitPage() override;
  void OnEnter() override;

private:
  // Goes to the page unless it is the current one, keeping the previous report callback.
  static void GoToUnlessCurrent(UIObject* page, std::shared_ptr<UXData> uxData);
};

}  // namespace TambleEngine::GraphicalInterface::MainMenu
