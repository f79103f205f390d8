// The transform effects on real UI objects under the manual clock: what
// they move, scale, turn or scroll, and that each starts afresh with its
// object and stops with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "shell/effects/UIPointerEffect.h"
#include "shell/effects/UIRotatePingPong.h"
#include "shell/effects/UIScrollingUV.h"
#include "shell/effects/UISimpleGlowing.h"
#include "shell/effects/UISimplePopEffect.h"
#include "shell/effects/UISlowScaleChange.h"
#include "shell/effects/UITextLimitLength.h"
#include "shell/support/ShellFixture.h"

namespace {

using namespace ShellTest;
using namespace TambleEngine::GraphicalInterface;
using Platform::Engine::Clock;
using Platform::Engine::SceneObject;
using Platform::UI::RectTransform;

// Each test builds an effect on a switched-off object, sets its fields, switches the object on and
// steps the manual clock, then reads the result back from the rectangle, image or label. Switching
// on is what starts an effect, so fields and sibling components must be in place before it. The
// expected values take a default frame as about 0.02 s, so 50 frames make one second; tolerances
// mostly leave room for a frame more or less.
class TransformEffectsTest : public ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    Utility::TryInitialize();
  }

  template <class Effect>
  Effect& MakeEffect() {
    RectTransform& rect = RectTransform::CreateObject("effect");
    // Switched off before the effect is added, so that it can't start with default fields. The
    // caller switches it on once everything is set.
    rect.GetSceneObject().SetActive(false);
    return rect.GetSceneObject().AddComponent<Effect>();
  }
  static RectTransform& Rect(BaseUIVisualEffect& effect) { return RectTransform::Of(effect.GetSceneObject()); }
  // The swing test needs the clock's absolute time, not the time since its object was switched on.
  static float Now() { return static_cast<float>(Clock::Time()); }
};

TEST_F(TransformEffectsTest, PointerMovesBetweenTheSameTwoPointsEvenAfterTheObjectMoved) {
  auto& pointer = MakeEffect<UIPointerEffect>();
  Rect(pointer).SetAnchoredPosition({100, 50});
  pointer.GetSceneObject().SetActive(true);
  EXPECT_EQ(pointer.moveStart, (Platform::UI::Vector2{100, 50}));
  // moveOffset holds the far point itself, not a distance: from (100, 50) it lies 10 units to the
  // left, at (90, 50).
  EXPECT_EQ(pointer.moveOffset, (Platform::UI::Vector2{90, 50}));
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    const float x = Rect(pointer).AnchoredPosition().x;
    EXPECT_GE(x, 90.0f - 1e-3f);
    EXPECT_LE(x, 100.0f + 1e-3f);
  }
  pointer.GetSceneObject().SetActive(false);
  // Moved while off, to show that switching on again doesn't take a new start point. Both ends
  // have y = 50, so one frame must bring y back from 0 to 50 wherever the pointer is along x.
  Rect(pointer).SetAnchoredPosition({0, 0});
  pointer.GetSceneObject().SetActive(true);
  Frames(1);
  EXPECT_EQ(pointer.moveStart, (Platform::UI::Vector2{100, 50}));
  EXPECT_NEAR(Rect(pointer).AnchoredPosition().y, 50.0f, 1e-4f);
}

TEST_F(TransformEffectsTest, SwingFollowsTheCurveBetweenTheTwoRotations) {
  auto& swing = MakeEffect<UIRotatePingPong>();
  swing.minEularRotation = {0, 0, -20};
  swing.maxEularRotation = {0, 0, 20};
  // A curve that isn't linear, so that a swing ignoring it would fail: halfway, t = 0.5 gives 0.25
  // and an angle of -10, where a linear swing would give 0.
  swing.animationCurve = [](float t) { return t * t; };
  swing.GetSceneObject().SetActive(true);
  for (int i = 0; i < 10; ++i) {
    Frames(1);
    // A triangle wave that rises from 0 to 1 and falls back every two seconds: times 0.5 and 1.5
    // both give 0.5, and time 1 gives 1.
    const float t = 1.0f - std::fabs(std::fmod(Now(), 2.0f) - 1.0f);
    EXPECT_NEAR(Rect(swing).LocalRotation(), -20.0f + 40.0f * t * t, 1e-3f);
  }
}

