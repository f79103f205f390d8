/*
 * Carries an element through start-up, initialisation, clearing and unloading, and keeps its two
 * visibility gates. Each gate setter reads the effective state before changing its flag, and
 * ApplyActiveState then switches the scene object and runs a hook only when the combined result
 * changed. Unloading allows a new Init but not a new StartUp.
 */
#include "shell/pages/UIElement.h"

#include "shell/pages/UIHandler.h"
#include "shell/pages/UIObject.h"
#include "shell/utility/Utility.h"
#include "shell/scenes/GraphicalInterfaceManager.h"

namespace TambleEngine::GraphicalInterface {

UIElement::UXData::UXData(Platform::UI::RectTransform* initialInvoker) : invoker(initialInvoker) {
  if (initialInvoker) {
    const Platform::UI::Vector3 world = initialInvoker->Position();
    invokerWorldPos = {world.x, world.y};
  }
}

Platform::UI::Vector2 UIElement::UXData::InvokerViewPos() {
  if (!hasUpdatedInvokerViewPos) {
    // With the invoker gone the position keeps its default, and the flag below is set all the
    // same, so later reads do not try again.
    if (const Platform::UI::RectTransform* rect = invoker.Get()) invokerViewPos = Utility::GetRealViewPos(*rect);
    hasUpdatedInvokerViewPos = true;
  }
  return invokerViewPos;
}

void UIElement::SetLocked(bool value) {
  // Set before SetActive, which masks its request with Locked().
  locked = value;
  SetActive(!value);
  if (value) Clear();
}

void UIElement::SetEngaged(bool value, bool updateValues) {
  engaged = value;
  if (!updateValues) return;
  // Disengaging overwrites isActive with false, so engaging again does not show the element by
  // itself.
  SetActive(value ? isActive : false);
}

void UIElement::Unload() {
  if (!isInit) return;
  // Must come before isInit is reset, because Clear does nothing on an uninitialised element.
  Clear();
  OnUnload();
  isInit = false;
}

void UIElement::SetFlowActive(bool active) {
  const bool wasActive = GetActiveState();
  isFlowActive = active;
  ApplyActiveState(wasActive);
}

void UIElement::SetActive(bool active) {
  const bool wasActive = GetActiveState();
  isActive = active && !Locked();
  ApplyActiveState(wasActive);
}

void UIElement::ApplyActiveState(bool wasActive) {
  const bool nowActive = GetActiveState();
  GetSceneObject().SetActive(nowActive);
  if (!wasActive && nowActive) {
    OnSetActive();
  } else if (wasActive && !nowActive) {
    OnSetInactive();
  }
}

std::string UIElement::FullName() const { return GetSceneObject().Name() + ItemNamespace(); }

void UIElement::StartUp() {
  if (isStartUp) return;
  UIHandler::UnparentUIElement(*this);
  OnStartUp();
  isStartUp = true;
}

void UIElement::Init() {
  if (isInit) return;
  isActive = GetSceneObject().ActiveSelf();
  isFlowActive = true;
  locked = false;
  OnInit();
  // Set last, so Clear, OnEnable and OnDisable do nothing while OnInit runs.
  isInit = true;
}

void UIElement::Clear() {
  if (isInit && engaged) OnClear();
}

void UIElement::TrySelfInitialize() {
  if (isInit || isStartUp || dynamic_cast<const UIObject*>(this)) return;
  GraphicalInterfaceManager::StartUpUIElement(this);
}

void UIElement::OnEnable() {
  if (isInit) OnSoftReset();
}

void UIElement::OnDisable() {
  if (!isInit) return;
  OnSoftReset();
  if (onDisableAction) onDisableAction();
}

void UIElement::OnApplicationPause(bool paused) { OnApplicationPauseChanged(paused); }

}  // namespace TambleEngine::GraphicalInterface
