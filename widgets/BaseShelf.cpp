/*
 * Runs a shelf of cards: it turns a list of content records into cards, lays them out or hands
 * them to a snap view, and handles dragging, docking, marks and staggered reveals. Initialisation
 * finds the scroll view and the cards' parent, then hooks up the collider's pointer and drag
 * events. New contents replace the list, and UpdateShelf makes the cards and tells the listeners a
 * little later. Hovering, the drag state and the opening and closing callbacks are shared by all
 * shelves, so one shelf's change affects the others. Delayed work holds a handle, since the shelf
 * may be gone when it runs.
 */
#include "widgets/BaseShelf.h"

#include <algorithm>
#include <string>
#include <utility>

#include "foundation/Debug.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Transform.h"
#include "platform/ui/GridLayoutGroup.h"
#include "shell/input/InputHandler.h"
#include "shell/services/MenuSoundPlayer.h"
#include "shell/utility/UtilityCoroutine.h"
#include "widgets/ShelfItems.h"
#include "widgets/ShelfSnap.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Engine::Clock;
using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::UI::RectTransform;
using Platform::UI::Vector2;
using Platform::UI::Vector3;

// One instance serves all shelves. The shelves are held by handle, so a destroyed shelf reads as
// none instead of leaving a dangling pointer.
struct SharedState {
  Handle<BaseShelf> hoveringShelf;
  Handle<BaseShelf> clickedDownShelf;
  BaseShelf::DragState currentDragState = BaseShelf::DragState::NONE;
  float lastTimeOnShelf = 0.0f;
  BaseShelf::Action onOpeningNextCallback;
  BaseShelf::Action onOpeningCallback;
  BaseShelf::Action onClosingNextCallback;
  // What the shelves above this layer clear with the shared events.
  CombinedAction<> clearEventsHooks;
  // Added to the input handler's click-up at every shelf initialisation; the
  // same delegate, so it sits there once.
  const Utility::ActionDelegate releaseAnywhere = [] { State().clickedDownShelf = nullptr; };

  static SharedState& State() {
    static SharedState state;
    return state;
  }
};

SharedState& Shared() { return SharedState::State(); }

float GameTime() { return static_cast<float>(Clock::Time()); }

// A rectangle's position is preferred to a plain transform's; an object with neither counts as
// being at the origin.
Vector3 WorldPosition(const SceneObject& object) {
  if (auto* rect = object.GetComponent<RectTransform>()) return rect->Position();
  if (auto* transform = Platform::Engine::Transform::Of(object)) return transform->Position();
  return {};
}

float SquaredDistance(Vector3 a, Vector3 b) {
  const Vector3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

}  // namespace

// --- Shared by all shelves ---

bool BaseShelf::IsOnShelf() { return static_cast<bool>(Shared().clickedDownShelf); }
// Before a shelf has noted the pointer inside it, this counts from time 0 and so equals the game
// time.
float BaseShelf::TimeSinceBeingOnShelf() { return GameTime() - Shared().lastTimeOnShelf; }
BaseShelf::DragState BaseShelf::GetCurrentDragState() { return Shared().currentDragState; }
BaseShelf::Action& BaseShelf::OnOpeningNextCallback() { return Shared().onOpeningNextCallback; }
BaseShelf::Action& BaseShelf::OnOpeningCallback() { return Shared().onOpeningCallback; }
BaseShelf::Action& BaseShelf::OnClosingNextCallback() { return Shared().onClosingNextCallback; }
BaseShelf* BaseShelf::HoveringShelf() { return Shared().hoveringShelf.Get(); }
BaseShelf* BaseShelf::ClickedDownShelf() { return Shared().clickedDownShelf.Get(); }

// Buttons are clickable just while no drag is on, so a drag that ends over a card does not click
// it. Whatever starts a drag must bring the state back to NONE, or buttons stay unclickable across
// the UI.
void BaseShelf::SetCurrentDragState(DragState dragState) {
  Shared().currentDragState = dragState;
  ButtonInterface::SetClickable(dragState == DragState::NONE);
}

// OnInit and OnClear of any shelf come here, so callbacks set before another shelf initialises or
// clears are dropped with the rest.
void BaseShelf::ClearEvents() {
  Shared().onOpeningNextCallback = {};
  Shared().onOpeningCallback = {};
  Shared().onClosingNextCallback = {};
  Shared().clearEventsHooks.Invoke();
}

