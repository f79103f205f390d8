/*
 * Feeds a local TweenRunner fixed time steps and checks the values it writes back through setters.
 * A tween is created by To, FromTo, Punch, Shake or Fade, settings are chained onto it, and later
 * Update calls move it. The target's address is the key by which IsTweening and Kill find it; it
 * is separate from the getter and setter that carry the value. One test takes its time from the
 * engine Clock, which the whole program shares, and resets it afterwards.
 */
#include "platform/engine/Clock.h"
#include "platform/ui/TweenRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Platform::UI;

namespace {

// One animated value of each kind, with its getter and setter.
struct Box {
  float value = 0.0f;
  Vector3 scale{1, 1, 1};
  Color color{1, 1, 1, 1};

  // The function objects here capture this, so a Box must stay at the same address while a tween
  // uses it. The tests declare the runner first, so the Box is destroyed before it, and no Update
  // follows.
  std::function<float()> Get() {
    return [this] { return value; };
  }
  std::function<void(const float&)> Set() {
    return [this](const float& v) { value = v; };
  }
  std::function<Vector3()> GetScale() {
    return [this] { return scale; };
  }
  std::function<void(const Vector3&)> SetScale() {
    return [this](const Vector3& v) { scale = v; };
  }
};

// The same step is passed as scaled and as unscaled time, so tests using this helper do not depend
// on which of the two a tween follows.
void Step(TweenRunner& runner, float seconds, int frames) {
  for (int i = 0; i < frames; ++i) runner.Update(seconds, seconds);
}

TEST(Easing, EveryEaseStartsAtZeroAndEndsAtOne) {
  // Walks the enum by number, so the eases must stay contiguous from Linear to InOutBounce. One
  // added after InOutBounce is not covered until the bound is changed. The number is printed on
  // failure.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    const Ease ease = static_cast<Ease>(e);
    EXPECT_FLOAT_EQ(Easing::Evaluate(ease, 0.0f), 0.0f) << e;
    EXPECT_FLOAT_EQ(Easing::Evaluate(ease, 1.0f), 1.0f) << e;
  }
  EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::Linear, 0.25f), 0.25f);
  // OutQuad at 0.5 is 1 - (1 - 0.5)^2 = 0.75, and InQuad is 0.5^2 = 0.25, so swapping the two
  // would be noticed.
  EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::InQuad, 0.5f), 0.25f);
  EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.7f), 1.0f);  // overshoots on the way
}

