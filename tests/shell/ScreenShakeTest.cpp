// A page's screen shake: each target jitters around its resting place on
// whole units within its strength, for its duration, and comes back to rest;
// a shake started during another restarts from rest instead of drifting.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/ui/RectTransform.h"
#include "shell/effects/UITweens.h"
#include "shell/support/ShellFixture.h"
#include "shell/support/TestPages.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using Platform::Engine::SceneObject;
using Platform::UI::RectTransform;
using Platform::UI::Vector2;

class ScreenShakeTest : public ShellTest::ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    Utility::TryInitialize();
    UITweens::Runner().SetRandomSeed(3);
    page = &SceneObject::Create("Page")->AddComponent<TestSupport::TestPage>();
    strong = &Target("Strong", {40, -20}, 2.0f, 1.0f);
    still = &Target("Still", {5, 5}, 0.0f, 1.0f);
    slow = &Target("Slow", {0, 0}, 1.0f, 3.0f);
  }
  void TearDown() override {
    UITweens::ResetForTests();
    ShellFixture::TearDown();
  }

  RectTransform& Target(const char* name, Vector2 resting, float strengthMult, float durationMult) {
    RectTransform& rect = RectTransform::CreateObject(name);
    rect.SetAnchoredPosition(resting);
    UIObject::ScreenShakeData data;
    data.shakeTransform = Platform::Engine::Handle<RectTransform>(&rect);
    data.strengthMult = strengthMult;
    data.durationMult = durationMult;
    page->tabScreenShakes.push_back(data);
    return rect;
  }

  // Runs 0.01 s frames for that long, checking each frame that the target
  // stays on whole units within `reach` of where it rests; returns whether
  // it ever moved.
  bool ShakeWithin(RectTransform& rect, Vector2 resting, float reach, double seconds) {
    bool moved = false;
    for (int frame = 0; frame < static_cast<int>(std::lround(seconds / 0.01)); ++frame) {
      Frames(1, 0.01);
      const Vector2 at = rect.AnchoredPosition();
      EXPECT_EQ(at.x, std::round(at.x)) << rect.GetSceneObject().Name();
      EXPECT_EQ(at.y, std::round(at.y)) << rect.GetSceneObject().Name();
      EXPECT_LE(std::abs(at.x - resting.x), reach) << rect.GetSceneObject().Name();
      EXPECT_LE(std::abs(at.y - resting.y), reach) << rect.GetSceneObject().Name();
      moved = moved || at != resting;
    }
    return moved;
  }

  TestSupport::TestPage* page = nullptr;
  RectTransform* strong = nullptr;
  RectTransform* still = nullptr;
  RectTransform* slow = nullptr;
};

TEST_F(ScreenShakeTest, EachTargetShakesWithinItsStrengthForItsDurationAndComesBackToRest) {
  page->ShakeScreen(1.5f, 1.0f);
  // Strong: 2 x 3 x 1.5 units for 1 x 0.2 x 1 s.
  EXPECT_TRUE(ShakeWithin(*strong, {40, -20}, 9.0f, 0.19));
  Frames(2, 0.01);
  EXPECT_EQ(strong->AnchoredPosition(), (Vector2{40, -20}));
  EXPECT_EQ(still->AnchoredPosition(), (Vector2{5, 5}));
  // Slow lasts three times as long: still going after 0.2 s, at rest after 0.6 s.
  EXPECT_TRUE(UITweens::Runner().IsTweening(slow));
  Frames(40, 0.01);
  EXPECT_FALSE(UITweens::Runner().IsTweening(slow));
  EXPECT_EQ(slow->AnchoredPosition(), (Vector2{0, 0}));
}

TEST_F(ScreenShakeTest, AShakeDuringAShakeStartsAgainFromRest) {
  page->ShakeScreen(1.0f, 1.0f);
  Frames(7, 0.01);
  page->ShakeScreen(1.0f, 1.0f);
  // Put back at once, and the resting place is still the first one.
  EXPECT_EQ(strong->AnchoredPosition(), (Vector2{40, -20}));
  EXPECT_TRUE(ShakeWithin(*strong, {40, -20}, 6.0f, 0.19));
  Frames(2, 0.01);
  EXPECT_EQ(strong->AnchoredPosition(), (Vector2{40, -20}));
}

TEST_F(ScreenShakeTest, ATargetWhoseRectangleIsGoneIsSkipped) {
  Platform::Engine::World::DestroyImmediate(&strong->GetSceneObject());
  page->ShakeScreen(1.0f, 1.0f);
  EXPECT_TRUE(UITweens::Runner().IsTweening(slow));
}

}  // namespace