// Removing the hook first keeps a repeated registration from making it run twice.
void BaseShelf::AddClearEventsHook(const Action& hook) {
  Shared().clearEventsHooks.Remove(hook);
  Shared().clearEventsHooks.Add(hook);
}

void BaseShelf::ResetForTests() {
  ClearEvents();
  Shared().hoveringShelf = nullptr;
  Shared().clickedDownShelf = nullptr;
  Shared().lastTimeOnShelf = 0.0f;
  SetCurrentDragState(DragState::NONE);
}

// --- Initialisation ---

void BaseShelf::OnInit() {
  BaseInterface::OnInit();
  ClearEvents();
  SceneObject& node = GetSceneObject();
  // A dialog's shelf shares the caller of the canvas it sits on.
  canvasEventCaller = node.GetComponent<CanvasEventCaller>();
  if (!canvasEventCaller) canvasEventCaller = node.GetComponentInParent<CanvasEventCaller>(true);
  if (!canvasEventCaller) {
    Debug::LogError(std::string(ClassName()) + " (" + node.Name() +
                    "): Didn't have a canvas event caller, make sure it does. For increased performance.");
  }
  // The add button stays hidden until SetOnAddPressed gives it an action.
  if (addButton) addButton->GetSceneObject().SetActive(false);
  if (!shelfCollider) Debug::LogError(std::string(ClassName()) + ": Variable wasn't assigned.");
  scrollRect = node.GetComponent<Platform::UI::ScrollRect>();
  if (!scrollRect) scrollRect = node.GetComponentInChildren<Platform::UI::ScrollRect>(true);
  if (Platform::UI::ScrollRect* view = scrollRect.Get()) {
    snapView = view->GetSceneObject().GetComponent<Platform::UI::SnapScrollView>();
    // The bars' graphics are switched off but their objects stay active, so the scroll view can go
    // on using them.
    for (SceneObject* bar : {view->HorizontalScrollbar(), view->VerticalScrollbar()}) {
      if (!bar) continue;
      for (Platform::UI::Graphic* image : bar->GetComponentsInChildren<Platform::UI::Graphic>(true)) {
        image->SetEnabled(false);
      }
    }
    // The authored axes are kept because SetScrollingActive can switch them off on the view;
    // ResetScrollRect puts them back from here.
    scrollRectHorizontal = view->Horizontal();
    scrollRectVertical = view->Vertical();
  }
  // An authored parent wins; next comes the scroll view's content, and last the shelf's own node.
  // A scroll view without content leaves the parent null, and then InitButton makes no cards.
  if (!shelfParent) {
    if (Platform::UI::ScrollRect* view = scrollRect.Get()) {
      if (RectTransform* content = view->Content()) {
        shelfParent = &content->GetSceneObject();
      } else {
        Debug::LogError(node.Name() +
                        "s scroll rect didn't containt a content variable, make sure the scrollrect hasn't been "
                        "destroyed, couldn't be initialized properly.");
      }
    } else {
      // A plain row of cards on the shelf itself, as the dialogs use it.
      shelfParent = &node;
    }
  }
  if (!shelfSnap) shelfSnap = node.GetComponent<ShelfSnap>();
  if (ShelfSnap* snap = shelfSnap.Get()) snap->Set(this, scrollRect.Get());
  InitShelf();
  // The shelf ends its initialisation inactive; UpdateShelf activates it when there are contents
  // to show.
  SetActive(false);
}

void BaseShelf::InitShelf() {
  SetShelfName(shelfName);
  if (RectTransform* collider = shelfCollider.Get()) {
    SceneObject& colliderNode = collider->GetSceneObject();
    UIEventListener* listener = colliderNode.GetComponent<UIEventListener>();
    // A listener already on the collider is kept and given this shelf's handlers.
    if (!listener) {
      listener = canvasEventCaller ? &Utility::AssignUIEventListener(colliderNode, *canvasEventCaller)
                                   : &Utility::AssignUIEventListener(colliderNode);
    }
    const Handle<BaseShelf> self(this);
    // The press mark is set along with the hover mark, and it outlasts it: leaving the shelf
    // clears the hover, while the mark goes when the click is released anywhere.
    listener->SetPointerInside([self] {
      if (!self) return;
      Shared().hoveringShelf = self;
      Shared().clickedDownShelf = self;
      Shared().lastTimeOnShelf = GameTime();
    });
    listener->SetPointerOutside([self] {
      // The pointer may enter a second shelf before the first one hears that it left. The
      // comparison keeps the first from clearing the second's hover.
      if (self && Shared().hoveringShelf == self) Shared().hoveringShelf = nullptr;
    });
    listener->SetBeginDragHorizontal([self] {
      if (self) self->TrySetDragState(DragState::HORIZONTAL);
    });
    listener->SetBeginDragVertical([self] {
      if (self) self->TrySetDragState(DragState::VERTICAL);
    });
    const Action end = [self] {
      if (self) self->TrySetDragState(DragState::NONE);
    };
    listener->SetEndDragHorizontal(end);
    listener->SetEndDragVertical(end);
  }
  if (InputHandler::Instance()) {
    auto& clickUp = InputHandler::ClickUp().action;
    // The delegate is shared by all shelves, so removing it before adding leaves one entry however
    // many shelves initialise.
    clickUp.Remove(Shared().releaseAnywhere);
    clickUp.Add(Shared().releaseAnywhere);
  }
  InitDocking();
}

