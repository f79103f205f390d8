// The flat state record that level scripts read and change in place of game
// objects, and the record arithmetic (copy, difference, sum, zero test) that
// combines the changes of all scripts of an object into one.
#pragma once

#include <cstdint>

namespace TambleEngine::DataType::Scripting {

class ObjectStateData {
public:
  static constexpr float equalsPrecision = 0.01f;

  float xPos = 0, yPos = 0, zPos = 0;
  float xRot = 0, yRot = 0, zRot = 0;
  float xScale = 0, yScale = 0, zScale = 0;
  float xTambleBoundSize = 0, yTambleBoundSize = 0;
  bool kinematic = false;
  bool isStatic = false;
  // Below 0 the record asks for no velocity.
  float priorityVel = -1;
  float xVel = 0, yVel = 0, zVel = 0;
  float xAngVel = 0, yAngVel = 0, zAngVel = 0;
  float xForce = 0, yForce = 0, zForce = 0;
  float xUp = 0, yUp = 0;
  float xRight = 0, yRight = 0;
  // Contact records only.
  float xNormal = 0, yNormal = 0;
  float xPoint = 0, yPoint = 0;
  float impulse = 0;
  float xColVel = 0, yColVel = 0;
  float mass = 0;
  std::uint32_t guid = 0xFFFFFFFFu;
  // The object whose script owns the record.
  std::uint32_t contactguid = 0xFFFFFFFFu;
  std::uint32_t blueprintID = 0xFFFFFFFFu;
  std::int32_t tag = 0x7FFFFFFF;
  bool destroyed = false;
  bool playingAnimation = false;
  bool changedVelocity = false;

  // Every field back to its default.
  void Init();
  void Copy(const ObjectStateData& other) { *this = other; }
  // Floats within equalsPrecision (strictly), everything else exactly.
  bool Equals(const ObjectStateData& other) const;
  static bool FloatEquals(float a, float b, float precision) { return (a > b ? a - b : b - a) < precision; }
  // No change: position, rotation, scale, angular velocity, force and sheet
  // size all exactly 0, and neither a velocity change nor a destruction.
  bool Zero() const;
  // this += other; a velocity is carried as an absolute value by priority.
  void Add(const ObjectStateData& other);
  // this -= other.
  void Sub(const ObjectStateData& other);

private:
  // A kinematic object's velocity changes only through its own records.
  bool VelocityProtectedFrom(const ObjectStateData& source) const { return kinematic && source.contactguid != guid; }
  void CombineVelocity(const ObjectStateData& source, bool add);
  template <class Op>
  void Combine(const ObjectStateData& source, Op op, bool add);
};

}  // namespace TambleEngine::DataType::Scripting
