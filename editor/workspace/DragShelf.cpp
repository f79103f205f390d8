/*
 * Carries a card drag from its first sideways move to the release, over state shared by the drag
 * shelves: the dragged card, the shelf holding the locks and the frame of the last drop.
 * InitButton wires a card's events to OnBeginDrag, OnDragging and OnEndDrag. The first detaches
 * the card and takes the locks; the last restores both through EndDragCommon before
 * FireEndCallbacks reports the outcome. A drag that cannot end that way is undone by AbandonDrag,
 * which Update and the init, reset and clear hooks call.
 */
#include "editor/workspace/DragShelf.h"

#include <utility>
#include <vector>

#include "editor/workspace/InstanceHandler.h"
#include "editor/workspace/NavigationHandler.h"
#include "foundation/Debug.h"
#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "shell/input/InputHandler.h"
#include "shell/utility/UtilityCoroutine.h"
#include "widgets/ShelfItems.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

struct DragCallbacks {
  std::vector<Utility::ActionDelegate> onDragging;
  std::vector<Shelf::ShelfContentAction> onEndDragging;
  std::vector<Utility::ActionDelegate> onFailingDrag;
  // Added to the base shelf's clearing once.
  const Utility::ActionDelegate clear = [] { DragShelf::ClearEvents(); };

  static DragCallbacks& Get() {
    static DragCallbacks callbacks;
    return callbacks;
  }
};

// The list is taken before it runs, so a callback may register the next one.
template <class Callback, class... Args>
void Fire(std::vector<Callback>& list, const Args&... args) {
  // With A and B listed and A registering C, this round runs A and B and leaves only C in the
  // list. Pushing into the vector being looped over could invalidate the loop's iterators.
  const std::vector<Callback> current = std::exchange(list, {});
  for (const Callback& callback : current) callback(args...);
}

// The grid is off during a drag so that the remaining cards keep their positions instead of
// closing the gap. A missing parent or grid is ignored.
void SetLayoutEnabled(Platform::Engine::SceneObject* parent, bool enabled) {
  if (!parent) return;
  if (auto* grid = parent->GetComponent<Platform::UI::GridLayoutGroup>()) grid->SetEnabled(enabled);
}

}  // namespace

// --- Shared ---

bool DragShelf::IsDragging() {
  return GetCurrentDragState() != DragState::NONE || static_cast<bool>(draggingInterface);
}

void DragShelf::RegisterOnDragging(Utility::ActionDelegate action) {
  if (action) DragCallbacks::Get().onDragging.push_back(std::move(action));
}

void DragShelf::UnRegisterOnDragging(const Utility::ActionDelegate& action) {
  auto& list = DragCallbacks::Get().onDragging;
  // Removes every equal entry, so one call undoes a double registration. An action that Fire has
  // already taken still runs in that round.
  std::erase(list, action);
}

void DragShelf::RegisterOnEndDragging(Shelf::ShelfContentAction itemAction) {
  if (itemAction) DragCallbacks::Get().onEndDragging.push_back(std::move(itemAction));
}

void DragShelf::RegisterOnFailingDrag(Utility::ActionDelegate action) {
  if (action) DragCallbacks::Get().onFailingDrag.push_back(std::move(action));
}

void DragShelf::ClearEvents() {
  DragCallbacks& callbacks = DragCallbacks::Get();
  callbacks.onDragging.clear();
  callbacks.onEndDragging.clear();
  callbacks.onFailingDrag.clear();
}

// --- Per shelf ---

void DragShelf::SetBeginDrag(Shelf::ShelfContentAction itemAction) {
  if (!itemAction || itemAction == beginDragAction) return;
  beginDragAction = std::move(itemAction);
}

void DragShelf::SetEndDrag(Shelf::ShelfContentAction itemAction) {
  if (!itemAction || itemAction == endDragAction) return;
  endDragAction = std::move(itemAction);
}

void DragShelf::SetBaseContentList(ContentList contentList, const std::string& name) {
  ClickShelf::SetBaseContentList(std::move(contentList), name);
  // The argument has been moved from by now, so the check reads the list back from the base shelf.
  const ContentList& items = GetBaseContents();
  if (!items.empty() && !dynamic_cast<const Shelf::ResourceContent*>(items.front().get())) {
    Debug::LogError(ClassName() + ": The content list you tried to provide wasn't of the type" +
                    Shelf::ResourceContent::className + ", this is not allowed here.");
  }
}

void DragShelf::OnPointerDown(const std::shared_ptr<Shelf::BaseContent>& content) {
  if (draggingInterface || lastEndDragFrame == Platform::Engine::Clock::FrameCount()) return;
  ClickShelf::OnPointerDown(content);
}

