/*
 * Moves the hand with coroutines that advance it once a frame. The public motion calls turn their
 * targets into coroutine arguments and pass through StartCoroutineAction, which keeps the handle
 * in currentCoroutine, so a new request replaces the running one. Rectangles and canvas points are
 * approached by world position, while screen places and drag ends are approached by anchors in
 * view space with a zero offset. Gestures go to the animator found in OnInit. Hands are listed in
 * a shared live list from OnInit until DestroyInterface.
 */
#include "widgets/TouchIndicationInterface.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/Random.h"
#include "platform/engine/Clock.h"
#include "platform/engine/World.h"
#include "shell/effects/UIAnimator.h"
#include "shell/effects/UITweens.h"
#include "shell/utility/UtilityCoroutine.h"
#include "widgets/OverlayGeometry.h"
#include "widgets/OverlayList.h"

namespace TambleEngine::GraphicalInterface {

using Platform::Engine::Clock;
using Platform::Engine::EndOfFrame;
using Platform::Engine::Routine;
using Platform::Engine::SceneObject;
using Platform::UI::RectTransform;
using Platform::UI::Vector2;
using Platform::UI::Vector3;
namespace Geometry = OverlayGeometry;

namespace {

OverlayList<TouchIndicationInterface>& Live() { return OverlayList<TouchIndicationInterface>::Live(); }

float FrameTime() { return static_cast<float>(Clock::DeltaTime()); }

// Share of a move done after `timer` seconds: 0.225 s of the 0.45 s gives 0.5. The cap at 1 keeps
// a long frame from carrying the hand past its target, and lets the follow loops run on with t at
// 1.
float Progress(float timer) { return std::min(1.0f, timer / TouchIndicationInterface::standardLerpTime); }

}  // namespace

void TouchIndicationInterface::DestroyAll() { Live().DestroyAll(); }

const std::vector<Platform::Engine::Handle<TouchIndicationInterface>>& TouchIndicationInterface::ObjectList() {
  return Live().Items();
}

void TouchIndicationInterface::OnInit() {
  BaseInterface::OnInit();
  // Without a UIAnimator the pointer stays null, and the gestures and the drag's hold flag then do
  // nothing.
  if (auto* animator = GetSceneObject().GetComponent<UIAnimator>()) animationHandler = &animator->Get();
  Live().Add(*this);
  Clear();
}

void TouchIndicationInterface::OnClear() {
  BaseInterface::OnClear();
  if (indicationArrow) indicationArrow->GetSceneObject().SetActive(false);
  if (indicationPopUp) indicationPopUp->GetSceneObject().SetActive(false);
}

bool TouchIndicationInterface::DestroyInterface() {
  // A refusal leaves everything as it was, the running motion and the list entry included.
  if (!CanDestroy()) return false;
  // Stopped before the teardown, so the routine does not move a hand that is being taken apart.
  currentCoroutine.Stop();
  if (auto* animator = GetSceneObject().GetComponent<UIAnimator>()) Platform::Engine::Destroy(animator);
  animationHandler = nullptr;
  BaseInterface::DestroyInterface();
  Live().Remove(*this);
  return true;
}

void TouchIndicationInterface::StartCoroutineAction(Routine routine) {
  currentCoroutine.Stop();
  Clear();
  // The handle is kept because it is what the next motion or DestroyInterface uses to stop this
  // one.
  currentCoroutine = Utility::Coroutine::SafeStartCoroutine(*this, std::move(routine), false);
}

// --- Motions ---

void TouchIndicationInterface::ToRectTransformAndDoAction(RectTransform* toObject, Utility::ActionDelegate onFinished) {
  // A null target returns before StartCoroutineAction, so a motion already running goes on and
  // onFinished is dropped. The same holds for ToTransformAndDoAction.
  if (!toObject) return;
  const Vector3 world = toObject->Position();
  StartCoroutineAction(ToPositionAndDoActionCo({world.x, world.y}, std::move(onFinished)));
}

void TouchIndicationInterface::ToPositionAndDoAction(Vector2 toPosition, Utility::ActionDelegate onFinished) {
  StartCoroutineAction(ToPositionAndDoActionCo(toPosition, std::move(onFinished)));
}

void TouchIndicationInterface::ToTransformAndDoAction(SceneObject* toTransform, Utility::ActionDelegate onFinished) {
  if (!toTransform) return;
  // The screen position is read once, here. If the object moves during the glide, the hand still
  // goes to the old place; FollowTransformAndDoAction is the one that reads it anew.
  StartCoroutineAction(ToScreenPositionAndDoActionCo(Geometry::ScreenPosOf(*toTransform), std::move(onFinished)));
}

void TouchIndicationInterface::FollowRectTransformAndDoAction(RectTransform* toObject, Utility::ActionDelegate action) {
  // Null is not turned away here: the old motion stops, the action still runs, and the follow loop
  // ends at once because its handle is empty.
  StartCoroutineAction(FollowTransformAndDoActionCo(RectHandle(toObject), std::move(action)));
}

void TouchIndicationInterface::FollowTransformAndDoAction(SceneObject* followTransform,
                                                          Utility::ActionDelegate action) {
  StartCoroutineAction(FollowTransformAndDoActionCo(ObjectHandle(followTransform), std::move(action)));
}

void TouchIndicationInterface::IndicateDrag(SceneObject* from, SceneObject* to, Utility::ActionDelegate onArrived) {
  // A missing object becomes a fixed end at screen position (0, 0), since MakeEnd gets both the
  // null object and that position.
  const Vector2 fromScreen = from ? Geometry::ScreenPosOf(*from) : Vector2{};
  const Vector2 toScreen = to ? Geometry::ScreenPosOf(*to) : Vector2{};
  StartCoroutineAction(IndicateDragBaseCo(MakeEnd(from, fromScreen), MakeEnd(to, toScreen), std::move(onArrived)));
}

void TouchIndicationInterface::IndicateDrag(SceneObject* from, Vector2 to, Utility::ActionDelegate onArrived) {
  const Vector2 fromScreen = from ? Geometry::ScreenPosOf(*from) : Vector2{};
  StartCoroutineAction(IndicateDragBaseCo(MakeEnd(from, fromScreen), MakeEnd(nullptr, to), std::move(onArrived)));
}

void TouchIndicationInterface::IndicateDrag(Vector2 from, SceneObject* to, Utility::ActionDelegate onArrived) {
  const Vector2 toScreen = to ? Geometry::ScreenPosOf(*to) : Vector2{};
  StartCoroutineAction(IndicateDragBaseCo(MakeEnd(nullptr, from), MakeEnd(to, toScreen), std::move(onArrived)));
}

void TouchIndicationInterface::IndicateDrag(Vector2 from, Vector2 to, Utility::ActionDelegate onArrived) {
  StartCoroutineAction(IndicateDragBaseCo(MakeEnd(nullptr, from), MakeEnd(nullptr, to), std::move(onArrived)));
}

Routine TouchIndicationInterface::ToPositionAndDoActionCo(Vector2 toPosition, Utility::ActionDelegate action) {
  float timer = 0.0f;
  for (bool first = true;; first = false) {
    if (!first && timer > standardLerpTime) {
      action();
      co_return;
    }
    const float t = Progress(timer);
    timer += FrameTime();
    // Blends from where the hand is now, not from a stored start, so the steps compound and the
    // move slows toward its end. With frames of 0.1 s, t is 0, then 0.22, then 0.44, which leaves
    // 0.78 x 0.56 = 0.43 of the way.
    if (rootObj) rootObj->SetPosition(Geometry::Lerp(rootObj->Position(), {toPosition.x, toPosition.y, 0.0f}, t));
    co_await EndOfFrame();
  }
}

Routine TouchIndicationInterface::ToScreenPositionAndDoActionCo(Vector2 screenPos, Utility::ActionDelegate action) {
  const Vector2 target = Geometry::ToView(screenPos);
  // The starting anchors are stored once and the blend runs from them, so this glide has an even
  // pace, unlike ToPositionAndDoActionCo. Without a rootObj the time still passes and the action
  // still runs.
  const Vector2 startMin = rootObj ? rootObj->AnchorMin() : Vector2{};
  const Vector2 startMax = rootObj ? rootObj->AnchorMax() : Vector2{};
  float timer = 0.0f;
  while (timer < standardLerpTime) {
    const float t = timer / standardLerpTime;
    if (rootObj) {
      rootObj->SetAnchors(Geometry::Lerp(startMin, target, t), Geometry::Lerp(startMax, target, t));
      // The anchors alone carry the place, so an offset left from an earlier placement must be
      // cleared or the hand would sit beside the target.
      rootObj->SetAnchoredPosition({0.0f, 0.0f});
    }
    timer += FrameTime();
    co_await EndOfFrame();
  }
  action();
}

Routine TouchIndicationInterface::FollowTransformAndDoActionCo(RectHandle followRect, Utility::ActionDelegate action) {
  action();
  float timer = 0.0f;
  // The handle is asked again after each wait, because the target can be destroyed between frames;
  // that ends the routine. Once 0.45 s have passed t stays at 1 and the hand sits on the target.
  while (const RectTransform* rect = followRect.Get()) {
    const float t = Progress(timer);
    timer += FrameTime();
    if (rootObj) rootObj->SetPosition(Geometry::Lerp(rootObj->Position(), rect->Position(), t));
    co_await EndOfFrame();
  }
}

Routine TouchIndicationInterface::FollowTransformAndDoActionCo(ObjectHandle followObject,
                                                               Utility::ActionDelegate action) {
  action();
  float timer = 0.0f;
  while (const SceneObject* object = followObject.Get()) {
    // Worked out anew each frame, so the hand keeps up when the object's place on screen changes.
    const Vector2 view = Geometry::ToView(Geometry::ScreenPosOf(*object));
    const float t = Progress(timer);
    timer += FrameTime();
    if (rootObj) {
      rootObj->SetAnchors(Geometry::Lerp(rootObj->AnchorMin(), view, t), Geometry::Lerp(rootObj->AnchorMax(), view, t));
      rootObj->SetAnchoredPosition({0.0f, 0.0f});
    }
    co_await EndOfFrame();
  }
}

// --- Drag demonstration ---

TouchIndicationInterface::DragEnd TouchIndicationInterface::MakeEnd(SceneObject* object, Vector2 screenPos) {
  DragEnd end;
  end.object = object;
  // Kept apart from the handle, so Evaluate can tell an end that never had an object from one
  // whose object was destroyed.
  end.hasObject = object != nullptr;
  if (object) end.rect = object->GetComponent<RectTransform>();
  end.lastViewPos = Geometry::ToView(screenPos);
  return end;
}

// A fixed end returns its stored position. Otherwise a live rectangle is read first, and the
// object's screen place is used when there is no rectangle; both refresh lastViewPos, which is the
// fallback once neither can be read.
Vector2 TouchIndicationInterface::Evaluate(DragEnd& end) {
  if (!end.hasObject) return end.lastViewPos;
  if (const RectTransform* rect = end.rect.Get()) {
    end.lastViewPos = Geometry::ViewPosOf(*rect);
  } else if (!end.rect && end.object) {
    end.lastViewPos = Geometry::ToView(Geometry::ScreenPosOf(*end.object));
  }
  // A destroyed end keeps the place it was last seen at.
  return end.lastViewPos;
}

void TouchIndicationInterface::PointArrow(Vector2 direction) {
  if (!indicationArrow) return;
  // The arrow's right side along the drag, in world terms.
  const RectTransform* parent = indicationArrow->Parent();
  const float parentRotation = parent ? Geometry::WorldRotationOf(*parent) : 0.0f;
  // atan2 uses both signs, so it covers the full circle: direction (0, 1) gives 90 degrees. The
  // parent's turn is then taken off because the rotation set is local; under a parent turned by 30
  // the arrow gets 60.
  const float worldDegrees = std::atan2(direction.y, direction.x) * 180.0f / std::numbers::pi_v<float>;
  indicationArrow->SetLocalRotation(worldDegrees - parentRotation);
}

// Swings between the ends until stopped or until rootObj is null. movingTo tells the current leg,
// timer its progress, and shouldWait with waitDeadline the rest at its end. Both ends are
// evaluated on every pass, so moving objects are tracked.
Routine TouchIndicationInterface::IndicateDragBaseCo(DragEnd from, DragEnd to, Utility::ActionDelegate onArrived) {
  SetTrigger(dragTrigger);
  float timer = 0.0f;
  Vector2 startMin = rootObj ? rootObj->AnchorMin() : Vector2{};
  Vector2 startMax = rootObj ? rootObj->AnchorMax() : Vector2{};
  bool firstIteration = true;
  bool movingTo = true;
  bool shouldWait = true;
  // The first hold is counted from here, before the first leg, and shouldWait starts true so it is
  // not set again on arrival. Later holds are counted from the arrival.
  double waitDeadline = Clock::Time() + dragHoldTime;
  while (rootObj) {
    Vector2 fromPos = Evaluate(from);
    Vector2 toPos = Evaluate(to);
    if (firstIteration) {
      // The first pass puts the hand straight on the from end, wherever it was, and takes those
      // anchors as the start of the first leg.
      Geometry::PinAnchors(*rootObj, fromPos);
      startMin = rootObj->AnchorMin();
      startMax = rootObj->AnchorMax();
      firstIteration = false;
      fromPos = Evaluate(from);
      toPos = Evaluate(to);
    }
    const Vector2 target = movingTo ? toPos : fromPos;
    const float t = Progress(timer);
    if (indicationArrow) {
      // The arrow shows on the way to the far end and during the rest there, and is hidden on the
      // way back. It grows with the leg: at t = 0.5 its x and y scale is 0.6.
      indicationArrow->GetSceneObject().SetActive(movingTo);
      indicationArrow->SetLocalScale(Geometry::Lerp(Vector3{0.2f, 0.2f, 1.0f}, Vector3{1.0f, 1.0f, 1.0f}, t));
    }
    const float endsApart = Geometry::Distance(fromPos, toPos);
    if (timer <= standardLerpTime) {
      // Ends that nearly coincide give no usable direction, so the arrow keeps its last rotation.
      if (endsApart > 0.01f) PointArrow(toPos - fromPos);
      rootObj->SetAnchors(Geometry::Lerp(startMin, target, t), Geometry::Lerp(startMax, target, t));
      rootObj->SetAnchoredPosition({0.0f, 0.0f});
    } else {
      if (!shouldWait) {
        shouldWait = true;
        waitDeadline = Clock::Time() + dragHoldTime;
      }
      if (waitDeadline > Clock::Time()) {
        // Pinned again on each resting frame, so the hand stays on an end that moves.
        Geometry::PinAnchors(*rootObj, target);
      } else {
        shouldWait = false;
        // The next leg starts from the anchors the rest left behind, and the timer goes back to
        // zero with them; without both, the hand would jump when it turns round.
        startMin = rootObj->AnchorMin();
        startMax = rootObj->AnchorMax();
        timer = 0.0f;
        movingTo = !movingTo;
      }
    }
    // Measures the gap between the two ends, not the hand's distance to either. The delegate is
    // emptied before it is called, so later passes find nothing to run.
    if (endsApart < arrivedDistance && onArrived) std::exchange(onArrived, {})();
    // After the first round the flag is true while resting at the from end and travelling to the
    // other, and false while resting there and returning. The first outward leg has both values
    // true, so it runs with the flag false.
    if (animationHandler) animationHandler->SetBool(dragHoldBool, shouldWait != movingTo);
    timer += FrameTime();
    co_await EndOfFrame();
  }
}

// --- Gestures ---

void TouchIndicationInterface::SetTrigger(const char* name) {
  if (animationHandler) animationHandler->SetTrigger(name);
}

void TouchIndicationInterface::PlayClick() { SetTrigger(clickTrigger); }
void TouchIndicationInterface::PlayPoint() { SetTrigger(pointTrigger); }
void TouchIndicationInterface::PlayPinch() { SetTrigger(pinchTrigger); }
void TouchIndicationInterface::PlayRotation() { SetTrigger(rotateTrigger); }
void TouchIndicationInterface::PlayIdle() { SetTrigger(idleTrigger); }
void TouchIndicationInterface::PlayTransformationSequence() { SetTrigger(transformationSequenceTrigger); }

void TouchIndicationInterface::PlayPopUpObject() {
  if (!indicationPopUp || !rootObj) return;
  SceneObject& mark = indicationPopUp->GetSceneObject();
  RectTransform& markRect = RectTransform::Of(mark);
  mark.SetActive(true);
  Platform::UI::Color color = indicationPopUp->GetColor();
  // An earlier fade may have left the mark transparent, so full alpha is restored before it shows
  // again.
  color.a = 1.0f;
  indicationPopUp->SetColor(color);
  markRect.SetLocalScale({0.3f, 0.3f, 0.3f});
  constexpr float fullTurn = 2.0f * std::numbers::pi_v<float>;
  // Two separate angles are drawn, so the spot lies anywhere in a box around the hand, not on an
  // ellipse. The factor scales with the screen: a Value() of 0.5 gives 0.075, at most 75 units
  // sideways on a screen 1000 wide.
  const float angleX = TambleEngine::Utility::Random::Value() * fullTurn;
  const float angleY = TambleEngine::Utility::Random::Value() * fullTurn;
  const float factor = 0.05f + TambleEngine::Utility::Random::Value() * 0.05f;
  const Vector2 screen = Geometry::ScreenSize();
  const Vector3 root = rootObj->Position();
  markRect.SetPosition(
      {root.x + std::sin(angleX) * factor * screen.x, root.y + std::cos(angleY) * factor * screen.y, root.z});
  // Tweens of an earlier pop-up are ended before new ones start; otherwise two fades or punches
  // would write to the same mark.
  UITweens::Runner().Kill(&markRect);
  UITweens::Runner().Kill(indicationPopUp);
  UITweens::PunchScale(markRect, {1.3f, 1.3f, 0.0f}, 0.48f, 3, 1.0f);
  // The fade runs on after this method returns, so its callbacks hold a handle and check it in
  // case the image is destroyed meanwhile.
  Platform::Engine::Handle<Platform::UI::Image> image(indicationPopUp);
  UITweens::Runner().Fade(
      indicationPopUp, [image] { return image ? image->GetColor() : Platform::UI::Color{}; },
      [image](const Platform::UI::Color& value) {
        if (image) image->SetColor(value);
      },
      0.0f, 0.8f);
}

}  // namespace TambleEngine::GraphicalInterface
