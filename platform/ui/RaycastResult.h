// One graphic under a screen point, as a raycaster reports it.
#pragma once

#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Vector.h"

namespace Platform::UI {

class Graphic;
class GraphicRaycaster;

struct RaycastResult {
  Engine::Handle<Engine::SceneObject> gameObject;  // the hit graphic's object
  Engine::Handle<Graphic> graphic;
  GraphicRaycaster* module = nullptr;  // valid during the frame of the raycast
  int sortingOrder = 0;                // of the graphic's canvas
  int renderOrder = 0;                 // the sorting canvas's place in the draw order
  int depth = 0;                       // draw index within the sorting canvas
  Vector2 screenPosition;

  bool IsValid() const { return !gameObject.IsDestroyed(); }
  Engine::SceneObject* Object() const { return gameObject.Get(); }
  // Front to back: higher sort order, then later drawn canvas, then later drawn graphic.
  static bool FrontToBack(const RaycastResult& a, const RaycastResult& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.renderOrder != b.renderOrder) return a.renderOrder > b.renderOrder;
    return a.depth > b.depth;
  }
};

}  // namespace Platform::UI