// --- Drag gating ---

bool BaseShelf::ScrollsVertically() const { return scrollRect && scrollRectVertical; }

// The first axis to start wins: while the state is HORIZONTAL a vertical start is ignored, and the
// other way round, until NONE resets it. A vertical drag also needs TakesVerticalDrag to agree.
void BaseShelf::TrySetDragState(DragState state) {
  if (ShelfSnap* snap = shelfSnap.Get()) snap->SetIsDragging(state != DragState::NONE);
  const DragState current = GetCurrentDragState();
  const auto colliders = [this](bool on) {
    for (const std::shared_ptr<Shelf::BaseContent>& item : topContentList) {
      if (BaseInterface* card = item ? item->GetBaseInterface() : nullptr) card->ToggleColliders(on);
    }
  };
  switch (state) {
    case DragState::VERTICAL:
      if (current == DragState::HORIZONTAL) return;
      if (!TakesVerticalDrag()) return;
      SetCurrentDragState(DragState::VERTICAL);
      // The cards' colliders are off during a vertical drag and come back with NONE. A horizontal
      // drag leaves them on.
      colliders(false);
      return;
    case DragState::HORIZONTAL:
      if (current == DragState::VERTICAL) return;
      SetCurrentDragState(DragState::HORIZONTAL);
      return;
    case DragState::NONE:
      SetCurrentDragState(DragState::NONE);
      colliders(true);
      return;
  }
}

// --- Contents ---

void BaseShelf::SetBaseContentList(ContentList contentList, const std::string& name) {
  // The old cards leave at once, so the new ones number from 0.
  for (const std::shared_ptr<Shelf::BaseContent>& item : GetBaseContents()) {
    if (item) item->DestroyInterface(true);
  }
  topContentList = std::move(contentList);
  SetShelfName(name);
  DrawGraphics();
}

void BaseShelf::SetResources(const Shelf::ResourceList& resources, const std::string& name) {
  SetBaseContentList(Shelf::ResourcesToContentList(resources, Shelf::CardKind::NONE), name);
}

// An empty list gives an empty result. The first item alone decides whether the call is an error:
// if it is not resource content, the error is logged and nothing is returned. Later items of
// another kind are skipped, so the result can be shorter than the contents and its indices need
// not match theirs.
Shelf::ResourceList BaseShelf::GetResources() const {
  Shelf::ResourceList resources;
  const ContentList& items = GetBaseContents();
  if (!items.empty() && !dynamic_cast<const Shelf::ResourceContent*>(items.front().get())) {
    Debug::LogError(std::string(ClassName()) +
                    ": The type of the content was wrong for you to call this method, it expects that all the "
                    "elements are of " +
                    Shelf::ResourceContent::className);
    return resources;
  }
  for (const std::shared_ptr<Shelf::BaseContent>& item : items) {
    if (auto resourceItem = std::dynamic_pointer_cast<Shelf::ResourceContent>(item)) {
      resources.push_back(resourceItem->ResourcePointer());
    }
  }
  return resources;
}

// With redrawGraphics false just the list changes, which lets a caller add several records and
// redraw once.
void BaseShelf::AddContent(std::shared_ptr<Shelf::BaseContent> content, bool redrawGraphics) {
  topContentList.push_back(std::move(content));
  if (redrawGraphics) DrawGraphics();
}

// The record is matched by pointer, not by what it holds, and a record that is not in the list
// leaves the shelf unchanged. DestroyInterface is not called on the removed record here.
void BaseShelf::RemoveContent(const std::shared_ptr<Shelf::BaseContent>& content, bool redrawGraphics) {
  const auto found = std::find(topContentList.begin(), topContentList.end(), content);
  if (found == topContentList.end()) {
    Debug::LogError(std::string(ClassName()) + ": The content you tried removing doesn't exist.");
    return;
  }
  topContentList.erase(found);
  if (redrawGraphics) DrawGraphics();
}

