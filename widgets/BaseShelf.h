// The scrollable list widget on which screens show their cards. A shelf
// holds items in display order and has each make its card under the item
// parent. What all shelves share: a name and title, an empty-list text, the
// one global drag state that keeps scrolling and card presses apart (and
// alone writes ButtonInterface::Clickable), an optional dock panel that
// slides in 0.2 s of game time, hiding of a long list's cards while it
// moves and just after it appears, attention marks by an indication rule,
// display-change listeners and an optional paged snap view. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Vector.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/SnapScrollView.h"
#include "shell/widget_bases/BaseInterface.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/utility/Delegate.h"
#include "widgets/Shelf.h"
#include "widgets/ShelfIndication.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class ShelfSnap;

class BaseShelf : public BaseInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::BaseShelf>();
  static constexpr float dockingTime = 0.2f;
  // Lists longer than this hide their cards while they move.
  static constexpr std::size_t hideWhileMovingAbove = 15;
  static constexpr float hideMovementSquared = 0.01f;
  static constexpr int hiddenFramesAfterActivation = 5;
  // Cards laid out in a row when the item parent has no layout of its own.
  static constexpr float cardGap = 16.0f;

  enum class DragState { NONE = 0, HORIZONTAL = 1, VERTICAL = 2 };
  using ContentList = Shelf::ContentList;
  using Action = Utility::ActionDelegate;
  using DisplayChanged = Delegate<const ContentList&>;

  std::string ClassName() const override { return className; }
  bool IsIndependentUIElement() const override { return false; }

  // --- Shared by all shelves ---
  static bool IsOnShelf();
  static float TimeSinceBeingOnShelf();
  static DragState GetCurrentDragState();
  // Stores the global state; buttons are clickable exactly in NONE.
  static void SetCurrentDragState(DragState dragState);
  static Action& OnOpeningNextCallback();
  static Action& OnOpeningCallback();
  static Action& OnClosingNextCallback();
  static void ClearEvents();
  // Runs at every ClearEvents from now on; the same delegate is held once.
  static void AddClearEventsHook(const Action& hook);
  static BaseShelf* HoveringShelf();
  static BaseShelf* ClickedDownShelf();
  // Back to the start (tests).
  static void ResetForTests();

  // --- Contents ---
  // Replaces the items (the caller's later changes do not reach the shelf) and redraws.
  template <class T>
  void SetBaseContents(const std::vector<std::shared_ptr<T>>& contentList, const std::string& name) {
    SetBaseContentList(ContentList(contentList.begin(), contentList.end()), name);
  }
  virtual void SetBaseContentList(ContentList contentList, const std::string& shelfName);
  void SetResources(const Shelf::ResourceList& resources, const std::string& shelfName);
  virtual const ContentList& GetBaseContents() const { return topContentList; }
  virtual const ContentList& GetAllBaseContents() const { return topContentList; }
  const ContentList& DisplayingContents() const { return displayingContents; }
  Shelf::ResourceList GetResources() const;
  void AddContent(std::shared_ptr<Shelf::BaseContent> content, bool redrawGraphics);
  void RemoveContent(const std::shared_ptr<Shelf::BaseContent>& content, bool redrawGraphics);
  void SetShelfName(const std::string& name);
  const std::string& ShelfName() const { return shelfName; }
  void RegisterOnDisplayContentsChanged(DisplayChanged action) { onDisplayContentsChangedList.push_back(action); }
  virtual void ClearLocalEvents() { onDisplayContentsChangedList.clear(); }
  virtual void DrawGraphics() { UpdateShelf(); }
  // Destroys every item's card; the items stay on the shelf.
  virtual void DestroyShelf();

  // --- Docking, marks, interaction ---
  void ToggleOpen(bool openShelf, bool manuallyChanged);
  bool IsOpenShelf() const { return isOpenShelf; }
  void AnimateAll(float timeBetweenEach);
  void SetIndication(const Shelf::Indication& value);
  const Shelf::Indication& GetIndication() const { return indication; }
  void SetDockingButtonIndicate(bool active);
  virtual int UpdateIndication();
  void SetOnlyInteractable(int index);
  void ToggleContentListInteractable(bool interactable);
  void SetScrollable(bool scrollable);
  void SetScrollingActive(bool active);
  int ScrollTargetIndex() const { return snapViewTarget; }
  void SetScrollTargetIndex(int index);
  void SetOnNextTimeActivated(Action action) { onNextTimeActivated = std::move(action); }
  void SetOnAddPressed(Action action);
  Platform::UI::ScrollRect* ScrollView() const { return scrollRect.Get(); }
  Platform::Engine::SceneObject* ItemParent() const { return shelfParent.Get(); }
  CanvasEventCaller* EventCaller() const { return canvasEventCaller.Get(); }

  // --- Authored data ---
  Platform::Engine::Handle<Platform::UI::RectTransform> shelfCollider;
  Platform::Engine::Handle<Platform::UI::RectTransform> dockingPart;
  Platform::Engine::Handle<ButtonInterface> dockingButton;
  Platform::Engine::Handle<ButtonInterface> addButton;
  Shelf::DockingStyle dockingStyle = Shelf::DockingStyle::LEFT;
  Platform::Engine::Handle<ShelfSnap> shelfSnap;
  // The cards' parent; the scroll view's content when unset, else the shelf's own object.
  Platform::Engine::Handle<Platform::Engine::SceneObject> shelfParent;
  Platform::Engine::Handle<Platform::UI::Label> shelfNameText;
  Platform::Engine::Handle<Platform::UI::Label> emptyDisplayText;
  std::string emptyDisplayMessage;

