/*
 * Starts a scene's UI elements over several frames, runs page moves one at a time from a queue,
 * and unloads the elements at the end. ShowUIPage queues an instruction and ShowNextUIPage starts
 * a routine for it, which runs the leave steps, switches the visible pages and then runs the enter
 * steps. A lock can hold that routine between leaving and entering. The queue, the lock and the
 * busy flag are static state beside the handler instance, so both starting and ending a scene's UI
 * must clear the queue explicitly. Pages are also kept in maps by engagement, which the hiding
 * rules and searches read.
 */
#include "shell/pages/UIHandler.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <typeinfo>

#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "foundation/Profiler.h"
#include "foundation/TypeName.h"
#include "platform/engine/Templates.h"
#include "platform/engine/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "shell/scenes/GraphicalInterfaceManager.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/scenes/ScenePersistent.h"
#include "shell/pages/UIManager.h"
#include "shell/pages/UIObject.h"
#include "shell/pages/UIPage.h"
#include "shell/services/UIServices.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using namespace Platform::Engine;

constexpr const char* className = ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::UIHandler>();

// Shared by the static functions and longer-lived than any one handler: replacing the instance
// leaves the other fields as they are.
struct HandlerState {
  std::unique_ptr<UIHandler> instance;
  bool isUILocked = false;
  // The queue of page moves, in request order.
  std::deque<std::shared_ptr<UIHandler::ShowUIInstruction>> showUIInstructionList;
  // Set from the start of a move until its enter steps have run. Requests made meanwhile are
  // queued instead of starting a second move inside the first.
  bool isProcessingElement = false;
  UIHandler::Action onFinishedMovingToNext;
  // The move routine waiting for the lock, if one is.
  RoutineHandle waitingMove;
};

HandlerState& State() {
  static HandlerState state;
  return state;
}

UIServices& Services() { return UIServices::Current(); }

// Compares by pointer. Callers test the page first, because a null item would match an entry whose
// Get() is null.
template <class T>
bool Contains(const std::vector<Handle<T>>& list, const T* item) {
  return std::any_of(list.begin(), list.end(), [&](const Handle<T>& entry) { return entry.Get() == item; });
}

void Hide(UIObject& page) { page.SetUIObjectActive(false, false); }
void Show(UIObject& page) { page.SetUIObjectActive(true, false); }

SceneObject* RootUIPages() {
  const GraphicalInterfaceManager* manager = GraphicalInterfaceManager::Find();
  return manager ? manager->rootUIPages.Get() : nullptr;
}

SceneObject* RootUIObjects() {
  const GraphicalInterfaceManager* manager = GraphicalInterfaceManager::Find();
  return manager ? manager->rootUIObjects.Get() : nullptr;
}

bool CarriesCanvas(const SceneObject& object) { return object.GetComponent<Platform::UI::Canvas>() != nullptr; }

// A null root leaves the object where it is, which covers a scene without a
// GraphicalInterfaceManager.
void MoveUnder(SceneObject& object, SceneObject* root) {
  if (root && object.Parent() != root) object.SetParent(root);
}

}  // namespace

// --- Show instructions ---

void UIHandler::ShowUIInstruction::CallMoveEvents() {
  // The action is taken out before it runs, so it runs at most once, even if it leads back here.
  // The leave and enter steps below work the same way.
  if (const Action action = std::exchange(onMoveEvents, Action())) action();
}

void UIHandler::ShowUIInstruction::CallLeaveEvents() {
  if (const Action action = std::exchange(onLeaveEvents, Action())) action();
}

void UIHandler::ShowUIInstruction::CallEnterEvents() {
  if (const Action action = std::exchange(onEnterEvents, Action())) action();
}

