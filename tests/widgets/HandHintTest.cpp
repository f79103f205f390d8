// The hand hint on a manual clock: when each move runs its action and where
// the hand ends, the drag demonstration's cycle (the finger's hold, the
// arrow, the arrival callback), a new motion replacing a running one, and
// ends or followed targets that are destroyed on the way.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/support/UIRenderSupport.h"
#include "shell/input/InputHandler.h"
#include "platform/ui/Animator.h"
#include "widgets/OverlayGeometry.h"
#include "widgets/support/OverlayFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using DispatchTest::kHeight;
using DispatchTest::kWidth;
using Platform::UI::Vector2;

class HandHintTest : public OverlayFixture {
protected:
  void SetUp() override {
    OverlayFixture::SetUp();
    canvas = &MakeCanvas("Page");
    hand = &Make<TouchIndicationInterface>(OverlayTemplates::touchIndication);
    ASSERT_NE(hand->rootObj, nullptr);
  }

  Vector2 HandView() const { return OverlayGeometry::ViewPosOf(*hand->rootObj); }
  bool ArrowShown() const { return hand->indicationArrow->GetSceneObject().ActiveSelf(); }
  bool DragHold() const { return hand->AnimationHandler()->GetBool(TouchIndicationInterface::dragHoldBool); }
  static Vector2 View(Vector2 screen) { return {screen.x / kWidth, screen.y / kHeight}; }

  Caller* canvas = nullptr;
  TouchIndicationInterface* hand = nullptr;
};

// Frames of 0.225 s: two steps bring the timer to 0.45 s exactly, so the
// move to a scene object (timer at least 0.45 s) acts one frame before the
// move to a world position (timer beyond 0.45 s, not in the first step).
TEST_F(HandHintTest, EachMoveRunsItsActionOnItsStepAndEndsOnTheTarget) {
  constexpr double step = 0.225;
  struct Case {
    const char* name;
    std::function<void(TouchIndicationInterface&, Utility::ActionDelegate)> start;
    int framesToAction;
    Vector2 endView;
  };
  RectTransform& button = MakeRect(*canvas, "Button", {600, 150}, {100, 60});
  SceneObject& creature = *SceneObject::Create("Creature");
  creature.AddComponent<Platform::Engine::Transform>().SetPosition({200, 450, 5});
  const std::vector<Case> cases = {
      {"scene object", [&](auto& h, auto done) { h.ToTransformAndDoAction(&creature, done); }, 2, View({200, 450})},
      {"world position",
       [](auto& h, auto done) {
         h.ToPositionAndDoAction({80, 500}, done);
       },
       3, View({80, 500})},
      {"rectangle", [&](auto& h, auto done) { h.ToRectTransformAndDoAction(&button, done); }, 3, View({600, 150})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frames(1, step);
    int actions = 0;
    c.start(*hand, [&actions] { ++actions; });
    int frames = 0;
    while (actions == 0 && frames < 10) {
      Frames(1, step);
      ++frames;
    }
    EXPECT_EQ(frames, c.framesToAction);
    Frames(3, step);
    EXPECT_EQ(actions, 1);
  }
  // At the program's frame rate each move ends on (or within a frame's step of) its target.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hand->rootObj->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    bool done = false;
    c.start(*hand, [&done] { done = true; });
    Run(0.6);
    EXPECT_TRUE(done);
    EXPECT_TRUE(Near(HandView(), c.endView, 0.02f)) << HandView().x << ", " << HandView().y;
  }
}

TEST_F(HandHintTest, DragEndsThatStartCloseRunTheArrivalActionInTheFirstStepOnly) {
  int arrived = 0;
  hand->IndicateDrag(Vector2{400, 300}, Vector2{420, 300}, [&arrived] { ++arrived; });
  EXPECT_EQ(arrived, 1);
  Run(3.0);
  EXPECT_EQ(arrived, 1);

  int far = 0;
  hand->IndicateDrag(Vector2{100, 100}, Vector2{700, 500}, [&far] { ++far; });
  Run(3.0);
  EXPECT_EQ(far, 0);
}

