// The per-frame input snapshot and its detectors, with scripted mouse and
// touches: kinds of frames, the made-up mouse touch, pinch and pan steps,
// the tap, double-click and drag tables for mouse and touch.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "shell/support/DispatchFixture.h"

namespace {

using namespace DispatchTest;
using Platform::UI::ScriptedInput;
using Platform::UI::TouchPhase;
using Type = TambleEngine::GraphicalInterface::InputHandler::FrameInputType;
using DragState = TambleEngine::GraphicalInterface::InputAction::Drag::DragState;

// The tests script a mouse or touches, run a frame so that the handler takes its snapshot, and
// read the result through the handler's static functions. The order matters: script first, then
// Frame, then read. Some results are kept from earlier frames, such as the position, the pinch
// step and the accumulated movement, so several tests reset or let time pass between their steps.
// Derived fixtures set the touch-screen flag ahead of the base set-up to choose the controller.
class InputHandlerTest : public DispatchFixture {
protected:
  void SetUp() override {
    DispatchFixture::SetUp();
    StartDispatch();
  }
};

TEST_F(InputHandlerTest, WithoutInputTheFrameIsNoneAndKeepsThePosition) {
  Press({100, 200});
  Frame();
  EXPECT_EQ(Handler::CurrentFrameInputType(), Type::One);
  const auto* touches = Handler::Touches();
  // Touches() is null in a frame without any, as checked after the release below, so the pointer
  // is tested before front() is used.
  ASSERT_NE(touches, nullptr);
  EXPECT_EQ(touches->front().fingerId, Handler::desktopDefaultFingerID);
  EXPECT_EQ(touches->front().phase, TouchPhase::Began);
  Release();
  Frame();
  EXPECT_EQ(Handler::CurrentFrameInputType(), Type::None);
  EXPECT_EQ(Handler::TouchCount(), 0);
  EXPECT_EQ(Handler::Touches(), nullptr);
  EXPECT_TRUE(Handler::CurrentInput().fingerIDList.empty());
  // The release leaves no touch, yet the position stays where the press was instead of falling
  // back to zero.
  EXPECT_EQ(Handler::CurrentPosition().x, 100.0f);
  EXPECT_EQ(Handler::CurrentPosition().y, 200.0f);
  EXPECT_EQ(Handler::LastFrameInputType(), Type::One);
}

TEST_F(InputHandlerTest, TheRightButtonAndTheWheelGiveTheirKinds) {
  ScriptedInput::PressMouse({50, 50}, 1);
  Frame();
  EXPECT_EQ(Handler::CurrentFrameInputType(), Type::RightMouse);
  EXPECT_EQ(Handler::TouchCount(), 1);  // the made-up touch is there all the same
  ScriptedInput::ReleaseMouse(1);
  Frame();
  ScriptedInput::Scroll(1);
  Frame(0.1);
  EXPECT_EQ(Handler::CurrentFrameInputType(), Type::Scroll);
  Frame(0.1);
  EXPECT_EQ(Handler::CurrentFrameInputType(), Type::None);
  // Scrolling has no release to end it, so it counts as input for a short while: still at 0.1 s,
  // no longer after a further 0.11 s, which is 0.21 s in total.
  EXPECT_TRUE(Handler::IsInputting());  // 0.1 s after the scroll
  Frame(0.11);
  EXPECT_FALSE(Handler::IsInputting());
}

// A press away from where the last one ended has not moved: only the drag
// after it adds to the movement that tells a tap from a pan.
TEST_F(InputHandlerTest, APressElsewhereStartsWithoutMovement) {
  Press({100, 200});
  Frame();
  Release();
  Frame();
  // Clears what the first click may have added, so the checks in the loop begin from zero.
  Handler::SetAccumulatedMoveDistance(0.0f);
  for (const int button : {0, 1}) {
    // The first press jumps from (100, 200) to (700, 500). The second round starts from 710, where
    // the first one ended, so its press is a jump as well. Neither may show up as movement; the 10
    // pixel move that follows must.
    ScriptedInput::PressMouse({700, 500}, button);
    Frame();
    ASSERT_NE(Handler::Touches(), nullptr);
    EXPECT_EQ(Handler::Touches()->front().deltaPosition.x, 0.0f) << button;
    EXPECT_FLOAT_EQ(Handler::AccumulatedMoveDistance(), 0.0f) << button;
    ScriptedInput::MoveMouse({710, 500});
    Frame();
    EXPECT_EQ(Handler::Touches()->front().deltaPosition.x, 10.0f) << button;
    EXPECT_GT(Handler::AccumulatedMoveDistance(), 0.0f) << button;
    ScriptedInput::ReleaseMouse(button);
    Frame();
    Handler::SetAccumulatedMoveDistance(0.0f);
  }
}

TEST_F(InputHandlerTest, AMissingFingerHasTheLowestPosition) {
  // lowest() is the most negative float, unlike min(), which is the smallest positive normal
  // value. It cannot be mistaken for a place on the screen, as zero could.
  const float lowest = std::numeric_limits<float>::lowest();
  const auto p = Handler::GetTouchPositionByFingerID(3);
  EXPECT_EQ(p.x, lowest);
  EXPECT_EQ(p.y, lowest);
  EXPECT_EQ(p.z, lowest);
  Platform::UI::Touch touch;
  EXPECT_FALSE(Handler::GetTouchByFingerID(3, touch, false));
}

class TouchScreenTest : public DispatchFixture {
protected:
  void SetUp() override {
    touchScreen = true;
    DispatchFixture::SetUp();
    StartDispatch();
  }
};

TEST_F(TouchScreenTest, ThreeTouchesCountAsOneAtTheFirst) {
  ScriptedInput::BeginTouch(0, {10, 10});
  ScriptedInput::BeginTouch(1, {20, 20});
  ScriptedInput::BeginTouch(2, {30, 30});
  Frame();
  EXPECT_EQ(Handler::CurrentControllerType(), Handler::ControllerType::Touch);
  EXPECT_EQ(Handler::CurrentFrameInputType(), Type::One);
  EXPECT_EQ(Handler::CurrentPosition().x, 10.0f);
  // The kind of the frame says one, but the list of fingers still holds the three of them.
  EXPECT_EQ(Handler::CurrentInput().fingerIDList, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Handler::TouchDistance(), 0.0f);
}

TEST_F(TouchScreenTest, APinchStartsAtZeroAndGrowsAsTheFingersSpread) {
  ScriptedInput::BeginTouch(0, {300, 300});
  ScriptedInput::BeginTouch(1, {500, 300});
  Frame();
  EXPECT_EQ(Handler::CurrentFrameInputType(), Type::Two);
  // The fingers are 200 pixels apart in a view 800 wide, and 200 / 800 = 0.25.
  EXPECT_FLOAT_EQ(Handler::TouchDistance(), 0.25f);  // of the view's width
  // The first frame with two fingers has no earlier distance to compare with. Taking the whole
  // 0.25 as a step would make the zoom jump.
  EXPECT_EQ(Handler::CurrentInput().doubleTouchDelta, 0.0f);
  ScriptedInput::MoveTouch(1, {580, 300});
  Frame();
  // The gap grows to 280 pixels, 280 / 800 = 0.35, and the step is 0.35 - 0.25 = 0.1.
  // GetDeltaScroll returns the same step, so a pinch can be read like the wheel.
  EXPECT_FLOAT_EQ(Handler::CurrentInput().doubleTouchDelta, 0.1f);
  EXPECT_FLOAT_EQ(Handler::GetDeltaScroll(), 0.1f);
  ScriptedInput::EndTouch(0);
  ScriptedInput::EndTouch(1);
  Frame();
  // Kept until a frame of the matching kind recomputes it.
  EXPECT_FLOAT_EQ(Handler::CurrentInput().doubleTouchDelta, 0.1f);
}

TEST_F(TouchScreenTest, ThePanStepAndTheMovementAccumulator) {
  ScriptedInput::BeginTouch(0, {100, 100});
  Frame();
  Handler::SetAccumulatedMoveDistance(0.0f);
  ScriptedInput::MoveTouch(0, {180, 100});
  Frame();
  EXPECT_EQ(Handler::CurrentInput().deltaMousePos.x, 80.0f);  // pixels without a world camera
  // The same 80 pixels as a share of the view's width: 80 / 800 = 0.1.
  EXPECT_FLOAT_EQ(Handler::AccumulatedMoveDistance(), 0.1f);
  EXPECT_TRUE(Handler::InputInsideScreen());
  ScriptedInput::MoveTouch(0, {900, 100});
  Frame();
  EXPECT_FALSE(Handler::InputInsideScreen());
  // The finger went from 180 to 900, a step of 720 pixels, and the clamped reading cuts it to 50.
  EXPECT_EQ(Handler::GetDeltaMousePosClamped().x, 50.0f);
}

// --- Taps and double clicks, for mouse and touch ---

class GestureTest : public DispatchFixture, public ::testing::WithParamInterface<bool> {
protected:
  void SetUp() override {
    // The flag comes from the test parameter and is set before the base set-up, so the same
    // gestures run once with the mouse and once with a touch.
    touchScreen = GetParam();
    DispatchFixture::SetUp();
    StartDispatch();
    Handler::QuickTap().action.Add([this] { fired.push_back("quick"); });
    Handler::NormalTap().action.Add([this] { fired.push_back("normal"); });
    Handler::DoubleClick().action.Add([this] { fired.push_back("double"); });
  }