UIHandler::PageList UIHandler::ShowUIInstruction::ShowUIPage(UIHandler& handler) {
  // Copied, because the handler's list is replaced below while newlyShown is worked out against
  // the earlier one.
  const PageList old = handler.currentlyActiveUIObjectList;
  UIObject* target = pageUIObject.Get();
  // A target destroyed while its move was queued leaves the shown pages unchanged and gives the
  // caller nothing to animate.
  if (!target) return {};

  std::vector<UIObject*> path;
  // Inserting at the front puts the topmost ancestor first. For page C under B under A the path is
  // A, B, C, so C's hiding rules run last and win over those of its ancestors.
  for (UIObject* page = target; page; page = page->GetParent()) path.insert(path.begin(), page);
  PageList shown;
  for (UIObject* page : path) {
    // Each page applies its own move type here, not the one stored in the instruction.
    SetUIPageActive(*page, page->GetMoveUIType());
    shown.emplace_back(page);
  }
  // A page hidden by a later page of the path (or a disengaged one) is not shown.
  for (std::size_t i = shown.size(); i-- > 0;) {
    // Going from the back keeps the indices still to be visited valid after an erase. If C hid its
    // parent B, the list A, B, C becomes A, C.
    if (!shown[i] || !shown[i]->GetActiveState()) shown.erase(shown.begin() + static_cast<std::ptrdiff_t>(i));
  }
  for (const Handle<UIObject>& exception : moveUIExceptions) {
    if (!exception) continue;
    // Shown after the path's hiding rules have run, so those rules cannot hide an exception again.
    Show(*exception);
    shown.push_back(exception);
  }
  // Pages that nothing hid stay shown.
  for (const Handle<UIObject>& page : old) {
    if (!page) continue;
    const UIPage* canvas = page->MyUIPage();
    // The canvas page's state decides, not the page's own, so a page without a canvas page drops
    // out of the list here.
    if (canvas && canvas->GetActiveState() && !Contains(shown, page.Get())) shown.push_back(page);
  }
  if (moveUIType && moveUIType->moveState == MoveState::BACK) {
    if (UIObject* previous = previousUIObject.Get()) Hide(*previous);
  }
  PageList newlyShown;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const Handle<UIObject> page = shown[i];
    if (!page) continue;
    Show(*page);
    if (!Contains(old, page.Get())) newlyShown.push_back(page);
  }

  handler.currentlyActiveUIObjectList = shown;
  // Rebuilt from scratch on each move, from the items owned by the canvas pages now shown.
  handler.currentlyDisplayedBaseInterfaceList.clear();
  for (const Handle<UIObject>& page : shown) {
    const UIPage* canvas = page ? page->MyUIPage() : nullptr;
    if (!canvas) continue;
    for (const Handle<UIElement>& item : canvas->OwnedItems()) {
      if (item && Services().IsBaseInterface(*item)) handler.currentlyDisplayedBaseInterfaceList.push_back(item);
    }
  }
  return newlyShown;
}

// --- Life of the scene's UI ---

void UIHandler::Initialize(Action callbackFinished) {
  HandlerState& s = State();
  if (IsInit()) Debug::LogError(std::string(className) + ": Instance was already initialized, shouldn't be called twice.");
  // The running routine works on members of its handler across frames, so replacing the handler
  // now would leave the routine with a destroyed object.
  if (s.instance && s.instance->initializing && s.instance->initializationCo.IsRunning()) {
    const std::runtime_error error(
        "Didn't have time to finish initializing before another initialization was started, quitting application.");
    ErrorHandler::ErrorExceptionInterface::DoException(error, true);
    return;
  }
  // Moves still queued name pages of a scene that is gone.
  ForgetQueuedMoves();
  s.instance.reset(new UIHandler());
  s.isProcessingElement = false;
  s.isUILocked = false;
  UIHandler& handler = *s.instance;
  // Set before the routine starts: IsInit() stays false until the routine clears it, and UpdateUI
  // does nothing until then.
  handler.initializing = true;
  handler.initializationCo = Utility::Coroutine::SafeStartCoroutine(handler.InitializeIE(std::move(callbackFinished)), false);
}

