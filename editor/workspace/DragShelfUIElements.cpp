#include "editor/workspace/DragShelfUIElements.h"

namespace TambleEngine::GraphicalInterface::Editor {

void DragShelfUIElements::OnEndDrag(const std::shared_ptr<Shelf::BaseContent>& content) {
  if (!isDraggable || !IsDraggedCard(content)) return;
  BaseInterface* card = DraggingInterface();
  EndDragCommon(*card);
  ClearDraggedCard();
  BaseShelf* target = HoveringShelf();
  if (target && target != this) {
    content->DestroyInterface(true);
    RemoveContent(content, true);
    target->AddContent(content, true);
  }
}

}  // namespace TambleEngine::GraphicalInterface::Editor