void BaseShelf::SetShelfName(const std::string& name) {
  shelfName = name;
  // The node is named after the last part of the class name: "Ui.ClickShelf" with the name "Hats"
  // gives "ClickShelf_Hats". Without a dot, rfind gives npos, and adding 1 wraps to 0, so the
  // whole name is used. An empty name leaves the node's name alone but still empties the title.
  if (!name.empty()) GetSceneObject().SetName(std::string(ClassName().substr(ClassName().rfind('.') + 1)) + "_" + name);
  if (Platform::UI::Label* title = shelfNameText.Get()) title->SetText(name);
}

// The records stay in the list; OnClear empties it afterwards.
void BaseShelf::DestroyShelf() {
  for (const std::shared_ptr<Shelf::BaseContent>& item : GetBaseContents()) {
    if (item) item->DestroyInterface();
  }
}

// The order matters: the old panels are cleared first, the cards are made before the row is laid
// out, as LayOutRow skips records without a card, and the panels are collected last from the cards
// that exist.
void BaseShelf::UpdateShelf() {
  if (Platform::UI::SnapScrollView* view = snapView.Get()) view->ClearPanels();
  SetActive(true);
  for (const std::shared_ptr<Shelf::BaseContent>& item : topContentList) {
    if (item) InitButton(item);
  }
  LayOutRow(topContentList, shelfParent.Get());
  if (Platform::UI::SnapScrollView* view = snapView.Get()) {
    std::vector<RectTransform*> panels;
    for (const std::shared_ptr<Shelf::BaseContent>& item : topContentList) {
      if (BaseInterface* card = item ? item->GetBaseInterface() : nullptr) {
        panels.push_back(card->GetSceneObject().GetComponent<RectTransform>());
      }
    }
    view->AddPanels(panels, snapViewTarget);
  }
  CallOnDisplayContentsChanged(topContentList);
  // The contents change just above scrolled the view to its top left, so the snap target has to be
  // set again after it.
  SetScrollTargetIndex(snapViewTarget);
  const Handle<BaseShelf> self(this);
  for (int frames : {1, 2}) {
    Utility::Coroutine::Invoke(
        [self] {
          // The target is read when the call runs, so an index chosen in the meantime is kept and
          // not overwritten by the old one.
          if (self) self->SetScrollTargetIndex(self->snapViewTarget);
        },
        frames);
  }
}

void BaseShelf::LayOutRow(const ContentList& items, SceneObject* parent) const {
  // Only a shelf without a scroll view lays its cards out itself (a row
  // centred on the shelf, with wrapRows a new row where the parent's width
  // ends); a scroll view's content has its own layout.
  if (scrollRect || !parent) return;
  if (parent->GetComponent<Platform::UI::GridLayoutGroup>()) return;
  auto* parentRect = parent->GetComponent<RectTransform>();
  // A width of 0 means no limit, so the cards stay in one row.
  const float available = wrapRows && parentRect ? parentRect->Size().x : 0.0f;
  struct Row {
    std::vector<RectTransform*> cards;
    float width = 0.0f;
    float height = 0.0f;
  };
  // Starting with one row keeps rows.back() valid and the gap count below at zero or more, even
  // with no cards.
  std::vector<Row> rows(1);
  for (const std::shared_ptr<Shelf::BaseContent>& item : items) {
    BaseInterface* card = item ? item->GetBaseInterface() : nullptr;
    if (!card) continue;
    RectTransform& rect = RectTransform::Of(card->GetSceneObject());
    const Vector2 size = rect.SizeDelta();
    const float grown = rows.back().width + (rows.back().cards.empty() ? 0.0f : cardGap) + size.x;
    // With cards 100 wide, a gap of 10 and 250 available, the second card brings the row to 210
    // and the third would bring it to 320, so it starts a new row. An empty row takes its card
    // whatever the width, so a card wider than the parent gets a row to itself.
    if (!rows.back().cards.empty() && available > 0.0f && grown > available) rows.emplace_back();
    Row& row = rows.back();
    row.width += (row.cards.empty() ? 0.0f : cardGap) + size.x;
    row.height = std::max(row.height, size.y);
    row.cards.push_back(&rect);
  }
  float totalHeight = 0.0f;
  for (const Row& row : rows) totalHeight += row.height;
  totalHeight += cardGap * static_cast<float>(rows.size() - 1);
  // Places count from the parent's centre, with y going up. Two rows 100 high with a gap of 10
  // total 210, so y starts at 105: the first row's centre is at 55, y drops by 110 to -5, and the
  // second's centre is at -55.
  float y = totalHeight / 2.0f;
  for (const Row& row : rows) {
    float x = -row.width / 2.0f;
    const float centreY = rows.size() == 1 ? 0.0f : y - row.height / 2.0f;
    for (RectTransform* rect : row.cards) {
      const Vector2 size = rect->SizeDelta();
      // Anchors and pivot are both in the middle, so the position is the card's centre. Two cards
      // 100 wide with a gap of 10 start at x = -105 and get their centres at -55 and 55.
      rect->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {x + size.x / 2.0f, centreY}, size);
      x += size.x + cardGap;
    }
    y -= row.height + cardGap;
  }
}