  // Press at `from`, move to `to` right after, release `seconds` after the press.
  void Tap(Vector2 from, Vector2 to, double seconds) {
    Press(from);
    Frame();
    Move(to);
    Frame(0.01);
    Release();
    // The 0.01 s spent on the move is taken off here, so a tap of 0.29 s is 0.01 + 0.28.
    Frame(seconds - 0.01);
  }

  std::vector<std::string> fired;
};

struct TapCase {
  double seconds;
  // The distance of the slide as a part of the view's height, which keeps the cases independent of
  // its size in pixels.
  float heightFraction;
  std::vector<std::string> fired;
};

TEST_P(GestureTest, TapsFireByTimeAndDistance) {
  // The cases stand on both sides of the limits. A slide of 0.05 rules out the quick tap but not
  // the normal one, and a press of 0.31 s is too long for either.
  const std::vector<TapCase> cases = {
      {0.29, 0.015f, {"quick", "normal"}},
      {0.29, 0.05f, {"normal"}},
      {0.31, 0.015f, {}},
  };
  for (const TapCase& c : cases) {
    fired.clear();
    Tap({400, 300}, {400, 300 + c.heightFraction * kHeight}, c.seconds);
    // The double click is out of the way: each case starts a first click.
    std::erase(fired, "double");
    EXPECT_EQ(fired, c.fired) << c.seconds << " s, " << c.heightFraction;
    // A second of rest, so that the next case's release is not paired with this one.
    Frame(1.0);
  }
}

struct DoubleCase {
  // Seconds from the first release to the second, not from release to press.
  double gap;
  float sideFraction;
  bool fires;
};

TEST_P(GestureTest, TwoReleasesCloseInTimeAndPlaceMakeADoubleClick) {
  const std::vector<DoubleCase> cases = {{0.3, 0.07f, true}, {0.4, 0.07f, false}, {0.3, 0.09f, false}};
  for (const DoubleCase& c : cases) {
    fired.clear();
    Tap({100, 100}, {100, 100}, 0.05);
    Press({100 + c.sideFraction * kWidth, 100});
    // The second press is held for the rest of the gap, and the releasing frame adds the last 0.05
    // s: a gap of 0.3 is 0.25 + 0.05.
    Frame(c.gap - 0.05);
    Release();
    Frame(0.05);
    EXPECT_EQ(std::count(fired.begin(), fired.end(), "double"), c.fires ? 1 : 0) << c.gap << " s, " << c.sideFraction;
    Frame(1.0);
  }
  // A third release right after a double click is a new first click.
  fired.clear();
  Tap({100, 100}, {100, 100}, 0.05);
  Tap({100, 100}, {100, 100}, 0.05);
  Tap({100, 100}, {100, 100}, 0.05);
  // The second release completes a pair and uses up the first. If the third were paired with the
  // second, the count would be 2.
  EXPECT_EQ(std::count(fired.begin(), fired.end(), "double"), 1);
}

TEST_P(GestureTest, ADragBeginsPastTheThresholdAlongItsAxis) {
  auto& drag = Handler::Drag();
  Press({400, 300});
  Frame();
  // Just past the limit, which lies between this 0.021 and the 0.019 of the next test, as parts of
  // the view's width. The height does not change, so the vertical checker stays at NONE.
  Move({400 + 0.021f * kWidth, 300});
  Frame();
  EXPECT_EQ(drag.DragCheckerHorizontal().lastState, DragState::BEGAN);
  EXPECT_EQ(drag.DragCheckerAll().lastState, DragState::BEGAN);
  EXPECT_EQ(drag.DragCheckerVertical().lastState, DragState::NONE);
  // BEGAN lasts for a single frame even though the finger rests, and ENDED below does the same, so
  // a reader that skips a frame can miss either.
  Frame();
  EXPECT_EQ(drag.DragCheckerHorizontal().lastState, DragState::DURING);
  Release();
  Frame();
  EXPECT_EQ(drag.DragCheckerHorizontal().lastState, DragState::ENDED);
  Frame();
  EXPECT_EQ(drag.DragCheckerHorizontal().lastState, DragState::NONE);
}

TEST_P(GestureTest, ASlideBelowTheThresholdIsNoDrag) {
  Press({400, 300});
  Frame();
  Move({400 + 0.019f * kWidth, 300});
  Frame();
  EXPECT_EQ(Handler::Drag().DragCheckerAll().lastState, DragState::NONE);
}

// Bool() yields false and true, and the generator turns them into the test name endings Mouse and
// Touch.
INSTANTIATE_TEST_SUITE_P(MouseAndTouch, GestureTest, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "Touch" : "Mouse"; });

TEST_F(InputHandlerTest, DestroyingTheHandlerDropsTheSubscribers) {
  int fired = 0;
  Handler::ClickDown().action.Add([&fired] { ++fired; });
  // The caller is taken down before the handler. The handler made afterwards is a new one without
  // the old subscriber, so the press leaves the counter at zero.
  Caller::UnInitialize();
  Handler::UnInitialize();
  EXPECT_EQ(Handler::Instance(), nullptr);
  Handler::Initialize();
  Press({10, 10});
  Frame();
  EXPECT_EQ(fired, 0);
}

TEST_F(InputHandlerTest, ASecondInitializeKeepsTheLiveHandlerWithOneSetOfDetectors) {
  auto* live = Handler::Instance();
  Handler::Initialize();
  EXPECT_EQ(Handler::Instance(), live);
  // A second set of detectors on the same object would give 12 here and let one gesture fire
  // twice.
  EXPECT_EQ(live->GetSceneObject().GetComponents<TambleEngine::GraphicalInterface::InputAction::BaseInputAction>().size(),
            6u);
  EXPECT_NE(LogText().find("InputHandler: Instance already exists"), std::string::npos);
}

}  // namespace
