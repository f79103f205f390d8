/*
 * Moves a dropped card's item to another shelf: OnDragging remembers the hovered shelf, and
 * OnEndDrag restores the card and locks before transferring the item.
 */
#include "editor/workspace/DragShelfUIElements.h"

namespace TambleEngine::GraphicalInterface::Editor {

void DragShelfUIElements::OnDragging(const std::shared_ptr<Shelf::BaseContent>& content) {
  DragShelf::OnDragging(content);
  if (isDraggable && IsDraggedCard(content)) lastHoveredShelf = HoveringShelf();
}

void DragShelfUIElements::OnEndDrag(const std::shared_ptr<Shelf::BaseContent>& content) {
  if (!isDraggable || !IsDraggedCard(content)) return;
  BaseInterface* card = DraggingInterface();
  EndDragCommon(*card);
  ClearDraggedCard();
  // The remembered shelf counts only when nothing is hovered at the drop.
  BaseShelf* target = HoveringShelf() ? HoveringShelf() : lastHoveredShelf.Get();
  lastHoveredShelf = nullptr;
  if (target && target != this) {
    content->DestroyInterface(true);
    RemoveContent(content, true);
    target->AddContent(content, true);
  }
}

}  // namespace TambleEngine::GraphicalInterface::Editor