// Returns null when there is no parent to hold the card. The content itself must not be null,
// which UpdateShelf checks before calling.
UIEventListener* BaseShelf::InitButton(const std::shared_ptr<Shelf::BaseContent>& content) {
  if (!shelfParent) return nullptr;
  const Handle<BaseShelf> self(this);
  return content->InitInterface(*shelfParent, canvasEventCaller.Get(),
                                [self](const std::shared_ptr<Shelf::BaseContent>& item) {
                                  if (self) self->OnFinishedInitButton(item);
                                });
}

// The displayed list changes at once, but the listeners and the marks follow in a delayed call.
// Two changes before that call runs make two calls, both of which report the newer list.
void BaseShelf::CallOnDisplayContentsChanged(const ContentList& list) {
  OnChangingContent();
  displayingContents = list;
  const Handle<BaseShelf> self(this);
  Utility::Coroutine::Invoke(
      [self] {
        if (!self) return;
        // Both lists are copied because a listener may change the contents, add listeners or
        // destroy the shelf while the loop runs. That is also why the handle is checked again
        // before the marks are updated.
        const ContentList shown = self->displayingContents;
        const std::vector<DisplayChanged> listeners = self->onDisplayContentsChangedList;
        for (const DisplayChanged& listener : listeners) listener(shown);
        if (self) self->UpdateIndication();
      },
      1);
  DetermineEmptyDisplayTextActive();
}

// Changing the contents ends a drag in progress and turns scrolling back on, even if SetScrollable
// had switched it off.
void BaseShelf::OnChangingContent() {
  SetCurrentDragState(DragState::NONE);
  SetScrollable(true);
  ScrollToTopLeft();
}

void BaseShelf::ScrollToTopLeft() {
  if (Platform::UI::ScrollRect* view = scrollRect.Get()) {
    // Movement is stopped first, since speed left from a flick would carry the view away from the
    // corner.
    view->StopMovement();
    view->SetVerticalNormalizedPosition(1.0f);
    view->SetHorizontalNormalizedPosition(0.0f);
  }
}

void BaseShelf::DetermineEmptyDisplayTextActive() {
  if (Platform::UI::Label* text = emptyDisplayText.Get()) {
    text->SetText(emptyDisplayMessage);
    // The message depends on the shelf's own list, not on what is being displayed.
    text->GetSceneObject().SetActive(topContentList.empty());
  }
}

// --- Lifecycle ---

void BaseShelf::OnSetInactive() {
  BaseInterface::OnSetInactive();
  // A shelf hidden in the middle of a drag may get no end event, and the shared state would then
  // keep buttons unclickable.
  SetCurrentDragState(DragState::NONE);
}

void BaseShelf::OnClear() {
  BaseInterface::OnClear();
  // The cards are destroyed before the list is emptied, as they are reached through its records.
  DestroyShelf();
  topContentList.clear();
  ClearEvents();
  SetCurrentDragState(DragState::NONE);
  if (Platform::UI::SnapScrollView* view = snapView.Get()) view->ClearPanels();
}

void BaseShelf::OnSoftReset() {
  BaseInterface::OnSoftReset();
  const Handle<BaseShelf> self(this);
  Utility::Coroutine::Invoke(
      [self] {
        if (self) self->DetermineEmptyDisplayTextActive();
      },
      1);
}

