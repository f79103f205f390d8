/*
 * Works out where an object is drawn and whether a press at its centre lands on it. ScreenRect
 * turns the layout's bottom-up y into top-down pixels and Centre turns it back, since the raycast
 * takes the bottom-up form. Find chains these checks and gives either the point or the reason
 * there is none.
 */
#include "app/TapTarget.h"

#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace TambleApp::TapTarget {

namespace {

using Platform::Engine::SceneObject;

// An object counts as within itself, and null is within nothing, so a centre that hits nothing
// makes Reachable false.
bool IsWithin(const SceneObject* object, const SceneObject& ancestor) {
  for (; object; object = object->Parent()) {
    if (object == &ancestor) return true;
  }
  return false;
}

Platform::UI::Vector2 Centre(const Platform::UI::Rect& box) {
  const float height = static_cast<float>(Platform::UI::Screen::Height());
  return {box.x + box.width / 2, height - (box.y + box.height / 2)};
}

// The front raycast target at the point, if any.
const SceneObject* FrontHit(Platform::UI::Vector2 at) {
  auto* events = Platform::UI::EventSystem::Current();
  if (!events) return nullptr;
  Platform::UI::PointerEventData pointer;
  pointer.position = at;
  std::vector<Platform::UI::RaycastResult> hits;
  events->RaycastAll(pointer, hits);
  return hits.empty() ? nullptr : hits.front().gameObject.Get();
}

}  // namespace

std::optional<Platform::UI::Rect> ScreenRect(const SceneObject& object) {
  const auto* rect = object.GetComponent<Platform::UI::RectTransform>();
  if (!rect) return std::nullopt;
  const Platform::UI::RectPlacement placement = rect->Placement();
  Platform::UI::Rect box = placement.world.Bounds(placement.LocalRect());
  const float height = static_cast<float>(Platform::UI::Screen::Height());
  const float width = static_cast<float>(Platform::UI::Screen::Width());
  // In a window 720 high, a box at y 100 and 40 high moves to 580; Centre then gives 720 - 600 =
  // 120, its middle again.
  box.y = height - (box.y + box.height);
  // A box partly outside the window is returned uncut, so its centre may lie off screen.
  if (box.width <= 0 || box.height <= 0 || box.x >= width || box.y >= height || box.x + box.width <= 0 ||
      box.y + box.height <= 0)
    return std::nullopt;
  return box;
}

bool Reachable(const SceneObject& object, const Platform::UI::Rect& box) {
  return IsWithin(FrontHit(Centre(box)), object);
}

Tap Find(const SceneObject& object, bool interactable) {
  const auto box = object.ActiveInHierarchy() ? ScreenRect(object) : std::nullopt;
  if (!box) return {std::nullopt, "is not shown"};
  if (!interactable) return {std::nullopt, "is not interactable"};
  const Platform::UI::Vector2 at = Centre(*box);
  const SceneObject* front = FrontHit(at);
  // Must come before the next check, which reads the front object's name.
  if (!front) return {std::nullopt, "has nothing to press at its centre"};
  if (!IsWithin(front, object)) return {std::nullopt, "is covered at its centre by " + front->Name()};
  return {at, ""};
}

}  // namespace TambleApp::TapTarget
