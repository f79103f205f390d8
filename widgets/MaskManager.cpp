/*
 * Raises chosen elements over a dark overlay by sorting order and later undoes it. Add stores one
 * MaskState per element, holding what is needed to put it back, then activates the mask; OnUpdate
 * reasserts the orders, and Clear undoes and drops the states. Add, ActivateMask, Clear and
 * SetAllowVisible do nothing when Instance finds no manager. Overlay visibility takes two flags:
 * visible is the wanted state and allowVisible a veto, joined in SetVisualsActive before FadeTo
 * changes the alpha.
 */
#include "widgets/MaskManager.h"

#include "foundation/Debug.h"
#include "platform/engine/World.h"
#include "platform/ui/GraphicRaycaster.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/input/InputHandler.h"
#include "shell/pages/SortingOrderUIManager.h"
#include "shell/input/UIEventListener.h"
#include "shell/effects/UITweens.h"
#include "widgets/PersistentLookup.h"

namespace TambleEngine::GraphicalInterface {

using Platform::Engine::Handle;
using Platform::UI::Canvas;
using Platform::UI::RectTransform;

bool MaskManager::visible = false;
Handle<MaskManager> MaskManager::instance;

namespace {

// The extra 1 keeps an element with addSortOrder 0 above the mask canvas; an addSortOrder of 2
// puts it 3 above.
int LiftedSortOrder(int addSortOrder) { return SortingOrderUIManager::maskSortOrder + 1 + addSortOrder; }

}  // namespace

MaskManager* MaskManager::Instance() { return FindPersistentQuietly(instance); }

void MaskManager::ResetForTests() {
  instance = nullptr;
  visible = false;
}

void MaskManager::Init() {
  ScenePersistentObject::Init();
  instance = this;
  if (maskCanvas) maskCanvas->SetSortingOrder(SortingOrderUIManager::maskSortOrder);
  if (collisionButton) {
    // The handler keeps a Handle instead of this, so a click after the manager is gone does
    // nothing.
    const Handle<MaskManager> self(this);
    collisionButton->OnClick().Add([self] {
      if (self) self->SetVisualsActive(true, true, false);
    });
  }
}

void MaskManager::OnUpdate() {
  ScenePersistentObject::OnUpdate();
  // Nothing else may lower a lifted element while the mask is up.
  for (const MaskState& state : maskStateList) {
    Canvas* canvas = state.canvas.Get();
    if (!canvas || !canvas->GetSceneObject().ActiveInHierarchy()) continue;
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(LiftedSortOrder(state.addSortOrder));
  }
}

void MaskManager::Add(RectTransform* rectTransform, bool startVisible, int addSortOrder) {
  MaskManager* manager = Instance();
  if (!manager) return;
  if (!rectTransform) {
    Debug::LogError(std::string(className) + ": Tried masking null transform.");
    return;
  }
  // A repeated element keeps its first state. For an element with its own canvas, a second state
  // would save the lifted order as the old one, and Clear would leave it lifted.
  const bool known =
      std::any_of(manager->maskStateList.begin(), manager->maskStateList.end(),
                  [rectTransform](const MaskState& state) { return state.MyRectTransform() == rectTransform; });
  if (!known) manager->AddState(*rectTransform, addSortOrder);
  ActivateMask(startVisible);
}

void MaskManager::AddState(RectTransform& rectTransform, int addSortOrder) {
  MaskState& state = maskStateList.emplace_back();
  state.rectTransform = &rectTransform;
  state.addSortOrder = addSortOrder;
  Platform::Engine::SceneObject& object = rectTransform.GetSceneObject();
  Canvas* canvas = object.GetComponent<Canvas>();
  if (!canvas) {
    state.canvasWasAdded = true;
    canvas = &object.AddComponent<Canvas>();
    object.AddComponent<Platform::UI::GraphicRaycaster>();
    CanvasEventCaller& caller = object.AddComponent<CanvasEventCaller>();
    caller.SetCanvas(canvas);
    state.addedEventCaller = &caller;
    for (UIEventListener* listener : object.GetComponentsInChildren<UIEventListener>(true)) {
      if (!listener || listener->GetCanvasEventCaller() == &caller) continue;
      // The former caller is noted before AddListener hands the listener over. Both lists grow
      // together, as ClearState pairs them by index.
      state.listenerList.emplace_back(listener);
      state.oldCanvasEventCallerList.emplace_back(listener->GetCanvasEventCaller());
      caller.AddListener(*listener, true);
    }
  } else {
    state.oldCanvasSortingOrder = canvas->OwnSortingOrder();
    state.oldCanvasOverrideSorting = canvas->OverrideSorting();
  }
  state.canvas = canvas;
  canvas->SetOverrideSorting(true);
  canvas->SetSortingOrder(LiftedSortOrder(addSortOrder));
}

void MaskManager::ActivateMask(bool startVisible) {
  MaskManager* manager = Instance();
  if (!manager) return;
  if (manager->maskCanvas) manager->maskCanvas->GetSceneObject().SetActive(true);
  manager->SetVisualsActive(startVisible, true, false);
  if (manager->collisionButton) manager->collisionButton->GetSceneObject().SetActive(true);
  manager->SetPointerUpCallbackActive(true);
}

void MaskManager::ClearState(MaskState& state) {
  if (RectTransform* rect = state.MyRectTransform()) {
    if (state.canvasWasAdded) {
      Platform::Engine::SceneObject& object = rect->GetSceneObject();
      // Taken off in the reverse of the order AddState put them on: the canvas goes last, after
      // the caller that was given it.
      if (CanvasEventCaller* caller = state.addedEventCaller.Get()) Platform::Engine::DestroyImmediate(caller);
      if (auto* raycaster = object.GetComponent<Platform::UI::GraphicRaycaster>()) {
        Platform::Engine::DestroyImmediate(raycaster);
      }
      if (Canvas* canvas = state.canvas.Get()) Platform::Engine::DestroyImmediate(canvas);
    } else if (Canvas* canvas = state.canvas.Get()) {
      canvas->SetSortingOrder(state.oldCanvasSortingOrder);
      canvas->SetOverrideSorting(state.oldCanvasOverrideSorting);
    }
  }
  // Runs even when the element is gone. A listener that had no caller before has an empty handle
  // here and is skipped.
  for (std::size_t i = 0; i < state.listenerList.size(); ++i) {
    UIEventListener* listener = state.listenerList[i].Get();
    CanvasEventCaller* former = state.oldCanvasEventCallerList[i].Get();
    if (listener && former) former->AddListener(*listener, true);
  }
  state.listenerList.clear();
  state.oldCanvasEventCallerList.clear();
}

void MaskManager::Clear(bool instant) {
  MaskManager* manager = Instance();
  if (!manager) return;
  for (MaskState& state : manager->maskStateList) ClearState(state);
  manager->maskStateList.clear();
  if (manager->collisionButton) manager->collisionButton->GetSceneObject().SetActive(false);
  // A veto ends with the mask, so the next Add can show its overlay.
  manager->allowVisible = true;
  manager->SetPointerUpCallbackActive(false);
  if (instant) {
    manager->SetVisualsActive(false, true, true);
  } else {
    manager->FadeTo(0.0f, false);
  }
}

bool MaskManager::AllowVisible() {
  const MaskManager* manager = Instance();
  return manager ? manager->allowVisible : true;
}

void MaskManager::SetAllowVisible(bool allow) {
  MaskManager* manager = Instance();
  if (!manager) return;
  manager->allowVisible = allow;
  // A show asked for during a veto was kept in visible, so lifting the veto fades the overlay in
  // now. Setting a veto stores false there.
  manager->SetVisualsActive(allow && visible, true, false);
}

void MaskManager::SetVisualsActive(bool active, bool setValue, bool instant) {
  // Stored before the veto is tested, so a refused show is remembered. Hiding is not subject to
  // the veto.
  if (setValue) visible = active;
  if (active && !allowVisible) return;
  FadeTo(active ? visibleAlpha : 0.0f, instant);
}

void MaskManager::FadeTo(float alpha, bool instant) {
  if (!visualInterface) return;
  // A fade still running would go on writing its own colours over the new value.
  UITweens::Runner().Kill(visualInterface);
  if (instant) {
    Platform::UI::Color color = visualInterface->GetColor();
    color.a = alpha;
    visualInterface->SetColor(color);
    return;
  }
  // The fade outlasts this call, so its callbacks hold a Handle and check it in case the image
  // goes first.
  const Handle<Platform::UI::Image> image(visualInterface);
  UITweens::Runner().Fade(
      visualInterface, [image] { return image ? image->GetColor() : Platform::UI::Color{}; },
      [image](const Platform::UI::Color& value) {
        if (image) image->SetColor(value);
      },
      alpha, fadeTime);
}

void MaskManager::TriggerVisualsActive() { SetVisualsActive(true, true, false); }

void MaskManager::SetPointerUpCallbackActive(bool active) {
  // Built once and kept, so that Remove below is given the same delegate that Add registered.
  if (!triggerVisuals) {
    const Handle<MaskManager> self(this);
    triggerVisuals = [self] {
      if (self) self->TriggerVisualsActive();
    };
  }
  if (!InputHandler::Instance()) return;
  // Removing first keeps one registration however often this runs: three Adds in a row activate
  // the mask three times but leave one callback.
  InputHandler::ClickUp().action.Remove(triggerVisuals);
  if (active) InputHandler::ClickUp().action.Add(triggerVisuals);
}

}  // namespace TambleEngine::GraphicalInterface
