/*
 * Carries a modal pop-up from its template to its end. Create instantiates it and stores the enter
 * data, OnInit starts the cool-down and wires the buttons, and SetActive plays the entry. The
 * pop-up then leaves by DestroyInterface with a fade, by CloseAtOnce hidden at once, or by
 * EndWithoutFade. The routes share isDestroying, which makes later calls do nothing, while isReady
 * holds back the fading route until the cool-down is over.
 */
#include "shell/pages/BaseConfirmScreen.h"

#include <string>
#include <utility>

#include "foundation/Debug.h"
#include "platform/engine/Templates.h"
#include "platform/engine/World.h"
#include "platform/ui/Animator.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "shell/pages/SortingOrderUIManager.h"
#include "shell/pages/UIHandler.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;

constexpr float forceClickAnimatorSpeed = 2.0f;

}  // namespace

BaseConfirmScreen* BaseConfirmScreen::Create(std::string_view templatePath, std::shared_ptr<UXData> uxData) {
  SceneObject* copy = Platform::Engine::Templates::Instantiate(templatePath, Utility::UtilityObject());
  if (!copy) return nullptr;
  auto* screen = copy->GetComponent<BaseConfirmScreen>();
  if (!screen) {
    // A broken template costs this pop-up only, not the session.
    Debug::LogError(std::string("BaseConfirmScreen") +
                    ": Tried loading confirm screen basic asset, but it wasn't found in resources.");
    copy->SetActive(false);
    Platform::Engine::World::Destroy(copy);
    return nullptr;
  }
  screen->animateEnterUXData = std::move(uxData);
  return screen;
}

Platform::UI::Canvas* BaseConfirmScreen::GetCanvas() const {
  return GetSceneObject().GetComponent<Platform::UI::Canvas>();
}

void BaseConfirmScreen::OnInit() {
  BaseInterface::OnInit();
  if (Platform::UI::Canvas* canvas = GetCanvas()) canvas->SetSortingOrder(SortingOrderUIManager::popUpScreenSortOrder);
  isReady = false;
  // The callbacks below capture a handle instead of `this`, because a timer or click may arrive
  // after the pop-up is gone; each tests it first.
  const Handle<BaseConfirmScreen> self(this);
  Utility::Coroutine::Invoke(
      [self] {
        if (!self) return;
        self->isReady = true;
        // Carries out a close that DestroyWhenReady could only note during the cool-down. isReady
        // has to be set first, or CanDestroy would refuse again.
        if (self->destroyWhenReady) self->DestroyInterface();
      },
      activationCooldown);
  forceCloseActive = true;
  forceClicksPerformed = 0;
  if (forceCloseGraphics) {
    for (const Handle<Platform::UI::Button>& area : *forceCloseGraphics) {
      if (area) area->OnClick().Add([self] {
        if (self) self->OnForceClick();
      });
    }
  }
  const Utility::ActionDelegate close = [self] {
    if (self) self->DestroyInterface();
  };
  for (const Handle<ButtonInterface>& button : confirmButtons) {
    if (button) button->SetOnClick(close);
  }
  for (const Handle<Platform::UI::Button>& button : confirmNativeButtons) {
    if (button) button->OnClick().Add([close] { close(); });
  }
}

void BaseConfirmScreen::SetActive(bool active) {
  BaseInterface::SetActive(active);
  // The state is asked again after the base call, so the entry plays only if the pop-up really
  // became active.
  if (!active || !GetActiveState()) return;
  ToggleVisibilityWithEffect(true, pageTransitionTime, {}, true, nullptr);
  if (!animateEnterInterfaces) return;
  for (const Handle<BaseInterface>& inner : *animateEnterInterfaces) {
    if (inner) inner->OnEnterPage(animateEnterUXData);
  }
}

bool BaseConfirmScreen::CanDestroy() const { return BaseInterface::CanDestroy() && (isReady || closingAtOnce); }

bool BaseConfirmScreen::DestroyInterface() {
  if (!CanDestroy()) return false;
  for (BaseInterface* widget : GetSceneObject().GetComponentsInChildren<BaseInterface>(true)) {
    widget->ToggleColliders(false);
    widget->ToggleVisibilityWithEffect(false, destroyTransitionTime, {}, true, nullptr);
  }
  BaseInterface::DestroyInterface();
  isReady = false;
  isDestroying = true;
  // After the destroy actions, which still run with page moves paused.
  if (pausedPageMoves) UIHandler::UnPause();
  return true;
}

void BaseConfirmScreen::PauseUntilClosed() {
  pausedPageMoves = true;
  UIHandler::Pause();
}

bool BaseConfirmScreen::TakeAnswer() {
  if (answerTaken || isDestroying) return false;
  answerTaken = true;
  return true;
}

void BaseConfirmScreen::DestroyWhenReady() {
  // DestroyInterface also returns false for a pop-up already leaving, since isReady is cleared by
  // then; isDestroying tells that case from a running cool-down.
  if (!DestroyInterface() && !isDestroying) destroyWhenReady = true;
}

void BaseConfirmScreen::CloseAtOnce() {
  if (isDestroying) return;
  answerTaken = true;
  for (BaseInterface* widget : GetSceneObject().GetComponentsInChildren<BaseInterface>(true)) {
    widget->ToggleColliders(false);
  }
  GetSceneObject().SetActive(false);
  // Lets CanDestroy pass while the cool-down still runs, so it is set before the base destroy.
  closingAtOnce = true;
  BaseInterface::DestroyInterface();
  isReady = false;
  isDestroying = true;
  if (pausedPageMoves) UIHandler::UnPause();
}

void BaseConfirmScreen::EndWithoutFade(bool destroy) {
  if (isDestroying) return;
  if (destroy) {
    isReady = false;
    isDestroying = true;
    // Both flags are set before the callback runs, so a callback that calls DestroyInterface or
    // CloseAtOnce on this pop-up changes nothing.
    TryInvokeOnDestroyCallback();
    Platform::Engine::World::Destroy(&GetSceneObject());
  } else {
    SetActive(false);
  }
  UIHandler::UnPause();
}

void BaseConfirmScreen::OnForceClick() {
  if (!forceCloseActive) return;
  ++forceClicksPerformed;
  if (forceCloseClicksNeeded < 1) return;
  // With 3 clicks needed, clicks 1 to 3 speed the animators up and the 4th closes. If the
  // cool-down refuses that close, the count stays above the limit and the next click tries again.
  if (forceClicksPerformed > forceCloseClicksNeeded) {
    DestroyInterface();
    return;
  }
  for (Platform::UI::Animator* animator : AllAnimators()) animator->SetSpeed(forceClickAnimatorSpeed);
}

}  // namespace TambleEngine::GraphicalInterface
