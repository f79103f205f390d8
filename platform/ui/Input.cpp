/*
 * Turns a queue of raw input events into one consistent state per frame, held in a single static
 * object. The first read or Queue call of a frame reaches BeginFrame through Frame, which clears
 * the one-frame flags, applies queued events in order until one has to wait, and then derives the
 * touch times and the effective mouse. Later reads in the same frame return that state unchanged.
 * Mouse events write to one mouse state while readers see a second one, which the first touch may
 * override.
 */
#include "platform/ui/Input.h"

#include "platform/engine/Clock.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <set>

namespace Platform::UI {
namespace {

constexpr double kTapInterval = 0.3;     // seconds from one tap's release to the next press
constexpr float kTapDistance = 0.08f;    // of the larger screen side
constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);

// down and up hold for one frame, while held and position carry over until an event changes them.
struct MouseState {
  std::array<bool, Input::kMouseButtons> held{}, down{}, up{};
  Vector2 position;
};

// touches and touchChanged run in parallel: index i in both is the same finger, so entries must be
// added and erased together. The frame number starts at -1 so that the first read does not match
// the clock's count and triggers an update.
struct State {
  MouseState mouse;      // from mouse events
  MouseState effective;  // what readers see (touches may drive it)
  Vector2 scroll;
  bool mousePresent = true;
  bool simulateMouse = true;
  std::vector<Touch> touches;
  std::vector<double> touchChanged;  // unscaled time of each touch's last change
  double lastTapTime = -1e9;
  Vector2 lastTapPosition;
  int lastTapCount = 0;
  std::array<bool, kKeys> keyHeld{}, keyDown{}, keyUp{};
  std::string inputString;
  std::vector<KeyboardEvent> keyboard;
  std::deque<InputEvent> queue;
  std::int64_t frame = -1;
};

State& Current() {
  static State state;
  return state;
}

bool Finished(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

// Skips touches that have ended, since they stay in the list until the next frame begins. Returns
// -1 when the finger is not down.
int FindTouch(const State& s, int fingerId) {
  for (std::size_t i = 0; i < s.touches.size(); ++i) {
    if (s.touches[i].fingerId == fingerId && !Finished(s.touches[i].phase)) return static_cast<int>(i);
  }
  return -1;
}

int TapCount(State& s, Vector2 position, double now) {
  const float side = static_cast<float>(std::max(Screen::Width(), Screen::Height()));
  const Vector2 d = position - s.lastTapPosition;
  const bool near = std::sqrt(d.x * d.x + d.y * d.y) < kTapDistance * side;
  return now - s.lastTapTime <= kTapInterval && near ? s.lastTapCount + 1 : 1;
}

// Applies one event; false when it has to wait for the next frame.
struct FrameApplier {
  // An applier serves one frame: its changed flags start empty, and they are what makes a second
  // change of the same button, finger or key wait.
  State& s;
  double now;
  std::array<bool, Input::kMouseButtons> mouseChanged{};
  bool anyMouseChanged = false;
  std::set<int> fingersChanged;
  std::array<bool, kKeys> keysChanged{};

  bool Apply(const InputEvent& e) {
    switch (e.type) {
      case InputEvent::Type::MouseMove:
        // A move to where the mouse already is changes nothing and need not wait.
        if (anyMouseChanged && e.position != s.mouse.position) return false;
        s.mouse.position = e.position;
        return true;
      case InputEvent::Type::MouseDown:
      case InputEvent::Type::MouseUp: {
        if (e.button < 0 || e.button >= Input::kMouseButtons) return true;  // a button the UI does not read
        const auto b = static_cast<std::size_t>(e.button);
        // Only a second event of the same button waits; different buttons can change in one frame.
        if (mouseChanged[b]) return false;
        const bool pressing = e.type == InputEvent::Type::MouseDown;
        // A press of a held button, or a release of a free one, raises no down or up flag but
        // still uses up the button's turn for this frame.
        if (s.mouse.held[b] != pressing) {
          s.mouse.held[b] = pressing;
          (pressing ? s.mouse.down : s.mouse.up)[b] = true;
        }
        mouseChanged[b] = anyMouseChanged = true;
        return true;
      }
      case InputEvent::Type::Scroll:
        // Wheel steps add up, so several scroll events fit in one frame.
        s.scroll = s.scroll + e.scroll;
        return true;
      case InputEvent::Type::TouchDown: return TouchDown(e);
      case InputEvent::Type::TouchMove: return TouchMove(e);
      case InputEvent::Type::TouchUp:
      case InputEvent::Type::TouchCancel: return TouchUp(e);
      case InputEvent::Type::Text:
        s.inputString += e.text;
        s.keyboard.push_back({Key::None, e.text});
        return true;
      case InputEvent::Type::KeyDown:
      case InputEvent::Type::KeyUp: return KeyChange(e);
    }
    return true;
  }

  // The finger is marked before the lookup, so even a repeated press holds back its later moves
  // and release until the next frame.
  bool TouchDown(const InputEvent& e) {
    if (fingersChanged.contains(e.fingerId)) return false;
    fingersChanged.insert(e.fingerId);
    if (FindTouch(s, e.fingerId) >= 0) return true;  // already down: a lost release, keep the touch
    Touch touch;
    touch.fingerId = e.fingerId;
    touch.position = e.position;
    touch.phase = TouchPhase::Began;
    // Taps are timed by the event's own clock, not the frame's, so waiting in the queue does not
    // stretch the interval between them.
    touch.tapCount = TapCount(s, e.position, e.time);
    s.touches.push_back(touch);
    s.touchChanged.push_back(now);
    return true;
  }

  // Moves do not mark the finger, so several merge into one delta and a release may still follow
  // in the same frame. Moves from 10 to 14 and then to 20 give a delta of 10 in that axis.
  bool TouchMove(const InputEvent& e) {
    if (fingersChanged.contains(e.fingerId)) return false;
    const int index = FindTouch(s, e.fingerId);
    if (index < 0) return true;
    Touch& touch = s.touches[static_cast<std::size_t>(index)];
    touch.deltaPosition = touch.deltaPosition + (e.position - touch.position);
    touch.position = e.position;
    if (touch.phase != TouchPhase::Began) touch.phase = TouchPhase::Moved;
    return true;
  }

  // The touch stays in the list with its final phase for this frame, and BeginFrame removes it in
  // the next. Its position stays that of the last press or move, as the event's own is not read.
  bool TouchUp(const InputEvent& e) {
    if (fingersChanged.contains(e.fingerId)) return false;
    const int index = FindTouch(s, e.fingerId);
    if (index < 0) return true;
    fingersChanged.insert(e.fingerId);
    Touch& touch = s.touches[static_cast<std::size_t>(index)];
    touch.phase = e.type == InputEvent::Type::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
    // A cancelled touch is no tap, so it leaves the series as it was. Storing the touch's own
    // count lets the next press carry on from it.
    if (touch.phase == TouchPhase::Ended) {
      s.lastTapTime = e.time;
      s.lastTapPosition = touch.position;
      s.lastTapCount = touch.tapCount;
    }
    return true;
  }

  // Down and up share one turn per key, so a quick press and release spread over two frames. A
  // release of a key that is not held changes no key state.
  bool KeyChange(const InputEvent& e) {
    const auto k = static_cast<std::size_t>(e.key);
    if (e.key == Key::None || k >= kKeys) return true;
    if (keysChanged[k]) return false;
    keysChanged[k] = true;
    if (e.type == InputEvent::Type::KeyDown) {
      // A repeat while held counts as another press, as typing expects.
      s.keyHeld[k] = true;
      s.keyDown[k] = true;
      s.keyboard.push_back({e.key, {}});
    } else if (s.keyHeld[k]) {
      s.keyHeld[k] = false;
      s.keyUp[k] = true;
    }
    return true;
  }
};

// Must run after the events, as it relies on their phases. A touch that changed at 1.00 s and then
// rests reads 0.02 at 1.02 s and 0.04 at 1.04 s, because a stationary touch keeps its old time
// stamp.
void UpdateTouchTimes(State& s, double now) {
  for (std::size_t i = 0; i < s.touches.size(); ++i) {
    Touch& touch = s.touches[i];
    touch.deltaTime = static_cast<float>(now - s.touchChanged[i]);
    if (touch.phase != TouchPhase::Stationary) s.touchChanged[i] = now;
  }
}

// Copies the real mouse first, so buttons 1 and 2 keep working while a touch takes over button 0
// and the position. Erasing keeps the list's order, so the front touch is the one that has been
// down longest.
void UpdateEffectiveMouse(State& s) {
  s.effective = s.mouse;
  if (!s.simulateMouse || s.touches.empty()) return;
  const Touch& first = s.touches.front();
  s.effective.position = first.position;
  s.effective.held[0] = !Finished(first.phase);
  s.effective.down[0] = first.phase == TouchPhase::Began;
  s.effective.up[0] = Finished(first.phase);
}

void BeginFrame(State& s) {
  const double now = Engine::Clock::UnscaledTime();
  s.mouse.down = {};
  s.mouse.up = {};
  s.scroll = {};
  s.keyDown = {};
  s.keyUp = {};
  s.inputString.clear();
  s.keyboard.clear();
  // Walks backwards so that an erase does not shift the indices still to be visited. Surviving
  // touches become stationary until an event of this frame says otherwise.
  for (std::size_t i = s.touches.size(); i-- > 0;) {
    if (Finished(s.touches[i].phase)) {
      s.touches.erase(s.touches.begin() + static_cast<std::ptrdiff_t>(i));
      s.touchChanged.erase(s.touchChanged.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      s.touches[i].phase = TouchPhase::Stationary;
      s.touches[i].deltaPosition = {};
    }
  }
  // The first refused event stays at the front and blocks all behind it, which keeps the order
  // across devices. With a press and release of button 0 queued, this frame takes the press and
  // the next one the release.
  FrameApplier applier{s, now, {}, false, {}, {}};
  while (!s.queue.empty() && applier.Apply(s.queue.front())) s.queue.pop_front();
  UpdateTouchTimes(s, now);
  UpdateEffectiveMouse(s);
}

// The state of the running frame, brought up to date on first use in it.
State& Frame() {
  State& s = Current();
  const std::int64_t frame = Engine::Clock::FrameCount();
  if (s.frame != frame) {
    s.frame = frame;
    BeginFrame(s);
  }
  return s;
}

bool ValidButton(int button) { return button >= 0 && button < Input::kMouseButtons; }

// Clamps to the last slot so that an out-of-range key cannot index past the arrays.
std::size_t KeyIndex(Key key) { return std::min(static_cast<std::size_t>(key), kKeys - 1); }

}  // namespace

// An invalid button answers false without bringing the frame up to date.
bool Input::GetMouseButton(int button) {
  return ValidButton(button) && Frame().effective.held[static_cast<std::size_t>(button)];
}

bool Input::GetMouseButtonDown(int button) {
  return ValidButton(button) && Frame().effective.down[static_cast<std::size_t>(button)];
}

bool Input::GetMouseButtonUp(int button) {
  return ValidButton(button) && Frame().effective.up[static_cast<std::size_t>(button)];
}

Vector2 Input::MousePosition() { return Frame().effective.position; }

Vector2 Input::MouseScrollDelta() { return Frame().scroll; }

// Any other axis name reads 0. Three wheel steps in a frame give 0.3.
float Input::GetAxis(std::string_view name) {
  if (name == "Mouse ScrollWheel") return Frame().scroll.y * 0.1f;
  return 0.0f;
}

bool Input::MousePresent() { return Current().mousePresent; }
void Input::SetMousePresent(bool present) { Current().mousePresent = present; }
bool Input::SimulateMouseWithTouches() { return Current().simulateMouse; }

// Recomputes the effective mouse at once from the state already held, without starting a new
// frame, so the switch shows within the current one.
void Input::SetSimulateMouseWithTouches(bool simulate) {
  State& s = Current();
  s.simulateMouse = simulate;
  UpdateEffectiveMouse(s);
}

// The reference points into the shared state, so its contents change when a later frame is first
// read.
const std::vector<Touch>& Input::Touches() { return Frame().touches; }

bool Input::GetKey(Key key) { return key != Key::None && Frame().keyHeld[KeyIndex(key)]; }
bool Input::GetKeyDown(Key key) { return key != Key::None && Frame().keyDown[KeyIndex(key)]; }
bool Input::GetKeyUp(Key key) { return key != Key::None && Frame().keyUp[KeyIndex(key)]; }

const std::string& Input::InputString() { return Frame().inputString; }

const std::vector<KeyboardEvent>& Input::KeyboardEvents() { return Frame().keyboard; }

void Input::Queue(InputEvent event) {
  // Bring the running frame up to date first, so the event waits for the next one.
  Frame();
  if (event.time < 0) event.time = Engine::Clock::UnscaledTime();
  Current().queue.push_back(std::move(event));
}

std::size_t Input::QueuedCount() { return Current().queue.size(); }

// Also restores the mouse-present and simulation settings to true, and the frame number to -1, so
// the next read starts a fresh frame.
void Input::Reset() { Current() = State{}; }

}  // namespace Platform::UI
