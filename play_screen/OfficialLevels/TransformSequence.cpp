/*
 * Moves an object to a stored pose with a coroutine that interpolates once a frame. Play stops the
 * running move before starting the next, and the new routine reads the transform's present values
 * as its start, so an interrupted move continues from where it had got to.
 */
#include "play_screen/OfficialLevels/TransformSequence.h"

#include <algorithm>
#include <string>

#include "foundation/BehaviourExtensions.h"
#include "foundation/Debug.h"
#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace TambleEngine::GraphicalInterface::OfficialLevels {
namespace {

using Platform::Engine::Vec3;

// Works on each component alone. Euler angles pass through it too, so halfway from 350 to 10
// degrees is 180, not 0.
Vec3 Lerp(Vec3 from, Vec3 to, float t) {
  return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t};
}

}  // namespace

void TransformSequence::Play(int index) {
  if (index < 0 || index >= GetCount()) {
    Debug::LogError(std::string(fullClassName) + ": Invalid sequence: " + std::to_string(index) + ".");
    return;
  }
  // Must come before the start: two routines running together would both write the same transform.
  StopAllRoutines();
  moveCo = BehaviourExtensions::SafeStartCoroutine(*this, MoveIE(sequences[static_cast<std::size_t>(index)]), false);
}

// The pose is taken by value, so the waiting routine keeps its own copy even if `sequences`
// changes.
Platform::Engine::Routine TransformSequence::MoveIE(Sequence target) {
  Platform::Engine::Transform* transform = Platform::Engine::Transform::Of(GetSceneObject());
  if (transform == nullptr) co_return;
  const double start = Platform::Engine::Clock::Time();
  const Vec3 position = transform->LocalPosition();
  const Vec3 rotation = transform->LocalEulerAngles();
  const Vec3 scale = transform->LocalScale();
  for (double elapsed = 0; elapsed < target.time; elapsed = Platform::Engine::Clock::Time() - start) {
    // Progress follows the clock, not the frame count: 0.5 s into a 2 s move gives t = 0.25.
    const float t = std::clamp(static_cast<float>(elapsed / target.time), 0.0f, 1.0f);
    transform->SetLocalPosition(Lerp(position, target.position, t));
    transform->SetLocalEulerAngles(Lerp(rotation, target.rotation, t));
    transform->SetLocalScale(Lerp(scale, target.scale, t));
    co_await Platform::Engine::EndOfFrame();
  }
  // The routine stops with the component, so the transform is still there.
  transform->SetLocalPosition(target.position);
  transform->SetLocalEulerAngles(target.rotation);
  transform->SetLocalScale(target.scale);
}

}  // namespace TambleEngine::GraphicalInterface::OfficialLevels
