#include "front_end/hub/MainMenuTab.h"

#include <memory>

#include "front_end/hub/MenuSelectionTab.h"
#include "platform/ui/RectTransform.h"
#include "shell/pages/UIHandler.h"

namespace TambleEngine::GraphicalInterface::MainMenu {
namespace {

// The pressed button is the origin of the page transition.
std::shared_ptr<UIElement::UXData> From(ButtonInterface& button) {
  return std::make_shared<UIElement::UXData>(&Platform::UI::RectTransform::Of(button.GetSceneObject()));
}

}  // namespace

MenuSelectionTab* MainMenuTab::TabBar() { return UIHandler::TryGetUIObject<MenuSelectionTab>(); }

void MainMenuTab::OnInitPage() {
  UIObject::OnInitPage();
  if (playButton)
    playButton->SetOnClick([this] {
      if (auto* bar = TabBar()) bar->ToPlay(From(*playButton));
    });
  if (createButton) {
    createButton->SetOnClick([this] {
      if (auto* bar = TabBar()) bar->ToCreateTab(From(*createButton));
    });
  }
  if (storyModeButton) {
    storyModeButton->SetOnClick([this] {
      if (auto* bar = TabBar()) bar->ToStoryMode(From(*storyModeButton));
    });
  }
}

void MainMenuTab::OnEnter() {
  UIObject::OnEnter();
  if (auto* bar = TabBar()) bar->SetTabSelected(MenuSelectionTab::TabType::Home);
}

}  // namespace TambleEngine::GraphicalInterface::MainMenu