// Works in two passes, so that when the first Init runs, the elements found here have already had
// their StartUp. Progress runs from 0 to 0.5 in the first pass and from 0.5 to 1 in the second:
// with 10 elements, index 5 reports 0.25 and then 0.75.
Routine UIHandler::InitializeIE(Action callbackFinished) {
  LoadingScreenManager::BeginLoading("Fixing some tambles...", LoadingScreenManager::LoadingType::FULLSCREEN, true, 0.0f,
                                     true);
  Services().InitializeInput();
  for (UIPage* page : World::FindComponents<UIPage>(true)) allUIPages.emplace_back(page);
  const std::vector<UIObject*> pages = World::FindComponents<UIObject>(true);
  allUIObjects = {};
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // The ID is the page's position in this search and its key in the maps. SetPageState finds the
    // page by it, so it must stay unchanged while the handler lives. Pages start out in the
    // engaged map.
    pages[i]->SetUniqueID(static_cast<int>(i));
    allUIObjects[static_cast<std::size_t>(PageState::ENGAGED)][static_cast<int>(i)] = pages[i];
  }
  // Handles rather than pointers, because the passes wait for frames and an element may be
  // destroyed in between.
  std::vector<Handle<UIElement>> elements;
  for (UIElement* element : World::FindComponents<UIElement>(true)) elements.emplace_back(element);
  Services().InitializeCanvasDispatch();

  const std::size_t count = elements.size();
  // A batch of a third of the elements per frame. With fewer than three
  // elements the step is 0 and the passes do not wait at all.
  const std::size_t step = count / 3;
  // With 10 elements the step is 3 and a pass waits after indices 0, 3, 6 and 9. Testing the step
  // first also prevents a remainder by zero.
  const auto batchEnds = [step](std::size_t i) { return step > 0 && i % step == 0; };
  std::vector<Handle<SceneObject>> canvases;

  for (std::size_t i = 0; i < count; ++i) {
    LoadingScreenManager::HandleLoading(static_cast<float>(i) / static_cast<float>(count) * 0.5f, "Starting up pages: ");
    if (!elements[i]) continue;
    elements[i]->StartUp();
    // The element is tested again because its own StartUp may have destroyed it.
    if (elements[i] && CarriesCanvas(elements[i]->GetSceneObject())) {
      SceneObject& object = elements[i]->GetSceneObject();
      // Switched on before the second pass, because the base Init copies the object's own active
      // switch into isActive.
      object.SetActive(true);
      canvases.push_back(object.GetHandle());
    }
    if (batchEnds(i)) co_await EndOfFrame();
  }
  co_await EndOfFrame();
  for (std::size_t i = 0; i < count; ++i) {
    LoadingScreenManager::HandleLoading(0.5f + static_cast<float>(i) / static_cast<float>(count) * 0.5f,
                                        "Initializing pages: ");
    if (!elements[i]) continue;
    elements[i]->Init();
    if (auto* page = dynamic_cast<UIObject*>(elements[i].Get())) page->InitPage();
    if (batchEnds(i)) co_await EndOfFrame();
  }

  // Switched off directly: the canvas pages keep the isActive they read at
  // Init until a move shows or hides them.
  for (const Handle<SceneObject>& canvas : canvases) {
    if (canvas) canvas->SetActive(false);
  }
  State().isProcessingElement = false;
  // Cleared before the callback, so IsInit() is already true there and SetActiveUIPage takes
  // effect.
  initializing = false;
  initializationCo = {};
  LoadingScreenManager::HandleLoading(1.0f, "");
  callbackFinished();
  ScenePersistent::OnUILoaded();
}

