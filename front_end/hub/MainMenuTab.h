// The Home tab's page. Its play, create and story-mode buttons lead to the
// other tabs through the tab bar; entering it reports the Home tab.
#pragma once

#include "shell/pages/UIObject.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::GraphicalInterface::MainMenu {

class MenuSelectionTab;

class MainMenuTab : public UIObject {
public:
  ButtonInterface* playButton = nullptr;
  ButtonInterface* createButton = nullptr;
  ButtonInterface* storyModeButton = nullptr;

protected:
  void OnInitPage() override;
  void OnEnter() override;

private:
  static MenuSelectionTab* TabBar();
};

}  // namespace TambleEngine::GraphicalInterface::MainMenu