// Hides the cards' parent while a well-filled shelf moves and for a few frames after it is
// activated, then records this frame's state for the next comparison.
void BaseShelf::Update() {
  SceneObject& node = GetSceneObject();
  const std::int64_t frame = Clock::FrameCount();
  if (IsInit() && shelfParent) {
    // The distances stay squared, so the threshold is a squared one too. The dock's movement is
    // added to the shelf's own.
    float movement = SquaredDistance(WorldPosition(node), lastFramePos);
    if (RectTransform* dock = dockingPart.Get()) {
      const Vector3 dockPosition = WorldPosition(dock->GetSceneObject());
      movement += SquaredDistance(dockPosition, dockingPartLastFramePos);
      dockingPartLastFramePos = dockPosition;
    }
    // An activation is noted at the end of Update, so hiding begins in the next frame. Noted in
    // frame 100 with hiddenFramesAfterActivation at 2, it hides the cards in frames 101 and 102
    // and shows them again in 103. A negative lastActiveFrame stands for no activation yet.
    const bool hide = (movement > hideMovementSquared && displayingContents.size() > hideWhileMovingAbove) ||
                      (lastActiveFrame >= 0 && lastActiveFrame + hiddenFramesAfterActivation >= frame);
    // When the cards sit on the shelf's own node, it is left alone: switching it off would hide
    // the whole shelf.
    if (shelfParent.Get() != &node) shelfParent->SetActive(!hide);
    const bool parentActive = shelfParent->ActiveInHierarchy();
    if (parentActive) {
      // The callback is taken out before it runs, so it runs once and may set a new one without
      // that being wiped.
      if (const Action once = std::exchange(onNextTimeActivated, Action())) once();
      // Scrolling back happens just in the frame the parent turns active; doing it in later frames
      // would undo the player's scrolling.
      if (scrollRect && !shelfParentActiveLastFrame) ScrollToTopLeft();
    }
    shelfParentActiveLastFrame = parentActive;
  }
  if (node.ActiveInHierarchy() && !activeLastFrame) lastActiveFrame = frame;
  activeLastFrame = node.ActiveInHierarchy();
  lastFramePos = WorldPosition(node);
}

// --- Docking ---

void BaseShelf::InitDocking() {
  // Docking needs both the panel and its button; with either missing, the panel stays where it was
  // authored.
  if (!dockingPart || !dockingButton) return;
  const Handle<BaseShelf> self(this);
  dockingButton->SetOnClick([self] {
    if (self) self->ToggleOpen(!self->isOpenShelf, true);
  });
  const Vector2 min = dockingPart->AnchorMin();
  const Vector2 max = dockingPart->AnchorMax();
  // The rectangle is used as two corners here: x and y hold the minimum anchor, width and height
  // the maximum one, not a size.
  dockingPartOpenAnchors = {min.x, min.y, max.x, max.y};
  Vector2 offset;
  switch (dockingStyle) {
    case Shelf::DockingStyle::RIGHT: offset = {1.0f, 0.0f}; break;
    case Shelf::DockingStyle::LEFT: offset = {-1.0f, 0.0f}; break;
    case Shelf::DockingStyle::UP: offset = {0.0f, 1.0f}; break;
    case Shelf::DockingStyle::DOWN: offset = {0.0f, -1.0f}; break;
  }
  // Closed is the open place moved by one full parent size. Open anchors from (0.7, 0) to (1, 1)
  // docked RIGHT close at (1.7, 0) to (2, 1).
  dockingPartClosedAnchors = {min.x + offset.x, min.y + offset.y, max.x + offset.x, max.y + offset.y};
  SetDockedInstant(false);
}

void BaseShelf::SetDockedInstant(bool open) {
  // A slide still running would overwrite these anchors in its next frame, so it is stopped first.
  // No sound is played and no callback is run on this path.
  Utility::Coroutine::StopCoroutine(dockingCoAction, false);
  dockingCoAction = {};
  isOpenShelf = open;
  const Platform::UI::Rect& anchors = open ? dockingPartOpenAnchors : dockingPartClosedAnchors;
  if (RectTransform* dock = dockingPart.Get())
    dock->SetAnchors({anchors.x, anchors.y}, {anchors.width, anchors.height});
}

