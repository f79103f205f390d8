// The summed change of an object whose step has one state record, made in
// one pass: what the record arithmetic makes of it in four (Copy, Sub, Sub,
// Add), with the same float operations in the same order, so that it ends
// bit for bit the same, not-a-number, infinities and signed zeros included.
#pragma once

#include <bit>
#include <cstdint>

#include "engine_objects/GameObject.h"
#include "engine_objects/Scripting/ObjectStateData.h"

namespace TambleEngine::DataType::Scripting {

struct SingleChange {
  // GameObject's state groups that the change can move (ChangedStateGroups).
  std::uint8_t groups = 0;
  // Zero() of the change.
  bool zero = false;
};

// delta = Copy(initial), Sub(initial), then Add of (changed - initial), as
// the script system's sum of one record does; changed may be initial.
// Inline: a worker runs it for nearly every script.
inline SingleChange SetSingleChange(ObjectStateData& delta, const ObjectStateData& initial,
                                    const ObjectStateData& changed) {
  // Everything is read before delta is written: the compiler cannot know
  // that it is neither of the two.
  const ObjectStateData& s = initial;
  const ObjectStateData& c = changed;
  // As Zero and ChangedStateGroups test them: a float is 0 when its bits
  // but the sign are (not-a-number and infinities are not).
  const auto any = [](const float* values, int count) {
    std::uint32_t bits = 0;
    for (int i = 0; i < count; ++i) bits |= std::bit_cast<std::uint32_t>(values[i]);
    return (bits << 1) != 0;
  };
  // Copy's value less itself (0, or not a number for an infinity), plus
  // the change's difference: Sub, then Add, field by field.
  const auto sum = [](float from, float to) { return (from - from) + (to - from); };
  const float pos[3] = {sum(s.xPos, c.xPos), sum(s.yPos, c.yPos), sum(s.zPos, c.zPos)};
  const float rot[3] = {sum(s.xRot, c.xRot), sum(s.yRot, c.yRot), sum(s.zRot, c.zRot)};
  const float scale[3] = {sum(s.xScale, c.xScale), sum(s.yScale, c.yScale), sum(s.zScale, c.zScale)};
  const float size[2] = {sum(s.xTambleBoundSize, c.xTambleBoundSize), sum(s.yTambleBoundSize, c.yTambleBoundSize)};
  const float angVel[3] = {sum(s.xAngVel, c.xAngVel), sum(s.yAngVel, c.yAngVel), sum(s.zAngVel, c.zAngVel)};
  const float force[3] = {sum(s.xForce, c.xForce), sum(s.yForce, c.yForce), sum(s.zForce, c.zForce)};

  // The velocity rule of the three steps (see CombineVelocity). The copy
  // less the initial record:
  float vel[3] = {s.xVel, s.yVel, s.zVel};
  float priority = s.priorityVel;
  bool velocityChanged = s.changedVelocity;
  const bool initialMoves = s.xVel != 0 || s.yVel != 0 || s.zVel != 0;
  if (!(s.kinematic && s.contactguid != s.guid) && s.priorityVel >= s.priorityVel && initialMoves) {
    vel[0] = s.xVel - s.xVel;
    vel[1] = s.yVel - s.yVel;
    vel[2] = s.zVel - s.zVel;
    velocityChanged = true;
  }
  // The changed record less the initial one:
  float recordVel[3] = {c.xVel, c.yVel, c.zVel};
  float recordPriority = c.priorityVel;
  if (!(c.kinematic && s.contactguid != c.guid)) {
    if (s.priorityVel >= c.priorityVel && initialMoves) {
      recordVel[0] = c.xVel - s.xVel;
      recordVel[1] = c.yVel - s.yVel;
      recordVel[2] = c.zVel - s.zVel;
    }
    if (s.priorityVel > c.priorityVel) recordPriority = s.priorityVel;
  }
  // Added to the first:
  if (!(s.kinematic && c.contactguid != s.guid)) {
    const float priorityBefore = priority;
    if (recordPriority >= priority && (recordVel[0] != vel[0] || recordVel[1] != vel[1] || recordVel[2] != vel[2])) {
      vel[0] = recordVel[0];
      vel[1] = recordVel[1];
      vel[2] = recordVel[2];
      velocityChanged = true;
    }
    if (recordPriority > priorityBefore) priority = recordPriority;
  }
  const bool destroyedNow = s.destroyed || c.destroyed;
  const bool animating = s.playingAnimation || c.playingAnimation;

  delta = s;
  delta.xPos = pos[0], delta.yPos = pos[1], delta.zPos = pos[2];
  delta.xRot = rot[0], delta.yRot = rot[1], delta.zRot = rot[2];
  delta.xScale = scale[0], delta.yScale = scale[1], delta.zScale = scale[2];
  delta.xTambleBoundSize = size[0], delta.yTambleBoundSize = size[1];
  delta.priorityVel = priority;
  delta.xVel = vel[0], delta.yVel = vel[1], delta.zVel = vel[2];
  delta.xAngVel = angVel[0], delta.yAngVel = angVel[1], delta.zAngVel = angVel[2];
  delta.xForce = force[0], delta.yForce = force[1], delta.zForce = force[2];
  delta.changedVelocity = velocityChanged;
  delta.destroyed = destroyedNow;
  delta.playingAnimation = animating;

  SingleChange result;
  if (any(pos, 3)) result.groups |= GameObject::statePosition;
  if (any(rot, 3)) result.groups |= GameObject::stateRotation;
  if (any(scale, 3)) result.groups |= GameObject::stateScale;
  if (priority >= 0) result.groups |= GameObject::stateVelocity;
  const bool moves = (result.groups & GameObject::stateVelocity) != result.groups;
  result.zero = !moves && !any(size, 2) && !any(angVel, 3) && !any(force, 3) && !velocityChanged && !destroyedNow;
  return result;
}

}  // namespace TambleEngine::DataType::Scripting
