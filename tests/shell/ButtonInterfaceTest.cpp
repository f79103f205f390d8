// The button base: the click rules (lock, the shelf-drag gate, cooldown,
// interactable flag and feedback, one-shot and override actions), the
// greyed and pressed looks, the press and release feedback kinds, ribbons,
// and the label and picture operations.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/Texture2D.h"
#include "platform/ui/AspectRatioFitter.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "shell/widget_bases/ButtonInterfaceClickEffect.h"
#include "shell/services/MenuSoundPlayer.h"
#include "shell/services/UIParticleBursts.h"
#include "shell/support/WidgetFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using ClickType = ButtonInterface::ClickEffect::ClickType;
using Platform::UI::Color;

// Writes into a list owned by the fixture, so it must be uninstalled before that list goes away.
class RecordingSounds final : public MenuSoundPlayer {
public:
  explicit RecordingSounds(std::vector<std::string>& initialPlayed) : played(initialPlayed) {}
  void PlayMenuSound(const std::string& clipListName) override { played.push_back(clipListName); }
  std::vector<std::string>& played;
};

// Counts the bursts and ignores where and how they are played.
class RecordingBursts final : public UIParticleBursts {
public:
  explicit RecordingBursts(int& initialCount) : count(initialCount) {}
  void PlayAt(const std::string&, Platform::UI::Vector3, bool, float) override { ++count; }
  int& count;
};

class ButtonInterfaceTest : public WidgetFixture {
protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    // The click gate is static and outlives a fixture, so it is reset here and again in TearDown
    // to keep one test from affecting the next.
    ButtonInterface::ResetForTests();
    MenuSoundPlayer::Install(std::make_unique<RecordingSounds>(sounds));
    UIParticleBursts::Install(std::make_unique<RecordingBursts>(bursts));
  }
  void TearDown() override {
    // The recorders hold references to sounds and bursts, members of this fixture. They are taken
    // out here, while those members still exist.
    MenuSoundPlayer::Install(nullptr);
    UIParticleBursts::Install(nullptr);
    ButtonInterface::ResetForTests();
    WidgetFixture::TearDown();
  }

  // A button with its hit area, the click action noting "click".
  ButtonInterface& MakeButton(ClickType type = ClickType::BOUNCE, const std::string& name = "Button") {
    // The hit area and the effect kind are set before StartUp and Init. A button started without a
    // hit area logs an error, and an ENABLE button is already transparent once this returns.
    auto& button = BuildWidget<ButtonInterface>(name);
    button.GetSceneObject().AddComponent<NonDrawingGraphic>();
    button.ClickEffectObject().clickEffect = type;
    button.SetOnClick([this] { journal.push_back("click"); });
    button.StartUp();
    button.Init();
    return button;
  }

  std::vector<std::string> sounds;
  int bursts = 0;
};

// arrange prepares a fresh button. expected lists the actions one release must run, in order, and
// expectedSounds how many sounds it plays.
struct ClickCase {
  const char* name;
  std::function<void(ButtonInterface&)> arrange;
  std::vector<std::string> expected;  // the journal after one release
  std::size_t expectedSounds;
};

TEST_F(ButtonInterfaceTest, ClickRules) {
  const std::vector<ClickCase> cases = {
      {"plain click", [](ButtonInterface&) {}, {"click", "event"}, 1},
      {"locked UI element", [](ButtonInterface& b) { b.SetLocked(true); }, {}, 0},
      {"shelf drag in progress", [](ButtonInterface&) { ButtonInterface::SetClickable(false); }, {}, 0},
      {"not interactable, no feedback", [](ButtonInterface& b) { b.SetInteractable(false); }, {}, 0},
      {"not interactable, with feedback",
       [this](ButtonInterface& b) {
         // The feedback replaces the whole click: neither the click action nor the one-shot action
         // runs, yet the sound is still played once.
         b.SetInteractable(false);
         b.SetOnNextClick([this] { journal.push_back("next"); });
         b.SetInteractableFeedback([this] { journal.push_back("feedback"); });
       },
       {"feedback"},
       1},
      {"next-pointer-up before an override",
       [this](ButtonInterface& b) {
         // The override takes the place of both the click action and onClickEvent, so "click" and
         // "event" are absent. The one-shot action isn't replaced and runs first.
         b.SetOnNextClick([this] { journal.push_back("next"); });
         b.SetOnOverrideClick([this] { journal.push_back("override"); });
       },
       {"next", "override"},
       1},
      {"no sound", [](ButtonInterface& b) { b.onClickSound.clear(); }, {"click", "event"}, 0},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The shelf-drag row closes the static gate. Without reopening it here, the rows after it
    // would be refused for the wrong reason.
    ButtonInterface::SetClickable(true);
    auto& button = MakeButton(ClickType::BOUNCE, c.name);
    button.onClickEvent.Add([this] { journal.push_back("event"); });
    c.arrange(button);
    // Cleared after arrange, so that what is compared comes from this release alone and not from
    // the setup or an earlier row.
    journal.clear();
    sounds.clear();
    button.OnPointerUpEvent(false);
    EXPECT_EQ(journal, c.expected);
    EXPECT_EQ(sounds.size(), c.expectedSounds);
  }
}