void DragShelf::OnPointerUp(const std::shared_ptr<Shelf::BaseContent>& content) {
  // OnEndDrag clears the dragged card, so a release event that arrives later in the same frame is
  // caught only by the frame comparison.
  if (draggingInterface || lastEndDragFrame == Platform::Engine::Clock::FrameCount()) return;
  ClickShelf::OnPointerUp(content);
}

void DragShelf::OnInit() {
  ClickShelf::OnInit();
  BaseShelf::AddClearEventsHook(DragCallbacks::Get().clear);
  // AbandonDrag does nothing when another shelf holds the locks, while the next line drops the
  // dragged card whichever shelf owns it. The holder then sees a lock without a card in its next
  // Update and gives the locks back.
  AbandonDrag();
  draggingInterface = nullptr;
  ClearEvents();
}

void DragShelf::OnSoftReset() {
  ClickShelf::OnSoftReset();
  AbandonDrag();
  draggingInterface = nullptr;
}

void DragShelf::OnClear() {
  // Runs before the base clears, so a card still being dragged is first put back under the item
  // parent.
  AbandonDrag();
  ClickShelf::OnClear();
}

void DragShelf::Update() {
  ClickShelf::Update();
  // The dragged card was destroyed under the pointer (the shelf redrawn).
  if (lockingShelf.Get() == this && !draggingInterface) AbandonDrag();
}

void DragShelf::AbandonDrag() {
  // Only the shelf that took the locks may release them. The mark is cleared at once, so a second
  // call does nothing. If the card was destroyed, its handle is empty and only the locks,
  // scrolling and layout are restored.
  if (lockingShelf.Get() != this) return;
  lockingShelf = nullptr;
  InstanceHandler::Locked(false);
  NavigationHandler::LockedRaw(navigationHandlerInitLocked);
  SetScrollable(true);
  HoldScrollView(false);
  SetLayoutEnabled(ItemParent(), true);
  if (BaseInterface* card = draggingInterface.Get()) {
    ReturnToSlot(*card);
    card->ToggleColliders(true);
  }
  draggingInterface = nullptr;
}

UIEventListener* DragShelf::InitButton(const std::shared_ptr<Shelf::BaseContent>& content) {
  UIEventListener* listener = ClickShelf::InitButton(content);
  // The callbacks may outlive the shelf, so they hold a handle and test it instead of capturing
  // this.
  const Platform::Engine::Handle<DragShelf> self(this);
  content->SetActions(
      {}, {},
      [self](const std::shared_ptr<Shelf::BaseContent>& item) {
        // The begin waits a frame; by then the card may be gone or made anew.
        const Platform::Engine::Handle<BaseInterface> card(item ? item->GetBaseInterface() : nullptr);
        // Held weakly so that the waiting call does not keep a removed item alive.
        const std::weak_ptr<Shelf::BaseContent> weak = item;
        Utility::Coroutine::Invoke(
            [self, card, weak] {
              const std::shared_ptr<Shelf::BaseContent> still = weak.lock();
              // The last test compares the item's present card with the one it had when the event
              // came. A redraw in between that gave the item a new card therefore cancels the
              // begin.
              if (!self || !card || !still || still->GetBaseInterface() != card.Get()) return;
              self->OnBeginDrag(still);
            },
            1);
      },
      [self](const std::shared_ptr<Shelf::BaseContent>& item) {
        if (self) self->OnDragging(item);
      },
      [self](const std::shared_ptr<Shelf::BaseContent>& item) {
        if (self) self->OnEndDrag(item);
      });
  return listener;
}

bool DragShelf::IsDraggedCard(const std::shared_ptr<Shelf::BaseContent>& content) const {
  return draggingInterface && content && content->GetBaseInterface() == draggingInterface.Get();
}

// --- The drag ---

