// The editor's shelf whose cards can also be pulled sideways out of the
// list: the card leaves the scrolling list, follows the pointer and, on
// release, hands its item to the owning page's end-drag action when the
// pointer left the shelf meanwhile, or reports a failed drag. Either way
// the card goes back to its place. One card is dragged at a time in the
// whole program; while it is, the selection and the editor camera are
// locked and presses on every drag shelf are ignored. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/TypeName.h"
#include "platform/engine/Object.h"
#include "platform/ui/ScrollRect.h"
#include "shell/utility/Utility.h"
#include "shell/widget_bases/BaseInterface.h"
#include "widgets/ClickShelf.h"
#include "widgets/Shelf.h"

namespace TambleEngine::GraphicalInterface::Editor {

class DragShelf : public ClickShelf {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Editor::DragShelf>();
  std::string ClassName() const override { return className; }

  // --- Shared by all drag shelves ---
  // A shelf is being scrolled or a card is being dragged.
  static bool IsDragging();
  static BaseInterface* DraggingInterface() { return draggingInterface.Get(); }
  // One-shot callbacks: each firing runs the list present then and empties it.
  static void RegisterOnDragging(Utility::ActionDelegate action);
  static void UnRegisterOnDragging(const Utility::ActionDelegate& action);
  static void RegisterOnEndDragging(Shelf::ShelfContentAction itemAction);
  static void RegisterOnFailingDrag(Utility::ActionDelegate action);
  static void ClearEvents();

  // None, or the action already set, changes nothing.
  void SetBeginDrag(Shelf::ShelfContentAction itemAction);
  virtual void SetEndDrag(Shelf::ShelfContentAction itemAction);

  // Logs a list whose first item is not a resource item; the items stay set.
  void SetBaseContentList(ContentList contentList, const std::string& name) override;
  // Passed on only while no card is dragged, nor in the frame a drag ended
  // (the release that ends a drag is no tap).
  void OnPointerDown(const std::shared_ptr<Shelf::BaseContent>& content) override;
  void OnPointerUp(const std::shared_ptr<Shelf::BaseContent>& content) override;

  virtual void OnBeginDrag(const std::shared_ptr<Shelf::BaseContent>& content);
  virtual void OnDragging(const std::shared_ptr<Shelf::BaseContent>& content);
  virtual void OnEndDrag(const std::shared_ptr<Shelf::BaseContent>& content);

  bool DraggedOutFromShelf() const { return draggedOutFromShelf; }

  // --- Authored data ---
  bool isDraggable = true;
  bool closeShelfOnDrag = true;

protected:
  void OnInit() override;
  void OnSoftReset() override;
  void OnClear() override;
  void Update() override;
  UIEventListener* InitButton(const std::shared_ptr<Shelf::BaseContent>& content) override;
  // A row that cannot scroll up and down leaves an upward drag to its card:
  // a person pulls a card up and aside out of the row into the level, and
  // the pull starts once the pointer has moved far enough sideways.
  bool TakesVerticalDrag() const override { return ScrollsVertically(); }

  // The card back in its slot of the list, scrolling and the locks back as they were.
  void EndDragCommon(BaseInterface& card);
  void FireEndCallbacks(const std::shared_ptr<Shelf::BaseContent>& content);
  bool IsDraggedCard(const std::shared_ptr<Shelf::BaseContent>& content) const;
  static void ClearDraggedCard() { draggingInterface = nullptr; }

  Shelf::ShelfContentAction beginDragAction;
  Shelf::ShelfContentAction endDragAction;
  int initialSiblingIndex = 0;
  bool draggedOutFromShelf = false;
  bool navigationHandlerInitLocked = false;

private:
  // Ends a drag whose card vanished (a redraw) or whose shelf was reset:
  // the locks it took are given back, so no drag state outlives it.
  void AbandonDrag();
  // A scroll view around the shelf holds still while a card is pulled out,
  // so the drop target stays under the pointer.
  void HoldScrollView(bool hold);
  // A row without a layout component does not place its cards again: the
  // dragged card is put back where it was laid out, not where it was let go.
  void ReturnToSlot(BaseInterface& card);

  struct Slot {
    Platform::UI::Vector2 anchorMin;
    Platform::UI::Vector2 anchorMax;
    Platform::UI::Vector2 offsetMin;
    Platform::UI::Vector2 offsetMax;
  };
  Slot draggedCardSlot;

  static inline Platform::Engine::Handle<BaseInterface> draggingInterface;
  // The shelf that took the locks for the current drag.
  static inline Platform::Engine::Handle<DragShelf> lockingShelf;
  static inline std::int64_t lastEndDragFrame = -1;
  Platform::Engine::Handle<Platform::UI::ScrollRect> heldScrollView;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
