/*
 * Turns the navigation requests of pages into queued moves and keeps the class-wide record of
 * where the player is. GoTo, Back and BackToPrevious pick the target pages, following pass-through
 * links, and hand each one to MoveToUIObject. That method notes the request at once and gives
 * UIHandler actions to run later, which update the current page, the links back and the result
 * callbacks. The page tree they rely on is built in OnStartUp, which has to run before Back can
 * find a parent. The rest covers engaging and showing a page, its tutorial routine, safe-area
 * fitting and screen shakes.
 */
#include "shell/pages/UIObject.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

#include "foundation/Debug.h"
#include "foundation/TypeName.h"
#include "platform/engine/Clock.h"
#include "shell/pages/UIPage.h"
#include "shell/pages/SafeAreaManager.h"
#include "shell/effects/UITweens.h"
#include "shell/scenes/Section.h"
#include "shell/services/UIServices.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Engine::Handle;

// One instance serves all pages. The current fields change when the actions of a move run, the
// immediate ones as soon as a move is requested, so the two differ while moves are queued.
struct NavigationState {
  Handle<UIPage> currentUIPage;
  Handle<UIObject> currentUIObject;
  Handle<UIObject> previousUIObjectAbsolute;
  // The page most recently requested, and the one requested before it. The
  // actions of a move read the entering and leaving pages from these when
  // they run, which may be after later requests.
  Handle<UIObject> currentImmediateUIObject;
  Handle<UIObject> previousImmediateUIObject;
  double lastTimePointUIObjectChange = 0.0;
  std::string currentTutorialState;
};

NavigationState& Navigation() {
  static NavigationState state;
  return state;
}

}  // namespace

// --- Move requests ---

void UIObject::GoTo() { GoTo(std::shared_ptr<ReportCallback>(), nullptr, nullptr); }

// With retrievePrevCallback an empty callback is passed on, which makes the move events copy the
// one held by the previous page. Otherwise the page keeps its own, and an unset one has the same
// effect as an empty one.
void UIObject::GoTo(bool retrievePrevCallback, std::shared_ptr<GoToData> goToData, std::shared_ptr<UXData> uxData) {
  GoTo(retrievePrevCallback ? std::shared_ptr<ReportCallback>() : reportCallback, std::move(goToData),
       std::move(uxData));
}

// Wraps the action as go-to data without extra exceptions and keeps the page's own report
// callback.
void UIObject::GoTo(Action onEnter, std::shared_ptr<UXData> uxData) {
  GoTo(reportCallback, std::make_shared<GoToData>(std::move(onEnter), UIHandler::PageList{}), std::move(uxData));
}

void UIObject::GoTo(std::shared_ptr<ReportCallback> callback, std::shared_ptr<GoToData> goToData,
                    std::shared_ptr<UXData> uxData) {
  // A go-to to a pass-through page goes on along the chain of targets; the
  // last one ends up current.
  PageHandle page = this;
  bool firstPass = true;
  while (page) {
    if (page->passGoTo || page->passBackTo) page->moveUIType->moveVisualType = UIHandler::MoveVisualType::INSTANT;
    // The caller's data belongs to the first page. Pages further along have theirs cleared, so
    // nothing left from an earlier request applies to this one.
    page->currentGoToData = firstPass ? goToData : nullptr;
    firstPass = false;
    // Each page of the chain queues its own move. With A passing to B and B to C, the requests are
    // A, B, C. The chain has to end, as a loop of targets would keep this running.
    page->MoveToUIObject(UIHandler::MoveState::GO, callback, uxData);
    if (!page) break;
    page = page->passGoTo;
  }
}

