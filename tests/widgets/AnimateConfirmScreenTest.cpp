// The animated yes/no dialog: the enter sound and animator state when set,
// and on destruction the exit sound, the page flow resumed and the animator
// state switched at once, the dialog gone after the exit's length, further
// answers refused meanwhile, and the destroy actions run exactly once, at
// the start or at the end of the exit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/AnimatorController.h"
#include "platform/ui/Palette.h"
#include "shell/effects/UIAnimator.h"
#include "widgets/AnimateConfirmScreen.h"
#include "widgets/support/DialogFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using Platform::Engine::Handle;

// Registers a dialog template under this name, opens real screens from it and follows them from
// Set to the end of their exit. The fixture's `answers` and `sounds` lists record what ran and in
// which order, while the animator's STATE parameter shows which phase the screen is in. Time moves
// only through the fixture's waits, so each check falls at a chosen point of the exit.
constexpr const char* animatedScreen = "TestAnimateConfirmScreen";

// One looping state and no transitions: changing STATE leads to no other state. The tests look
// only at the parameter the screen writes, whose default is 0.
std::shared_ptr<const Platform::UI::AnimatorController> StateMachine() {
  auto controller = std::make_shared<Platform::UI::AnimatorController>();
  controller->parameters.push_back({"STATE", Platform::UI::AnimatorParameterType::Int, 0.0f});
  Platform::UI::AnimatorState idle;
  idle.name = "Idle";
  idle.clip.name = "Idle";
  idle.clip.loop = true;
  controller->states.push_back(idle);
  return controller;
}

class AnimateConfirmScreenTest : public DialogFixture {
protected:
  void SetUp() override {
    DialogFixture::SetUp();
    RegisterDialogTemplate(animatedScreen, [](SceneObject& root) {
      auto& screen = root.AddComponent<AnimateConfirmScreen>();
      DialogTemplates::BuildConfirmLayout(root, screen, "Great", "Close", Platform::UI::Palette::Success);
      // Attached by hand, because the shared confirm layout built above is used for the buttons
      // and text only.
      screen.animHandler = &root.AddComponent<UIAnimator>(StateMachine());
    });
  }

  AnimateConfirmScreen& Open() {
    auto& screen = Track(dynamic_cast<AnimateConfirmScreen*>(ConfirmScreen::CreateStandardConfirmScreen(animatedScreen)));
    // Only the dialog's own sounds are of interest here.
    screen.confirmButton->onClickSound.clear();
    screen.cancelButton->onClickSound.clear();
    return screen;
  }

  // Reads the parameter by the same name that StateMachine declares.
  static int State(AnimateConfirmScreen& screen) { return screen.animHandler->Get().GetInteger("STATE"); }
};

TEST_F(AnimateConfirmScreenTest, SetPlaysTheEnterSoundAndShowsTheEnterState) {
  AnimateConfirmScreen& screen = Open();
  // Opening alone leaves the parameter at its default; it is Set that moves it.
  EXPECT_EQ(State(screen), 0);
  screen.Set("Rank up!", false, Note("confirm"));
  EXPECT_EQ(State(screen), AnimateConfirmScreen::shownState);
  EXPECT_EQ(sounds, (std::vector<std::string>{"UI_RankUp_Confetti_FANFARE"}));
  EXPECT_TRUE(UIHandler::IsUILocked());

  // The second dialog goes through the overload with two actions instead of a flag, and must add
  // exactly one more enter sound.
  AnimateConfirmScreen& other = Open();
  other.Set("Again", Note("confirm"), Note("cancel"));
  EXPECT_EQ(State(other), AnimateConfirmScreen::shownState);
  EXPECT_EQ(sounds.size(), 2u);
}

TEST_F(AnimateConfirmScreenTest, AConfirmedScreenLeavesAtOnceAndGoesAfterTheExitRefusingAnswersMeanwhile) {
  AnimateConfirmScreen& screen = Open();
  // A handle can still be asked whether the object is gone after its destruction, when the
  // `screen` reference may no longer be used.
  const Handle<SceneObject> object(&screen.GetSceneObject());
  screen.Set("Rank up!", true, Note("confirm"));
  // Drops the enter sound so that the next check sees the exit sound alone.
  sounds.clear();
  // Within the cool-down the screen refuses to leave, as the last test shows, so the press has to
  // come later.
  PastCoolDown();
  Press(*screen.confirmButton);
  EXPECT_EQ(answers, (std::vector<std::string>{"confirm"}));
  EXPECT_EQ(sounds, (std::vector<std::string>{"Gameplay_Cannon_Explosion"}));
  EXPECT_FALSE(UIHandler::IsUILocked());
  EXPECT_EQ(State(screen), AnimateConfirmScreen::leavingState);
  EXPECT_TRUE(screen.IsDestroying());

  // In the middle of the exit: both buttons and a direct call are tried, and neither list may
  // grow.
  Wait(0.2);
  Press(*screen.confirmButton);
  Press(*screen.cancelButton);
  EXPECT_FALSE(screen.DestroyInterface());
  EXPECT_EQ(answers, (std::vector<std::string>{"confirm"}));
  EXPECT_EQ(sounds.size(), 1u);
  ASSERT_FALSE(object.IsDestroyed());

  // Brings the total to 0.48 s. The destroy action appears only now, so by default it runs at the
  // end of the exit.
  Wait(0.28);
  EXPECT_EQ(answers, (std::vector<std::string>{"confirm", "destroyed"}));
  EXPECT_TRUE(object.IsDestroyed());
}

TEST_F(AnimateConfirmScreenTest, TheDestroyActionsRunOnceAtTheStartOrTheEndOfTheExit) {
  for (const bool afterAnimation : {true, false}) {
    SCOPED_TRACE(afterAnimation ? "after the exit" : "as the exit starts");
    answers.clear();
    AnimateConfirmScreen& screen = Open();
    const Handle<SceneObject> object(&screen.GetSceneObject());
    screen.invokeOnDestroyCallbackAfterAnimation = afterAnimation;
    screen.Set("Done", false, Action());
    PastCoolDown();
    screen.Confirm();
    // Confirm has no action of its own here, so the count is that of the destroy action: 0 or 1
    // now, and 1 in both cases after the exit.
    EXPECT_EQ(answers.size(), afterAnimation ? 0u : 1u);
    Wait(0.5);
    EXPECT_EQ(answers, (std::vector<std::string>{"destroyed"}));
    EXPECT_TRUE(object.IsDestroyed());
  }
}

TEST_F(AnimateConfirmScreenTest, EmptySoundKeysPlayNothingAndAScreenWithinItsCoolDownDoesNotLeave) {
  AnimateConfirmScreen& screen = Open();
  screen.audioKeyOnEnter.clear();
  screen.audioKeyOnExit.clear();
  screen.Set("Quiet", false, Action());
  // Called straight after Set, so it is refused and the state stays as shown; the same call after
  // the cool-down succeeds.
  EXPECT_FALSE(screen.DestroyInterface());
  EXPECT_FALSE(screen.IsDestroying());
  EXPECT_EQ(State(screen), AnimateConfirmScreen::shownState);
  PastCoolDown();
  EXPECT_TRUE(screen.DestroyInterface());
  EXPECT_TRUE(sounds.empty());
}

}  // namespace