// After the first pass (finger up), each cycle holds the finger on the
// from end, drags to the target with the arrow, lets go there and returns.
TEST_F(HandHintTest, DragHoldIsOffInTheFirstPassAndOnFromTheRestAtTheStartToTheTarget) {
  const Vector2 from = View({100, 100});
  const Vector2 to = View({700, 500});
  hand->IndicateDrag(Vector2{100, 100}, Vector2{700, 500}, {});
  struct Sample {
    double time;
    bool hold;
    bool arrow;
    const Vector2* at;  // where the hand rests, if it does
  };
  const std::vector<Sample> samples = {
      {0.30, false, true, nullptr},   // first pass towards the target
      {0.60, false, true, &to},       // the short first hold
      {0.85, false, false, nullptr},  // back to the start
      {1.40, true, false, &from},     // pressed at the start
      {2.00, true, true, nullptr},    // dragging to the target
      {2.50, false, true, &to},       // released at the target
      {3.05, false, false, nullptr},  // back again
      {3.60, true, false, &from},     // pressed again
  };
  constexpr double step = 0.05;
  double now = 0.0;
  for (const Sample& sample : samples) {
    SCOPED_TRACE(sample.time);
    Run(sample.time - now, step);
    now = sample.time;
    EXPECT_EQ(DragHold(), sample.hold);
    EXPECT_EQ(ArrowShown(), sample.arrow);
    if (sample.at) {
      EXPECT_TRUE(Near(HandView(), *sample.at)) << HandView().x << ", " << HandView().y;
    }
  }
}

TEST_F(HandHintTest, ASecondMotionStopsTheDragAndHidesArrowAndMark) {
  hand->IndicateDrag(Vector2{100, 100}, Vector2{700, 500}, {});
  Run(0.2);
  hand->PlayPopUpObject();
  ASSERT_TRUE(ArrowShown());
  ASSERT_TRUE(hand->indicationPopUp->GetSceneObject().ActiveSelf());
  const Platform::Engine::RoutineHandle drag = hand->CurrentMotion();
  hand->ToPositionAndDoAction({400, 300}, {});
  EXPECT_FALSE(drag.IsRunning());
  EXPECT_FALSE(ArrowShown());
  EXPECT_FALSE(hand->indicationPopUp->GetSceneObject().ActiveSelf());
  Run(1.0);
  EXPECT_FALSE(ArrowShown());
  EXPECT_TRUE(Near(HandView(), View({400, 300})));
}

TEST_F(HandHintTest, FollowingARectangleActsOnceAtTheStartAndStopsWhereItWasWhenTheRectangleGoes) {
  RectTransform& button = MakeRect(*canvas, "Button", {300, 200}, {80, 80});
  int actions = 0;
  hand->FollowRectTransformAndDoAction(&button, [&actions] { ++actions; });
  EXPECT_EQ(actions, 1);
  Run(0.6);
  button.SetAnchoredPosition({500, 400});
  Run(0.2);
  EXPECT_TRUE(Near(HandView(), View({500, 400})));
  Platform::Engine::DestroyImmediate(&button.GetSceneObject());
  Run(0.5);
  EXPECT_FALSE(hand->CurrentMotion().IsRunning());
  EXPECT_TRUE(Near(HandView(), View({500, 400})));
  EXPECT_EQ(actions, 1);
}

// The (screen position, transform) form has no start position for its
// target: the hand must not fall back to the bottom-left corner.
TEST_F(HandHintTest, ADragWhoseTargetIsDestroyedKeepsTheTargetsLastPlace) {
  RectTransform& slot = MakeRect(*canvas, "Slot", {650, 450}, {80, 80});
  hand->IndicateDrag(Vector2{100, 100}, &slot.GetSceneObject(), {});
  Run(0.3, 0.05);
  slot.SetAnchoredPosition({600, 400});
  Run(0.2, 0.05);
  Platform::Engine::DestroyImmediate(&slot.GetSceneObject());
  // A whole cycle later the hand rests on the target again.
  Run(2.4 - 0.5, 0.05);
  ASSERT_TRUE(ArrowShown());
  EXPECT_TRUE(Near(HandView(), View({600, 400}))) << HandView().x << ", " << HandView().y;
}