void UIHandler::UnInitialize() {
  if (!IsInit()) {
    Debug::LogError(std::string(className) +
                    ": Instance wasn't initialized, can't call uninitialize before it has been initialized.");
    return;
  }
  Services().UnInitializeInput();
  std::vector<Handle<UIElement>> elements;
  for (UIElement* element : World::FindComponents<UIElement>(true)) elements.emplace_back(element);
  // The handles let the loop skip elements destroyed by an earlier Unload.
  for (const Handle<UIElement>& element : elements) {
    if (element) element->Unload();
  }
  Services().UnInitializeCanvasDispatch();
  UIObject::ResetStaticVariables();
  // A move left in the queue would name pages of the scene being unloaded.
  ForgetQueuedMoves();
  // From here IsInit() is false, and Instance() logs an error and returns null until the next
  // Initialize.
  State().instance.reset();
}

void UIHandler::ResetForTests() {
  HandlerState& s = State();
  // Stopped before the instance is destroyed, since the routine uses its members. Unlike
  // UnInitialize, this also works in the middle of initialisation, and it does not unload the
  // elements.
  if (s.instance && s.instance->initializationCo) s.instance->initializationCo.Stop();
  ForgetQueuedMoves();
  s.instance.reset();
  s.isUILocked = false;
  s.onFinishedMovingToNext = Action();
  UIObject::ResetStaticVariables();
}

void UIHandler::ForgetQueuedMoves() {
  HandlerState& s = State();
  if (s.waitingMove) s.waitingMove.Stop();
  s.waitingMove = {};
  s.showUIInstructionList.clear();
  // A stopped routine never reaches its own reset of this flag. Left set, it would make
  // ShowNextUIPage refuse later moves.
  s.isProcessingElement = false;
}

bool UIHandler::IsInit() {
  const HandlerState& s = State();
  return s.instance && !s.instance->initializing;
}

// Returns the handler during initialisation too, when IsInit() is still false.
UIHandler* UIHandler::Instance() {
  UIHandler* handler = State().instance.get();
  if (!handler) {
    Debug::LogError(std::string(className) +
                    ": You forgot to initialize before trying to get the instance. Make sure it has been initialized.");
  }
  return handler;
}

void UIHandler::UpdateUI() {
  if (!IsInit()) return;
  // Queued moves run back to back within one frame. A move that stops to wait for the lock stays
  // marked as busy, which ends the loop.
  HandlerState& s = State();
  while (!s.showUIInstructionList.empty() && !s.isUILocked && !s.isProcessingElement) ShowNextUIPage();

  Profiler::BeginSample("InputHandler.Instance.UpdateCall");
  Services().UpdateInput();
  Profiler::EndSample();
  Profiler::BeginSample("CanvasEventCaller.UpdateCallMaster");
  Services().UpdateCanvasDispatch();
  Profiler::EndSample();

  if (!UIObject::CurrentUIObject()) return;
  // Tested again because the input and canvas calls above may have requested a move or locked the
  // UI. The finished action and the page's update run only when no move is pending.
  if (!s.showUIInstructionList.empty() || s.isProcessingElement || s.isUILocked) return;
  TryInvokeOnFinishedMovingToNext();
  // Read again, since the finished action may have moved to another page.
  if (UIObject* current = UIObject::CurrentUIObject()) {
    Profiler::BeginSample("UIObject.CurrentUIObject.UpdateCall");
    current->UpdateCall();
    Profiler::EndSample();
  }
}

void UIHandler::TryInvokeOnFinishedMovingToNext() {
  // Emptied before the call, so the action can register a new one for the next time without it
  // being lost.
  if (const Action action = std::exchange(State().onFinishedMovingToNext, Action())) action();
}

// --- Page moves ---