TEST(TweenRunner, MovesToTheEndAndCompletesOnce) {
  TweenRunner runner;
  Box box;
  int completed = 0;
  runner.To<float>(&box, box.Get(), box.Set(), 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  EXPECT_TRUE(runner.IsTweening(&box));
  Step(runner, 0.25f, 2);
  EXPECT_FLOAT_EQ(box.value, 5.0f);
  EXPECT_EQ(completed, 0);
  // The second of these three steps reaches 1 s and the third runs past it. The value must stay on
  // 10 and the callback must not run again.
  Step(runner, 0.25f, 3);
  EXPECT_FLOAT_EQ(box.value, 10.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(runner.IsTweening(&box));
  EXPECT_EQ(runner.ActiveCount(), 0);
}

TEST(TweenRunner, DelayWaitsThenReadsTheStartValue) {
  TweenRunner runner;
  Box box;
  runner.To<float>(&box, box.Get(), box.Set(), 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  runner.Update(0.25f, 0.25f);
  EXPECT_FLOAT_EQ(box.value, 0.0f);
  EXPECT_TRUE(runner.IsTweening(&box));  // waiting counts as tweening
  box.value = 6.0f;                      // changed during the delay: the tween starts from here
  runner.Update(0.5f, 0.5f);             // 0.25 s of delay left, 0.25 s of motion
  // From 6 the way left is 4, and a quarter of it gives 6 + 4 * 0.25 = 7. A start value read when
  // the tween was made would give 2.5 instead.
  EXPECT_FLOAT_EQ(box.value, 7.0f);
}

TEST(TweenRunner, LoopsRestartAndYoyo) {
  struct Case {
    const char* name;
    // Counts all passes, the first included; -1 repeats without end.
    int loops;
    LoopType type;
    // At 1.5 s the second pass is half done, which is 5 whether it runs upwards again or back
    // down. The loop types differ only in the final value.
    float at15;     // value after 1.5 s
    // A yoyo with an even number of passes ends at the start, 0, and one with an odd number at the
    // end, 10. The endless row's value is not compared.
    float final;    // value after 10 s
    bool finishes;
  };
  const Case cases[] = {
      {"restart twice", 2, LoopType::Restart, 5.0f, 10.0f, true},
      {"yoyo twice", 2, LoopType::Yoyo, 5.0f, 0.0f, true},
      {"yoyo three times", 3, LoopType::Yoyo, 5.0f, 10.0f, true},
      {"restart for ever", -1, LoopType::Restart, 5.0f, 0.0f, false},
  };
  for (const Case& c : cases) {
    TweenRunner runner;
    Box box;
    int completed = 0;
    runner.FromTo<float>(&box, box.Set(), 0.0f, 10.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type)
        .OnComplete([&] { ++completed; });
    Step(runner, 0.25f, 6);
    EXPECT_NEAR(box.value, c.at15, 1e-4f) << c.name;
    Step(runner, 0.25f, 34);  // 10 s in all
    if (c.finishes) {
      EXPECT_FLOAT_EQ(box.value, c.final) << c.name;
    }
    // The callback belongs to the whole tween, not to each pass: three passes still give one call,
    // and an endless tween gives none.
    EXPECT_EQ(completed, c.finishes ? 1 : 0) << c.name;
    EXPECT_EQ(runner.IsTweening(&box), !c.finishes) << c.name;
  }
}

TEST(TweenRunner, KillWithAndWithoutCompleting) {
  struct Case {
    bool complete;
    float value;
    int completions;
  };
  // After a quarter of the second the value is 10 * 0.25 = 2.5. A plain kill leaves it there
  // without a callback; a completing kill writes 10 and calls OnComplete once.
  for (const Case& c : {Case{false, 2.5f, 0}, Case{true, 10.0f, 1}}) {
    TweenRunner runner;
    Box box;
    Box other;
    int completed = 0;
    runner.To<float>(&box, box.Get(), box.Set(), 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    runner.To<float>(&other, other.Get(), other.Set(), 10.0f, 1.0f).SetEase(Ease::Linear);
    runner.Update(0.25f, 0.25f);
    // Kill returns how many tweens it ended for this target.
    EXPECT_EQ(runner.Kill(&box, c.complete), 1);
    EXPECT_FLOAT_EQ(box.value, c.value);
    EXPECT_EQ(completed, c.completions);
    EXPECT_FALSE(runner.IsTweening(&box));
    EXPECT_TRUE(runner.IsTweening(&other));  // other targets go on
    runner.Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(box.value, c.value);
    EXPECT_FLOAT_EQ(other.value, 5.0f);
    EXPECT_EQ(completed, c.completions);
  }
}

TEST(TweenRunner, KillingAWaitingTweenWithCompletionStillReachesTheEnd) {
  TweenRunner runner;
  Box box;
  runner.To<float>(&box, box.Get(), box.Set(), 3.0f, 1.0f).SetDelay(5.0f);
  // Only 1 s of the 5 s delay has passed, so the tween has not moved yet when it is killed.
  // Completing must still write the end value.
  runner.Update(1.0f, 1.0f);
  runner.Kill(&box, true);
  EXPECT_FLOAT_EQ(box.value, 3.0f);
}

TEST(TweenRunner, PunchSwingsAndReturnsToTheStart) {
  struct Case {
    const char* name;
    int vibrato;
    float elasticity;
    bool goesBelowStart;
  };
  const Case cases[] = {
      {"bounce of a button", 3, 0.0f, false},
      {"wobble of a locked ribbon", 10, 1.0f, true},
  };
  for (const Case& c : cases) {
    TweenRunner runner;
    Box box;
    box.scale = {1, 1, 1};
    // The punch is an offset from the current scale: 0.42 on top of 1 gives the peak of 1.42.
    runner.Punch<Vector3>(&box, box.GetScale(), box.SetScale(), Vector3{0.42f, 0.42f, 0.42f}, 1.0f, c.vibrato,
                          c.elasticity);
    float highest = 1.0f;
    float lowest = 1.0f;
    // 59 frames stop one short of the full second, so the extremes come from the swing itself. The
    // sixtieth frame below must land exactly on the start.
    for (int frame = 0; frame < 59; ++frame) {
      runner.Update(1.0f / 60, 1.0f / 60);
      highest = std::max(highest, box.scale.x);
      lowest = std::min(lowest, box.scale.x);
    }
    // Frames sample the curve and may miss the very top, hence the wide tolerance here; the next
    // check allows only rounding above the full strength.
    EXPECT_NEAR(highest, 1.42f, 0.02f) << c.name;
    EXPECT_LE(highest, 1.42f + 1e-5f) << c.name;
    EXPECT_EQ(lowest < 1.0f - 1e-3f, c.goesBelowStart) << c.name;
    runner.Update(1.0f / 60, 1.0f / 60);
    EXPECT_EQ(box.scale, (Vector3{1, 1, 1})) << c.name;
    EXPECT_FALSE(runner.IsTweening(&box)) << c.name;
  }
}

TEST(TweenRunner, ShakeStaysWithinStrengthAndReturnsToTheStart) {
  for (const bool fadeOut : {true, false}) {
    TweenRunner runner;
    runner.SetRandomSeed(7);
    // A start that is not zero shows that the shake is an offset and that the end restores the old
    // value rather than clearing it.
    Vector3 rotation{0, 0, 30};
    std::vector<Vector3> seen;
    runner.Shake<Vector3>(&rotation, [&] { return rotation; }, [&](const Vector3& v) { rotation = v; }, 0.8f,
                          Vector3{12, 12, 12}, 10, 90.0f, fadeOut);
    // Guards against a shake that does nothing, which would pass both limit checks.
    bool moved = false;
    // 47 frames are about 0.783 s, just inside the 0.8 s duration. The 0.1 s step afterwards
    // passes the end, which must restore the start with or without fading out.
    for (int frame = 0; frame < 47; ++frame) {
      runner.Update(1.0f / 60, 1.0f / 60);
      EXPECT_LE(std::abs(rotation.x), 12.0f + 1e-4f);
      EXPECT_LE(std::abs(rotation.z - 30.0f), 12.0f + 1e-4f);
      moved = moved || std::abs(rotation.z - 30.0f) > 1.0f;
      seen.push_back(rotation);
    }
    EXPECT_TRUE(moved);
    runner.Update(0.1f, 0.1f);
    EXPECT_EQ(rotation, (Vector3{0, 0, 30}));

    // The same seed gives the same path.
    TweenRunner again;
    again.SetRandomSeed(7);
    Vector3 replay{0, 0, 30};
    again.Shake<Vector3>(&replay, [&] { return replay; }, [&](const Vector3& v) { replay = v; }, 0.8f,
                         Vector3{12, 12, 12}, 10, 90.0f, fadeOut);
    again.Update(1.0f / 60, 1.0f / 60);
    EXPECT_EQ(replay, seen.front());
  }
}

TEST(TweenRunner, ScaledUnscaledAndPerTweenSpeed) {
  TweenRunner runner;
  Box scaled;
  Box unscaled;
  Box fast;
  runner.FromTo<float>(&scaled, scaled.Set(), 0.0f, 1.0f, 1.0f).SetEase(Ease::Linear);
  runner.FromTo<float>(&unscaled, unscaled.Set(), 0.0f, 1.0f, 1.0f).SetEase(Ease::Linear).SetUnscaledTime(true);
  runner.FromTo<float>(&fast, fast.Set(), 0.0f, 1.0f, 1.0f).SetEase(Ease::Linear).SetTimeScale(2.0f);
  // The first argument is scaled time and the second unscaled, so only the tween set to unscaled
  // time moves here.
  runner.Update(0.0f, 0.25f);  // the game is paused
  EXPECT_FLOAT_EQ(scaled.value, 0.0f);
  EXPECT_FLOAT_EQ(unscaled.value, 0.25f);
  runner.Update(0.25f, 0.25f);
  EXPECT_FLOAT_EQ(scaled.value, 0.25f);
  // The tween's own factor multiplies the scaled step: 0 * 2 + 0.25 * 2 = 0.5.
  EXPECT_FLOAT_EQ(fast.value, 0.5f);
}

TEST(TweenRunner, FollowsTheManualEngineClock) {
  using Platform::Engine::Clock;
  Clock::UseManualClock(true);
  Clock::Reset();
  Clock::SetTimeScale(0.5);
  TweenRunner runner;
  Box box;
  runner.FromTo<float>(&box, box.Set(), 0.0f, 1.0f, 1.0f).SetEase(Ease::Linear);
  Clock::BeginFrame(0.25);
  // Without arguments Update takes its time from the Clock: a frame of 0.25 s at time scale 0.5
  // gives 0.125 s of motion.
  runner.Update();
  EXPECT_FLOAT_EQ(box.value, 0.125f);
  Clock::Reset();
  Clock::UseManualClock(false);
}

TEST(TweenRunner, FadeChangesOnlyTheAlpha) {
  TweenRunner runner;
  Box box;
  box.color = {1, 0.5f, 0.25f, 1};
  auto get = [&] { return box.color; };
  auto set = [&](const Color& c) { box.color = c; };
  runner.Fade(&box, get, set, 0.0f, 1.0f).SetEase(Ease::Linear);
  runner.Update(0.5f, 0.5f);
  EXPECT_EQ(box.color, (Color{1, 0.5f, 0.25f, 0.5f}));
  box.color.r = 0.0f;  // a colour change during the fade is kept
  runner.Update(0.5f, 0.5f);
  // Red stays 0 only if each step reads the current colour and replaces just its alpha. Writing
  // back a colour stored at the start would bring red back to 1.
  EXPECT_EQ(box.color, (Color{0, 0.5f, 0.25f, 0}));
}

TEST(TweenRunner, CustomCurveAndZeroDuration) {
  TweenRunner runner;
  Box curved;
  Box instant;
  // SetEase also takes a function from progress to eased progress: 0.5^3 = 0.125, and 0.125 * 10 =
  // 1.25.
  runner.FromTo<float>(&curved, curved.Set(), 0.0f, 10.0f, 1.0f).SetEase([](float t) { return t * t * t; });
  int completed = 0;
  runner.To<float>(&instant, instant.Get(), instant.Set(), 4.0f, 0.0f).OnComplete([&] { ++completed; });
  runner.Update(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(curved.value, 1.25f);
  EXPECT_FLOAT_EQ(instant.value, 4.0f);  // a zero-length tween lands on its first step
  EXPECT_EQ(completed, 1);
}

TEST(TweenRunner, LinkedTweenDiesQuietlyWithItsTarget) {
  TweenRunner runner;
  Box box;
  bool alive = true;
  int completed = 0;
  // The link is a function asked whether the target still lives. Once it returns false the tween
  // ends without another write and without OnComplete.
  runner.To<float>(&box, box.Get(), box.Set(), 1.0f, 1.0f).SetLink([&] { return alive; }).OnComplete([&] {
    ++completed;
  });
  runner.Update(0.25f, 0.25f);
  // No ease is set here, so the value is remembered instead of being worked out.
  const float before = box.value;
  alive = false;
  runner.Update(0.25f, 0.25f);
  EXPECT_FLOAT_EQ(box.value, before);
  EXPECT_FALSE(runner.IsTweening(&box));
  EXPECT_EQ(completed, 0);
}

TEST(TweenRunner, CallbacksMayStartAndKillTweens) {
  TweenRunner runner;
  Box box;
  Box other;
  runner.FromTo<float>(&other, other.Set(), 0.0f, 1.0f, 5.0f);
  TweenHandle second;
  // The callback runs inside Update, so the runner must cope with tweens being removed and added
  // while it is going through them.
  runner.FromTo<float>(&box, box.Set(), 0.0f, 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
    runner.Kill(&other);
    second = runner.FromTo<float>(&box, box.Set(), 1.0f, 3.0f, 1.0f).SetEase(Ease::Linear);
  });
  runner.Update(0.5f, 0.5f);
  // The new tween must not move in the Update that created it: another 0.5 s would already have
  // brought it to 2.
  EXPECT_FLOAT_EQ(box.value, 1.0f);
  EXPECT_TRUE(second.IsActive());
  EXPECT_TRUE(runner.IsTweening(&box));
  EXPECT_FALSE(runner.IsTweening(&other));
  runner.Update(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(box.value, 2.0f);
  second.Kill();
  EXPECT_FALSE(second.IsActive());
  second.SetDelay(1.0f).SetEase(Ease::Linear);  // harmless on an ended tween
  EXPECT_EQ(runner.ActiveCount(), 0);
}

}  // namespace
