/*
 * Moves a set of markers along a path in an endless loop. Set stores the path points and gets the
 * effect running through HandleOnEnable, which starts the movement routine; that one starts the
 * activation routine, which releases the markers one by one. At the end of each frame every active
 * marker gains progress, GetPathPosition turns the progress into a place, and the marker closes in
 * on that place. The two routines share only the markers: one switches them on and resets them,
 * the other skips those that are still off.
 */
#include "widgets/UIInterpolatePath.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface {

using Platform::Engine::Routine;
using Platform::UI::Vector3;

namespace {

// The progress a marker gains per second at speed factor 1.
constexpr float baseSpeed = 0.15f;
// How fast a marker closes on its place along the path, per second.
constexpr float followRate = 30.0f;

float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Length(Vector3 v) { return std::sqrt(v.LengthSquared()); }

// The spherical interpolation of two points as seen from the origin: the
// direction turns by the fraction of the angle between them and the length
// goes straight from one to the other; t is clamped to 0..1.
Vector3 Slerp(Vector3 from, Vector3 to, float t) {
  // MoveMarkers passes the frame time times 30, which exceeds 1 when a frame lasts longer than a
  // thirtieth of a second; the clamp then lands on the target instead of shooting past it.
  t = std::clamp(t, 0.0f, 1.0f);
  const float fromLength = Length(from);
  const float toLength = Length(to);
  // A point at the origin has no direction to turn from, so the way there is a straight line.
  if (fromLength < 1e-6f || toLength < 1e-6f) return from + (to - from) * t;
  const Vector3 a = from * (1.0f / fromLength);
  const Vector3 b = to * (1.0f / toLength);
  const float cosAngle = std::clamp(Dot(a, b), -1.0f, 1.0f);
  const float angle = std::acos(cosAngle);
  const float length = fromLength + (toLength - fromLength) * t;
  // For parallel or opposite directions the sine is near zero and the division below would blow
  // up, so these go straight too.
  if (angle < 1e-5f || std::sin(angle) < 1e-5f) return from + (to - from) * t;
  const float s = std::sin(angle);
  const Vector3 direction = a * (std::sin((1.0f - t) * angle) / s) + b * (std::sin(t * angle) / s);
  return direction * length;
}

}  // namespace

// --- InterpolateObject ---

Vector3 UIInterpolatePath::InterpolateObject::Position() const { return transform ? transform->Position() : Vector3{}; }

void UIInterpolatePath::InterpolateObject::SetPosition(Vector3 position) {
  if (transform) transform->SetPosition(position);
}

bool UIInterpolatePath::InterpolateObject::Active() const {
  return transform && transform->GetSceneObject().ActiveInHierarchy();
}

void UIInterpolatePath::InterpolateObject::SetActive(bool active) {
  if (transform) transform->GetSceneObject().SetActive(active);
}

void UIInterpolatePath::InterpolateObject::SetName(const std::string& name) {
  if (transform) transform->GetSceneObject().SetName(name);
}

// Wraps the progress at the end of the path. With an old value of 0.985 and a step of 0.01, the
// new value 0.995 reaches 0.99, so the marker keeps just 0.01 and passedOver tells MoveMarkers to
// jump.
void UIInterpolatePath::InterpolateObject::SetInterpolateValue(float newValue, bool& passedOver) {
  passedOver = newValue >= restartValue;
  const float value = passedOver ? newValue - interpolateValue : newValue;
  interpolateValue = std::max(0.0f, value);
}

// --- The effect ---

void UIInterpolatePath::Set(std::vector<Platform::UI::RectTransform*> path) {
  pathObjects.clear();
  for (Platform::UI::RectTransform* point : path) pathObjects.emplace_back(point);
  if (GetSceneObject().ActiveInHierarchy()) {
    HandleOnEnable();
  } else {
    GetSceneObject().SetActive(true);
  }
}

void UIInterpolatePath::HandleOnEnable() {
  BaseUIVisualEffect::HandleOnEnable();
  // Without points there is nowhere to go, so the object goes off again before a routine starts.
  if (pathObjects.empty()) {
    GetSceneObject().SetActive(false);
    return;
  }
  StartEffectRoutine(MovementRoutine());
}

// Each leg between two points takes the same share of progress, whatever its length. With four
// points, 0.5 gives s = 1.5, halfway between the second and the third. Values outside 0 to 1 stay
// at the nearest end, and a point whose handle is empty counts as the origin.
Vector3 UIInterpolatePath::GetPathPosition(float normalizedValue) const {
  if (pathObjects.empty()) return {};
  const float s = static_cast<float>(pathObjects.size() - 1) * normalizedValue;
  const auto last = static_cast<float>(pathObjects.size() - 1);
  const float i0 = std::clamp(std::floor(s), 0.0f, last);
  const float i1 = std::clamp(std::ceil(s), 0.0f, last);
  const auto& from = pathObjects[static_cast<std::size_t>(i0)];
  const auto& to = pathObjects[static_cast<std::size_t>(i1)];
  const Vector3 a = from ? from->Position() : Vector3{};
  const Vector3 b = to ? to->Position() : Vector3{};
  return a + (b - a) * (s - i0);
}

// The gaps between markers come from this delay alone: each starts at the first point,
// activationTimeInterval seconds after the one before.
Routine UIInterpolatePath::ActivationRoutine() {
  for (InterpolateObject& marker : interpolateObjects) marker.SetActive(false);
  for (std::size_t i = 0; i < interpolateObjects.size(); ++i) {
    InterpolateObject& marker = interpolateObjects[i];
    marker.SetActive(true);
    if (!pathObjects.empty()) {
      marker.ResetInterpolateValue();
      marker.SetPosition(GetPathPosition(0.0f));
    }
    co_await Platform::Engine::Seconds(activationTimeInterval);
  }
}

Routine UIInterpolatePath::MovementRoutine() {
  StartEffectRoutine(ActivationRoutine());
  const Platform::Engine::Handle<UIInterpolatePath> self(this);
  for (;;) {
    co_await Platform::Engine::EndOfFrame();
    // The object may be destroyed during the wait, so the handle is checked before any member is
    // touched.
    if (!self) co_return;
    if (!GetSceneObject().ActiveInHierarchy()) {
      DoDisable();
      co_return;
    }
    MoveMarkers(static_cast<float>(Platform::Engine::Clock::DeltaTime()));
  }
}

void UIInterpolatePath::MoveMarkers(float deltaTime) {
  // At speed factor 1 a pass takes about 6.6 seconds, 0.99 divided by 0.15.
  float step = deltaTime * baseSpeed * moveSpeedMult;
  // Longer paths take proportionally longer with linearSpeed: four points cut the step to a
  // quarter.
  if (linearSpeed && !pathObjects.empty()) step /= static_cast<float>(pathObjects.size());
  for (InterpolateObject& marker : interpolateObjects) {
    if (!marker.Active()) continue;
    bool passedOver = false;
    marker.SetInterpolateValue(marker.GetInterpolateValue() + step, passedOver);
    const Vector3 target = GetPathPosition(marker.GetInterpolateValue());
    // A marker that starts again jumps, as easing would drag it visibly back across the path.
    // Otherwise it covers part of the remaining way, half of it at 60 frames per second.
    marker.SetPosition(passedOver ? target : Slerp(marker.Position(), target, deltaTime * followRate));
  }
}

}  // namespace TambleEngine::GraphicalInterface
