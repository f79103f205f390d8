// Esc presses what a person would reach for first: a shown dialog's cancel,
// else the page's Back, else the play test's pause; never one that is
// hidden, disabled or covered.
#include "app/EscapeAsBack.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/support/UIFixture.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace {

using Platform::Engine::SceneObject;
using TambleEngine::GraphicalInterface::ButtonInterface;

// Two canvases, the dialog above the page, with buttons that record their clicks.
class EscapeAsBackTest : public UITest::UIFixture {
protected:
  void SetUp() override {
    UIFixture::SetUp();
    MakeEventSystem();
    page = &MakeCanvas("page", 0).GetSceneObject();
    dialog = &MakeCanvas("dialog", 1).GetSceneObject();
  }

  ButtonInterface& Button(SceneObject& parent, const std::string& name, Platform::UI::Vector2 min) {
    SceneObject& object = MakeImage(parent, name, min, {100, 60}).GetSceneObject();
    auto& button = object.AddComponent<ButtonInterface>();
    // The separator makes a second click visible, as "BackButton;BackButton;".
    button.SetOnClick([this, name] { clicked += name + ";"; });
    button.StartUp();
    button.Init();
    return button;
  }

  SceneObject* page = nullptr;
  SceneObject* dialog = nullptr;
  std::string clicked;
};

TEST_F(EscapeAsBackTest, PrefersTheDialogsCancelThenThePagesBackThenThePause) {
  ButtonInterface& pause = Button(*page, "Button_PauseMenu", {600, 500});
  ButtonInterface& back = Button(*page, "BackButton", {20, 500});
  ButtonInterface& cancel = Button(*dialog, "CancelButton", {300, 200});
  EXPECT_EQ(TambleApp::EscapeAsBack::Target(), &cancel);
  // Takes away the current target step by step: hiding the cancel uncovers the Back, and disabling
  // that leaves the pause.
  cancel.GetSceneObject().SetActive(false);
  EXPECT_EQ(TambleApp::EscapeAsBack::Target(), &back);
  back.SetInteractable(false);
  EXPECT_EQ(TambleApp::EscapeAsBack::Target(), &pause);
}

TEST_F(EscapeAsBackTest, PassesOverABackCoveredByADialogsShade) {
  Button(*page, "BackButton", {20, 500});
  // The shade spans 800 by 600 from the origin and so covers the Back, which reaches from 20,500
  // to 120,560. The dialog has no cancel of its own, so no target remains.
  MakeImage(*dialog, "Shade", {0, 0}, {800, 600});
  EXPECT_EQ(TambleApp::EscapeAsBack::Target(), nullptr);
}

TEST_F(EscapeAsBackTest, TheKeyClicksTheTarget) {
  Button(*page, "BackButton", {20, 500});
  Platform::UI::ScriptedInput::PressKey(Platform::UI::Key::Escape);
  // The frame has to take in the scripted key before AfterFrame can act on it.
  Step();
  TambleApp::EscapeAsBack::AfterFrame();
  EXPECT_EQ(clicked, "BackButton;");
}

}  // namespace