void UIObject::Back() {
  PageHandle page = this;
  while (page) {
    // An explicit back target takes the place of the parent. If A passes back to B and B to C, B
    // is requested and then C, where the walk ends because C has no back target.
    if (const PageHandle target = page->passBackTo) {
      target->MoveToUIObject(UIHandler::MoveState::BACK, target->reportCallback, nullptr);
      page = target && target->passBackTo ? target : PageHandle();
      continue;
    }
    const PageHandle parent = page->parentUIObject;
    if (!parent) return;
    parent->MoveToUIObject(UIHandler::MoveState::BACK, parent->reportCallback, nullptr);
    if (!parent) return;
    // The parent is itself passed through, so the next round starts from it and follows its back
    // target.
    if (parent->passBackTo) {
      page = parent;
      continue;
    }
    // A root page with a pass-through target (a tab bar) goes on to that target.
    if (const PageHandle pass = parent->passGoTo; pass && !parent->parentUIObject) {
      // Requested after the root, so the target and not the root is the last page asked for.
      pass->MoveToUIObject(UIHandler::MoveState::BACK, pass->reportCallback, nullptr);
    }
    return;
  }
}

// Follows the links set by the move events of earlier moves rather than the page tree, and does
// nothing when the page has no such link.
void UIObject::BackToPrevious() {
  PageHandle page = this;
  while (page) {
    const PageHandle previous = page->previousUIObject;
    if (!previous) return;
    previous->MoveToUIObject(UIHandler::MoveState::BACK, previous->reportCallback, nullptr);
    // Pass-through pages are skipped: going further back.
    page = previous && previous->passGoTo ? previous : PageHandle();
  }
}

void UIObject::MoveToUIObject(UIHandler::MoveState moveState, std::shared_ptr<ReportCallback> callback,
                              std::shared_ptr<UXData> uxData) {
  NavigationState& s = Navigation();
  // Shifted before the move is queued: after requests for A and then B, the immediate page is B
  // and the one before it is A, even if neither move has run.
  s.previousImmediateUIObject = s.currentImmediateUIObject;
  s.currentImmediateUIObject = this;
  // A handle, since the actions below may run after the page is gone.
  const PageHandle target = this;

  Action moveEvents = [callback] {
    NavigationState& n = Navigation();
    UIServices::Current().DestroyAllHelperObjects();
    // Has to come before the current page is overwritten further down. While no page is current,
    // as after ResetStaticVariables, the older value is kept.
    if (UIObject* current = n.currentUIObject.Get()) n.previousUIObjectAbsolute = current;
    UIObject* entering = n.currentImmediateUIObject.Get();
    if (!entering) return;
    UIObject* previous = n.previousUIObjectAbsolute.Get();
    // The link back is left alone when the page is entered again, when the previous page is one of
    // its descendants, or when the move returns to where the previous page came from. Going A to B
    // sets B's link to A; returning to A then leaves A's link as it was, so the two do not point
    // at each other and trap BackToPrevious between them.
    if (previous && previous != entering && !entering->IsChild(*previous) &&
        previous->previousUIObject.Get() != entering) {
      entering->previousUIObject = previous;
    }
    // Without a callback of its own, the entered page takes over the previous page's, so a result
    // reported deeper in a flow still reaches whoever started it.
    if (callback) {
      entering->reportCallback = callback;
    } else if (previous) {
      entering->reportCallback = previous->reportCallback;
    }
    n.currentUIObject = entering;
    n.currentUIPage = entering->MyUIPage();
    n.lastTimePointUIObjectChange = Platform::Engine::Clock::Time();
  };
  Action leaveEvents = [target, moveState] {
    const PageHandle leaving = Navigation().previousImmediateUIObject;
    if (!leaving) return;
    if (moveState == UIHandler::MoveState::BACK) leaving->OnBack();
    // Tested again because OnBack may have ended the page. The argument is null when the target no
    // longer exists.
    if (leaving) leaving->OnLeave(target.Get());
  };
  Action enterEvents = [target, moveState] {
    // The tutorial hooks go to this move's own target, the enter hooks to the page requested last.
    // With a single pending move these are the same page.
    if (target) target->OnSetTutorial();
    if (const PageHandle entering = Navigation().currentImmediateUIObject) {
      if (moveState == UIHandler::MoveState::GO) entering->OnGoTo();
      if (entering) entering->OnEnter();
    }
    // A move has already left the queue by now, so zero means that no further page follows. Pages
    // passed on the way to another do not start their tutorial.
    if (UIHandler::NrQueuedMoveTo() == 0 && target) target->RunTutorial();
  };
  Action onEnterStep = [] {
    UIObject* entering = Navigation().currentImmediateUIObject.Get();
    if (!entering || !entering->currentGoToData || !entering->currentGoToData->onEnterCallback) return;
    // Copied because the action may request this page again, which replaces the go-to data that
    // owns it.
    const Action onEnter = entering->currentGoToData->onEnterCallback;
    onEnter();
  };

  moveUIType->moveState = moveState;
  // Works on a copy, so the extra exceptions of one go-to do not pile up in the page's own list.
  UIHandler::PageList exceptions = moveUIExceptions;
  if (currentGoToData) {
    const auto& extra = currentGoToData->extraMoveUIExceptionList;
    exceptions.insert(exceptions.end(), extra.begin(), extra.end());
  }
  UIHandler::ShowUIPage(*this, s.previousImmediateUIObject.Get(), moveUIType, std::move(exceptions),
                        std::move(moveEvents), std::move(enterEvents), std::move(leaveEvents), std::move(onEnterStep),
                        std::move(uxData));
}

