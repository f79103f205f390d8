// The scroll view under scripted drags and the wheel: clamped and elastic
// edges, inertia after a release, the normalised position, and a button in
// the list that a drag scrolls past instead of clicking.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/Button.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ScrollRect.h"
#include "support/UIFixture.h"

namespace {

using namespace Platform::UI;
using UITest::UIFixture;

class ScrollRectTest : public UIFixture {
protected:
  void SetUp() override {
    UIFixture::SetUp();
    MakeEventSystem();
    canvas_ = &MakeCanvas("Canvas");
    scroll_ = &Controls::CreateScrollView(canvas_->GetSceneObject(), "List");
    // The viewport (8 inside) is 284 x 200 at (108, 108); the content is 600 high.
    RectTransform::Of(scroll_->GetSceneObject()).Place({0, 0}, {0, 0}, {100, 100}, {300, 216});
    scroll_->Content()->SetSizeDelta({0, 600});
  }

  float ContentY() const { return scroll_->Content()->AnchoredPosition().y; }

  // Press at `from`, move by `step` each frame `frames` times, optionally release.
  void Drag(Vector2 from, Vector2 step, int frames, bool release = true) {
    ScriptedInput::PressMouse(from);
    Step();
    Vector2 at = from;
    for (int i = 0; i < frames; ++i) {
      at = at + step;
      ScriptedInput::MoveMouse(at);
      Step();
    }
    if (release) {
      ScriptedInput::ReleaseMouse();
      Step();
    }
  }

  Canvas* canvas_ = nullptr;
  ScrollRect* scroll_ = nullptr;
};

TEST_F(ScrollRectTest, ClampedContentNeverLeavesTheView) {
  scroll_->SetMovementType(ScrollRect::MovementType::Clamped);
  scroll_->SetInertia(false);
  EXPECT_FLOAT_EQ(scroll_->VerticalNormalizedPosition(), 1.0f);  // at the top
  Drag({250, 150}, {0, 100}, 8);  // drag up by 800
  EXPECT_FLOAT_EQ(ContentY(), 400.0f);
  EXPECT_FLOAT_EQ(scroll_->VerticalNormalizedPosition(), 0.0f);
  Drag({250, 300}, {0, -60}, 10);  // and far down again
  EXPECT_FLOAT_EQ(ContentY(), 0.0f);
  // A vertical view ignores the horizontal part of a drag.
  Drag({250, 150}, {40, 20}, 3);
  EXPECT_FLOAT_EQ(scroll_->Content()->AnchoredPosition().x, 0.0f);
  EXPECT_GT(ContentY(), 0.0f);
}

TEST_F(ScrollRectTest, ElasticContentStretchesPastTheEdgeAndSpringsBack) {
  scroll_->SetInertia(false);
  Drag({250, 250}, {0, -20}, 5, false);  // pull the top down by 100 (90 after the threshold)
  const float pulled = ContentY();
  EXPECT_LT(pulled, -10.0f);
  EXPECT_GT(pulled, -90.0f);  // resistance: less than the pointer moved
  ScriptedInput::ReleaseMouse();
  Step();
  Step(60);  // a second
  EXPECT_NEAR(ContentY(), 0.0f, 0.5f);
  EXPECT_EQ(scroll_->Velocity().y, 0.0f);
}

TEST_F(ScrollRectTest, ReleasedContentGlidesOnAndSlowsDown) {
  scroll_->SetMovementType(ScrollRect::MovementType::Clamped);
  Drag({250, 120}, {0, 12}, 6);  // 12 px a frame: about 700 units a second
  const float released = ContentY();
  EXPECT_GT(scroll_->Velocity().y, 100.0f);
  Step();
  const float speed1 = scroll_->Velocity().y;
  Step(5);
  EXPECT_GT(ContentY(), released);
  EXPECT_LT(scroll_->Velocity().y, speed1);
  Step(600);  // ten seconds: it has stopped, inside the bounds
  EXPECT_EQ(scroll_->Velocity().y, 0.0f);
  EXPECT_LE(ContentY(), 400.0f);
  // A new press stops the glide at once.
  scroll_->SetVelocity({0, -500});
  ScriptedInput::PressMouse({250, 200});
  Step();
  EXPECT_EQ(scroll_->Velocity().y, 0.0f);
  ScriptedInput::ReleaseMouse();
  Step();
}

TEST_F(ScrollRectTest, NormalisedPositionAndTheWheel) {
  scroll_->SetMovementType(ScrollRect::MovementType::Clamped);
  std::vector<Vector2> reported;
  scroll_->OnValueChanged().Add([&](Vector2 position) { reported.push_back(position); });
  Step();
  scroll_->SetVerticalNormalizedPosition(0.25f);
  EXPECT_FLOAT_EQ(ContentY(), 300.0f);
  Step();
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NEAR(reported[0].y, 0.25f, 1e-4f);

  scroll_->SetVerticalNormalizedPosition(1.0f);
  ScriptedInput::MoveMouse({250, 200});
  ScriptedInput::Scroll(-1);  // towards the user: further down the list
  Step();
  EXPECT_FLOAT_EQ(ContentY(), scroll_->ScrollSensitivity());
  ScriptedInput::Scroll(5);  // far up: clamped at the top
  Step();
  EXPECT_FLOAT_EQ(ContentY(), 0.0f);

  // Content shorter than the view stays at the top and reads as the start.
  scroll_->Content()->SetSizeDelta({0, 120});
  Step();
  EXPECT_FLOAT_EQ(ContentY(), 0.0f);
}

TEST_F(ScrollRectTest, ADragOverAButtonScrollsInsteadOfClicking) {
  scroll_->SetMovementType(ScrollRect::MovementType::Clamped);
  scroll_->SetInertia(false);
  Button& button = Controls::CreateButton(scroll_->Content()->GetSceneObject(), "Item", "Item");
  RectTransform::Of(button.GetSceneObject()).Place({0.5f, 1}, {0.5f, 1}, {0, -10}, {200, 80});
  int clicks = 0;
  button.OnClick().Add([&] { ++clicks; });
  // The button spans y 218..298 on screen.
  Click({250, 250});
  EXPECT_EQ(clicks, 1);
  Drag({250, 250}, {0, 15}, 4);
  EXPECT_EQ(clicks, 1);
  EXPECT_NEAR(ContentY(), 60.0f - 10.0f, 10.0f);  // moved with the pointer, less the threshold step
  EXPECT_FALSE(button.IsPointerDown());
}

}  // namespace