// Read in a fresh process (the threadsafe style runs the test program anew
// for this test alone), so the gate's value is the one the program starts
// with, untouched by any fixture or earlier test.
TEST(ButtonInterfaceGate, IsOpenWhenTheProgramStarts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The statement runs in the child process, so its exit code is what carries the flag back: 0 for
  // an open gate, 1 for a closed one.
  EXPECT_EXIT(std::exit(ButtonInterface::Clickable() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST_F(ButtonInterfaceTest, ACooldownRefusesEverythingUntilItHasPassed) {
  auto& button = MakeButton();
  button.cooldownClickEventTime = 1.0f;
  button.OnPointerUpEvent(false);
  // 0.9 s is still inside the 1 s cooldown, so the second release runs no action and plays no
  // sound.
  Frames(45);  // 0.9 s
  button.OnPointerUpEvent(false);
  EXPECT_EQ(journal, std::vector<std::string>{"click"});
  EXPECT_EQ(sounds.size(), 1u);
  // 51 frames make 1.02 s since the first click, so the third release counts. The refused one at
  // 0.9 s must not have restarted the cooldown, or just 0.12 s would have passed.
  Frames(6);
  button.OnPointerUpEvent(false);
  EXPECT_EQ(journal, (std::vector<std::string>{"click", "click"}));
}

// Two releases separate the two kinds of action: the one-shot runs for the first alone, while the
// override stays set and runs for both.
TEST_F(ButtonInterfaceTest, TheOneShotActionIsClearedAfterOneClick) {
  auto& button = MakeButton();
  int next = 0;
  button.SetOnNextClick([&] { ++next; });
  button.SetOnOverrideClick([&] { journal.push_back("override"); });
  button.OnPointerUpEvent(false);
  button.OnPointerUpEvent(false);
  EXPECT_EQ(next, 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"override", "override"}));
}

TEST_F(ButtonInterfaceTest, OtherEventsIgnoreTheGateButNotTheLockOrTheInteractableFlag) {
  auto& button = MakeButton();
  button.SetOnClickDown([this] { journal.push_back("down"); });
  button.SetOnPointerInside([this] { journal.push_back("inside"); });
  button.OnDrag = [this] { journal.push_back("drag"); };
  // The closed gate stops releases, but press, inside and drag events still get through.
  ButtonInterface::SetClickable(false);
  button.OnPointerDownEvent();
  button.OnPointerInsideEvent();
  button.OnDragEvent();
  EXPECT_EQ(journal, (std::vector<std::string>{"down", "inside", "drag"}));
  journal.clear();
  button.SetInteractable(false);
  button.OnPointerDownEvent();
  // Made interactable again so that the lock alone is left to refuse the drag.
  button.SetInteractable(true);
  button.SetLocked(true);
  button.OnDragEvent();
  EXPECT_TRUE(journal.empty());
}

TEST_F(ButtonInterfaceTest, AWhiteImageShowsGreyedAndPressedShadesAndTextsKeepTheirColour) {
  auto& button = MakeButton();
  button.SetInteractable(false);
  // Greying subtracts 0.4 from the white image, giving 0.6, and pressing subtracts 0.2, giving
  // 0.8. Alpha stays at 1, and the label isn't touched because both looks apply to images only.
  EXPECT_NEAR(image->GetColor().r, 0.6f, 1e-5f);
  EXPECT_FLOAT_EQ(image->GetColor().a, 1.0f);
  EXPECT_FLOAT_EQ(label->GetColor().r, 1.0f);
  button.SetInteractable(true);
  EXPECT_FLOAT_EQ(image->GetColor().r, 1.0f);
  button.ClickEffectObject().PointerEnterEffect();
  EXPECT_NEAR(image->GetColor().r, 0.8f, 1e-5f);
  EXPECT_FLOAT_EQ(label->GetColor().r, 1.0f);
  button.ClickEffectObject().PointerExitEffect();
  EXPECT_FLOAT_EQ(image->GetColor().r, 1.0f);
}

TEST_F(ButtonInterfaceTest, AGreyedButtonKeepsItsLookWhenPressedAndAfterAnEnter) {
  auto& button = MakeButton();
  button.SetInteractable(false);
  // An empty feedback action is enough to make a disabled button respond to input, and even then
  // the press must leave the shade at 0.6 instead of 0.8.
  button.SetInteractableFeedback([] {});
  button.ClickEffectObject().PointerEnterEffect();
  EXPECT_NEAR(image->GetColor().r, 0.6f, 1e-5f);
  button.SetActive(false);
  // Shown again from the inactive state. After 0.8 s the 0.4 s enter is over, and the image has to
  // come back greyed, not in its white base colour.
  button.ToggleVisibilityWithEffect(true, 0.4f, {}, true);
  Frames(40);
  EXPECT_NEAR(image->GetColor().r, 0.6f, 1e-5f);
}

TEST_F(ButtonInterfaceTest, ABounceShrinksOnPressReturnsOnExitAndBouncesOnRelease) {
  auto& button = MakeButton();
  auto* root = button.GraphicRoot();
  button.ClickEffectObject().PointerEnterEffect();
  EXPECT_NEAR(root->LocalScale().x, 0.88f, 1e-5f);
  button.ClickEffectObject().PointerExitEffect();
  Frames(5);  // half of the 0.2 s way back
  // The bounds leave out both ends, 0.88 and 1, so the scale has to be on its way back and can
  // neither have stayed nor jumped. Six more frames make 0.22 s, past the end.
  EXPECT_GT(root->LocalScale().x, 0.885f);
  EXPECT_LT(root->LocalScale().x, 0.995f);
  Frames(6);
  EXPECT_NEAR(root->LocalScale().x, 1.0f, 1e-4f);
  button.ClickEffectObject().PointerEnterEffect();
  button.OnPointerUpEvent(false);
  EXPECT_TRUE(button.ClickEffectObject().IsPlayingPointerReleaseAnim());
  EXPECT_EQ(bursts, 1);
  button.ClickEffectObject().PointerExitEffect();  // ignored while the release plays
  Frames(5);
  EXPECT_NE(root->LocalScale().x, 1.0f);
  // 17 frames, 0.34 s, after the release the animation is over and the scale is back at rest.
  Frames(12);
  EXPECT_FALSE(button.ClickEffectObject().IsPlayingPointerReleaseAnim());
  EXPECT_NEAR(root->LocalScale().x, 1.0f, 1e-4f);
}

// playOnClicked governs the feedback to a pointer release, not the click itself: the action runs
// even though no animation starts. TriggerClickEvent plays the animation regardless of that flag
// but sets off no burst.
TEST_F(ButtonInterfaceTest, AClickByCodePlaysTheReleaseWithoutABurstEvenWhenPointerFeedbackIsOff) {
  auto& button = MakeButton();
  button.ClickEffectObject().playOnClicked = false;
  button.OnPointerUpEvent(false);
  EXPECT_FALSE(button.ClickEffectObject().IsPlayingPointerReleaseAnim());
  button.TriggerClickEvent();
  EXPECT_TRUE(button.ClickEffectObject().IsPlayingPointerReleaseAnim());
  EXPECT_EQ(bursts, 0);
  EXPECT_EQ(journal, (std::vector<std::string>{"click", "click"}));
}

TEST_F(ButtonInterfaceTest, AnEnableButtonShowsOnlyWhileHeld) {
  auto& button = MakeButton(ClickType::ENABLE);
  // At rest an ENABLE button is transparent, label included. Holding it shows the plain base
  // colours, so the image is fully white and not the 0.8 of a pressed button.
  EXPECT_FLOAT_EQ(image->GetColor().a, 0.0f);
  EXPECT_FLOAT_EQ(label->GetColor().a, 0.0f);
  button.ClickEffectObject().PointerEnterEffect();
  EXPECT_TRUE(image->GetColor() == Color::White());
  EXPECT_TRUE(label->GetColor() == Color::White());
  button.OnPointerUpEvent(false);
  EXPECT_FLOAT_EQ(image->GetColor().a, 0.0f);
}

TEST_F(ButtonInterfaceTest, AButtonCanBeClickedDuringItsLeaveAndKeepsItsHitAreaUntilHidden) {
  auto& button = MakeButton();
  auto* hitArea = button.CollisionObject();
  button.ToggleVisibilityWithEffect(false, 0.4f);
  // Differs from the plain widget, whose image stops taking pointer hits as soon as its leave
  // starts. The click at 0.1 s relies on this; at 0.6 s the leave is over and the hit area is off.
  EXPECT_TRUE(hitArea->RaycastTarget());
  Frames(5);
  button.OnPointerUpEvent(false);
  EXPECT_EQ(journal, std::vector<std::string>{"click"});
  Frames(25);
  EXPECT_FALSE(hitArea->RaycastTarget());
}

TEST_F(ButtonInterfaceTest, HidingAButtonUnderAnInactiveParentDoesNothing) {
  auto& button = MakeButton();
  panel->GetSceneObject().SetActive(false);
  int calls = 0;
  // Even with force set the request is dropped and its callback never runs, so a caller can't wait
  // for it.
  button.ToggleVisibilityWithEffect(false, 0.4f, [&] { ++calls; }, true);
  Frames(40);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(button.IsPlayingTransitionEffect());
}

TEST_F(ButtonInterfaceTest, AMissingHitAreaIsLogged) {
  // Built without MakeButton, which would add the hit area. StartUp and Init still return
  // normally; the log is the sole sign.
  auto& button = BuildWidget<ButtonInterface>("Bare");
  button.StartUp();
  button.Init();
  EXPECT_NE(LogText().find("TambleEngine.GraphicalInterface.ButtonInterface: Bare ,Was missing Collision component on "
                           "root."),
            std::string::npos);
}

TEST_F(ButtonInterfaceTest, ARibbonThatCannotBeSelectedOnlyWobbles) {
  auto& button = MakeButton(ClickType::RIBBONHORIZONTAL);
  button.SetInteractable(false);
  // The feedback lets the release through on a disabled button, so there is a reaction to look at.
  // Unmoved anchors mean no tuck-in, and a scale other than 1 after 0.06 s is the wobble.
  button.SetInteractableFeedback([] {});
  const auto anchor = button.GraphicRoot()->AnchorMin();
  button.OnPointerUpEvent(false);
  Frames(3);
  EXPECT_TRUE(button.GraphicRoot()->AnchorMin() == anchor);
  EXPECT_NE(button.GraphicRoot()->LocalScale().x, 1.0f);
}

TEST_F(ButtonInterfaceTest, DoRibbonTuckInShiftsTheAnchorsByTheForce) {
  auto& button = MakeButton(ClickType::RIBBONVERTICAL);
  button.ClickEffectObject().clickEffectForce = 0.1f;
  ButtonInterface::ClickEffect::DoRibbonTuckIn(button, 0.2f);
  // 0.24 s, just past the 0.2 s tuck-in. A vertical ribbon moves in y by the force of 0.1 and
  // keeps its x; ResetGraphicRoot then brings back the exact starting anchors.
  Frames(12);
  EXPECT_NEAR(button.GraphicRoot()->AnchorMin().y, button.StartGraphicAnchorMin().y + 0.1f, 1e-4f);
  EXPECT_NEAR(button.GraphicRoot()->AnchorMax().x, button.StartGraphicAnchorMax().x, 1e-4f);
  button.ResetGraphicRoot();
  EXPECT_TRUE(button.GraphicRoot()->AnchorMin() == button.StartGraphicAnchorMin());
}

TEST_F(ButtonInterfaceTest, LabelsAndPictures) {
  auto& button = MakeButton();
  button.textField = label;
  button.SetText("Play");
  EXPECT_EQ(button.Text(), "Play");
  EXPECT_EQ(label->Text(), "Play");

  SceneObject& display = Platform::UI::RectTransform::CreateObject("Display", &button.GetSceneObject()).GetSceneObject();
  auto& raw = display.AddComponent<Platform::UI::RawImage>();
  auto& fitter = display.AddComponent<Platform::UI::AspectRatioFitter>();
  // Black on purpose: the null texture must leave it alone, while a real texture turns it white.
  raw.SetColor(Color::Black());
  button.display = &display;
  button.SetTexture(nullptr);  // ignored
  EXPECT_TRUE(raw.GetColor() == Color::Black());
  button.SetTexture(std::make_shared<Platform::Render::Texture2D>(200, 100));
  EXPECT_TRUE(raw.GetColor() == Color::White());
  // The ratio comes from the texture size, 200 / 100 = 2.
  EXPECT_FLOAT_EQ(fitter.AspectRatio(), 2.0f);
  // Only the display object was given to the button, so it had to look up the component itself,
  // which it logs.
  EXPECT_NE(LogText().find("Button: Had to fetch component, Update Instance to serialize instead."), std::string::npos);
}

}  // namespace