void UIHandler::ShowUIPage(UIObject& pageUIObject, UIObject* previousUIObject, std::shared_ptr<MoveUIType> moveUIType,
                           PageList moveUIExceptions, Action onMoveEvents, Action onEnterEvents, Action onLeaveEvents,
                           Action onEnterPersistent, std::shared_ptr<UIElement::UXData> uxData) {
  HandlerState& s = State();
  // A request for the page that is about to be entered, or that is current,
  // only runs its on-enter step.
  const bool alreadyQueued = s.showUIInstructionList.size() == 1 &&
                             s.showUIInstructionList.front()->pageUIObject.Get() == &pageUIObject;
  // With two or more moves queued neither test holds, and the request is queued even if a waiting
  // move names the same page.
  const bool alreadyCurrent = s.showUIInstructionList.empty() && UIObject::CurrentUIObject() == &pageUIObject;
  if (alreadyQueued || alreadyCurrent) {
    // The move, enter and leave actions of such a request are dropped without running.
    onEnterPersistent();
    return;
  }
  auto instruction = std::make_shared<ShowUIInstruction>();
  // Both pages are held by handles, because either may be destroyed before the move has its turn.
  instruction->pageUIObject = &pageUIObject;
  instruction->previousUIObject = previousUIObject;
  instruction->moveUIType = std::move(moveUIType);
  instruction->moveUIExceptions = std::move(moveUIExceptions);
  instruction->uxData = std::move(uxData);
  instruction->onMoveEvents = std::move(onMoveEvents);
  instruction->onLeaveEvents = std::move(onLeaveEvents);
  // Joined into one action in a fixed order. The persistent part also runs for a request answered
  // early above, the enter part only after a move.
  instruction->onEnterEvents = [enter = std::move(onEnterEvents), persistent = std::move(onEnterPersistent)] {
    enter();
    persistent();
  };
  s.showUIInstructionList.push_back(std::move(instruction));
  // When nothing holds it back, the move starts inside this call and its actions may run before
  // the caller continues. Otherwise it waits for the end of the current move or for UpdateUI.
  if (!s.isUILocked && !s.isProcessingElement) ShowNextUIPage();
}

void UIHandler::ShowNextUIPage() {
  HandlerState& s = State();
  if (s.showUIInstructionList.empty() || s.isProcessingElement) return;
  // Set before the routine starts, because its actions may call ShowUIPage, which must then only
  // queue.
  s.isProcessingElement = true;
  Services().ClearMasks();
  // The pointer dispatch skips at least the frame in which a move starts.
  Services().SetLockedFrames(std::max(Services().LockedFrames(), 2));
  // A move that does not wait for the lock is complete when this returns.
  const RoutineHandle move = Utility::Coroutine::SafeStartCoroutine(OnEnteringNextUIPageIE(), false);
  // Kept so that ForgetQueuedMoves can stop it. A finished routine is not stored: it may have
  // started the next move, whose handle is already here and must not be overwritten.
  if (move.IsRunning()) s.waitingMove = move;
}

Routine UIHandler::OnEnteringNextUIPageIE() {
  HandlerState& s = State();
  // The shared pointer keeps the instruction alive after it leaves the queue. It stays at the
  // front during the leave steps and the wait, so a repeated request for the same page can still
  // be recognised.
  const std::shared_ptr<ShowUIInstruction> instruction = s.showUIInstructionList.front();
  instruction->CallMoveEvents();
  instruction->CallLeaveEvents();
  if (UIObject* previous = instruction->previousUIObject.Get()) UIManager::OnLeaveUIObject(*previous);
  while (s.isUILocked) co_await EndOfFrame();
  // There are no more waits from here on, so there is no routine left to stop.
  s.waitingMove = {};
  // An action above may have cleared the queue, for instance through UnInitialize.
  // ForgetQueuedMoves has then reset the busy flag, and a newer move may have set it again, so it
  // is not touched here.
  if (s.showUIInstructionList.empty() || s.showUIInstructionList.front() != instruction) co_return;
  s.showUIInstructionList.pop_front();
  // Without a handler there is no list of shown pages to update, so nothing is switched or
  // animated.
  const PageList newlyShown = s.instance ? instruction->ShowUIPage(*s.instance) : PageList{};
  AnimateEnterPage(newlyShown, instruction->uxData);
  instruction->CallEnterEvents();
  if (UIObject* target = instruction->pageUIObject.Get()) UIManager::OnEnterUIObject(*target);
  // Reset only after the enter steps, so moves requested by them wait in the queue and start in
  // order below.
  s.isProcessingElement = false;
  // Starts the next queued move at once, even while the UI is locked.
  ShowNextUIPage();
}

