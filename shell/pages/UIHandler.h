// The page-navigation engine of one scene. It starts up and initialises the
// scene's UI elements over several frames, keeps the scene's pages sorted
// into engaged and disabled ones, queues the page moves that pages request
// and carries them out one at a time in request order, decides which pages
// each move shows and hides, and drives the UI once per frame: queued moves,
// the input snapshot, the pointer dispatch and the current page's frame hook.
// It also owns the one UI lock (Pause, UnPause) with which modal dialogs hold
// page moves back.
//
// One handler per loaded scene, made by the scene's section when it loads
// and torn down when the scene is unloaded. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "shell/pages/UIElement.h"
#include "shell/utility/Utility.h"

namespace TambleEngine::GraphicalInterface {

class UIObject;
class UIPage;
struct MoveUIType;

class UIHandler {
public:
  enum class PageState { ENGAGED = 0, DISABLED = 1 };
  enum class MoveState { GO = 0, BACK = 1 };
  enum class MoveVisualType { INSTANT = 0, DEFAULT = 1 };

  using Action = Utility::ActionDelegate;
  using PageList = std::vector<Platform::Engine::Handle<UIObject>>;
  using PageMap = std::map<int, Platform::Engine::Handle<UIObject>>;

  static constexpr const char* UIESSENTIALRESOURCEPATH = "UIEssentialAssets/";

  // One queued page move.
  class ShowUIInstruction {
  public:
    Platform::Engine::Handle<UIObject> pageUIObject;
    Platform::Engine::Handle<UIObject> previousUIObject;
    // The target page's own move type, shared with the page.
    std::shared_ptr<MoveUIType> moveUIType;
    PageList moveUIExceptions;
    std::shared_ptr<UIElement::UXData> uxData;
    Action onMoveEvents;
    Action onEnterEvents;
    Action onLeaveEvents;

    // Each runs its action at most once.
    void CallMoveEvents();
    void CallLeaveEvents();
    void CallEnterEvents();
    // Shows the target with its path and exceptions; returns the pages
    // that were not shown before, in order.
    PageList ShowUIPage(UIHandler& handler);
  };

  // --- Life of the scene's UI ---
  static void Initialize(Action callbackFinished = {});
  static void UnInitialize();
  // A handler exists and its initialisation has finished.
  static bool IsInit();
  // Logs an error and gives null when there is none.
  static UIHandler* Instance();
  // The frame work, called by the section's frame call.
  static void UpdateUI();
  // No handler, no queued moves, the UI unlocked (tests only).
  static void ResetForTests();

  // --- Page moves ---
  // Queues a move; called by the pages' move requests only.
  static void ShowUIPage(UIObject& pageUIObject, UIObject* previousUIObject, std::shared_ptr<MoveUIType> moveUIType,
                         PageList moveUIExceptions, Action onMoveEvents, Action onEnterEvents, Action onLeaveEvents,
                         Action onEnterPersistent, std::shared_ptr<UIElement::UXData> uxData);
  // One flag, not a count: one UnPause ends any number of Pause calls.
  static void Pause();
  static void UnPause();
  static bool IsUILocked();
  // A move leaves the queue just before its page is shown.
  static int NrQueuedMoveTo();
  // From the start of a move until its enter callbacks have run.
  static bool IsProcessingElement();
  // A one-shot action run once no move is queued or running and the UI is
  // unlocked; callers add to it.
  static const Action& OnFinishedMovingToNext();
  static void SetOnFinishedMovingToNext(Action action);
  static void AddOnFinishedMovingToNext(Action action);

  // --- Pages and canvas pages ---
  static void SetActiveUIPage(UIPage* page, bool active);
  static void SetPageState(PageState state, PageState prevState, UIObject& page);
  static UIPage* FindMyUIPage(const UIObject& page);
  // The start-up re-parenting of an element under the interface manager's roots.
  static void UnparentUIElement(UIElement& element);
  // The template path "UIEssentialAssets/" + name, when such a template exists.
  static std::optional<std::string> LoadPrefab(std::string_view prefabName);

  static void AnimateEnterPage(const PageList& pages, const std::shared_ptr<UIElement::UXData>& uxData);
  static void AnimateLeavePage(const PageList* pages, Action finishedLeavingCallback);
  // Shows a page with the exclusions of a move type.
  static void SetUIPageActive(UIObject& page, const MoveUIType& moveUIType);
  // Hides every page of the list, then shows the page.
  static void SetUIPageActive(UIObject& page, const PageList& pagesToHide);
  // The pages the first form would hide, in the order it hides them.
  static PageList GetUIPageDisablePages(UIObject& page, const MoveUIType& moveUIType);

