/*
 * Carries a widget through showing, hiding, recolouring and destruction. Showing switches the
 * object and its graphics on and then starts the enter transition; hiding starts the leave
 * transition and switches things off from an action queued for its end. That queue also holds back
 * colour and attention-effect changes made while a transition runs, and it is emptied one frame
 * after the finish. OnStartUp records the rest geometry that ResetGraphicRoot restores, so it has
 * to come first. Queued work that touches the widget holds a handle and checks it before use.
 */
#include "shell/widget_bases/BaseInterface.h"

#include <utility>

#include "foundation/Debug.h"
#include "platform/engine/World.h"
#include "shell/effects/BaseInterfaceEffectInterval.h"
#include "shell/effects/BaseInterfaceEffectTransition.h"
#include "shell/pages/PrefabInstancePool.h"
#include "shell/effects/UIAnimator.h"
#include "shell/effects/UITweens.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Engine::Handle;
using Platform::UI::Color;
using Platform::UI::RectTransform;
using Platform::UI::Vector3;

}  // namespace

BaseInterface::BaseInterface()
    : effectTransition(std::make_unique<EffectTransition>()), effectInterval(std::make_unique<EffectInterval>()) {}

BaseInterface::~BaseInterface() = default;

// --- Visibility ---

void BaseInterface::SetLockedVisibility(bool value) {
  const bool wasLocked = lockedVisibility;
  lockedVisibility = value;
  // The flag is already set, so ToggleGraphicsOnly returns early and the hiding is done by
  // SetActive and ToggleColliders. Switching the lock off shows nothing by itself.
  if (!wasLocked && value) ToggleVisibility(false);
}

bool BaseInterface::CanDestroy() const { return Exists(); }

bool BaseInterface::DestroyInterface() {
  if (!CanDestroy()) return false;
  TryInvokeOnDestroyCallback();
  if (!PrefabInstancePool::ReturnPrefabInstance(GetSceneObject())) {
    // Set before the object is destroyed so that delayed actions see the widget as gone. An
    // instance the pool takes back keeps Exists() true.
    isDestroyed = true;
    Platform::Engine::World::Destroy(&GetSceneObject());
  }
  return true;
}

void BaseInterface::ToggleVisibilityWithEffect(bool active, float time, Utility::ActionDelegate onFinishedEffect,
                                               bool force, std::shared_ptr<UXData> uxData) {
  if (!Exists()) return;
  // Returning here or above leaves onFinishedEffect uncalled.
  if (!GetSceneObject().ActiveInHierarchy() && !force) return;
  if (active && !isActive) SetActive(true);
  // A locked widget ends inactive whichever way it was asked to go, and the finish action runs at
  // once without a transition.
  if (Locked()) {
    onFinishedEffect();
    SetActive(false);
    return;
  }
  if (active) {
    ToggleVisibility(true);
    OnEnterEffect(time, true, std::move(onFinishedEffect), std::move(uxData));
    return;
  }
  // The graphics stay on while the leave transition plays; only the pointer hits go off at its
  // start. The widget may be destroyed during the wait, hence the check.
  const Utility::ActionDelegate hide = [self = Self(), onFinishedEffect] {
    if (!StillExists(self)) return;
    self->ToggleVisibility(false);
    onFinishedEffect();
  };
  OnLeaveEffect(time, true, hide, nullptr);
}

void BaseInterface::ToggleColliders(bool active) {
  if (!Exists()) return;
  // Hits come back only on graphics authored to take them; the graphic on the widget's own object
  // is set last and follows active alone.
  for (GraphicObject* entry : AllGraphicObjects()) entry->SetRaycastTarget(active && entry->StartRaycastTarget());
  if (MaskableGraphic* own = GetSceneObject().GetComponent<MaskableGraphic>()) own->SetRaycastTarget(active);
}

void BaseInterface::ToggleVisibility(bool active) {
  if (Locked()) return;
  if (active != isActive) SetActive(active);
  ToggleGraphicsOnly(active);
  ToggleColliders(active);
}

void BaseInterface::ToggleGraphicsOnly(bool active) {
  if (LockedVisibility()) return;
  for (GraphicObject& entry : allGraphicImage) entry.SetEnabled(active && !entry.StartDisabled());
  for (GraphicObject& entry : allGraphicText) entry.SetEnabled(active && !entry.StartDisabled());
  ToggleExcludeObjectsVisible(active);
  SetIntervalEffectActive(active && effectInterval->intervalPlayByDefault, false, false);
}

