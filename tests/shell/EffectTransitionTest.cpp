// Widget transitions and the attention effect, under the manual clock:
// durations, the once-only finish callback, stopping and replacing, the
// kinds, animators, raw-image fades, and the twitch and pulse routines.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/Random.h"
#include "platform/ui/AnimatorController.h"
#include "platform/ui/RawImage.h"
#include "shell/effects/UIAnimator.h"
#include "shell/support/WidgetFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using Type = BaseInterface::TransitionEffectType;
using FadeEffect = BaseInterface::EffectTransition::FadeEffect;
using IntervalEffect = BaseInterface::EffectInterval::IntervalEffect;
using Platform::Engine::Clock;
using Platform::UI::Vector2;

// The clock moves only when a test runs frames, so measured durations are exact to within about a
// frame; the tolerance of 0.021 s used below allows for that.
class EffectTransitionTest : public WidgetFixture {
protected:
  // Runs frames until the widget's transition has ended; the seconds it took.
  double RunTransition(BaseInterface& widget, double started) {
    // The limit of 200 frames turns a transition that never ends into a wrong duration instead of
    // a test that hangs.
    for (int i = 0; i < 200 && widget.IsPlayingTransitionEffect(); ++i) Frames(1);
    return Clock::Time() - started;
  }
};

// An enter animates for 60 percent of the time it is given: 0.4 s makes 0.24 s. Its waiting
// actions do not run in the frame where it ends but in the next one.
TEST_F(EffectTransitionTest, APageEnterAnimatesForItsShareAndReleasesWaitingActionsOneFrameLaterOnce) {
  auto& widget = MakeWidget();
  std::vector<Type> seen;
  // Starts at a value no frame number can match, so a callback that never runs fails the
  // comparison below.
  long long ranAt = -1;
  widget.OnEnterEffect(0.4f, false, {}, nullptr);
  // Registering after the start still works, since actions wait until the running transition has
  // ended.
  widget.RegisterOnFinishedTransition([&](Type type) {
    seen.push_back(type);
    ranAt = Frame();
  });
  const double took = RunTransition(widget, Clock::Time());
  EXPECT_NEAR(took, 0.24, 0.021);
  const long long endedAt = Frame();
  EXPECT_TRUE(seen.empty());
  // Many more frames than the one needed, to catch a callback that fires twice.
  Frames(30);
  EXPECT_EQ(seen, std::vector<Type>{Type::ENTER});
  EXPECT_EQ(ranAt, endedAt + 1);
  EXPECT_FLOAT_EQ(image->GetColor().a, 1.0f);
  EXPECT_FLOAT_EQ(widget.GraphicRoot()->LocalScale().x, 1.0f);
}

// Stopping counts as finishing: the action passed at the start and the one registered later both
// run, with the type of the stopped transition, one frame after Stop.
TEST_F(EffectTransitionTest, AStoppedTransitionStillReleasesItsWaitingActionsOnce) {
  auto& widget = MakeWidget();
  int finished = 0;
  std::vector<Type> seen;
  widget.OnEnterEffect(0.4f, false, [&] { ++finished; }, nullptr);
  widget.RegisterOnFinishedTransition([&](Type type) { seen.push_back(type); });
  Frames(3);
  widget.EffectTransitionHandler().Stop();
  EXPECT_FALSE(widget.IsPlayingTransitionEffect());
  EXPECT_EQ(finished, 0);  // one frame later
  Frames(1);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(seen, std::vector<Type>{Type::ENTER});
  // The actions were used up by the first Stop, so this one must not bring them back.
  widget.EffectTransitionHandler().Stop();  // nothing pending any more
  Frames(30);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_FLOAT_EQ(image->GetColor().a, 1.0f);  // stopping shows the colours at full alpha
}

// The delay is added to an enter's animated share, while a leave uses the full time it is given
// and skips the delay.
TEST_F(EffectTransitionTest, ALeaveTakesItsWholeTimeAndIgnoresTheStartDelay) {
  auto& widget = BuildWidget();
  // BuildWidget leaves StartUp and Init to the test, so handler settings can be made before those
  // two run.
  widget.EffectTransitionHandler().delayTime = 0.1f;
  widget.StartUp();
  widget.Init();
  widget.OnEnterEffect(0.4f, false, {}, nullptr);
  // The delay of 0.1 s plus 60 percent of 0.4 s gives 0.34 s.
  EXPECT_NEAR(RunTransition(widget, Clock::Time()), 0.34, 0.021);
  widget.OnLeaveEffect(0.4f, false, {}, nullptr);
  EXPECT_NEAR(RunTransition(widget, Clock::Time()), 0.4, 0.021);
  EXPECT_NEAR(image->GetColor().a, 0.0f, 1e-4f);
}