// A plain flag and not a count: one UnPause ends the lock however often Pause was called. Leave
// steps of a move already started are not held back, only its page switch and enter steps.
void UIHandler::Pause() { State().isUILocked = true; }
void UIHandler::UnPause() { State().isUILocked = false; }
bool UIHandler::IsUILocked() { return State().isUILocked; }
int UIHandler::NrQueuedMoveTo() { return static_cast<int>(State().showUIInstructionList.size()); }
bool UIHandler::IsProcessingElement() { return State().isProcessingElement; }

const UIHandler::Action& UIHandler::OnFinishedMovingToNext() { return State().onFinishedMovingToNext; }
void UIHandler::SetOnFinishedMovingToNext(Action action) { State().onFinishedMovingToNext = std::move(action); }

void UIHandler::AddOnFinishedMovingToNext(Action action) {
  if (!action) return;
  Action& slot = State().onFinishedMovingToNext;
  // The present action is copied into the new one before the slot is overwritten. Adding a, b and
  // c in turn gives one action that runs them in that order.
  slot = slot ? Action([first = slot, then = std::move(action)] {
    first();
    then();
  })
              : std::move(action);
}

// --- Pages and canvas pages ---

void UIHandler::SetActiveUIPage(UIPage* page, bool active) {
  if (page && IsInit()) page->SetActive(active);
}

void UIHandler::SetPageState(PageState state, PageState prevState, UIObject& page) {
  if (UIHandler* handler = State().instance.get()) {
    // Erased before the insertion, so a page whose two states are equal stays listed. prevState
    // must be the map the page is really in, or its old entry remains.
    handler->allUIObjects[static_cast<std::size_t>(prevState)].erase(page.UniqueID());
    handler->allUIObjects[static_cast<std::size_t>(state)][page.UniqueID()] = &page;
  }
  // With false as the second argument, the base version changes only the flag and leaves
  // visibility alone.
  page.SetEngaged(state == PageState::ENGAGED, false);
}

UIPage* UIHandler::FindMyUIPage(const UIObject& page) {
  // A page and its canvas page pair by equal full names: an object named Shop with the raw
  // namespace a gives "Shop%a%". If several canvas pages share the name, the first one found is
  // used.
  const std::string fullName = page.FullName();
  if (const UIHandler* handler = State().instance.get()) {
    for (const Handle<UIPage>& canvas : handler->allUIPages) {
      if (canvas && canvas->FullName() == fullName) return canvas.Get();
    }
  } else {
    // Without a handler there is no stored list, so the whole scene is searched, inactive objects
    // included.
    for (UIPage* canvas : World::FindComponents<UIPage>(true)) {
      if (canvas->FullName() == fullName) return canvas;
    }
  }
  Debug::LogError("Couldn't find corresponding UIPage for this UIObject: " + fullName);
  return nullptr;
}

// Called from StartUp before the element's own hook, so the hook already sees the final parent. An
// element that is neither a page nor on a canvas object stays where it is.
void UIHandler::UnparentUIElement(UIElement& element) {
  SceneObject& object = element.GetSceneObject();
  if (dynamic_cast<UIPage*>(&element)) {
    if (element.IsIndependentUIElement()) MoveUnder(object, RootUIPages());
    return;
  }
  if (CarriesCanvas(object)) {
    if (element.IsIndependentUIElement()) MoveUnder(object, RootUIPages());
    // Applied whether or not the object was moved.
    if (auto* rect = object.GetComponent<Platform::UI::RectTransform>()) rect->SetLocalScale({1.0f, 1.0f, 1.0f});
    return;
  }
  if (dynamic_cast<UIObject*>(&element)) {
    const SceneObject* parent = object.Parent();
    // A page directly under another page stays there and moves along with it, which keeps the
    // chain that FindInParents climbs.
    if (!parent || !parent->GetComponent<UIObject>()) MoveUnder(object, RootUIObjects());
  }
}