// Scene objects are placed where the world camera shows them.
TEST_F(HandHintTest, SceneObjectEndsAreSeenThroughTheWorldCamera) {
  // The camera's pixels are the screen's.
  UITest::RenderContext(kWidth, kHeight);
  Platform::Render::Camera camera;
  camera.SetPosition({10, 5, -10});
  camera.SetOrthographicSize(5);
  InputHandler::SetWorldCameraSource([&camera] { return &camera; });
  SceneObject& creature = *SceneObject::Create("Creature");
  auto& transform = creature.AddComponent<Platform::Engine::Transform>();
  transform.SetPosition({10, 5, 0});
  hand->IndicateDrag(&creature, Vector2{700, 500}, {});
  EXPECT_TRUE(Near(HandView(), {0.5f, 0.5f})) << HandView().x << ", " << HandView().y;
  // Half the view height (5 units) up from the middle is the top edge.
  transform.SetPosition({10, 10, 0});
  bool arrived = false;
  hand->ToTransformAndDoAction(&creature, [&arrived] { arrived = true; });
  Run(0.6);
  EXPECT_TRUE(arrived);
  EXPECT_TRUE(Near(HandView(), {0.5f, 1.0f}, 0.02f)) << HandView().x << ", " << HandView().y;
  InputHandler::SetWorldCameraSource(nullptr);
}

TEST_F(HandHintTest, EachGestureSetsItsTriggerAndTranslateNone) {
  using Hand = TouchIndicationInterface;
  // Plain functions, not member-function pointers: GCC 12's undefined-behaviour
  // sanitizer reports a call through one as a misaligned access.
  using Gesture = void (*)(Hand&);
  const std::vector<std::pair<Gesture, const char*>> gestures = {
      {[](Hand& h) { h.PlayClick(); }, Hand::clickTrigger},
      {[](Hand& h) { h.PlayPoint(); }, Hand::pointTrigger},
      {[](Hand& h) { h.PlayPinch(); }, Hand::pinchTrigger},
      {[](Hand& h) { h.PlayRotation(); }, Hand::rotateTrigger},
      {[](Hand& h) { h.PlayIdle(); }, Hand::idleTrigger},
      {[](Hand& h) { h.PlayTransformationSequence(); }, Hand::transformationSequenceTrigger},
  };
  Platform::UI::Animator& animator = *hand->AnimationHandler();
  const auto anyPending = [&] {
    for (const auto& [play, trigger] : gestures) {
      if (animator.GetBool(trigger)) return true;
    }
    return animator.GetBool(Hand::dragTrigger);
  };
  for (const auto& [play, trigger] : gestures) {
    SCOPED_TRACE(trigger);
    play(*hand);
    EXPECT_TRUE(animator.GetBool(trigger));
    animator.ResetTrigger(trigger);
  }
  hand->rootObj->SetAnchors({0.2f, 0.3f}, {0.2f, 0.3f});
  const Vector2 before = HandView();
  hand->PlayTranslate();
  Frames(2);
  EXPECT_FALSE(anyPending());
  EXPECT_TRUE(Near(HandView(), before));
}

TEST_F(HandHintTest, DestroyAllRemovesEveryHand) {
  TouchIndicationInterface& second = Make<TouchIndicationInterface>(OverlayTemplates::touchIndication);
  ASSERT_EQ(TouchIndicationInterface::ObjectList().size(), 2u);
  TouchIndicationInterface::DestroyAll();
  EXPECT_TRUE(TouchIndicationInterface::ObjectList().empty());
  EXPECT_FALSE(hand->Exists());
  EXPECT_FALSE(second.Exists());
}

}  // namespace
