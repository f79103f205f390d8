/*
 * Grows and shrinks a full-screen panel by moving its anchors over time in a coroutine. Expand and
 * ContractAndDeactivate both go through StartCoroutineAction, which lets one resize run at a time.
 * Visibility is separate from activity: ToggleVisibility changes only the alpha of the graphics,
 * and the enter and leave effects respect that choice.
 */
#include "widgets/ScreenBlockerInterface.h"

#include "foundation/Debug.h"
#include "platform/engine/Clock.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/utility/UtilityCoroutine.h"
#include "widgets/OverlayGeometry.h"

namespace TambleEngine::GraphicalInterface {

using Platform::Engine::Routine;
using Platform::UI::Vector2;

void ScreenBlockerInterface::OnInit() {
  BaseInterface::OnInit();
  if (!raycastBlocker) {
    Debug::LogError(ClassName() + ": A variable wasn't assigned.");
    // Leaves before the event caller is looked up and before the blocker is switched off.
    return;
  }
  canvasEventCaller = GetSceneObject().GetComponent<CanvasEventCaller>();
  SetActive(false);
}

void ScreenBlockerInterface::SetActive(bool active) {
  BaseInterface::SetActive(active);
  // Checks the resulting state as well as the request, so no resize starts if the base class did
  // not make the blocker active.
  if (active && GetActiveState()) Expand({});
}

void ScreenBlockerInterface::Expand(Utility::ActionDelegate onFinished) {
  // Calls the base version because the override would call Expand again, without end.
  BaseInterface::SetActive(true);
  StartCoroutineAction(ResizeGraphicsCo({1.0f, 1.0f}, {0.0f, 0.0f}, std::move(onFinished)));
}

void ScreenBlockerInterface::ContractAndDeactivate(Utility::ActionDelegate onFinished) {
  if (!GetActiveState()) {
    onFinished();
    return;
  }
  const Platform::Engine::Handle<ScreenBlockerInterface> self(this);
  // Both anchors meet at 0.5, the centre, which leaves the panel no area. The callback runs while
  // the blocker is still active; the switch-off comes after it and checks the handle, since the
  // callback may have destroyed the blocker.
  StartCoroutineAction(ResizeGraphicsCo({0.5f, 0.5f}, {0.5f, 0.5f}, [self, onFinished = std::move(onFinished)] {
    onFinished();
    if (self) self->BaseInterface::SetActive(false);
  }));
}

void ScreenBlockerInterface::StartCoroutineAction(Routine routine) {
  // Stopping the old resize first keeps two from moving the same anchors, and keeps an interrupted
  // shrink from switching off a blocker that is growing again.
  currentCoroutine.Stop();
  Clear();
  currentCoroutine = Utility::Coroutine::SafeStartCoroutine(*this, std::move(routine), false);
}

// Starts from wherever the anchors are, so a grow that interrupts a shrink
// carries on from there.
Routine ScreenBlockerInterface::ResizeGraphicsCo(Vector2 wantedMaxAnchor, Vector2 wantedMinAnchor,
                                                 Utility::ActionDelegate onFinishedCallback) {
  if (!rootObj) {
    onFinishedCallback();
    co_return;
  }
  const Vector2 startMax = rootObj->AnchorMax();
  const Vector2 startMin = rootObj->AnchorMin();
  float timer = 0.0f;
  while (timer < resizeTime) {
    // Runs from 0 to just below 1. Growing from the centre, a timer of 0.125 gives 0.5, which puts
    // the anchors at 0.25 and 0.75.
    const float t = timer / resizeTime;
    rootObj->SetAnchors(OverlayGeometry::Lerp(startMin, wantedMinAnchor, t),
                        OverlayGeometry::Lerp(startMax, wantedMaxAnchor, t));
    // With zero offsets the panel's edges lie exactly on its anchors.
    rootObj->SetOffsetMin({0.0f, 0.0f});
    rootObj->SetOffsetMax({0.0f, 0.0f});
    timer += static_cast<float>(Platform::Engine::Clock::DeltaTime());
    co_await Platform::Engine::EndOfFrame();
  }
  // The loop ends without a pass at 1, so the exact target is set here before the callback runs.
  rootObj->SetAnchors(wantedMinAnchor, wantedMaxAnchor);
  onFinishedCallback();
}

void ScreenBlockerInterface::ToggleVisibility(bool active) {
  isVisible = active;
  for (GraphicObject* graphic : AllGraphicObjects()) {
    // Starts from the base colour, so showing the graphics again restores their own alpha after it
    // was set to 0.
    Platform::UI::Color color = graphic->BaseColor();
    if (!active) color.a = 0.0f;
    graphic->SetColor(color);
  }
}

void ScreenBlockerInterface::OnEnterEffect(float time, bool /*toggleInteractable*/,
                                           Utility::ActionDelegate onFinishedEffect, std::shared_ptr<UXData> uxData) {
  // A hidden blocker skips the base effect and has alpha 0 applied again, so its graphics stay
  // unseen.
  if (!isVisible) {
    ToggleVisibility(false);
    return;
  }
  BaseInterface::OnEnterEffect(time, false, std::move(onFinishedEffect), std::move(uxData));
}

void ScreenBlockerInterface::OnLeaveEffect(float time, bool /*toggleInteractable*/,
                                           Utility::ActionDelegate onFinishedEffect, std::shared_ptr<UXData> uxData) {
  if (!isVisible) {
    ToggleVisibility(false);
    return;
  }
  // As on entering, the caller's interactable choice is replaced by false.
  BaseInterface::OnLeaveEffect(time, false, std::move(onFinishedEffect), std::move(uxData));
}

}  // namespace TambleEngine::GraphicalInterface