void BaseInterface::ToggleExcludeObjectsVisible(bool active) {
  if (!excludedArray) return;
  for (const Handle<RectTransform>& excluded : *excludedArray) {
    if (excluded) excluded->GetSceneObject().SetActive(active);
  }
}

// --- Transitions ---

void BaseInterface::OnEnterEffect(float time, bool toggleInteractable, Utility::ActionDelegate onFinishedEffect,
                                  std::shared_ptr<UXData> uxData) {
  StartTransition(TransitionEffectType::ENTER, time, toggleInteractable, std::move(onFinishedEffect), std::move(uxData));
}

void BaseInterface::OnLeaveEffect(float time, bool toggleInteractable, Utility::ActionDelegate onFinishedEffect,
                                  std::shared_ptr<UXData> uxData) {
  StartTransition(TransitionEffectType::LEAVE, time, toggleInteractable, std::move(onFinishedEffect), std::move(uxData));
}

void BaseInterface::StartTransition(TransitionEffectType type, float time, bool toggleInteractable,
                                    Utility::ActionDelegate onFinishedEffect, std::shared_ptr<UXData> uxData) {
  // Queued before Start, so that the action is in the list however soon the transition finishes.
  // Actions still waiting from an earlier transition stay beside it.
  if (onFinishedEffect) {
    onFinishedTransitionCallbackList.emplace_back([onFinishedEffect](TransitionEffectType) { onFinishedEffect(); });
  }
  if (toggleInteractable) ToggleColliders(type == TransitionEffectType::ENTER);
  effectTransition->Start(*this, type, time, [self = Self(), type] {
    if (self) self->ReleaseWaitingActions(type);
  }, std::move(uxData));
}

void BaseInterface::ReleaseWaitingActions(TransitionEffectType type) {
  Utility::Coroutine::Invoke([self = Self(), type] {
    if (!StillExists(self)) return;
    // Actions added while the list runs are called in this pass too.
    std::vector<TransitionAction>& waiting = self->onFinishedTransitionCallbackList;
    for (std::size_t i = 0; i < waiting.size(); ++i) {
      // The copy is needed because an action may append to the list or clear it, which can move or
      // destroy the stored element while it runs. An action may also destroy the widget, so that
      // is checked before the list is read again.
      const TransitionAction action = waiting[i];
      action(type);
      if (!StillExists(self)) return;
    }
    waiting.clear();
  }, 1);
}

void BaseInterface::RegisterOnFinishedTransition(TransitionAction action) {
  // Once the transition no longer runs, a new action is called immediately, even ahead of queued
  // ones that still wait for their frame.
  if (effectTransition->IsRunning()) {
    onFinishedTransitionCallbackList.push_back(std::move(action));
    return;
  }
  action(TransitionEffectType::NONE);
}

void BaseInterface::SetIntervalEffectActive(bool active, bool refresh, bool important) {
  RegisterOnFinishedTransition([self = Self(), active, refresh, important](TransitionEffectType) {
    if (StillExists(self)) self->effectInterval->SetIntervalEffectActive(self.Get(), active, refresh, important);
  });
}

void BaseInterface::SetUseTransitionEffects(bool use) { effectTransition->SetActive(use); }

bool BaseInterface::IsPlayingTransitionEffect() const { return effectTransition->IsRunning(); }

bool BaseInterface::IntervalPlayByDefault() const { return effectInterval->intervalPlayByDefault; }

void BaseInterface::ResetGraphicRoot() {
  RectTransform* root = GraphicRoot();
  // Before start-up the rest fields hold only defaults, and writing them would lose the authored
  // geometry.
  if (!root || !isInit) return;
  // Tweens stop first, or their next step would overwrite the restored values.
  for (GraphicObject* entry : AllGraphicObjects()) entry->KillTween();
  UITweens::Runner().Kill(root);
  root->SetLocalScale(graphicRootStartScale);
  root->SetOffsetMin(startGraphicOffsetMin);
  root->SetOffsetMax(startGraphicOffsetMax);
}

