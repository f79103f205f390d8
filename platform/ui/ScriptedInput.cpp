#include "platform/ui/ScriptedInput.h"

#include <utility>

namespace Platform::UI {
namespace {

InputEvent Event(InputEvent::Type type) {
  InputEvent event;
  event.type = type;
  return event;
}

}  // namespace

void ScriptedInput::MoveMouse(Vector2 position) {
  InputEvent event = Event(InputEvent::Type::MouseMove);
  event.position = position;
  Input::Queue(std::move(event));
}

void ScriptedInput::PressMouse(Vector2 position, int button) {
  MoveMouse(position);
  InputEvent event = Event(InputEvent::Type::MouseDown);
  event.position = position;
  event.button = button;
  Input::Queue(std::move(event));
}

void ScriptedInput::ReleaseMouse(int button) {
  InputEvent event = Event(InputEvent::Type::MouseUp);
  event.button = button;
  Input::Queue(std::move(event));
}

void ScriptedInput::ReleaseMouse(Vector2 position, int button) {
  MoveMouse(position);
  InputEvent event = Event(InputEvent::Type::MouseUp);
  event.position = position;
  event.button = button;
  Input::Queue(std::move(event));
}

void ScriptedInput::Scroll(float steps) {
  InputEvent event = Event(InputEvent::Type::Scroll);
  event.scroll = {0, steps};
  Input::Queue(std::move(event));
}

void ScriptedInput::BeginTouch(int fingerId, Vector2 position) {
  InputEvent event = Event(InputEvent::Type::TouchDown);
  event.fingerId = fingerId;
  event.position = position;
  Input::Queue(std::move(event));
}

void ScriptedInput::MoveTouch(int fingerId, Vector2 position) {
  InputEvent event = Event(InputEvent::Type::TouchMove);
  event.fingerId = fingerId;
  event.position = position;
  Input::Queue(std::move(event));
}

void ScriptedInput::EndTouch(int fingerId) {
  InputEvent event = Event(InputEvent::Type::TouchUp);
  event.fingerId = fingerId;
  Input::Queue(std::move(event));
}

void ScriptedInput::CancelTouch(int fingerId) {
  InputEvent event = Event(InputEvent::Type::TouchCancel);
  event.fingerId = fingerId;
  Input::Queue(std::move(event));
}

void ScriptedInput::Type(std::string text) {
  InputEvent event = Event(InputEvent::Type::Text);
  event.text = std::move(text);
  Input::Queue(std::move(event));
}

void ScriptedInput::PressKey(Key key) {
  InputEvent down = Event(InputEvent::Type::KeyDown);
  down.key = key;
  Input::Queue(std::move(down));
  InputEvent up = Event(InputEvent::Type::KeyUp);
  up.key = key;
  Input::Queue(std::move(up));
}

}  // namespace Platform::UI