protected:
  void OnInit() override;
  void OnSetInactive() override;
  void OnClear() override;
  void OnSoftReset() override;
  void Update() override;

  virtual void UpdateShelf();
  virtual void OnChangingContent();
  virtual UIEventListener* InitButton(const std::shared_ptr<Shelf::BaseContent>& content);
  virtual void OnFinishedInitButton(const std::shared_ptr<Shelf::BaseContent>&) {}
  virtual void InitShelf();
  virtual void DetermineEmptyDisplayTextActive();
  virtual void CallOnDisplayContentsChanged(const ContentList& list);
  void InitDocking();
  void CallOnOpenShelfEvents();
  void CallOnCloseShelfEvents();
  void ResetScrollRect();
  void TrySetDragState(DragState state);
  // Whether a vertical drag on the shelf becomes the shared VERTICAL state.
  virtual bool TakesVerticalDrag() const { return true; }
  bool ScrollsVertically() const;
  // Lays the items' cards out in a row centred on the parent, unless the
  // shelf scrolls or the parent has a layout of its own.
  void LayOutRow(const ContentList& items, Platform::Engine::SceneObject* parent) const;
  bool wrapRows = false;

  ContentList topContentList;
  ContentList displayingContents;
  Platform::Engine::Handle<CanvasEventCaller> canvasEventCaller;
  std::string shelfName;
  Shelf::Indication indication;

private:
  void SetDockedInstant(bool open);
  Platform::Engine::Routine Slide(Platform::UI::Rect target);
  void ScrollToTopLeft();

  Platform::Engine::Handle<Platform::UI::ScrollRect> scrollRect;
  bool scrollRectVertical = false;
  bool scrollRectHorizontal = false;
  Platform::Engine::Handle<Platform::UI::SnapScrollView> snapView;
  int snapViewTarget = 0;
  Platform::Engine::RoutineHandle dockingCoAction;
  // Position = anchor minimum, size = anchor maximum.
  Platform::UI::Rect dockingPartOpenAnchors;
  Platform::UI::Rect dockingPartClosedAnchors;
  bool isOpenShelf = false;
  Action onAddCallback;
  std::vector<DisplayChanged> onDisplayContentsChangedList;
  Platform::UI::Vector3 lastFramePos;
  Platform::UI::Vector3 dockingPartLastFramePos;
  bool shelfParentActiveLastFrame = false;
  bool activeLastFrame = false;
  std::int64_t lastActiveFrame = -1;
  std::vector<Platform::Engine::RoutineHandle> animationCoList;
  Action onNextTimeActivated;
};

}  // namespace TambleEngine::GraphicalInterface