// Opening restores the scroll axes even on a shelf without a docking part, which then does nothing
// more. Opening runs the callbacks and the sound in either case, while closing does so just when
// manuallyChanged is true; a closing by code stays silent and leaves the one-time closing callback
// in place.
void BaseShelf::ToggleOpen(bool openShelf, bool manuallyChanged) {
  if (openShelf) ResetScrollRect();
  if (!dockingPart) return;
  isOpenShelf = openShelf;
  if (openShelf) {
    CallOnOpenShelfEvents();
    MenuSoundPlayer::Current().PlayMenuSound("Editor_Shelf_Open");
  } else {
    if (manuallyChanged) {
      CallOnCloseShelfEvents();
      MenuSoundPlayer::Current().PlayMenuSound("Editor_Shelf_Close");
    }
    SetCurrentDragState(DragState::NONE);
  }
  // The old slide is stopped so that two do not pull at the same anchors. The new one starts from
  // wherever the panel is, so reversing halfway does not jump.
  Utility::Coroutine::StopCoroutine(dockingCoAction, false);
  dockingCoAction = Utility::Coroutine::SafeStartCoroutine(
      Slide(openShelf ? dockingPartOpenAnchors : dockingPartClosedAnchors), false);
  if (dockingButton) dockingButton->SetHightlightIndicate(!isOpenShelf && indication.indicateDockButton, true);
}

Platform::Engine::Routine BaseShelf::Slide(Platform::UI::Rect target) {
  // The slide runs on the utility host, so it checks that the shelf and its panel still exist.
  const Handle<BaseShelf> self(this);
  const Handle<RectTransform> panel = dockingPart;
  RectTransform* dock = panel.Get();
  if (!dock) co_return;
  const Vector2 startMin = dock->AnchorMin();
  const Vector2 startMax = dock->AnchorMax();
  const Vector2 endMin{target.x, target.y};
  const Vector2 endMax{target.width, target.height};
  float elapsed = 0.0f;
  float noted = GameTime();
  co_await Platform::Engine::NextFrame();
  while (true) {
    // The raw dock pointer is used again after each wait, so the panel's handle must be checked
    // before it.
    if (!self || !panel) co_return;
    elapsed += GameTime() - noted;
    // This test comes before the division, so a dockingTime of 0 goes straight to the end place.
    // With a dockingTime of 0.4, an elapsed 0.1 gives t = 0.25, a quarter of the way from start to
    // end.
    if (elapsed >= dockingTime) {
      dock->SetAnchors(endMin, endMax);
      co_return;
    }
    const float t = std::clamp(elapsed / dockingTime, 0.0f, 1.0f);
    dock->SetAnchors(startMin + (endMin - startMin) * t, startMax + (endMax - startMax) * t);
    noted = GameTime();
    co_await Platform::Engine::NextFrame();
  }
}

void BaseShelf::CallOnOpenShelfEvents() {
  // The one-time callback is taken out before it runs, so one it sets for the next opening
  // survives. The standing callback is then copied before its call, because it may replace or
  // clear the shared one.
  if (const Action once = std::exchange(Shared().onOpeningNextCallback, Action())) once();
  const Action standing = Shared().onOpeningCallback;
  standing();
}

void BaseShelf::CallOnCloseShelfEvents() {
  if (const Action once = std::exchange(Shared().onClosingNextCallback, Action())) once();
}

void BaseShelf::ResetScrollRect() {
  if (Platform::UI::ScrollRect* view = scrollRect.Get()) {
    view->StopMovement();
    view->SetHorizontal(scrollRectHorizontal);
    view->SetVertical(scrollRectVertical);
  }
}

// --- Animation, marks, interaction ---

void BaseShelf::AnimateAll(float timeBetweenEach) {
  // Reveals still waiting from an earlier call are cancelled, or they would show cards ahead of
  // their new turn.
  for (const Platform::Engine::RoutineHandle& handle : animationCoList)
    Utility::Coroutine::StopCoroutine(handle, false);
  animationCoList.clear();
  // Steps under 0.01 s are treated as none, and the cards appear together.
  if (timeBetweenEach < 0.01f) {
    for (const std::shared_ptr<Shelf::BaseContent>& item : displayingContents) {
      if (BaseInterface* card = item ? item->GetBaseInterface() : nullptr) {
        card->ToggleVisibilityWithEffect(true, 0.4f, {}, true, nullptr);
      }
    }
    return;
  }
  float delay = 0.0f;
  for (const std::shared_ptr<Shelf::BaseContent>& item : displayingContents) {
    BaseInterface* card = item ? item->GetBaseInterface() : nullptr;
    if (!card) continue;
    // The card is hidden until its turn. With 0.1 between them, three cards appear after 0, 0.1
    // and 0.2; a record without a card takes no turn and leaves no gap.
    card->SetActive(false);
    card->ToggleGraphicsOnly(false);
    const Handle<BaseInterface> target(card);
    animationCoList.push_back(Utility::Coroutine::Invoke(
        [target] {
          if (target) target->ToggleVisibilityWithEffect(true, 0.4f, {}, true, nullptr);
        },
        delay));
    delay += timeBetweenEach;
  }
}