// --- Results ---

void UIObject::ReportBack(State state) {
  if (reportCallback) {
    reportCallback->SetReportCallbackState(state);
    // A false result falls through to the log line below, just like having no callback at all.
    if (reportCallback->Invoke()) return;
  }
  Debug::Log(TambleEngine::Utility::DottedTypeName(typeid(*this)) + ".ReportBack: There was no ReportCallback to be called.");
}

void UIObject::ReportBack(bool success) {
  // Set before the state is reported, so that the flag is already right when the callback is
  // invoked.
  if (reportCallback) reportCallback->success = success;
  ReportBack(success ? State::SUCCESS : State::FAILED);
}

void UIObject::ReportBack(std::string_view state) {
  // An unknown name is logged and thrown, and nothing is reported for it.
  const std::optional<State> parsed = ReportCallback::Parse(state);
  if (!parsed) {
    const std::string text(state);
    Debug::LogError("Couldn't find ReportCallbackState by string, please check the spelling on: " + text);
    throw std::invalid_argument("No ReportCallbackState is named \"" + text + "\".");
  }
  ReportBack(*parsed);
}

// --- Operations the UI handler drives ---

void UIObject::InitPage() {
  UIPage* canvas = MyUIPage();
  // The flag lives on the canvas and is set after OnInitPage, so the hook runs once per canvas and
  // still sees it unset. A page without a canvas is skipped.
  if (!canvas || canvas->IsInitPage()) return;
  OnInitPage();
  canvas->SetIsInitPage(true);
}

// Asking to show a disengaged page counts as hiding it. A protected page ignores a hide unless
// ignoreMoveUIType is set, and then neither its state changes nor a hook runs.
void UIObject::SetUIObjectActive(bool active, bool ignoreMoveUIType) {
  const bool show = active && engaged;
  if (!show && !ignoreMoveUIType && moveUIType->isExcludeProtected) return;
  isActive = show;
  UIHandler::SetActiveUIPage(MyUIPage(), show);
  if (show) {
    OnSetActive();
  } else {
    OnSetInactive();
  }
}

void UIObject::RunTutorial() {
  if (!Section::RunTutorial()) return;
  // Stops the page's earlier run first, so that two tutorial routines of one page do not overlap.
  if (runningTutorialCo) runningTutorialCo.Stop();
  UIServices::Current().UnregisterOnNextClickList();
  runningTutorialCo = Utility::Coroutine::SafeStartCoroutine(*this, OnRunTutorial(), false);
}

