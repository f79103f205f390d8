/*
 * Turns scripted actions into InputEvents and hands them to Input's queue in call order. The
 * public methods go through small helpers that set just the fields their kind of event uses, and
 * all of these end in the one Queue template. No pointer or finger state is kept here, so the
 * caller must pair presses with releases and reuse the same finger id throughout a touch.
 */
#include "platform/ui/ScriptedInput.h"

#include <utility>

namespace Platform::UI {
namespace {

// Runs `fill` at once, before returning, which is why the callers' lambdas may capture their
// parameters by reference.
template <class Fill>
void Queue(InputEvent::Type type, Fill&& fill) {
  InputEvent event;
  event.type = type;
  fill(event);
  Input::Queue(std::move(event));
}

void Pointer(InputEvent::Type type, Vector2 position) {
  Queue(type, [&](InputEvent& e) { e.position = position; });
}

void Button(InputEvent::Type type, int button) {
  Queue(type, [&](InputEvent& e) { e.button = button; });
}

// TouchUp and TouchCancel pass no position, so theirs is a default Vector2.
void Finger(InputEvent::Type type, int fingerId, Vector2 position = {}) {
  Queue(type, [&](InputEvent& e) {
    e.fingerId = fingerId;
    e.position = position;
  });
}

void KeyEvent(InputEvent::Type type, Key key) {
  Queue(type, [&](InputEvent& e) { e.key = key; });
}

}  // namespace

void ScriptedInput::MoveMouse(Vector2 position) { Pointer(InputEvent::Type::MouseMove, position); }

void ScriptedInput::PressMouse(Vector2 position, int button) {
  // Button events are queued without a position, so the move has to come first.
  MoveMouse(position);
  Button(InputEvent::Type::MouseDown, button);
}

void ScriptedInput::ReleaseMouse(int button) { Button(InputEvent::Type::MouseUp, button); }

void ScriptedInput::ReleaseMouse(Vector2 position, int button) {
  MoveMouse(position);
  ReleaseMouse(button);
}

void ScriptedInput::Scroll(float steps) {
  Queue(InputEvent::Type::Scroll, [&](InputEvent& e) { e.scroll = {0, steps}; });
}

void ScriptedInput::BeginTouch(int fingerId, Vector2 position) { Finger(InputEvent::Type::TouchDown, fingerId, position); }
void ScriptedInput::MoveTouch(int fingerId, Vector2 position) { Finger(InputEvent::Type::TouchMove, fingerId, position); }
void ScriptedInput::EndTouch(int fingerId) { Finger(InputEvent::Type::TouchUp, fingerId); }
void ScriptedInput::CancelTouch(int fingerId) { Finger(InputEvent::Type::TouchCancel, fingerId); }

void ScriptedInput::Type(std::string text) {
  Queue(InputEvent::Type::Text, [&](InputEvent& e) { e.text = std::move(text); });
}

void ScriptedInput::PressKey(Key key) {
  KeyEvent(InputEvent::Type::KeyDown, key);
  KeyEvent(InputEvent::Type::KeyUp, key);
}

}  // namespace Platform::UI
