// Input made by code, for tests and automation: presses, moves, drags,
// touches, typing and keys, queued as events that play out over the next
// frames (see Input).
#pragma once

#include "platform/ui/Input.h"

#include <string>

namespace Platform::UI {

class ScriptedInput {
public:
  static void MoveMouse(Vector2 position);
  // Moves there first, then presses.
  static void PressMouse(Vector2 position, int button = 0);
  static void ReleaseMouse(int button = 0);
  static void ReleaseMouse(Vector2 position, int button = 0);
  static void Scroll(float steps);

  static void BeginTouch(int fingerId, Vector2 position);
  static void MoveTouch(int fingerId, Vector2 position);
  static void EndTouch(int fingerId);
  static void CancelTouch(int fingerId);

  static void Type(std::string text);
  // Down and up: down in one frame, up in the next.
  static void PressKey(Key key);
};

}  // namespace Platform::UI