// The co_return makes this a coroutine that ends without doing anything, the default for pages
// without a tutorial.
Platform::Engine::Routine UIObject::OnRunTutorial() { co_return; }

// --- Element overrides ---

void UIObject::SetEngaged(bool value, bool updateValues) {
  const bool wasEngaged = engaged;
  // Stored before the handler is told: its call back into this method then finds no change, and
  // SetActive below already reads the new value.
  engaged = value;
  if (value != wasEngaged && updateValues) {
    // Moves the page between the handler's maps and comes back here without updating.
    UIHandler::SetPageState(value ? UIHandler::PageState::ENGAGED : UIHandler::PageState::DISABLED,
                            wasEngaged ? UIHandler::PageState::ENGAGED : UIHandler::PageState::DISABLED, *this);
  }
  if (UIPage* canvas = MyUIPage()) {
    for (const Handle<UIElement>& item : canvas->OwnedItems()) {
      if (item) item->SetEngaged(value, false);
    }
  }
  SetActive(value ? GetActiveState() : false);
}

void UIObject::SetActive(bool active) {
  // Acts on a change only, so the show and hide hooks do not run again for a state the page
  // already has.
  if (active != isActive) SetUIObjectActive(active, false);
}

void UIObject::OnStartUp() {
  UIElement::OnStartUp();
  if (UIPage* canvas = MyUIPage()) canvas->SetUIObject(*this);
  // Only the direct parent object counts. If it holds no page, this page is a root, even with
  // pages higher up.
  Platform::Engine::SceneObject* parentObject = GetSceneObject().Parent();
  UIObject* parent = parentObject ? parentObject->GetComponent<UIObject>() : nullptr;
  parentUIObject = parent;
  if (!parent) return;
  parent->AddChild(*this);
  // Lets Back travel through forwarding pages. If P forwards to its child C and sits under G, Back
  // from C requests P and then G, instead of stopping at P, which forwards to C. Roots return
  // earlier and get no such default, hence the special case in Back.
  if (passGoTo && !passBackTo) passBackTo = parent;
  for (Platform::Engine::SceneObject* above = parentObject->Parent(); above; above = above->Parent()) {
    UIObject* ancestor = above->GetComponent<UIObject>();
    // The walk ends at the first object without a page. For Root, Panel and Tab nested in that
    // order, Tab is added to the lists of both Panel and Root.
    if (!ancestor) break;
    ancestor->AddChild(*this);
  }
}

void UIObject::OnSetActive() {
  UIElement::OnSetActive();
  FitContentArea();
  // The second fitting runs later, when the page may be gone, so it holds a handle instead of
  // this.
  const PageHandle self = this;
  Utility::Coroutine::Invoke(Action([self] {
                               if (self) self->FitContentArea();
                             }),
                             1);
}

void UIObject::OnEnter() {
  const UIPage* canvas = MyUIPage();
  if (SafeAreaManager* safeArea = SafeAreaManager::Instance()) {
    // Also switches the borders off for pages that do not use them, so the setting of the page
    // before does not carry over.
    safeArea->SetUseBorders(useSafeArea && canvas && canvas->ContentAreaRoot());
  }
}

void UIObject::ShakeScreen(float strengthMult, float durationMult) {
  for (ScreenShakeData& target : tabScreenShakes) {
    Platform::UI::RectTransform* rect = target.shakeTransform.Get();
    if (!rect) continue;
    // The resting position is read once, before the first shake moves anything.
    if (!target.isInit) {
      const Platform::UI::Vector2 resting = rect->AnchoredPosition();
      target.startAnchorPos = {resting.x, resting.y, 0.0f};
      target.isInit = true;
    }
    UITweens::Runner().Kill(rect, false);
    // A shake may interrupt another one. Starting from the resting position keeps the leftover
    // offset from adding up over repeated shakes.
    rect->SetAnchoredPosition({target.startAnchorPos.x, target.startAnchorPos.y});
    // The factors multiply: a target multiplier of 0.5 and an argument of 2 give the page's own
    // duration.
    UITweens::ShakeAnchorPos(*rect, target.durationMult * shakeDuration * durationMult,
                             target.strengthMult * shakeStrength * strengthMult, 10, 90.0f, true, true);
  }
}