TEST_F(TransformEffectsTest, ScrollingTextureKeepsItsSizeAndDrifts) {
  auto& scrolling = MakeEffect<UIScrollingUV>();
  auto& image = scrolling.GetSceneObject().AddComponent<Platform::UI::RawImage>();
  image.SetUvRect({0, 0, 2, 3});
  scrolling.linearScrolling = {1, 0};
  scrolling.GetSceneObject().SetActive(true);
  Frames(50);
  const Platform::UI::Rect uv = image.UvRect();
  EXPECT_NEAR(uv.x, 1.0f, 0.03f);  // 1 per second for about 1 s
  EXPECT_FLOAT_EQ(uv.y, 0.0f);
  EXPECT_FLOAT_EQ(uv.width, 2.0f);
  EXPECT_FLOAT_EQ(uv.height, 3.0f);
}

TEST_F(TransformEffectsTest, GlowTurnsFiveDegreesASecondAndBreathesOnlyWhenAsked) {
  auto& glow = MakeEffect<UISimpleGlowing>();
  glow.GetSceneObject().SetActive(true);
  Frames(50);
  EXPECT_NEAR(Rect(glow).LocalRotation(), 5.0f, 0.2f);
  EXPECT_EQ(Rect(glow).LocalScale(), (Platform::UI::Vector3{1, 1, 1}));

  // Changed while the effect runs, so it must be read again each frame. The scale then stays
  // between 1 and 1 + 0.5; only the range is checked, not the point in the cycle.
  glow.ScaleMultiplier = 0.5f;
  Frames(3);
  const float s = Rect(glow).LocalScale().x;
  EXPECT_GE(s, 1.0f);
  EXPECT_LE(s, 1.5f + 1e-4f);
}

TEST_F(TransformEffectsTest, PopGrowsShrinksAndSwitchesItsObjectOffOnce) {
  auto& pop = MakeEffect<UISimplePopEffect>();
  // DoPlay switches the object on itself; MakeEffect left it off.
  pop.DoPlay();
  EXPECT_TRUE(pop.GetSceneObject().ActiveSelf());
  float largest = 0;
  // Ends as soon as the pop switches its object off, with 30 frames as the limit so that a pop
  // that never ends fails instead of hanging.
  for (int i = 0; i < 30 && pop.GetSceneObject().ActiveSelf(); ++i) {
    Frames(1);
    largest = std::max(largest, Rect(pop).LocalScale().x);
  }
  EXPECT_FALSE(pop.GetSceneObject().ActiveSelf());
  // Frames only sample the growth, so the peak itself may fall between two of them.
  EXPECT_GT(largest, 0.8f);
  EXPECT_LE(largest, 1.0f);
  EXPECT_GT(Rect(pop).LocalRotation(), 0.0f);

  auto& quiet = MakeEffect<UISimplePopEffect>();
  quiet.popOnEnable = false;
  quiet.GetSceneObject().SetActive(true);
  // As many frames as the first pop was allowed, so a pop started by mistake would have switched
  // the object off by now.
  Frames(30);
  EXPECT_TRUE(quiet.GetSceneObject().ActiveSelf());
  EXPECT_EQ(Rect(quiet).LocalScale(), (Platform::UI::Vector3{0, 0, 0}));
}

TEST_F(TransformEffectsTest, SlowScaleReachesTheEndAndHoldsIt) {
  auto& grow = MakeEffect<UISlowScaleChange>();
  grow.startScale = {1, 1, 1};
  grow.endScale = {2, 2, 2};
  // The multiplier applies to the end scale only: 2 x 1.5 = 3, while the start stays at 1.
  grow.scaleMultiplier = 1.5f;
  grow.GetSceneObject().SetActive(true);
  EXPECT_EQ(Rect(grow).LocalScale(), (Platform::UI::Vector3{1, 1, 1}));
  Frames(25);
  EXPECT_NEAR(Rect(grow).LocalScale().x, 2.0f, 0.05f);  // halfway to 3
  Frames(100);
  EXPECT_FLOAT_EQ(Rect(grow).LocalScale().x, 3.0f);
  // Going off and on restarts from startScale at once, before any frame runs.
  grow.GetSceneObject().SetActive(false);
  grow.GetSceneObject().SetActive(true);
  EXPECT_EQ(Rect(grow).LocalScale(), (Platform::UI::Vector3{1, 1, 1}));
}

TEST_F(TransformEffectsTest, LabelEffectsUseTheLabelOnTheirOwnObject) {
  auto& limit = MakeEffect<UITextLimitLength>();
  // The label is added after the effect, so the effect can't look for it at the moment it is
  // created.
  auto& label = limit.GetSceneObject().AddComponent<Platform::UI::Label>();
  label.SetText("Fourteen chars");
  limit.GetSceneObject().SetActive(true);
  Frames(1);
  // The first ten characters are kept, counting the space, and three dots follow, so the result is
  // 13 long.
  EXPECT_EQ(label.Text(), "Fourteen c...");
}

}  // namespace