// --- Element overrides ---

void BaseInterface::SetLocked(bool value) {
  UIElement::SetLocked(value);
  // Has to follow the base call, as a widget that still counts as locked would be switched off
  // again. It is forced because the object may be inactive at this point.
  if (!value) ToggleVisibilityWithEffect(true, 0.0f, {}, true, nullptr);
}

void BaseInterface::OnEnterPage(const std::shared_ptr<UXData>& uxData) {
  UIElement::OnEnterPage(uxData);
  ToggleVisibilityWithEffect(true, pageTransitionTime, {}, false, uxData);
}

void BaseInterface::OnLeavePage() {
  UIElement::OnLeavePage();
  ToggleVisibilityWithEffect(false, pageTransitionTime, {}, false, nullptr);
}

void BaseInterface::SetActive(bool active) {
  // Resets on a switch-off and on a switch from off to on. Only true on an already active widget
  // skips it, so a repeated call does not cut off a running transition.
  if (!active || !isActive) {
    ApplyCurrentColorState(1.0f);
    ResetGraphicRoot();
  }
  UIElement::SetActive(active);
}

void BaseInterface::OnStartUp() {
  UIElement::OnStartUp();
  // Without an authored root the widget's own rectangle is animated and its present scale becomes
  // the rest scale; an authored root keeps the default rest scale of 1.
  if (!graphicRoot) {
    graphicRoot = MyRectTransform();
    if (graphicRoot) graphicRootStartScale = graphicRoot->LocalScale();
  }
  if (RectTransform* own = MyRectTransform()) {
    startPosition = own->Position();
    startScale = own->LocalScale();
  }
  if (RectTransform* root = GraphicRoot()) {
    startGraphicAnchorMin = root->AnchorMin();
    startGraphicAnchorMax = root->AnchorMax();
    startGraphicOffsetMin = root->OffsetMin();
    startGraphicOffsetMax = root->OffsetMax();
    startGraphicWorldPos = root->Position();
  }
  effectTransition->Init(*this);
}

void BaseInterface::OnInit() {
  UIElement::OnInit();
  SetCurrentColorState(defaultColorState);
}

void BaseInterface::OnClear() {
  UIElement::OnClear();
  if (RectTransform* own = MyRectTransform()) UITweens::Runner().Kill(own);
  ResetGraphicRoot();
  // Dropped without being called, so whoever waited for the transition gets no answer after a
  // clear.
  onFinishedTransitionCallbackList.clear();
}

// --- Colours ---

void BaseInterface::SetColor(Color color, bool setAsBaseColor, MaskableGraphic* graphic) {
  if (!graphic) {
    SetColor(color, setAsBaseColor, ColorState::ColorTarget::ALL);
    return;
  }
  if (!FindGraphicObject(graphic)) {
    Debug::LogError(ClassName() + ": Tried setting the color of an graphic under: " + GetSceneObject().Name() +
                    ", but the graphic didn't belong to it.");
    return;
  }
  // The raw pointer may outlive its graphic during the wait; the action uses it only as a lookup
  // key, and a failed lookup changes nothing.
  RegisterOnFinishedTransition([self = Self(), graphic, color, setAsBaseColor](TransitionEffectType) {
    if (!StillExists(self)) return;
    if (GraphicObject* entry = self->FindGraphicObject(graphic)) self->SetColorOn({entry}, color, setAsBaseColor);
  });
}

void BaseInterface::SetColor(Color color, bool setAsBaseColor, ColorState::ColorTarget colorTarget) {
  using Target = ColorState::ColorTarget;
  if (colorTarget != Target::ALL && colorTarget != Target::IMAGESONLY && colorTarget != Target::TEXTONLY) {
    Debug::LogError(ClassName() + ": Tried setting color, but invalid color target type.");
    return;
  }
  RegisterOnFinishedTransition([self = Self(), color, setAsBaseColor, colorTarget](TransitionEffectType) {
    if (!StillExists(self)) return;
    std::vector<GraphicObject*> entries;
    if (colorTarget == Target::ALL) {
      entries = self->AllGraphicObjects();
    } else {
      for (GraphicObject& entry : colorTarget == Target::IMAGESONLY ? self->allGraphicImage : self->allGraphicText) {
        entries.push_back(&entry);
      }
    }
    self->SetColorOn(entries, color, setAsBaseColor);
  });
}

