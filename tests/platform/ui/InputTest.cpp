// Input frames: queued events become the next frames' state, one press or
// release per button, key or finger a frame; touches with their phases and
// the mouse they simulate; keys and text in order; the window's SDL events.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/ui/Input.h"
#include "platform/ui/ScriptedInput.h"
#include "platform/ui/SdlInput.h"
#include "support/UIFixture.h"

namespace {

using namespace Platform::UI;
using UITest::UIFixture;

using InputTest = UIFixture;

TEST_F(InputTest, APressAndReleaseBetweenTwoFramesShowAsTwoFrames) {
  ScriptedInput::PressMouse({10, 20});
  ScriptedInput::ReleaseMouse();
  // Nothing until the next frame.
  EXPECT_FALSE(Input::GetMouseButton(0));
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::MousePosition(), (Vector2{10, 20}));
  Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  Step();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::QueuedCount(), 0u);
}

TEST_F(InputTest, AMoveAfterAPressWaitsForTheNextFrame) {
  ScriptedInput::PressMouse({10, 10});
  ScriptedInput::MoveMouse({50, 10});
  ScriptedInput::MoveMouse({90, 10});
  ScriptedInput::ReleaseMouse();
  Step();
  EXPECT_EQ(Input::MousePosition(), (Vector2{10, 10}));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  Step();
  // The moves of one frame add up to the last position; the release comes with them.
  EXPECT_EQ(Input::MousePosition(), (Vector2{90, 10}));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // Buttons change independently: both in one frame.
  ScriptedInput::PressMouse({90, 10}, 0);
  ScriptedInput::PressMouse({90, 10}, 1);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
}

TEST_F(InputTest, TouchesGoThroughTheirPhasesAndDriveTheMouse) {
  ScriptedInput::BeginTouch(0, {100, 100});
  ScriptedInput::BeginTouch(1, {300, 100});  // another finger may begin in the same frame
  Step();
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Began);
  EXPECT_EQ(Input::Touches()[1].phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::MousePosition(), (Vector2{100, 100}));

  ScriptedInput::MoveTouch(0, {110, 90});
  Step();
  EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Moved);
  EXPECT_EQ(Input::Touches()[0].deltaPosition, (Vector2{10, -10}));
  EXPECT_EQ(Input::Touches()[1].phase, TouchPhase::Stationary);
  EXPECT_NEAR(Input::Touches()[0].deltaTime, 1.0 / 60.0, 1e-6);
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));

  ScriptedInput::EndTouch(0);
  Step();
  EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::Touches()[0].fingerId, 1);

  // Without simulation the mouse stays out of it.
  Input::SetSimulateMouseWithTouches(false);
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, QuickTapsAtOnePlaceCount) {
  ScriptedInput::BeginTouch(0, {100, 100});
  Step();
  ScriptedInput::EndTouch(0);
  Step();
  ScriptedInput::BeginTouch(0, {104, 100});
  Step();
  EXPECT_EQ(Input::Touches()[0].tapCount, 2);
  ScriptedInput::EndTouch(0);
  Step(30);  // half a second
  ScriptedInput::BeginTouch(0, {104, 100});
  Step();
  EXPECT_EQ(Input::Touches()[0].tapCount, 1);
}

TEST_F(InputTest, KeysAndTextArriveInTheOrderTyped) {
  ScriptedInput::Type("ab");
  ScriptedInput::PressKey(Key::Backspace);
  ScriptedInput::Type("c");
  ScriptedInput::PressKey(Key::Backspace);
  Step();
  EXPECT_EQ(Input::InputString(), "ab");
  ASSERT_EQ(Input::KeyboardEvents().size(), 2u);
  EXPECT_EQ(Input::KeyboardEvents()[0].text, "ab");
  EXPECT_EQ(Input::KeyboardEvents()[1].key, Key::Backspace);
  EXPECT_TRUE(Input::GetKeyDown(Key::Backspace));
  // The key's release waits a frame, and what was typed after it with it.
  Step();
  EXPECT_TRUE(Input::GetKeyUp(Key::Backspace));
  EXPECT_EQ(Input::InputString(), "c");
  Step();
  EXPECT_TRUE(Input::GetKeyDown(Key::Backspace));
  EXPECT_TRUE(Input::InputString().empty());

  EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
  ScriptedInput::Scroll(-2);
  Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), -0.2f);
  EXPECT_EQ(Input::MouseScrollDelta(), (Vector2{0, -2}));
}

class SdlInputTest : public UIFixture {
protected:
  void SetUp() override {
    UIFixture::SetUp();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SdlInput::Install();
  }
  void TearDown() override {
    SdlInput::Uninstall();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    UIFixture::TearDown();
  }
  static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
};

TEST_F(SdlInputTest, WindowEventsBecomeInputWithTheOriginAtTheBottom) {
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.x = 40;
  press.button.y = 100;  // from the top of the 600 px screen
  Push(press);
  SDL_Event release = press;
  release.type = SDL_MOUSEBUTTONUP;
  Push(release);
  // Mouse events SDL makes up from touches are left out.
  SDL_Event synthetic = press;
  synthetic.button.which = SDL_TOUCH_MOUSEID;
  synthetic.button.button = SDL_BUTTON_RIGHT;
  Push(synthetic);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "hé", sizeof(text.text.text));
  Push(text);
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 987654321;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  Push(finger);

  Input::SetSimulateMouseWithTouches(false);
  Step();
  EXPECT_EQ(Input::MousePosition(), (Vector2{40, 500}));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButton(1));
  EXPECT_EQ(Input::TouchCount(), 0);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::Touches()[0].fingerId, 0);
  EXPECT_EQ(Input::Touches()[0].position, (Vector2{400, 450}));
  EXPECT_EQ(Input::InputString(), "hé");
}

}  // namespace
