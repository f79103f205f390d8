/*
 * Computes velocity, force and spin changes on one state record. Additions may be cut down against
 * a limit, setters clamp the value itself, and LookAt derives a spin from positions. The
 * operations take limits by magnitude, and one at or below its threshold switches limiting off, so
 * a max of 0 means unlimited. A later velocity call replaces the priority stored by an earlier
 * one.
 */
#include "simulation/Scripting/Lua/Api/RecordOperations.h"

#include <algorithm>
#include <cmath>

namespace TambleEngine::Play::Systems::Api {
namespace {

float Sign(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }

constexpr float velocityThreshold = 0.1f;
constexpr float forceThreshold = 0.00001f;
constexpr float torqueThreshold = 0.01f;

// Each part of (x, y, z) held against the record's velocity.
void LimitAgainstVelocity(const DataType::Scripting::ObjectStateData& obj, float& x, float& y, float& z, float max) {
  x = RecordOperations::GetMaxAddValue(obj.xVel, x, max);
  y = RecordOperations::GetMaxAddValue(obj.yVel, y, max);
  z = RecordOperations::GetMaxAddValue(obj.zVel, z, max);
}

}  // namespace

float RecordOperations::GetMaxAddValue(float old, float add, float max) {
  const float sA = Sign(add);
  const float sO = Sign(old);
  const float sS = Sign(old + add);
  if (std::fabs(old + add) <= max || std::fabs(add) < 0.00001f) return add;
  // Pushing the same way, only the room left is granted. With old 4, add 3 and max 5, e is 1/3 and
  // 1 is returned; with old 6, e is negative and nothing is added.
  if (sA == sO) {
    const float e = ((max - sA * old) / add) * sA;
    return e < 0 ? 0.0f : e * add;
  }
  // The change crosses zero and overshoots the other side: old -2, add 10 and max 5 return 7,
  // which lands on 5. An addition from rest also comes here and gives max.
  if (sA == sS) return (std::fabs(old) + max) * sA;
  return add;
}

float RecordOperations::Clamp(float v, float maxValue) {
  const float max = std::fabs(maxValue);
  return max > velocityThreshold ? Sign(v) * std::min(std::fabs(v), max) : v;
}

void RecordOperations::AddVelocity(ObjectStateData& obj, float x, float y, float z, float maxValue, float priority) {
  const float max = std::fabs(maxValue);
  if (max > velocityThreshold) LimitAgainstVelocity(obj, x, y, z, max);
  obj.xVel += x;
  obj.yVel += y;
  obj.zVel += z;
  obj.priorityVel = priority;
  obj.changedVelocity = true;
}

void RecordOperations::SetVelocity(ObjectStateData& obj, float x, float y, float z, float maxValue, float priority) {
  obj.xVel = Clamp(x, maxValue);
  obj.yVel = Clamp(y, maxValue);
  obj.zVel = Clamp(z, maxValue);
  obj.changedVelocity = true;
  obj.priorityVel = priority;
}

void RecordOperations::SetVelocityX(ObjectStateData& obj, float value, float maxValue, float priority) {
  obj.xVel = Clamp(value, maxValue);
  obj.changedVelocity = true;
  obj.priorityVel = priority;
}

void RecordOperations::SetVelocityY(ObjectStateData& obj, float value, float maxValue, float priority) {
  obj.yVel = Clamp(value, maxValue);
  obj.changedVelocity = true;
  obj.priorityVel = priority;
}

void RecordOperations::AddForce(ObjectStateData& obj, float x, float y, float z, float maxValue) {
  const float max = std::fabs(maxValue);
  // Limited against the velocity, not the force.
  if (max > forceThreshold) LimitAgainstVelocity(obj, x, y, z, max);
  obj.xForce += x;
  obj.yForce += y;
  obj.zForce += z;
}

void RecordOperations::AddTorque(ObjectStateData& obj, float torque, float maxTorque) {
  const float max = std::fabs(maxTorque);
  if (max > torqueThreshold) {
    const float s = Sign(torque);
    const float b = std::fabs(obj.zAngVel + torque);
    // Takes the overshoot off the torque: spin 4, torque 3 and max 5 make b 7, so 1 is added and
    // the spin ends at 5.
    if (b > max) torque = s * std::max(std::fabs(torque) + (max - b), 0.0f);
  }
  obj.zAngVel += torque;
}

void RecordOperations::LookAt(ObjectStateData& obj, float xTarget, float yTarget, float speed) {
  const float dx = xTarget - obj.xPos;
  const float dy = yTarget - obj.yPos;
  const float d = std::sqrt(dx * dx + dy * dy);
  if (d == 0) return;
  const float nx = dx / d;
  const float ny = dy / d;
  // The side turned to the target is the one opposite the right vector. With a unit right vector c
  // is the cosine of the angle still to turn, and within about 2.6 degrees the spin is stopped.
  const float c = -(nx * obj.xRight) - (ny * obj.yRight);
  if (c > 0.999f) {
    obj.zAngVel = 0;
    return;
  }
  // Rounding can push c just outside [-1, 1], where acos gives NaN.
  const auto angle = static_cast<float>(std::acos(std::clamp(static_cast<double>(c), -1.0, 1.0)));
  const float ax = nx + obj.xRight;
  const float ay = ny + obj.yRight;
  const float m = std::sqrt(ax * ax + ay * ay);
  if (m == 0) return;
  const float s = Sign((ax / m) * obj.yRight - (ay / m) * obj.xRight);
  // The spin is the angle left in degrees times speed, so it falls as the turn closes in: 90
  // degrees at speed 2 gives 180.
  obj.zAngVel = angle * 57.295776f * speed * s;
}

}  // namespace TambleEngine::Play::Systems::Api