void BaseInterface::SetColorOn(const std::vector<GraphicObject*>& entries, Color color, bool setAsBaseColor) {
  for (GraphicObject* entry : entries) {
    if (setAsBaseColor) {
      entry->SetBaseColor(color);
    } else {
      // Lasts only until a colour state is next applied to the whole widget, which starts again
      // from the base colours.
      entry->SetColor(color);
    }
  }
}

// Takes effect at once, even during a transition, unlike SetColor. The state is stored for the
// whole widget even if graphics limits this first application.
void BaseInterface::SetCurrentColorState(const ColorState& state, const Graphics& graphics) {
  currColorState = state;
  currColorState->ApplyColor(*this, 1.0f, graphics);
}

const std::optional<BaseInterface::ColorState>& BaseInterface::GetCurrentColorState() const { return currColorState; }

// With a base alpha of 0.8, a zero offset and alphaMult 0.5 the graphics show alpha 0.4. The
// stored state is unchanged, so a later call with 1 brings back 0.8.
void BaseInterface::ApplyCurrentColorState(float alphaMult, const Graphics& graphics) {
  if (!Exists() || !currColorState) return;
  currColorState->ApplyColor(*this, alphaMult, graphics);
}

// --- Destruction ---

void BaseInterface::AddOnDestroyCallback(Utility::ActionDelegate action) { onDestroyCallback.Add(std::move(action)); }

void BaseInterface::TryInvokeOnDestroyCallback() {
  if (!Exists() || onDestroyCallback.Empty()) return;
  // Copied and cleared before running, so an action that triggers destruction again cannot run the
  // list twice, and one that adds an action leaves it for a later call.
  const CombinedAction<> actions = onDestroyCallback;
  onDestroyCallback.Clear();
  actions.Invoke();
}

// --- Accessors ---

const std::vector<BaseInterface::GraphicObject*>& BaseInterface::AllGraphicObjects() {
  // The cache holds pointers into the two vectors, so growing either one afterwards would leave
  // them dangling. A graphic listed twice appears twice here, but emplace keeps only its first
  // entry for the lookup.
  if (allGraphicObjects.empty()) {
    for (std::vector<GraphicObject>* list : {&allGraphicImage, &allGraphicText}) {
      for (GraphicObject& entry : *list) {
        allGraphicObjects.push_back(&entry);
        allGraphicObjectDict.emplace(entry.Graphic(), &entry);
      }
    }
  }
  return allGraphicObjects;
}

BaseInterface::GraphicObject* BaseInterface::FindGraphicObject(const MaskableGraphic* graphic) {
  AllGraphicObjects();
  const auto found = allGraphicObjectDict.find(graphic);
  return found == allGraphicObjectDict.end() ? nullptr : found->second;
}

RectTransform* BaseInterface::MyRectTransform() {
  if (!myRectTransform) myRectTransform = GetSceneObject().GetComponent<RectTransform>();
  return myRectTransform.Get();
}

Vector3 BaseInterface::LocalScale() {
  const RectTransform* own = MyRectTransform();
  return own ? own->LocalScale() : Vector3{1.0f, 1.0f, 1.0f};
}

void BaseInterface::SetLocalScale(Vector3 scale) {
  if (RectTransform* own = MyRectTransform()) own->SetLocalScale(scale);
  startScale = scale;
}

std::vector<Platform::UI::Animator*> BaseInterface::AllAnimators() {
  // The optional tells "not yet looked up" from "none found", so an empty result is not searched
  // for again. Animators added later are not picked up.
  if (!allAnimators) {
    allAnimators.emplace();
    for (UIAnimator* animator : GetSceneObject().GetComponentsInChildren<UIAnimator>(true)) {
      allAnimators->emplace_back(animator);
    }
  }
  std::vector<Platform::UI::Animator*> found;
  for (const Handle<UIAnimator>& animator : *allAnimators) {
    if (animator) found.push_back(&animator->Get());
  }
  return found;
}

void BaseInterface::SetAnimatorsEnabled(bool enabled) {
  for (Platform::UI::Animator* animator : AllAnimators()) animator->SetEnabled(enabled);
}

}  // namespace TambleEngine::GraphicalInterface
