/*
 * Compares state records and does the arithmetic that merges changes. Add and Sub share one pass
 * that treats most floats as plain sums but hands velocity to a priority rule, since competing
 * velocities replace each other instead of adding up. The field lists drive the comparison and the
 * zero test, while the arithmetic spells the same summed fields out, so a new summed field belongs
 * in both places.
 */
#include "engine_objects/Scripting/ObjectStateData.h"

#include <functional>

namespace TambleEngine::DataType::Scripting {
namespace {

using Field = float ObjectStateData::*;
using R = ObjectStateData;

// Summed before the velocity rule, in this order: position, rotation, scale, sheet size.
constexpr Field summedFirst[] = {&R::xPos,   &R::yPos,   &R::zPos,   &R::xRot,
                                 &R::yRot,   &R::zRot,   &R::xScale, &R::yScale,
                                 &R::zScale, &R::xTambleBoundSize, &R::yTambleBoundSize};
// Summed after it: angular velocity, force.
constexpr Field summedLast[] = {&R::xAngVel, &R::yAngVel, &R::zAngVel, &R::xForce, &R::yForce, &R::zForce};
// Compared by Equals besides the summed ones.
constexpr Field otherFloats[] = {&R::priorityVel, &R::xVel,    &R::yVel,    &R::zVel,   &R::xUp,
                                 &R::yUp,         &R::xRight,  &R::yRight,  &R::xNormal, &R::yNormal,
                                 &R::xPoint,      &R::yPoint,  &R::impulse, &R::xColVel, &R::yColVel,
                                 &R::mass};

template <class Fields, class Test>
bool All(const Fields& fields, Test test) {
  for (const Field field : fields) {
    if (!test(field)) return false;
  }
  return true;
}

}  // namespace

// Assigning a fresh record takes the defaults from the member initialisers, so the identifiers
// become 0xFFFFFFFF and priorityVel -1, not 0.
void ObjectStateData::Init() { *this = ObjectStateData(); }

bool ObjectStateData::Equals(const ObjectStateData& o) const {
  // A not-a-number never counts as close, even to itself, because its comparison with the
  // precision is false.
  const auto close = [&](Field f) { return FloatEquals(this->*f, o.*f, equalsPrecision); };
  return All(summedFirst, close) && All(summedLast, close) && All(otherFloats, close) && kinematic == o.kinematic &&
         isStatic == o.isStatic && guid == o.guid && contactguid == o.contactguid && blueprintID == o.blueprintID &&
         tag == o.tag && destroyed == o.destroyed && playingAnimation == o.playingAnimation &&
         changedVelocity == o.changedVelocity;
}

bool ObjectStateData::Zero() const {
  // Exact comparison: a negative zero passes, a not-a-number does not. Velocity values are not
  // looked at, only changedVelocity, so a record that merely carries a velocity can still be zero.
  const auto zero = [&](Field f) { return this->*f == 0; };
  return All(summedFirst, zero) && All(summedLast, zero) && !changedVelocity && !destroyed;
}

// Field by field as the lists above, written out: this runs several times
// per scripted object and step.
template <class Op>
void ObjectStateData::Combine(const ObjectStateData& source, Op op, bool add) {
  xPos = op(xPos, source.xPos);
  yPos = op(yPos, source.yPos);
  zPos = op(zPos, source.zPos);
  xRot = op(xRot, source.xRot);
  yRot = op(yRot, source.yRot);
  zRot = op(zRot, source.zRot);
  xScale = op(xScale, source.xScale);
  yScale = op(yScale, source.yScale);
  zScale = op(zScale, source.zScale);
  xTambleBoundSize = op(xTambleBoundSize, source.xTambleBoundSize);
  yTambleBoundSize = op(yTambleBoundSize, source.yTambleBoundSize);
  CombineVelocity(source, add);
  xAngVel = op(xAngVel, source.xAngVel);
  yAngVel = op(yAngVel, source.yAngVel);
  zAngVel = op(zAngVel, source.zAngVel);
  xForce = op(xForce, source.xForce);
  yForce = op(yForce, source.yForce);
  zForce = op(zForce, source.zForce);
}

// Sub turns a velocity into a difference and Add puts a velocity in whole. With equal priorities,
// 5 less 3 gives 2, but adding a record with 3 to one with 2 gives 3, not 5. A protected record
// keeps its velocity, priority and flag as they were.
void ObjectStateData::CombineVelocity(const ObjectStateData& source, bool add) {
  if (!VelocityProtectedFrom(source)) {
    const float priorityBefore = priorityVel;
    // Add carries a differing velocity over whole; Sub takes a set one off.
    const bool applies = add ? (source.xVel != xVel || source.yVel != yVel || source.zVel != zVel)
                             : (source.xVel != 0 || source.yVel != 0 || source.zVel != 0);
    // An equal priority is enough, so among equals the record added last wins; a lower one leaves
    // the velocity alone.
    if (source.priorityVel >= priorityVel && applies) {
      xVel = add ? source.xVel : xVel - source.xVel;
      yVel = add ? source.yVel : yVel - source.yVel;
      zVel = add ? source.zVel : zVel - source.zVel;
      changedVelocity = true;
    }
    // The priority rises even if the velocity did not apply: equal velocities at priorities 1 and
    // 2 leave priority 2 and changedVelocity as it was.
    if (source.priorityVel > priorityBefore) priorityVel = source.priorityVel;
  }
}

void ObjectStateData::Add(const ObjectStateData& source) {
  Combine(source, std::plus<float>(), true);
  // Both flags stick: once one added record sets them, later additions cannot clear them. Sub does
  // not touch them.
  destroyed = destroyed || source.destroyed;
  playingAnimation = playingAnimation || source.playingAnimation;
}

void ObjectStateData::Sub(const ObjectStateData& source) { Combine(source, std::minus<float>(), false); }

}  // namespace TambleEngine::DataType::Scripting
