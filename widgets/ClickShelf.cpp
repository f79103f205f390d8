#include "widgets/ClickShelf.h"

#include <utility>

namespace TambleEngine::GraphicalInterface {

void ClickShelf::SetPointerUp(Shelf::ShelfContentAction action) {
  if (!action || action == pointerUpAction) return;
  pointerUpAction = std::move(action);
}

void ClickShelf::SetPointerDown(Shelf::ShelfContentAction action) {
  if (!action || action == pointerDownAction) return;
  pointerDownAction = std::move(action);
}

void ClickShelf::OnPointerDown(const std::shared_ptr<Shelf::BaseContent>& content) {
  if (GetCurrentDragState() != DragState::NONE) return;
  const Shelf::ShelfContentAction action = pointerDownAction;
  action(content);
}

void ClickShelf::OnPointerUp(const std::shared_ptr<Shelf::BaseContent>& content) {
  if (GetCurrentDragState() != DragState::NONE) return;
  if (content && content->individualPointerUp) {
    const Utility::ActionDelegate own = content->individualPointerUp;
    own();
    return;
  }
  const Shelf::ShelfContentAction action = pointerUpAction;
  action(content);
}

UIEventListener* ClickShelf::InitButton(const std::shared_ptr<Shelf::BaseContent>& content) {
  UIEventListener* listener = BaseShelf::InitButton(content);
  // Through the virtual operations, so a subclass's versions hear the events.
  const Platform::Engine::Handle<ClickShelf> self(this);
  content->SetActions(
      [self](const std::shared_ptr<Shelf::BaseContent>& item) {
        if (self) self->OnPointerUp(item);
      },
      [self](const std::shared_ptr<Shelf::BaseContent>& item) {
        if (self) self->OnPointerDown(item);
      });
  return listener;
}

}  // namespace TambleEngine::GraphicalInterface