// With transitions switched off the widget is in its end state at once, but the finish callback
// still waits for the next frame. Callers can therefore rely on it not running inside their own
// call.
TEST_F(EffectTransitionTest, SwitchedOffTransitionsFinishAtOnceAndNothingAnimates) {
  auto& widget = MakeWidget();
  widget.SetUseTransitionEffects(false);
  int finished = 0;
  widget.OnEnterEffect(0.4f, false, [&] { ++finished; }, nullptr);
  EXPECT_FALSE(widget.IsPlayingTransitionEffect());
  EXPECT_FLOAT_EQ(widget.GraphicRoot()->LocalScale().x, 1.0f);
  EXPECT_EQ(finished, 0);
  Frames(1);
  EXPECT_EQ(finished, 1);
}

// Even the kind that animates nothing counts as playing until a frame has passed, whatever
// duration was asked for.
TEST_F(EffectTransitionTest, TheKindNoneRunsUntilTheNextFrame) {
  auto& widget = BuildWidget();
  widget.EffectTransitionHandler().fadeEffect = FadeEffect::NONE;
  widget.StartUp();
  widget.Init();
  widget.OnEnterEffect(0.4f, false, {}, nullptr);
  EXPECT_TRUE(widget.IsPlayingTransitionEffect());
  Frames(1);
  EXPECT_FALSE(widget.IsPlayingTransitionEffect());
}

// Starting a transition stops the running one first, and the actions waiting on the old one keep
// its type.
TEST_F(EffectTransitionTest, AnEnterDuringALeaveEndsTheLeaveFirst) {
  auto& widget = MakeWidget();
  int hidden = 0;
  widget.ToggleVisibilityWithEffect(false, 0.4f, [&] { ++hidden; });
  Frames(5);
  std::vector<Type> seen;
  // Registered while the leave is running, so it belongs to the leave and must not be carried over
  // to the enter that follows.
  widget.RegisterOnFinishedTransition([&](Type type) { seen.push_back(type); });
  widget.ToggleVisibilityWithEffect(true, 0.4f);
  EXPECT_TRUE(widget.IsPlayingTransitionEffect());
  Frames(1);
  // The leave's waiting actions, its hide among them, run with LEAVE.
  EXPECT_EQ(seen, std::vector<Type>{Type::LEAVE});
  EXPECT_EQ(hidden, 1);
}

// The enter scales from 0 to 1 and does not return to the 2.0 set here, so a widget with another
// rest scale loses it on its first enter.
TEST_F(EffectTransitionTest, AnEnterEndsAtFullScaleWhateverTheRestScale) {
  auto& widget = BuildWidget();
  widget.GetSceneObject().GetComponent<Platform::UI::RectTransform>()->SetLocalScale({2.0f, 2.0f, 1.0f});
  widget.StartUp();
  widget.Init();
  widget.OnEnterEffect(0.4f, false, {}, nullptr);
  EXPECT_FLOAT_EQ(widget.GraphicRoot()->LocalScale().x, 0.0f);
  RunTransition(widget, Clock::Time());
  Frames(5);
  EXPECT_NEAR(widget.GraphicRoot()->LocalScale().x, 1.0f, 1e-4f);
}

// MOVEUP closes a widget by shifting both anchors down by 1 in y, a whole parent height, and
// leaves x alone: 0.25 becomes -0.75 and 0.75 becomes -0.25.
TEST_F(EffectTransitionTest, MoveKindsSlideTheAnchorsByAWholeParentExtent) {
  auto& widget = BuildWidget();
  widget.EffectTransitionHandler().fadeEffect = FadeEffect::MOVEUP;
  widget.StartUp();
  widget.Init();
  const auto& transition = widget.EffectTransitionHandler();
  EXPECT_TRUE(transition.ClosedGraphicAnchorMin() == (Vector2{0.25f, -0.75f}));
  EXPECT_TRUE(transition.ClosedGraphicAnchorMax() == (Vector2{0.75f, -0.25f}));
  widget.OnEnterEffect(0.4f, false, {}, nullptr);
  // The enter jumps to the closed anchors at once and then slides to the open ones; the leave
  // further down ends on the closed ones.
  EXPECT_TRUE(widget.GraphicRoot()->AnchorMin() == transition.ClosedGraphicAnchorMin());
  RunTransition(widget, Clock::Time());
  Frames(2);
  EXPECT_NEAR(widget.GraphicRoot()->AnchorMin().y, 0.25f, 1e-4f);
  widget.OnLeaveEffect(0.4f, false, {}, nullptr);
  RunTransition(widget, Clock::Time());
  Frames(2);
  EXPECT_NEAR(widget.GraphicRoot()->AnchorMax().y, -0.25f, 1e-4f);
}

