/*
 * Grows four panels from the screen edges until they frame one UI rectangle. Set turns the
 * rectangle into four target anchors and starts LerpMasks, which moves the panels one step per
 * frame. The routine reads the targets from members, so they must be stored before it starts.
 * Panels are laid out through anchors, in fractions of the screen from 0 at the left or bottom
 * edge to 1 at the right or top.
 */
#include "widgets/MaskIndicationInterface.h"

#include "foundation/Debug.h"
#include "platform/engine/Clock.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/utility/UtilityCoroutine.h"
#include "widgets/OverlayGeometry.h"
#include "widgets/OverlayList.h"

namespace TambleEngine::GraphicalInterface {

using Platform::Engine::Clock;
using Platform::Engine::Routine;
using Platform::UI::RectTransform;
using Platform::UI::Vector2;
namespace Geometry = OverlayGeometry;

namespace {

OverlayList<MaskIndicationInterface>& Live() { return OverlayList<MaskIndicationInterface>::Live(); }

// A panel at zero thickness on its screen edge.
void ResetPanel(RectTransform& panel, Vector2 anchorMin, Vector2 anchorMax) {
  // With zero offset and size delta the panel spans exactly its anchors, so moving one anchor is
  // enough to grow it.
  panel.SetAnchors(anchorMin, anchorMax);
  panel.SetAnchoredPosition({0.0f, 0.0f});
  panel.SetSizeDelta({0.0f, 0.0f});
}

}  // namespace

void MaskIndicationInterface::DestroyAll() { Live().DestroyAll(); }

const std::vector<Platform::Engine::Handle<MaskIndicationInterface>>& MaskIndicationInterface::ObjectList() {
  return Live().Items();
}

void MaskIndicationInterface::OnInit() {
  BaseInterface::OnInit();
  // An object with a part missing is not listed, and Set ignores it too.
  if (!raycastBlocker || !leftMask || !rightMask || !topMask || !botMask) {
    Debug::LogError(ClassName() + ": A variable wasn't assigned.");
    return;
  }
  Live().Add(*this);
  canvasEventCaller = GetSceneObject().GetComponent<CanvasEventCaller>();
  SetActive(false);
}

bool MaskIndicationInterface::DestroyInterface() {
  if (!CanDestroy()) return false;
  // LerpMasks dereferences the panels, so it is stopped before the base tears the interface down.
  lerpRoutine.Stop();
  BaseInterface::DestroyInterface();
  Live().Remove(*this);
  return true;
}

void MaskIndicationInterface::OnEnterEffect(float time, bool /*toggleInteractable*/,
                                            Utility::ActionDelegate onFinishedEffect, std::shared_ptr<UXData> uxData) {
  BaseInterface::OnEnterEffect(time, false, std::move(onFinishedEffect), std::move(uxData));
}

void MaskIndicationInterface::OnLeaveEffect(float time, bool /*toggleInteractable*/,
                                            Utility::ActionDelegate onFinishedEffect, std::shared_ptr<UXData> uxData) {
  BaseInterface::OnLeaveEffect(time, false, std::move(onFinishedEffect), std::move(uxData));
}

void MaskIndicationInterface::Set(RectTransform& rectTransform, bool blockInput) {
  if (!raycastBlocker || !leftMask || !rightMask || !topMask || !botMask) return;
  SetActive(true);
  if (CanvasEventCaller* caller = canvasEventCaller.Get()) caller->SetBlockRaycast(blockInput);
  Utility::ToggleUIRaycastInteractable(GetSceneObject(), blockInput, false);

  const Vector2 screen = Geometry::ScreenSize();
  // The rectangle's middle rather than its pivot, so that a rectangle
  // pivoted at a corner is still framed by the hole.
  const auto corners = rectTransform.GetWorldCorners();
  const Vector2 centre = Geometry::ToView({(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f});
  const Vector2 scale = Geometry::WorldScaleOf(rectTransform);
  const Vector2 size = rectTransform.Size();
  // Half the size as a fraction of the screen. A rectangle 200 wide at scale 1 on a screen 1000
  // wide gives w = 0.1; centred at 0.5, the left panel is to end at 0.4 and the right one to start
  // at 0.6.
  const float w = size.x * scale.x * 0.5f / screen.x;
  const float h = size.y * scale.y * 0.5f / screen.y;

  ResetPanel(*leftMask, {0.0f, 0.0f}, {0.0f, 1.0f});
  leftWantedAnchorMax = {centre.x - w, 1.0f};
  ResetPanel(*rightMask, {1.0f, 0.0f}, {1.0f, 1.0f});
  rightWantedAnchorMin = {centre.x + w, 0.0f};
  ResetPanel(*botMask, {0.0f, 0.0f}, {1.0f, 0.0f});
  botWantedAnchorMax = {1.0f, centre.y - h};
  ResetPanel(*topMask, {0.0f, 1.0f}, {1.0f, 1.0f});
  topWantedAnchorMin = {0.0f, centre.y + h};

  // Set may be called again while a slide runs; two routines would then move the same anchors.
  lerpRoutine.Stop();
  lerpRoutine = Utility::Coroutine::SafeStartCoroutine(*this, LerpMasks(), false);
}

// The panels ease towards their targets by repeated interpolation and stay
// where they are when the time is up: no final snap.
Routine MaskIndicationInterface::LerpMasks() {
  raycastBlocker->GetSceneObject().SetActive(true);
  const double start = Clock::Time();
  while (true) {
    const double elapsed = Clock::Time() - start;
    // Tested before any movement, so f below stays under 1.
    if (elapsed >= lerpTime) {
      raycastBlocker->GetSceneObject().SetActive(false);
      co_return;
    }
    const float f = static_cast<float>(elapsed / lerpTime);
    // Each step starts from the present anchor, so progress compounds: with f at 0.1 and then 0.2,
    // a panel has covered 0.1 and then 0.1 + 0.9 * 0.2 = 0.28 of its way.
    leftMask->SetAnchorMax(Geometry::Lerp(leftMask->AnchorMax(), leftWantedAnchorMax, f));
    rightMask->SetAnchorMin(Geometry::Lerp(rightMask->AnchorMin(), rightWantedAnchorMin, f));
    botMask->SetAnchorMax(Geometry::Lerp(botMask->AnchorMax(), botWantedAnchorMax, f));
    topMask->SetAnchorMin(Geometry::Lerp(topMask->AnchorMin(), topWantedAnchorMin, f));
    // The bottom and top panels span between the side panels.
    const float leftEdge = leftMask->AnchorMax().x;
    const float rightEdge = rightMask->AnchorMin().x;
    // Only the y of the bottom and top lerps survives: x is overwritten with this frame's side
    // panel edges, which is why those move first.
    botMask->SetAnchors({leftEdge, botMask->AnchorMin().y}, {rightEdge, botMask->AnchorMax().y});
    topMask->SetAnchors({leftEdge, topMask->AnchorMin().y}, {rightEdge, topMask->AnchorMax().y});
    co_await Platform::Engine::EndOfFrame();
  }
}

}  // namespace TambleEngine::GraphicalInterface
