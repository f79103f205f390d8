/*
 * Finds or creates a widget's pointer listener on demand, and switches its highlight objects on
 * and off. Attention and locked highlights share one routine that filters changes by frame number
 * and records the state; initialisation and page entry feed the authored start values through it.
 * Keyword groups skip that filter and keep no state: a call goes from the dictionary through the
 * group to its objects. Animated appearances on both paths end in the same pop tween.
 */
#include "shell/widget_bases/InteractableInterface.h"

#include "foundation/Debug.h"
#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/effects/UITweens.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::UI::RectTransform;
using Platform::UI::Vector3;

int FrameNumber() { return static_cast<int>(Platform::Engine::Clock::FrameCount()); }

void LogNullHighlight(std::string_view owner, std::string_view keyword) {
  Debug::Log(std::string(owner) + ": Found null highlight with keyword: " + std::string(keyword));
}

// From nothing to the scale over the time; a pop already running restarts.
void Pop(RectTransform& rect, Vector3 scale, float time) {
  // The kill comes first: an earlier tween on the same rect would otherwise keep writing its scale
  // alongside the new one.
  UITweens::Runner().Kill(&rect);
  rect.SetLocalScale({0.0f, 0.0f, 0.0f});
  UITweens::ScaleTo(rect, scale, time);
}

}  // namespace

// --- Listener ---

UIEventListener& InteractableInterface::Listener() {
  if (!listener) {
    if (UIEventListener* own = GetSceneObject().GetComponent<UIEventListener>()) {
      listener = own;
    } else {
      // Registered below once the widget lies under a canvas: a card made on
      // a manager's host first is moved under its page's canvas later.
      listener = &GetSceneObject().AddComponent<UIEventListener>();
    }
  }
  // A widget handed back to its pool left its caller; reused, it registers
  // again with the caller it now lies under.
  UIEventListener& l = *listener;
  // A caller already known is kept; with none among the parents the lookup is skipped and tried
  // again on the next call.
  if (!l.GetCanvasEventCaller() && GetSceneObject().GetComponentInParent<CanvasEventCaller>(true)) {
    l.FindCanvasEventCaller();
  }
  return l;
}

bool InteractableInterface::DestroyInterface() {
  // Reads the cached handle instead of calling Listener(), which could add a component to a widget
  // being destroyed.
  if (UIEventListener* l = listener.Get()) {
    if (CanvasEventCaller* caller = l->GetCanvasEventCaller()) caller->RemoveListener(*l);
  }
  return BaseInterface::DestroyInterface();
}

// --- Life cycle ---

void InteractableInterface::OnInit() {
  BaseInterface::OnInit();
  ApplyOnStartHighlights();
}

void InteractableInterface::OnEnterPage(const std::shared_ptr<UXData>& uxData) {
  BaseInterface::OnEnterPage(uxData);
  ApplyOnStartHighlights();
}

// Start values go in as unimportant, so a page entry 2 or more frames after the last accepted
// change puts them back over what code had set.
void InteractableInterface::ApplyOnStartHighlights() {
  SetHightlightIndicate(highlightIndicateOnStart, false);
  SetHighlightLocked(highlightLockedOnStart, false);
}

// --- Attention and locked highlights ---

void InteractableInterface::SetHightlightIndicate(bool active, bool important) {
  SetHighlight(highlightArray, isHighlightIndicate, highlightIndicateFrame, active, important, false);
}

void InteractableInterface::SetHighlightLocked(bool active, bool important) {
  SetHighlight(lockedArray, isHighlightLocked, highlightLockedFrame, active, important, true);
}

void InteractableInterface::SetHighlight(const std::optional<std::vector<RectHandle>>& objects, bool& state,
                                         int& frame, bool active, bool important, bool popWhenOn) {
  // Without a list the call ends before the state changes, so the getter keeps its old value.
  if (!objects) return;
  const int now = FrameNumber();
  // A change accepted at frame 100 blocks unimportant ones at 100 and 101; 102 passes. The initial
  // frame of -10 lets the first change through even at frame 0. A blocked call leaves state and
  // frame untouched, so it does not extend the wait.
  if (!important && now < frame + highlightChangeFrames) return;
  const bool wasOn = state;
  state = active;
  frame = now;
  for (const RectHandle& handle : *objects) {
    RectTransform* rect = handle.Get();
    if (!rect) continue;
    rect->GetSceneObject().SetActive(active);
    if (!active) continue;
    // An attention highlight that was already on goes straight to full scale, while the locked one
    // pops again if animation is enabled.
    if (!animateHighlight || (wasOn && !popWhenOn)) {
      rect->SetLocalScale({1.0f, 1.0f, 1.0f});
    } else {
      Pop(*rect, {1.0f, 1.0f, 1.0f}, highlightPopTime);
    }
  }
}

// --- Custom highlight groups ---

void InteractableInterface::SetCustomHighlightActive(bool active, std::string_view keyword, bool animate) {
  const auto found = customHighlightDict.find(keyword);
  if (found == customHighlightDict.end()) return;
  if (!found->second) {
    LogNullHighlight(FullName(), keyword);
    return;
  }
  found->second->SetActive(active, animateHighlight && animate, keyword);
}

void InteractableInterface::SetAllCustomHighlightDeactive() {
  for (auto& [keyword, group] : customHighlightDict) {
    if (group) group->SetActive(false, false, keyword);
  }
}

void InteractableInterface::HighlightInfo::SetActive(bool active, bool animate, std::string_view keyword) {
  if (!objectList) return;
  for (std::optional<HighlightObj>& entry : *objectList) {
    if (!entry) {
      LogNullHighlight(className, keyword);
      continue;
    }
    entry->SetActive(active, animate, "");
  }
}

void InteractableInterface::HighlightInfo::HighlightObj::SetActive(bool active, bool animate,
                                                                   std::string_view keyword) {
  RectTransform* rect = rectTransform.Get();
  Platform::Engine::Component* component = behavior.Get();
  if (rect) {
    rect->GetSceneObject().SetActive(active);
    if (active && animate) {
      Pop(*rect, defaultScale, customHighlightPopTime);
    } else {
      rect->SetLocalScale(defaultScale);
    }
  }
  // The component is switched independently of the rect, so an entry may hold either or both.
  if (component) component->SetEnabled(active);
  if (!rect && !component && !keyword.empty()) LogNullHighlight(className, keyword);
}

}  // namespace TambleEngine::GraphicalInterface