// Without data about an origin there is nowhere to glide from, so the position stays put and the
// duration is the usual 0.24 s.
TEST_F(EffectTransitionTest, AGlidingEnterWithoutAnOriginIsAPlainScaleAndFade) {
  auto& widget = BuildWidget();
  widget.EffectTransitionHandler().fadeEffect = FadeEffect::SCALEANDALPHAMOVE;
  widget.StartUp();
  widget.Init();
  const auto position = widget.GraphicRoot()->Position();
  widget.OnEnterEffect(0.4f, false, {}, nullptr);
  EXPECT_FLOAT_EQ(widget.GraphicRoot()->Position().x, position.x);
  EXPECT_NEAR(RunTransition(widget, Clock::Time()), 0.24, 0.021);
}

// When an origin is given, the graphic root is placed on it at the start and glides from there to
// its own place.
TEST_F(EffectTransitionTest, AGlidingEnterStartsAtItsOrigin) {
  auto& widget = BuildWidget();
  widget.EffectTransitionHandler().fadeEffect = FadeEffect::SCALEANDALPHAMOVE;
  widget.StartUp();
  widget.Init();
  auto& invoker = Platform::UI::RectTransform::CreateObject("Invoker", &panel->GetSceneObject());
  invoker.Place({0.0f, 0.0f}, {0.5f, 0.5f}, {10.0f, 20.0f}, {10.0f, 10.0f});
  // The data object holds a pointer to the invoker's rect, which the panel's hierarchy keeps alive
  // during the test.
  widget.OnEnterEffect(0.4f, false, {}, std::make_shared<UIElement::UXData>(&invoker));
  EXPECT_NEAR(widget.GraphicRoot()->Position().x, 10.0f, 1e-3f);
  EXPECT_NEAR(widget.GraphicRoot()->Position().y, 20.0f, 1e-3f);
  RunTransition(widget, Clock::Time());
  Frames(3);
  // Most of the way home; the glide ends without a final assignment.
  EXPECT_NEAR(widget.GraphicRoot()->OffsetMin().x, widget.StartGraphicOffsetMin().x, 30.0f);
}

// An animator could write to the same properties as the transition, so it is disabled for the
// whole run. An enter switches it on again at its end; a leave keeps it off while the widget is
// hidden.
TEST_F(EffectTransitionTest, AnimatorsAreOffDuringATransitionAndStayOffAfterALeave) {
  auto& widget = BuildWidget();
  auto& animator = widget.GetSceneObject().AddComponent<UIAnimator>(nullptr);
  widget.StartUp();
  widget.Init();
  widget.OnEnterEffect(0.4f, false, {}, nullptr);
  EXPECT_FALSE(animator.Get().Enabled());
  RunTransition(widget, Clock::Time());
  EXPECT_TRUE(animator.Get().Enabled());
  widget.OnLeaveEffect(0.4f, false, {}, nullptr);
  RunTransition(widget, Clock::Time());
  EXPECT_FALSE(animator.Get().Enabled());
  widget.OnEnterEffect(0.4f, false, {}, nullptr);  // starting stops the last one: on again, then off
  // Stopping an enter gives the animator back just as a natural end does.
  widget.EffectTransitionHandler().Stop();
  EXPECT_TRUE(animator.Get().Enabled());
}