std::optional<std::string> UIHandler::LoadPrefab(std::string_view prefabName) {
  // Nothing is loaded here: the result is only the path of a template that exists.
  std::string path = std::string(UIESSENTIALRESOURCEPATH) + std::string(prefabName);
  if (Templates::Exists(path)) return path;
  Debug::LogError(std::string(className) + ": Tried loading prefab by name: " + std::string(prefabName) +
                  ", but it wasn't found in resources.");
  return std::nullopt;
}

void UIHandler::AnimateEnterPage(const PageList& pages, const std::shared_ptr<UIElement::UXData>& uxData) {
  for (const Handle<UIObject>& page : pages) {
    UIPage* canvas = page ? page->MyUIPage() : nullptr;
    if (!canvas) continue;
    // A local copy, so an element that changes the page's items while entering does not disturb
    // the loop.
    const std::vector<Handle<UIElement>> items = canvas->OwnedItems();
    for (const Handle<UIElement>& item : items) {
      if (item) item->OnEnterPage(uxData);
    }
  }
}

void UIHandler::AnimateLeavePage(const PageList* pages, Action finishedLeavingCallback) {
  // With nothing to leave, the callback runs before this function returns; otherwise it runs later
  // through Invoke. Callers must cope with both.
  if (!pages || pages->empty()) {
    finishedLeavingCallback();
    return;
  }
  for (const Handle<UIObject>& page : *pages) {
    UIPage* canvas = page ? page->MyUIPage() : nullptr;
    if (!canvas) continue;
    const std::vector<Handle<UIElement>> items = canvas->OwnedItems();
    for (const Handle<UIElement>& item : items) {
      if (item) item->OnLeavePage();
    }
  }
  Utility::Coroutine::Invoke(std::move(finishedLeavingCallback), 0.5f);
}

void UIHandler::SetUIPageActive(UIObject& page, const MoveUIType& moveUIType) {
  SetUIPageActive(page, GetUIPageDisablePages(page, moveUIType));
}

void UIHandler::SetUIPageActive(UIObject& page, const PageList& pagesToHide) {
  // Hiding comes first, so the page ends up shown even if it is in the list itself.
  for (const Handle<UIObject>& hidden : pagesToHide) {
    if (hidden) Hide(*hidden);
  }
  Show(page);
}