void UIObject::FitContentArea() {
  UIPage* canvas = MyUIPage();
  Platform::UI::RectTransform* contentArea = canvas ? canvas->ContentAreaRoot() : nullptr;
  if (!useSafeArea || !contentArea) return;
  const SafeAreaManager* safeArea = SafeAreaManager::Instance();
  if (!safeArea) return;
  const SafeAreaManager::MinMax view = safeArea->MinMaxView();
  // With both offsets at zero the area's edges lie exactly on its anchors. A view from 0.05 to
  // 0.95 in height leaves it 90 percent of its parent's height.
  contentArea->SetAnchors(view.min, view.max);
  contentArea->SetOffsetMin({0.0f, 0.0f});
  contentArea->SetOffsetMax({0.0f, 0.0f});
}

// --- Class-wide navigation state ---

UIPage* UIObject::CurrentUIPage() { return Navigation().currentUIPage.Get(); }
UIObject* UIObject::CurrentUIObject() { return Navigation().currentUIObject.Get(); }
UIObject* UIObject::PreviousUIObjectAbsolute() { return Navigation().previousUIObjectAbsolute.Get(); }

double UIObject::TimeSinceChangingUIObject() {
  // Before the first move, and after a reset, the time point is 0 and this gives the full clock
  // time.
  return Platform::Engine::Clock::Time() - Navigation().lastTimePointUIObjectChange;
}

// Clears the current page, its canvas and the change time. The requested pages stay, and the
// tutorial state has its own reset.
void UIObject::ResetStaticVariables() {
  NavigationState& s = Navigation();
  s.currentUIObject = {};
  s.currentUIPage = {};
  s.lastTimePointUIObjectChange = 0.0;
}

const std::string& UIObject::GetTutorialState() { return Navigation().currentTutorialState; }
void UIObject::SetTutorialState(std::string state) { Navigation().currentTutorialState = std::move(state); }
void UIObject::ResetTutorialState() { Navigation().currentTutorialState.clear(); }

// --- Structure ---

UIPage* UIObject::MyUIPage() {
  // The separate flag remembers a lookup that found nothing, so it is not repeated on each call; a
  // canvas that appears after the first call is not picked up.
  if (!myUIPageLookedUp) {
    myUIPage = UIHandler::FindMyUIPage(*this);
    myUIPageLookedUp = true;
  }
  return myUIPage.Get();
}

// Gives descendants of all levels, since OnStartUp adds a page to each ancestor's list, and leaves
// out those that are gone.
std::vector<UIObject*> UIObject::GetChildren() const {
  std::vector<UIObject*> children;
  for (const PageHandle& child : childList) {
    if (child) children.push_back(child.Get());
  }
  return children;
}

// Reads the scene tree instead of the child list, so it also finds direct children that have not
// started up yet.
std::vector<UIObject*> UIObject::GetFirstLevelChildren() const {
  std::vector<UIObject*> children;
  const Platform::Engine::SceneObject& object = GetSceneObject();
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    if (UIObject* child = object.Child(i)->GetComponent<UIObject>()) children.push_back(child);
  }
  return children;
}

bool UIObject::IsChild(const UIObject& page) const {
  return std::any_of(childList.begin(), childList.end(), [&](const PageHandle& child) { return child.Get() == &page; });
}

// Appends without looking for duplicates, so a page should run OnStartUp once.
void UIObject::AddChild(UIObject& page) { childList.emplace_back(&page); }

}  // namespace TambleEngine::GraphicalInterface