  // --- Lookups by exact type ---
  // The first engaged page of exactly type T among the parent's descendants,
  // or among all engaged pages without a parent.
  template <class T>
  static T* TryGetUIObject(UIObject* parent = nullptr, bool throwException = false) {
    return static_cast<T*>(FindFirst(SearchList(parent), typeid(T), throwException));
  }
  template <class T>
  static T* TryGetUIObjectInFirstLevelChildren(UIObject* parentFirstLevelChildren, bool throwException = false) {
    return static_cast<T*>(FindFirst(FirstLevelChildren(parentFirstLevelChildren), typeid(T), throwException));
  }
  // Walks up from the start page's parent object while the objects hold pages.
  template <class T>
  static T* TryGetUIObjectInParents(UIObject* startSearchObject, bool nullIsValid = false) {
    return static_cast<T*>(FindInParents(startSearchObject, typeid(T), nullIsValid));
  }
  template <class T>
  static std::vector<T*> TryGetAllUIObjectsOfType(UIObject* parent = nullptr, bool includeSubTypes = false) {
    std::vector<T*> found;
    for (UIObject* page : EngagedOf(SearchList(parent))) {
      if (includeSubTypes ? dynamic_cast<T*>(page) != nullptr : IsExactly(*page, typeid(T))) {
        found.push_back(static_cast<T*>(page));
      }
    }
    return found;
  }

  // --- The handler's state ---
  const PageMap& UIObjects(PageState state) const { return allUIObjects[static_cast<std::size_t>(state)]; }
  const std::vector<Platform::Engine::Handle<UIPage>>& AllUIPages() const { return allUIPages; }
  // The pages shown after the last completed move.
  const PageList& CurrentlyActiveUIObjectList() const { return currentlyActiveUIObjectList; }
  // The widgets owned by the canvas pages of the shown pages.
  const std::vector<Platform::Engine::Handle<UIElement>>& CurrentlyDisplayedBaseInterfaceList() const {
    return currentlyDisplayedBaseInterfaceList;
  }

  UIHandler(const UIHandler&) = delete;
  UIHandler& operator=(const UIHandler&) = delete;

private:
  UIHandler() = default;

  Platform::Engine::Routine InitializeIE(Action callbackFinished);
  static void ShowNextUIPage();
  static Platform::Engine::Routine OnEnteringNextUIPageIE();
  static void TryInvokeOnFinishedMovingToNext();
  static void ForgetQueuedMoves();

  static std::vector<UIObject*> SearchList(UIObject* parent);
  static std::vector<UIObject*> FirstLevelChildren(UIObject* parent);
  static std::vector<UIObject*> EngagedOf(const std::vector<UIObject*>& pages);
  static bool IsExactly(const UIObject& page, const std::type_info& type);
  static UIObject* FindFirst(const std::vector<UIObject*>& pages, const std::type_info& type, bool throwException);
  static UIObject* FindInParents(UIObject* startSearchObject, const std::type_info& type, bool nullIsValid);

  std::array<PageMap, 2> allUIObjects;
  std::vector<Platform::Engine::Handle<UIPage>> allUIPages;
  PageList currentlyActiveUIObjectList;
  std::vector<Platform::Engine::Handle<UIElement>> currentlyDisplayedBaseInterfaceList;
  Platform::Engine::RoutineHandle initializationCo;
  bool initializing = false;
};

// A page's move options, authored with the page.
struct MoveUIType {
  // The direction of the last move requested to this page.
  UIHandler::MoveState moveState = UIHandler::MoveState::GO;
  // Page moves switch at once whatever its value.
  UIHandler::MoveVisualType moveVisualType = UIHandler::MoveVisualType::INSTANT;
  // Showing this page hides every other engaged page ...
  bool excludeAll = true;
  // ... except its descendants.
  bool excludeAllButChildren = false;
  // ... hides all its ancestors.
  bool excludeAllAbove = false;
  // ... hides the pages under each of its siblings.
  bool excludeSiblings = false;
  // ... hides its parent.
  bool excludeParent = false;
  // ... hides all its descendants.
  bool excludeChildren = false;
  // This page refuses to be hidden by another page's exclusions.
  bool isExcludeProtected = false;
};

}  // namespace TambleEngine::GraphicalInterface
