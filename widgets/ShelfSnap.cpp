/*
 * Pulls a scroll view to rest on evenly spaced positions. Set ties the component to a shelf and a
 * view; the shelf then reports content changes to UpdateContent, which works out the axis and the
 * number of rows or columns. LateUpdate uses both to move the view a step closer to the position
 * TargetFor gives. isValid links the two halves: it stays false until a list of at least two items
 * arrives while a view is present.
 */
#include "widgets/ShelfSnap.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Clock.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "widgets/BaseShelf.h"

namespace TambleEngine::GraphicalInterface {

void ShelfSnap::Set(BaseShelf* shelf, Platform::UI::ScrollRect* view) {
  isValid = false;
  baseShelf = shelf;
  scrollRect = view;
  // Inertia would go on moving the view after a release, against the steps LateUpdate writes.
  if (view) view->SetInertia(false);
  if (!shelf) return;
  // The listener keeps a handle instead of a bare pointer, so a shelf that outlives this component
  // does not call into a destroyed object.
  const Platform::Engine::Handle<ShelfSnap> self(this);
  shelf->RegisterOnDisplayContentsChanged([self](const Shelf::ContentList& list) {
    if (self) self->UpdateContent(list);
  });
}

void ShelfSnap::UpdateContent(const Shelf::ContentList& list) {
  contentList = list;
  Platform::UI::ScrollRect* view = scrollRect.Get();
  if (contentList.size() < 2 || !view) {
    isValid = false;
    return;
  }
  isValid = true;
  snappingAxis = view->Horizontal() ? SnappingAxis::HORIZONTAL : SnappingAxis::VERTICAL;
  const int axis = snappingAxis == SnappingAxis::HORIZONTAL ? 0 : 1;
  const auto along = [axis](Platform::UI::Vector2 v) { return axis == 0 ? v.x : v.y; };
  Platform::UI::RectTransform* content = view->Content();
  auto* grid = content ? content->GetSceneObject().GetComponent<Platform::UI::GridLayoutGroup>() : nullptr;
  const auto count = static_cast<float>(contentList.size());
  if (grid) {
    totalRectSize = content->GetRect().Size();
    BaseInterface* first = contentList.front() ? contentList.front()->GetBaseInterface() : nullptr;
    const Platform::UI::Vector2 cell =
        first ? Platform::UI::RectTransform::Of(first->GetSceneObject()).SizeDelta() : grid->CellSize();
    elementSize = cell + grid->Spacing();
    elementNorSize = along(totalRectSize) > 0.0f ? along(elementSize) / along(totalRectSize) : 0.0f;
    // A part-filled last row counts as a whole one: 7 items at 3 per row give ceil(2.33) = 3.
    nrElementsInDirection = static_cast<int>(std::ceil(count / static_cast<float>(grid->ConstraintCount())));
  } else {
    elementNorSize = 1.0f / count;
  }
  wantedScrollValue = 0.0f;
  chunkNorSize = nrElementsInDirection > 0 ? 1.0f / (2.0f * static_cast<float>(nrElementsInDirection)) : 0.0f;
}

float ShelfSnap::TargetFor(int elementsInDirection, float position) {
  // No rows known yet leaves the view where it is.
  if (elementsInDirection <= 0) return std::clamp(position, 0.0f, 1.0f);
  const float chunk = 1.0f / (2.0f * static_cast<float>(elementsInDirection));
  // With 4 rows a chunk is 0.125, so 0.3 is 2.4 steps and settles on 0.25; the half-way 0.4375 is
  // 3.5 steps and goes to 0.5.
  const float steps = std::nearbyint(position / chunk);  // halves to even
  return std::clamp(steps * chunk, 0.0f, 1.0f);
}

void ShelfSnap::LateUpdate() {
  Platform::UI::ScrollRect* view = scrollRect.Get();
  if (!isValid || !view || !GetSceneObject().ActiveInHierarchy() || isDragging) return;
  const bool horizontal = snappingAxis == SnappingAxis::HORIZONTAL;
  const float current = horizontal ? view->HorizontalNormalizedPosition() : view->VerticalNormalizedPosition();
  wantedScrollValue = TargetFor(nrElementsInDirection, current);
  // A frame of 0.02 s gives 0.3 and closes 30% of the gap; the clamp makes a frame longer than
  // 1/15 s land on the target instead of overshooting it.
  const float factor = std::clamp(static_cast<float>(Platform::Engine::Clock::DeltaTime()) * snapSpeed, 0.0f, 1.0f);
  const float next = current + (wantedScrollValue - current) * factor;
  if (horizontal) {
    view->SetHorizontalNormalizedPosition(next);
  } else {
    view->SetVerticalNormalizedPosition(next);
  }
}

}  // namespace TambleEngine::GraphicalInterface
