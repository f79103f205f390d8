// Where a person's press on a shown control would land: its rectangle in
// window pixels and whether the front hit at its centre is the control.
// The state file reports this for roads; the UI-script runner refuses a
// tap that a person could not make.
#pragma once

#include <optional>
#include <string>

#include "platform/ui/Rect.h"

namespace Platform::Engine {
class SceneObject;
}

namespace TambleApp::TapTarget {

// The object's rectangle in window pixels from the top left; none when it
// has no rectangle or lies wholly off the window.
std::optional<Platform::UI::Rect> ScreenRect(const Platform::Engine::SceneObject& object);

// Whether a press at the rectangle's centre lands on the object or one of
// its children, in front of every other raycast target there.
bool Reachable(const Platform::Engine::SceneObject& object, const Platform::UI::Rect& box);

struct Tap {
  // The press point in the event system's pixels (origin at the bottom left), when tappable.
  std::optional<Platform::UI::Vector2> at;
  // Why not: "is not shown", "is not interactable", "is covered at its centre by NAME".
  std::string refusal;
};

// The point a person would press to tap the object, or why they could not.
Tap Find(const Platform::Engine::SceneObject& object, bool interactable);

}  // namespace TambleApp::TapTarget
