/*
 * Moves, tints and animates the dropper that shows a sampled colour. The page states what it wants
 * through Highlight, MoveTo, PlayDropAnimation or Reset, and these mostly store targets: a wanted
 * position, a wanted circle scale and a state boolean. UpdateCall then closes the gap to those
 * targets frame by frame and advances both animators. The doIdle flag decides whether the target
 * is the start place or the position given last. Init has to run before the first update, because
 * it records the start place and the circle's full scale.
 */
#include "photo/pages/ColorSamplingEyedropper.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/Debug.h"
#include "platform/ui/Screen.h"
#include "shell/services/MenuSoundPlayer.h"

namespace TambleEngine::GraphicalInterface::Editor {

namespace {

namespace UI = Platform::UI;
using Vector3 = UI::Vector3;

// The constructor builds one boolean and one state of the same name from each entry, and
// SetAnimState clears the whole list, so a new state has to be added here to take part in both.
constexpr std::string_view stateBooleans[] = {
    ColorSamplingNew::Eyedropper::idleState, ColorSamplingNew::Eyedropper::fillHoldState,
    ColorSamplingNew::Eyedropper::fillReleaseState, ColorSamplingNew::Eyedropper::dropState};

Vector3 Lerp(Vector3 from, Vector3 to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t};
}

float Length(Vector3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Spherical interpolation of two vectors: the direction turns along the arc
// and the length changes linearly. The circle's scales share one direction
// (or one of them is zero), where that is the plain interpolation.
Vector3 Slerp(Vector3 from, Vector3 to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float fromLength = Length(from);
  const float toLength = Length(to);
  // A vector of no length has no direction to divide out. The circle meets this case when it grows
  // from scale zero, and when it shrinks towards it.
  if (fromLength < 1e-6f || toLength < 1e-6f) return Lerp(from, to, t);
  const Vector3 a{from.x / fromLength, from.y / fromLength, from.z / fromLength};
  const Vector3 b{to.x / toLength, to.y / toLength, to.z / toLength};
  const float cosine = std::clamp(a.x * b.x + a.y * b.y + a.z * b.z, -1.0f, 1.0f);
  const float angle = std::acos(cosine);
  Vector3 direction = a;
  // For nearly parallel vectors the sine is close to zero and the weights would divide by it; the
  // start direction is then accurate enough.
  if (angle > 1e-4f) {
    const float s = std::sin(angle);
    const float wa = std::sin((1.0f - t) * angle) / s;
    const float wb = std::sin(t * angle) / s;
    direction = {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb};
  }
  const float length = fromLength + (toLength - fromLength) * t;
  return {direction.x * length, direction.y * length, direction.z * length};
}

float SquaredLength(Vector3 v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

UI::Color Transparent(UI::Color color) { return {color.r, color.g, color.b, 0.0f}; }

}  // namespace

ColorSamplingNew::Eyedropper::Eyedropper() {
  auto graphics = std::make_shared<UI::AnimatorController>();
  for (std::string_view state : stateBooleans) {
    graphics->parameters.push_back({std::string(state), UI::AnimatorParameterType::Bool});
    graphics->states.push_back({std::string(state)});
  }
  graphics->parameters.push_back({animSpeedParameter, UI::AnimatorParameterType::Float});
  for (std::string_view state : stateBooleans) {
    graphics->transitions.push_back({"", std::string(state), {{std::string(state), UI::AnimatorCondition::Mode::If}}});
  }
  graphicsAnimator = std::make_unique<UI::Animator>(graphics);
  auto root = std::make_shared<UI::AnimatorController>();
  root->parameters.push_back({wavingTrigger, UI::AnimatorParameterType::Trigger});
  root->states.push_back({"Rest"});
  root->states.push_back({"Waving"});
  root->transitions.push_back({"", "Waving", {{wavingTrigger, UI::AnimatorCondition::Mode::If}}});
  rootAnimator = std::make_unique<UI::Animator>(root);
}

void ColorSamplingNew::Eyedropper::Init() {
  if (!rootObj || !filledColorImage || !colorCircle) {
    Debug::LogError(std::string(className) + ": Variable wasn't assigned.");
  }
  // The dropper's parent marks the rest place. UpdateCall reads its position anew while idle, so
  // the dropper follows a layout that moves.
  if (rootObj) eyeDropperStartObject = rootObj->Parent();
  // Taken before UpdateCall starts changing the scale, since this is the size a held press grows
  // the circle back to.
  if (colorCircle) startColorCircleScale = colorCircle->GetRectTransform().LocalScale();
  graphicsAnimator->SetFloat(animSpeedParameter, animSpeed);
  Reset(false);
}

void ColorSamplingNew::Eyedropper::ShowFilling(bool shown) {
  if (filledColorImage) filledColorImage->GetSceneObject().SetActive(shown);
}

// With true, the colour, the animation state and the wanted position stay, so a dropper holding a
// picked colour remains where it is; the circle shrinks away and the waving starts again. With
// false, it also turns transparent and heads back to its start place.
void ColorSamplingNew::Eyedropper::Reset(bool resetAnimationOnly) {
  if (!resetAnimationOnly) {
    ShowFilling(false);
    if (filledColorImage) filledColorImage->SetColor(Transparent(filledColorImage->GetColor()));
    if (colorCircle) colorCircle->SetColor(Transparent(colorCircle->GetColor()));
    lastHighlightState = HighlightState::INVALID;
    SetAnimState(idleState);
    graphicsAnimator->SetFloat(animSpeedParameter, animSpeed);
    doIdle = true;
  }
  // OnLeave switched the animators off, so they are switched on again here, provided the object is
  // active in the scene.
  if (rootObj && rootObj->GetSceneObject().ActiveInHierarchy()) {
    rootAnimator->SetEnabled(true);
    graphicsAnimator->SetEnabled(true);
    rootAnimator->SetTrigger(wavingTrigger);
  }
  wantedColorCircleScale = {};
  lastIdleTime = 0.0f;
}

void ColorSamplingNew::Eyedropper::Highlight(UI::Color color, Vector3 position, HighlightState state) {
  if (filledColorImage) filledColorImage->SetColor(color);
  if (colorCircle) colorCircle->SetColor(color);
  // False keeps the move timer running while the finger drags. Once it has passed moveTime the
  // factor is 1 and the dropper sits exactly on the finger.
  MoveTo(position, false);
  switch (state) {
    case HighlightState::INVALID:
      ShowFilling(false);
      SetAnimState(idleState);
      wantedColorCircleScale = {};
      break;
    case HighlightState::TOGGLE:
      ShowFilling(true);
      SetAnimState(fillHoldState);
      wantedColorCircleScale = startColorCircleScale;
      break;
    case HighlightState::FILL:
      ShowFilling(true);
      SetAnimState(fillReleaseState);
      wantedColorCircleScale = {};
      MenuSoundPlayer::PlayIfNamed(suckInSound);
      break;
  }
  lastHighlightState = state;
}

void ColorSamplingNew::Eyedropper::MoveTo(Vector3 position, bool newMoveAction) {
  // A new flight starts at factor 0 again; with the old timer the dropper could jump to the target
  // in one frame.
  if (newMoveAction) lastBeganMoveTime = 0.0f;
  wantedPos = position;
  doIdle = false;
}

void ColorSamplingNew::Eyedropper::UpdateCall(float deltaTime) {
  if (idleAfterDrop) {
    idleAfterDrop = false;
    SetAnimState(idleState);
  }
  // Two timers, one for following and one for returning. The one not in use is held at zero, so a
  // change of direction starts gently.
  float* timer = &lastBeganMoveTime;
  if (doIdle) {
    lastBeganMoveTime = 0.0f;
    if (eyeDropperStartObject) wantedPos = eyeDropperStartObject->Position();
    timer = &lastIdleTime;
  } else {
    lastIdleTime = 0.0f;
  }
  // The factor is read before the timer advances, so a move's first frame stays put; after 0.35 of
  // the 0.7 seconds it covers half of the remaining gap.
  const float factor = std::min(1.0f, *timer / moveTime);
  *timer += deltaTime;
  if (rootObj) rootObj->SetPosition(Lerp(rootObj->Position(), wantedPos, factor));
  if (colorCircle) {
    UI::RectTransform& circle = colorCircle->GetRectTransform();
    const Vector3 scale = circle.LocalScale();
    // The rate is a share of the remaining gap per second: growing at 15 with a frame of 0.02
    // seconds closes 30 percent of it. Squared lengths are enough to compare sizes.
    const float rate = SquaredLength(scale) > SquaredLength(wantedColorCircleScale) ? shrinkRate : growRate;
    circle.SetLocalScale(Slerp(scale, wantedColorCircleScale, deltaTime * rate));
  }
  rootAnimator->Update(deltaTime);
  graphicsAnimator->Update(deltaTime);
}

bool ColorSamplingNew::Eyedropper::HasReachedWantedPos() {
  hasReachedWantedPos = false;
  if (rootObj) {
    const Vector3 at = rootObj->Position();
    const float dx = at.x - wantedPos.x;
    const float dy = at.y - wantedPos.y;
    // Depth is ignored. On a screen 1000 pixels wide the dropper has arrived within 10 pixels, so
    // DropColor need not wait for an exact match.
    hasReachedWantedPos = std::sqrt(dx * dx + dy * dy) <= arrivalFraction * static_cast<float>(UI::Screen::Width());
  }
  return hasReachedWantedPos;
}

void ColorSamplingNew::Eyedropper::PlayDropAnimation() {
  SetAnimState(dropState);
  idleAfterDrop = true;
}

void ColorSamplingNew::Eyedropper::SetAnimState(std::string_view name) {
  // Clearing the whole list first keeps a single state boolean on, which AnimState relies on when
  // it returns the first one it finds.
  for (std::string_view state : stateBooleans) graphicsAnimator->SetBool(state, false);
  graphicsAnimator->SetBool(name, true);
}

std::string ColorSamplingNew::Eyedropper::AnimState() const {
  for (std::string_view state : stateBooleans) {
    if (graphicsAnimator->GetBool(state)) return std::string(state);
  }
  return {};
}

void ColorSamplingNew::Eyedropper::OnLeave() {
  rootAnimator->SetEnabled(false);
  graphicsAnimator->SetEnabled(false);
}

}  // namespace TambleEngine::GraphicalInterface::Editor
