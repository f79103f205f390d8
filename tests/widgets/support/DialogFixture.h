// A running main-menu scene with the real UI handler, so that a dialog
// made from a template initialises as it is made; the shipped dialog
// templates registered, menu sounds recorded, and helpers to pass the
// activation cool-down and to press the framework buttons.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Templates.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "shell/services/MenuSoundPlayer.h"
#include "shell/pages/PageHandler.h"
#include "shell/pages/UIHandler.h"
#include "shell/services/UIServices.h"
#include "shell/support/RecordingUIServices.h"
#include "shell/support/ShellFixture.h"
#include "widgets/DialogTemplates.h"

class RecordingSounds final : public TambleEngine::GraphicalInterface::MenuSoundPlayer {
public:
  explicit RecordingSounds(std::vector<std::string>& sink) : played(sink) {}
  void PlayMenuSound(const std::string& clipListName) override { played.push_back(clipListName); }
  std::vector<std::string>& played;
};

class DialogFixture : public ShellTest::ShellFixture {
protected:
  using SceneObject = Platform::Engine::SceneObject;
  using Action = TambleEngine::GraphicalInterface::Utility::ActionDelegate;

  void SetUp() override {
    using namespace TambleEngine::GraphicalInterface;
    ShellFixture::SetUp();
    PageHandler::Install(nullptr);  // the UI handler
    UIServices::Install(std::make_unique<TestSupport::RecordingUIServices>(std::make_shared<TestSupport::EventLog>()));
    MenuSoundPlayer::Install(std::make_unique<RecordingSounds>(sounds));
    ButtonInterface::ResetForTests();
    RegisterGameScenes();
    ASSERT_TRUE(StartUpToMainMenu());
    ASSERT_TRUE(UIHandler::IsInit());
    DialogTemplates::Register();
  }

  void TearDown() override {
    using namespace TambleEngine::GraphicalInterface;
    for (const std::string& path : testTemplates) Platform::Engine::Templates::Unregister(path);
    DialogTemplates::Unregister();
    UIHandler::UnPause();
    UIHandler::ResetForTests();
    UIServices::Install(nullptr);
    MenuSoundPlayer::Install(nullptr);
    ButtonInterface::ResetForTests();
    ShellFixture::TearDown();
  }

  // Frames of 0.02 s until `seconds` have passed.
  static void Wait(double seconds) { Frames(static_cast<int>(seconds / 0.02 + 0.5)); }
  // Past the activation cool-down (0.12 s) of a dialog made just now.
  static void PastCoolDown() { Wait(0.14); }

  // A dialog template of the test's own, under the UI's essential assets.
  void RegisterDialogTemplate(const std::string& name, Platform::Engine::Templates::Builder builder) {
    testTemplates.push_back(std::string(TambleEngine::GraphicalInterface::UIHandler::UIESSENTIALRESOURCEPATH) + name);
    Platform::Engine::Templates::Register(testTemplates.back(), std::move(builder));
  }

  // The dialog just made, its destruction noted as "destroyed".
  template <class Dialog>
  Dialog& Track(Dialog* dialog) {
    EXPECT_NE(dialog, nullptr);
    dialog->AddOnDestroyCallback(Note("destroyed"));
    return *dialog;
  }

  static bool Shown(const Platform::Engine::Handle<TambleEngine::GraphicalInterface::ButtonInterface>& button) {
    return button->GetSceneObject().ActiveSelf();
  }

  static void Press(TambleEngine::GraphicalInterface::ButtonInterface& button) { button.OnPointerUpEvent(false); }

  // An action that notes `what` in `answers`.
  Action Note(std::string what) {
    return [this, what = std::move(what)] { answers.push_back(what); };
  }

  std::vector<std::string> sounds;
  // What the actions made by Note noted, in order.
  std::vector<std::string> answers;
  std::vector<std::string> testTemplates;
};
