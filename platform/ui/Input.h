// The pointer and keyboard state of the current frame: mouse buttons and
// position, the wheel, touches with their phases, typed text and keys.
// Screen positions are pixels from the bottom-left corner.
//
// Input arrives as queued events (from the window through SdlInput, or from
// tests through ScriptedInput) and becomes the state of the next frame. A
// frame takes at most one press or release per button, key or finger, and
// no move of a pointer after its press or release: the rest waits for the
// following frames. So a press and release that arrive between two frames
// still show as a press frame and a release frame, and a scripted sequence
// plays out frame by frame.
//
// With touches simulating the mouse (the default), the first touch also
// drives mouse button 0 and the mouse position, as on a phone.
// Main thread only.
#pragma once

#include "platform/ui/Vector.h"

#include <string>
#include <string_view>
#include <vector>

namespace Platform::UI {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;  // since the last frame
  float deltaTime = 0;    // seconds since the touch last changed
  int tapCount = 1;       // taps in quick succession at about the same place
  TouchPhase phase = TouchPhase::Began;
};

// The keys the UI reads; text arrives separately as typed characters.
enum class Key {
  None, Backspace, Delete, Return, KeypadEnter, Escape, Tab, Left, Right, Up, Down, Home, End,
  LeftShift, RightShift, LeftControl, RightControl, Space, Count
};

struct InputEvent {
  enum class Type { MouseMove, MouseDown, MouseUp, Scroll, TouchDown, TouchMove, TouchUp, TouchCancel, Text, KeyDown, KeyUp };
  Type type = Type::MouseMove;
  Vector2 position;  // mouse moves and touches (presses and releases keep the position)
  int button = 0;    // mouse buttons: 0 left, 1 right, 2 middle
  int fingerId = 0;
  Vector2 scroll;    // wheel steps, y positive away from the user
  Key key = Key::None;
  std::string text;  // UTF-8
  double time = -1;  // unscaled clock when it happened; set when queued if not given
};

// One keyboard happening of the frame, in the order typed: a key press, or
// text (key None).
struct KeyboardEvent {
  Key key = Key::None;
  std::string text;
};

class Input {
public:
  static constexpr int kMouseButtons = 3;

  static bool GetMouseButton(int button);      // held
  static bool GetMouseButtonDown(int button);  // pressed this frame
  static bool GetMouseButtonUp(int button);    // released this frame
  static Vector2 MousePosition();
  static Vector2 MouseScrollDelta();
  // "Mouse ScrollWheel": the wheel's vertical steps this frame times 0.1.
  static float GetAxis(std::string_view name);
  // Whether a mouse is there (desktop); tests set false to act as a phone.
  static bool MousePresent();
  static void SetMousePresent(bool present);
  static bool SimulateMouseWithTouches();
  static void SetSimulateMouseWithTouches(bool simulate);

  // Touches of this frame, those that ended this frame included.
  static const std::vector<Touch>& Touches();
  static int TouchCount() { return static_cast<int>(Touches().size()); }

  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
  // Text typed this frame.
  static const std::string& InputString();
  static const std::vector<KeyboardEvent>& KeyboardEvents();

  // Adds an event; it takes effect from the next frame on.
  static void Queue(InputEvent event);
  static std::size_t QueuedCount();
  // Forgets the state and the queue (tests, start of a scene's UI).
  static void Reset();
};

}  // namespace Platform::UI