void DragShelf::OnBeginDrag(const std::shared_ptr<Shelf::BaseContent>& content) {
  // The dragged card is shared by all drag shelves, so this test also refuses a second drag begun
  // on another shelf.
  if (!isDraggable || GetCurrentDragState() != DragState::HORIZONTAL || draggingInterface) return;
  BaseInterface* card = content ? content->GetBaseInterface() : nullptr;
  if (!card) return;
  SetScrollable(false);
  HoldScrollView(true);
  draggingInterface = card;
  // Index, anchors and offsets are read before the card changes its parent, because they describe
  // its place in the list and ReturnToSlot needs them later.
  initialSiblingIndex = card->GetSceneObject().SiblingIndex();
  const Platform::UI::RectTransform& slot = Platform::UI::RectTransform::Of(card->GetSceneObject());
  draggedCardSlot = {slot.AnchorMin(), slot.AnchorMax(), slot.OffsetMin(), slot.OffsetMax()};
  draggedOutFromShelf = false;
  // Detached: drawn above the list and no longer laid out.
  SetLayoutEnabled(ItemParent(), false);
  card->GetSceneObject().SetParent(&GetSceneObject());
  InstanceHandler::Locked(true);
  // The earlier value is kept so that a camera lock held before the drag survives it: true before
  // gives true afterwards, and false gives false.
  navigationHandlerInitLocked = NavigationHandler::LockedRaw();
  NavigationHandler::LockedRaw(true);
  lockingShelf = this;
  card->ToggleColliders(false);
  // A copy is called, so a begin action that sets another one on this shelf does not replace
  // itself while running.
  const Shelf::ShelfContentAction begin = beginDragAction;
  begin(content);
  Fire(DragCallbacks::Get().onDragging);
}

void DragShelf::HoldScrollView(bool hold) {
  if (!hold) {
    if (Platform::UI::ScrollRect* view = heldScrollView.Get()) view->SetEnabled(true);
    heldScrollView = nullptr;
    return;
  }
  Platform::UI::ScrollRect* view = GetSceneObject().GetComponentInParent<Platform::UI::ScrollRect>();
  // A view that was already disabled is not remembered, so releasing the hold cannot enable a view
  // that something else had switched off.
  if (!view || !view->Enabled()) return;
  view->StopMovement();
  view->SetEnabled(false);
  heldScrollView = view;
}

void DragShelf::OnDragging(const std::shared_ptr<Shelf::BaseContent>& content) {
  if (!isDraggable || !IsDraggedCard(content)) return;
  // No hovered shelf counts as outside too. The flag is not reset until the next drag begins, so a
  // card pulled out, brought back and released over its own shelf still counts as dragged out.
  if (HoveringShelf() != this) {
    if (closeShelfOnDrag) ToggleOpen(false, false);
    draggedOutFromShelf = true;
  }
  const Platform::UI::Vector3 pointer = InputHandler::CurrentPosition();
  Platform::UI::RectTransform::Of(draggingInterface->GetSceneObject()).SetPosition({pointer.x, pointer.y, 0.0f});
}

void DragShelf::ReturnToSlot(BaseInterface& card) {
  // The parent comes first, since the sibling index, anchors and offsets are all relative to it. A
  // card taken from index 2 gets index 2 among its old siblings again.
  card.GetSceneObject().SetParent(ItemParent());
  card.GetSceneObject().SetSiblingIndex(initialSiblingIndex);
  Platform::UI::RectTransform& rect = Platform::UI::RectTransform::Of(card.GetSceneObject());
  // Offsets are measured from the anchors, so the anchors are set before them.
  rect.SetAnchors(draggedCardSlot.anchorMin, draggedCardSlot.anchorMax);
  rect.SetOffsetMin(draggedCardSlot.offsetMin);
  rect.SetOffsetMax(draggedCardSlot.offsetMax);
}

void DragShelf::EndDragCommon(BaseInterface& card) {
  SetLayoutEnabled(ItemParent(), true);
  ReturnToSlot(card);
  // Unlocked whatever it was before: the drag shelf is not the lock's only user.
  InstanceHandler::Locked(false);
  NavigationHandler::LockedRaw(navigationHandlerInitLocked);
  // Cleared while the dragged card is still set, so Update cannot mistake this finished drag for
  // one whose card vanished.
  lockingShelf = nullptr;
  card.ToggleColliders(true);
  SetScrollable(true);
  HoldScrollView(false);
  lastEndDragFrame = Platform::Engine::Clock::FrameCount();
}

// Fires one of the two shared lists and leaves the other filled. After a failed drag, the end-drag
// callbacks stay registered until a later successful drag or ClearEvents.
void DragShelf::FireEndCallbacks(const std::shared_ptr<Shelf::BaseContent>& content) {
  if (draggedOutFromShelf) {
    const Shelf::ShelfContentAction end = endDragAction;
    end(content);
    Fire(DragCallbacks::Get().onEndDragging, content);
  } else {
    Fire(DragCallbacks::Get().onFailingDrag);
  }
}

void DragShelf::OnEndDrag(const std::shared_ptr<Shelf::BaseContent>& content) {
  if (!isDraggable || !IsDraggedCard(content)) return;
  // IsDraggedCard has shown that the handle is not empty, so it can be dereferenced here.
  EndDragCommon(*draggingInterface);
  // Cleared before the actions run, so that they may start what they like.
  draggingInterface = nullptr;
  FireEndCallbacks(content);
}

}  // namespace TambleEngine::GraphicalInterface::Editor
