// Finds the graphics of one canvas under a screen point, front to back.
// A graphic is hit when it is enabled and a raycast target, its object is
// active, no canvas group above it stops hits, the point lies inside its
// rectangle (rotation and scale included) and inside the masks above it,
// and the graphic's own test agrees. Graphics of nested canvases belong to
// their own canvas's raycaster.
#pragma once

#include "platform/engine/Component.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RaycastResult.h"

#include <vector>

namespace Platform::UI {

class Canvas;

class GraphicRaycaster : public Engine::Component {
public:
  // The canvas on its object (null when it has none).
  Canvas* GetCanvas() const;
  // Appends this canvas's hits at the event's position, front to back.
  void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
  void Raycast(Vector2 screenPosition, std::vector<RaycastResult>& results) const;

  // Raycasters that are enabled and active, in the order they became so.
  static const std::vector<GraphicRaycaster*>& ActiveRaycasters();

protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Platform::UI
