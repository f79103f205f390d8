/*
 * Tests a screen point against one canvas by walking everything under its sorting canvas and
 * keeping the visits that belong to this canvas. Hits are appended to the caller's list and sorted
 * front to back. Enabling and disabling a raycaster adds it to and removes it from the shared list
 * that ActiveRaycasters returns.
 */
#include "platform/ui/GraphicRaycaster.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/internal/ActiveList.h"
#include "platform/ui/internal/CanvasWalk.h"

#include <algorithm>

namespace Platform::UI {

using Registry = internal::ActiveList<GraphicRaycaster>;

Canvas* GraphicRaycaster::GetCanvas() const { return GetComponent<Canvas>(); }

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
  Raycast(eventData.position, results);
}

void GraphicRaycaster::Raycast(Vector2 screenPosition, std::vector<RaycastResult>& results) const {
  Canvas* canvas = GetCanvas();
  if (!canvas || !canvas->IsActiveAndEnabled() || !IsActiveAndEnabled()) return;
  Canvas* sorting = canvas->SortingCanvas();
  const auto order = Canvas::SortingCanvasesInDrawOrder();
  // The sorting canvas's place in the draw order; it equals the list's size when the canvas is not
  // in it.
  const int renderOrder = static_cast<int>(std::find(order.begin(), order.end(), sorting) - order.begin());
  const int sortingOrder = canvas->SortingOrder();
  // Hits already in the list, such as those of other canvases, keep their places: only what
  // follows this index is sorted.
  const std::size_t first = results.size();
  internal::CanvasWalk::Run(*sorting, [&](const internal::GraphicVisit& visit) {
    if (visit.canvas != canvas || !visit.blocksRaycasts || !visit.graphic->RaycastTarget()) return;
    // The clip is in screen coordinates, so it is tested before the point is made local.
    if (*visit.clip && !(*visit.clip)->Contains(screenPosition)) return;
    const auto inverse = visit.placement->world.Inverse();
    if (!inverse) return;
    const Vector2 local = inverse->Apply(screenPosition);
    const Rect rect = visit.placement->LocalRect();
    if (!rect.Contains(local) || !visit.graphic->IsRaycastLocationValid(local, rect)) return;
    RaycastResult hit;
    hit.gameObject = visit.graphic->GetSceneObject().GetHandle();
    hit.graphic = visit.graphic;
    hit.module = const_cast<GraphicRaycaster*>(this);
    hit.sortingOrder = sortingOrder;
    hit.renderOrder = renderOrder;
    hit.depth = visit.depth;
    hit.screenPosition = screenPosition;
    results.push_back(hit);
  });
  // Stable, so hits that FrontToBack ranks as equal stay in walk order.
  std::stable_sort(results.begin() + static_cast<std::ptrdiff_t>(first), results.end(), RaycastResult::FrontToBack);
}

const std::vector<GraphicRaycaster*>& GraphicRaycaster::ActiveRaycasters() { return Registry::Items(); }

void GraphicRaycaster::OnEnable() { Registry::Add(this); }

void GraphicRaycaster::OnDisable() { Registry::Remove(this); }

}  // namespace Platform::UI