void BaseShelf::SetIndication(const Shelf::Indication& value) {
  const bool wasIndicating = indication.indicate;
  indication = value;
  // This makes the docking button follow the indicate flag, replacing the indicateDockButton value
  // that came in.
  SetDockingButtonIndicate(indication.indicate);
  // Marks are refreshed when indicating is switched on or off, and also while it stays on, since
  // the other settings may differ. Going from off to off changes nothing on the cards.
  if (wasIndicating != indication.indicate || indication.indicate) UpdateIndication();
}

void BaseShelf::SetDockingButtonIndicate(bool active) {
  indication.indicateDockButton = active;
  // The button is marked just while the shelf is closed, as a hint to open it.
  if (dockingButton) dockingButton->SetHightlightIndicate(!isOpenShelf && active, true);
}

// Old marks are cleared first, so cards that no longer match lose theirs. Matching cards are then
// marked in display order up to maxNrIndications: with a limit of 2 and matches at 0, 3 and 5,
// cards 0 and 3 are marked and 2 is returned.
int BaseShelf::UpdateIndication() {
  const auto interactable = [](const std::shared_ptr<Shelf::BaseContent>& item) {
    return item ? dynamic_cast<InteractableInterface*>(item->GetBaseInterface()) : nullptr;
  };
  for (const std::shared_ptr<Shelf::BaseContent>& item : displayingContents) {
    if (InteractableInterface* card = interactable(item)) card->SetHightlightIndicate(false, false);
  }
  int marked = 0;
  for (const std::shared_ptr<Shelf::BaseContent>& item : displayingContents) {
    if (marked >= indication.maxNrIndications) break;
    InteractableInterface* card = interactable(item);
    if (!card) continue;
    if (!indication.indicate) {
      card->SetHightlightIndicate(false, false);
    } else if (Shelf::GetIndicationInContent(item.get(), indication)) {
      card->SetHightlightIndicate(true, true);
      ++marked;
    }
  }
  return marked;
}

// A negative index makes all the cards interactable again. An index past the end logs an error and
// changes no card, so with three cards 2 is the highest that works.
void BaseShelf::SetOnlyInteractable(int index) {
  if (index >= static_cast<int>(topContentList.size())) {
    Debug::LogError(std::string(ClassName()) +
                    ": Tried setting only one element to be interactable, but it didn't exist.");
    return;
  }
  for (std::size_t i = 0; i < topContentList.size(); ++i) {
    if (ButtonInterface* card = topContentList[i] ? topContentList[i]->GetButton() : nullptr) {
      card->SetInteractable(index < 0 || static_cast<int>(i) == index, true, true);
    }
  }
}

void BaseShelf::ToggleContentListInteractable(bool interactable) {
  for (const std::shared_ptr<Shelf::BaseContent>& item : topContentList) {
    if (ButtonInterface* card = item ? item->GetButton() : nullptr) card->SetInteractable(interactable, true, true);
  }
}

// Switches the whole scroll view on or off, whereas SetScrollingActive leaves it enabled and
// changes its axes.
void BaseShelf::SetScrollable(bool scrollable) {
  Platform::UI::ScrollRect* view = scrollRect.Get();
  if (!view) return;
  if (!scrollable) view->StopMovement();
  view->SetEnabled(scrollable);
}

void BaseShelf::SetScrollingActive(bool active) {
  Platform::UI::ScrollRect* view = scrollRect.Get();
  if (!view) return;
  // An axis comes back just if the view had it at initialisation, so a horizontal shelf does not
  // start scrolling vertically.
  view->SetHorizontal(active && scrollRectHorizontal);
  view->SetVertical(active && scrollRectVertical);
}

void BaseShelf::SetScrollTargetIndex(int index) {
  Platform::UI::SnapScrollView* view = snapView.Get();
  if (!view) return;
  // The index is kept because UpdateShelf goes back to it after a redraw. Without a snap view it
  // is not stored.
  snapViewTarget = index;
  view->GoToPanel(index);
}

void BaseShelf::SetOnAddPressed(Action action) {
  onAddCallback = std::move(action);
  if (!addButton) return;
  addButton->GetSceneObject().SetActive(true);
  const Handle<BaseShelf> self(this);
  addButton->SetOnClick([self] {
    // The action is read at the press, so a later call to SetOnAddPressed replaces what the button
    // does.
    if (self) self->onAddCallback();
  });
}

}  // namespace TambleEngine::GraphicalInterface