// Raw images fade through the tint used for drawing, so the alpha of their own colour stays 1
// throughout, even when the picture has become invisible.
TEST_F(EffectTransitionTest, ARawImageFadesByRenderAlphaAndKeepsItsColourAlpha) {
  auto& widget = BuildWidget();
  auto& raw = Platform::UI::RectTransform::CreateObject("Picture", &widget.GetSceneObject())
                  .GetSceneObject()
                  .AddComponent<Platform::UI::RawImage>();
  // Added to the widget's graphics before StartUp and Init, so the transition treats it like the
  // other images.
  widget.AllGraphicImages().emplace_back(&raw);
  widget.StartUp();
  widget.Init();
  widget.OnLeaveEffect(0.4f, false, {}, nullptr);
  Frames(5);
  EXPECT_FLOAT_EQ(raw.GetColor().a, 1.0f);
  // Checked partway through the leave, when the tint must lie strictly between shown and hidden.
  EXPECT_LT(raw.Tint().a, 1.0f);
  EXPECT_GT(raw.Tint().a, 0.0f);
  RunTransition(widget, Clock::Time());
  Frames(2);
  EXPECT_FLOAT_EQ(raw.GetColor().a, 1.0f);
  EXPECT_NEAR(raw.Tint().a, 0.0f, 1e-4f);
}

// A target close enough to the present alpha counts as reached. From 0, a fade to 0.0005 starts
// nothing, while a fade to 1 does start a tween.
TEST_F(EffectTransitionTest, AFadeToTheCurrentAlphaStartsNoTween) {
  auto& widget = MakeWidget();
  image->SetColor(image->GetColor().WithAlpha(0.0f));
  BaseInterface::GraphicObject entry(image);
  entry.DoFade(0.0005f, 0.4f);
  EXPECT_FALSE(UITweens::Runner().IsTweening(image));
  entry.DoFade(1.0f, 0.4f);
  EXPECT_TRUE(UITweens::Runner().IsTweening(image));
  (void)widget;
}

// Losing the graphic root costs the animation but not the timing: the error is logged and the
// transition still ends after 0.24 s, so waiting actions are not stranded.
TEST_F(EffectTransitionTest, ANullGraphicRootIsLoggedAndTheTransitionStillFinishes) {
  auto& widget = MakeWidget();
  widget.SetGraphicRoot(nullptr);
  widget.OnEnterEffect(0.4f, false, {}, nullptr);
  EXPECT_NE(LogText().find("TambleEngine.GraphicalInterface.BaseInterface+EffectTransitionTried calling effect on "
                           "null rect: Widget"),
            std::string::npos);
  EXPECT_NEAR(RunTransition(widget, Clock::Time()), 0.24, 0.021);
}

class EffectIntervalTest : public WidgetFixture {
protected:
  // The effect kind is set between building and StartUp, so the widget is initialised with it
  // already chosen.
  BaseInterface& MakeAttentive(IntervalEffect effect) {
    auto& widget = BuildWidget();
    widget.EffectIntervalHandler().intervalEffect = effect;
    widget.StartUp();
    widget.Init();
    return widget;
  }
};

// The pulse swings the scale by 0.06 to either side of 1. Switching it off has to put the scale
// back at once, and the extra frames show that no late step of the routine changes it again.
TEST_F(EffectIntervalTest, APulseOscillatesTheScaleAndSwitchingOffRestoresIt) {
  // The random start offset is seeded to keep the run repeatable.
  TambleEngine::Utility::Random::Seed(7);
  auto& widget = MakeAttentive(IntervalEffect::PULSE);
  widget.SetIntervalEffectActive(true, false, true);
  float lowest = 1.0f;
  float highest = 1.0f;
  // Frames are sampled one by one because the extremes are passed only briefly; 200 of them cover
  // the start offset and enough of the swing to meet both.
  for (int i = 0; i < 200; ++i) {
    Frames(1);
    lowest = std::min(lowest, widget.GraphicRoot()->LocalScale().x);
    highest = std::max(highest, widget.GraphicRoot()->LocalScale().x);
  }
  EXPECT_NEAR(highest, 1.06f, 0.01f);
  EXPECT_NEAR(lowest, 0.94f, 0.01f);
  widget.SetIntervalEffectActive(false, false, true);
  EXPECT_FLOAT_EQ(widget.GraphicRoot()->LocalScale().x, 1.0f);
  Frames(5);
  EXPECT_FLOAT_EQ(widget.GraphicRoot()->LocalScale().x, 1.0f);
}