UIHandler::PageList UIHandler::GetUIPageDisablePages(UIObject& page, const MoveUIType& moveUIType) {
  PageList hide;
  const UIHandler* handler = State().instance.get();
  const PageMap empty;
  const PageMap& engagedPages = handler ? handler->UIObjects(PageState::ENGAGED) : empty;
  // These two flags override the rest, since the function returns from this branch. If both are
  // set, excludeAll wins: the list of descendants stays empty and spares none.
  if (moveUIType.excludeAll || moveUIType.excludeAllButChildren) {
    std::vector<UIObject*> descendants;
    if (!moveUIType.excludeAll) descendants = page.GetSceneObject().GetComponentsInChildren<UIObject>(true);
    for (const auto& [id, other] : engagedPages) {
      if (!other || other.Get() == &page) continue;
      if (std::find(descendants.begin(), descendants.end(), other.Get()) != descendants.end()) continue;
      hide.push_back(other);
    }
    return hide;
  }
  // The parent is the first entry of this walk, so excludeParent matters only when excludeAllAbove
  // is off. For C under B under A, excludeAllAbove lists B and A, excludeParent only B.
  if (moveUIType.excludeAllAbove) {
    for (UIObject* above = page.GetParent(); above; above = above->GetParent()) hide.emplace_back(above);
  } else if (moveUIType.excludeParent && page.GetParent()) {
    hide.emplace_back(page.GetParent());
  }
  if (moveUIType.excludeChildren) {
    for (UIObject* child : page.GetChildren()) hide.emplace_back(child);
  }
  if (moveUIType.excludeSiblings) {
    // A page without a parent page takes its siblings from its scene parent. If it has none
    // either, the holder is null and the loop does not run.
    const SceneObject* holder = page.GetParent() ? &page.GetParent()->GetSceneObject() : page.GetSceneObject().Parent();
    for (std::size_t i = 0; holder && i < holder->ChildCount(); ++i) {
      for (UIObject* other : holder->Child(i)->GetComponentsInChildren<UIObject>(true)) {
        if (other != &page) hide.emplace_back(other);
      }
    }
  }
  return hide;
}

// --- Lookups ---

std::vector<UIObject*> UIHandler::SearchList(UIObject* parent) {
  // With a parent, its children are returned whatever their engagement, and FindFirst filters them
  // later. Without one, only the engaged map is searched.
  if (parent) return parent->GetChildren();
  std::vector<UIObject*> pages;
  if (const UIHandler* handler = State().instance.get()) {
    for (const auto& [id, page] : handler->UIObjects(PageState::ENGAGED)) {
      if (page) pages.push_back(page.Get());
    }
  }
  return pages;
}

std::vector<UIObject*> UIHandler::FirstLevelChildren(UIObject* parent) {
  return parent ? parent->GetFirstLevelChildren() : std::vector<UIObject*>{};
}

std::vector<UIObject*> UIHandler::EngagedOf(const std::vector<UIObject*>& pages) {
  std::vector<UIObject*> engaged;
  for (UIObject* page : pages) {
    if (page->GetEngaged()) engaged.push_back(page);
  }
  return engaged;
}

// Matches the exact dynamic type: a page of a class derived from the wanted one does not count.
bool UIHandler::IsExactly(const UIObject& page, const std::type_info& type) { return typeid(page) == type; }

namespace {

std::string NotFoundMessage(const std::type_info& type) {
  return std::string(className) + ": Couldn't find the UIObject of type: " + TambleEngine::Utility::DottedTypeName(type) +
         ". Add the UIObject to the editor before continuing.";
}

}  // namespace

UIObject* UIHandler::FindFirst(const std::vector<UIObject*>& pages, const std::type_info& type, bool throwException) {
  // The first match in list order wins. Disengaged pages are left out, so a page that exists but
  // is disengaged counts as not found.
  for (UIObject* page : EngagedOf(pages)) {
    if (IsExactly(*page, type)) return page;
  }
  if (throwException) throw std::runtime_error(NotFoundMessage(type));
  return nullptr;
}

UIObject* UIHandler::FindInParents(UIObject* startSearchObject, const std::type_info& type, bool nullIsValid) {
  if (!startSearchObject) {
    Debug::LogError(std::string(className) + ": Argument was null.");
    return nullptr;
  }
  for (SceneObject* object = startSearchObject->GetSceneObject().Parent(); object; object = object->Parent()) {
    UIObject* page = object->GetComponent<UIObject>();
    // The climb starts at the parent, so the starting page is never the result, and it ends at the
    // first object without a page. If a plain group object lies between C and its ancestor B, B is
    // not found.
    if (!page) break;
    if (IsExactly(*page, type)) return page;
  }
  // nullIsValid only silences the log; the result is null either way.
  if (!nullIsValid) Debug::LogError(NotFoundMessage(type));
  return nullptr;
}

}  // namespace TambleEngine::GraphicalInterface
