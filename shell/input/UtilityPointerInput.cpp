/*
 * Implements the pointer helpers of Utility: one switches whether graphics are raycast targets,
 * the others forward to the listener's own registration.
 */
#include "platform/engine/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "shell/utility/Utility.h"
#include "shell/input/UIEventListener.h"

namespace TambleEngine::GraphicalInterface {

void Utility::ToggleUIRaycastInteractable(Platform::Engine::SceneObject& object, bool active, bool onThisObjectOnly) {
  if (onThisObjectOnly) {
    // An object without a graphic is left alone silently, and its children are not tried instead.
    if (auto* graphic = object.GetComponent<Platform::UI::Graphic>()) graphic->SetRaycastTarget(active);
    return;
  }
  for (auto* graphic : object.GetComponentsInChildren<Platform::UI::Graphic>(true)) graphic->SetRaycastTarget(active);
}

UIEventListener& Utility::AssignUIEventListener(Platform::Engine::SceneObject& assignee) {
  return UIEventListener::AssignUIEventListener(assignee);
}

// Registers with the given caller even when the listener already has one, unlike the overload
// above.
UIEventListener& Utility::AssignUIEventListener(Platform::Engine::SceneObject& assignee, CanvasEventCaller& caller) {
  return UIEventListener::AssignUIEventListener(assignee, caller);
}

}  // namespace TambleEngine::GraphicalInterface