// Only the fact that a twitch comes in time is checked, not its angle; the loop leaves at the
// first frame with a rotation, since the shake passes.
TEST_F(EffectIntervalTest, ATwitchShakesTheRotationWithinItsInterval) {
  TambleEngine::Utility::Random::Seed(3);
  auto& widget = MakeAttentive(IntervalEffect::TWITCH);
  widget.SetIntervalEffectActive(true, false, true);
  bool rotated = false;
  for (int i = 0; i < 300 && !rotated; ++i) {  // 3.5 + r seconds at most 5.25
    Frames(1);
    rotated = widget.GraphicRoot()->LocalRotation() != 0.0f;
  }
  EXPECT_TRUE(rotated);
}

// The three requests fall in the same frame. The first starts the effect, the second is dropped as
// too soon, and the third gets through because its last argument marks it as important.
TEST_F(EffectIntervalTest, RequestsWithinTwoFramesAreDroppedUnlessImportant) {
  auto& widget = MakeAttentive(IntervalEffect::PULSE);
  auto& interval = widget.EffectIntervalHandler();
  interval.SetIntervalEffectActive(&widget, true, false, false);
  EXPECT_TRUE(interval.IsPlaying());
  interval.SetIntervalEffectActive(&widget, false, false, false);
  EXPECT_TRUE(interval.IsPlaying());
  interval.SetIntervalEffectActive(&widget, false, false, true);
  EXPECT_FALSE(interval.IsPlaying());
}

// A request made during a transition is neither refused nor started at once; it is held and takes
// effect without a second call.
TEST_F(EffectIntervalTest, TheEffectWaitsForARunningTransition) {
  auto& widget = MakeAttentive(IntervalEffect::PULSE);
  widget.OnEnterEffect(0.4f, false, {}, nullptr);
  widget.SetIntervalEffectActive(true, false, true);
  EXPECT_FALSE(widget.EffectIntervalHandler().IsPlaying());
  // Forty frames are more than enough for the enter's 0.24 s to run out.
  for (int i = 0; i < 40; ++i) Frames(1);
  EXPECT_TRUE(widget.EffectIntervalHandler().IsPlaying());
}

// Switching the effect off normally puts the scale back to 1, which would make a widget jump in
// the middle of its enter; while a transition runs, that reset is skipped.
TEST_F(EffectIntervalTest, SwitchingOffDuringATransitionLeavesTheGraphicRootToTheTransition) {
  auto& widget = MakeAttentive(IntervalEffect::PULSE);
  widget.OnEnterEffect(0.4f, false, {}, nullptr);
  Frames(3);
  const float scale = widget.GraphicRoot()->LocalScale().x;
  // The check below means something only while the scale is still under 1, as otherwise a wrong
  // reset to 1 would go unnoticed.
  ASSERT_LT(scale, 1.0f);
  widget.EffectIntervalHandler().SetIntervalEffectActive(&widget, false, false, true);
  EXPECT_FLOAT_EQ(widget.GraphicRoot()->LocalScale().x, scale);
}

// Hiding only the graphics also ends the pulse and restores the scale, so the widget does not come
// back frozen partway through a swing.
TEST_F(EffectIntervalTest, HidingTheGraphicsSwitchesTheEffectOff) {
  auto& widget = MakeAttentive(IntervalEffect::PULSE);
  widget.SetIntervalEffectActive(true, false, true);
  ASSERT_TRUE(widget.EffectIntervalHandler().IsPlaying());
  Frames(3);
  widget.ToggleGraphicsOnly(false);
  EXPECT_FALSE(widget.EffectIntervalHandler().IsPlaying());
  EXPECT_FLOAT_EQ(widget.GraphicRoot()->LocalScale().x, 1.0f);
}

// The routine has to notice for itself that its widget was destroyed; if it did not, it would go
// on running against an object that no longer exists.
TEST_F(EffectIntervalTest, TheRoutineEndsOnceTheWidgetIsGone) {
  auto& widget = MakeAttentive(IntervalEffect::PULSE);
  Frames(1);
  // Other routines may be running too, so the count is compared with this baseline and not with
  // zero.
  const std::size_t idle = Platform::Engine::Routines::RunningCount();
  widget.SetIntervalEffectActive(true, false, true);
  Frames(1);
  EXPECT_EQ(Platform::Engine::Routines::RunningCount(), idle + 1);
  EXPECT_TRUE(widget.DestroyInterface());
  Frames(100);  // past the random start offset of at most 1.75 s
  EXPECT_EQ(Platform::Engine::Routines::RunningCount(), idle);
}

}  // namespace
