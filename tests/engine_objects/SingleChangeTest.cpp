/*
 * Compares SetSingleChange, which computes an object's state change in one pass, with the longer
 * route through the record operations. Every snapshot is paired with every change, both routes run
 * on the same input, and their results are compared field by field as raw bits. The zero flag and
 * state groups returned by the fast route are checked against those derived from the long route's
 * record. Any change to the rules of Copy, Sub or Add therefore has to be made in SetSingleChange
 * as well.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine_objects/Scripting/ObjectStateChange.h"

using TambleEngine::DataType::GameObject;
using TambleEngine::DataType::Scripting::ObjectStateData;
using TambleEngine::DataType::Scripting::SetSingleChange;

namespace {

// Comparing floats with == would fail for this value even when both routes agree, which is one
// reason the results are compared as bits.
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

using Edit = std::function<void(ObjectStateData&)>;
// A named modification of a record. A null edit means the record is left as it is, so the edit
// must be tested before it is called.
struct Variant {
  const char* name;
  Edit edit;
};

// Every field as its bits, so that -0 and 0, and not-a-number payloads, differ.
std::vector<std::uint32_t> Bits(const ObjectStateData& r) {
  // Both records are flattened in the same fixed order. A field of ObjectStateData that is not
  // listed here goes uncompared, so a new field has to be added to one of the three lists.
  std::vector<std::uint32_t> bits;
  for (const float f : {r.xPos,
                        r.yPos,
                        r.zPos,
                        r.xRot,
                        r.yRot,
                        r.zRot,
                        r.xScale,
                        r.yScale,
                        r.zScale,
                        r.xTambleBoundSize,
                        r.yTambleBoundSize,
                        r.priorityVel,
                        r.xVel,
                        r.yVel,
                        r.zVel,
                        r.xAngVel,
                        r.yAngVel,
                        r.zAngVel,
                        r.xForce,
                        r.yForce,
                        r.zForce,
                        r.xUp,
                        r.yUp,
                        r.xRight,
                        r.yRight,
                        r.xNormal,
                        r.yNormal,
                        r.xPoint,
                        r.yPoint,
                        r.impulse,
                        r.xColVel,
                        r.yColVel,
                        r.mass}) {
    // Keeps the exact pattern: 0 and -0 compare equal as floats but give 0 and 0x80000000 here.
    bits.push_back(std::bit_cast<std::uint32_t>(f));
  }
  for (const std::uint32_t u : {r.guid, r.contactguid, r.blueprintID, static_cast<std::uint32_t>(r.tag)}) {
    bits.push_back(u);
  }
  for (const bool b : {r.kinematic, r.isStatic, r.destroyed, r.playingAnimation, r.changedVelocity}) {
    bits.push_back(b ? 1 : 0);
  }
  return bits;
}

// A snapshot as an object's FillState makes it.
ObjectStateData Snapshot() {
  // Fields not assigned below, such as priorityVel and the forces, keep the defaults of
  // ObjectStateData.
  ObjectStateData s;
  s.xPos = 1.5f, s.yPos = -2, s.zPos = 0;
  s.xRot = 0, s.yRot = 0, s.zRot = 30;
  s.xScale = 1, s.yScale = 2, s.zScale = 1;
  s.xTambleBoundSize = 3, s.yTambleBoundSize = 4;
  s.xVel = 0.75f, s.yVel = -1.5f, s.zVel = 0;
  s.zAngVel = 2;
  s.xUp = 0, s.yUp = 1, s.xRight = 1, s.yRight = 0;
  s.mass = 2;
  // Equal ids mean the record is the object's own. Variants that change just one of them make it a
  // record involving another object.
  s.guid = s.contactguid = 7;
  s.blueprintID = 3;
  s.tag = 5;
  return s;
}

}  // namespace

// The one-pass sum of an object's one record ends as the record arithmetic
// of the whole path (Copy, Sub, the record's Sub, Add), bit for bit, and
// with its zero test and state groups, over snapshots and changes that
// meet every rule: not-a-number, infinities, signed zeros, velocity
// priorities, kinematic objects and other objects' records, destruction.
TEST(SingleChange, EndsAsTheRecordArithmeticBitForBit) {
  // These edits shape the starting state, and every change below is then applied on top of each of
  // them.
  const Variant snapshots[] = {
      {"plain", nullptr},
      {"at rest", [](ObjectStateData& s) { s.xVel = s.yVel = 0; }},
      {"negative zeros", [](ObjectStateData& s) { s.xPos = s.zRot = s.yVel = -0.0f; }},
      {"an infinite position", [](ObjectStateData& s) { s.yPos = -infinity; }},
      {"not a number", [](ObjectStateData& s) { s.xScale = s.xVel = notANumber; }},
      {"a priority", [](ObjectStateData& s) { s.priorityVel = 1; }},
      {"a priority not a number", [](ObjectStateData& s) { s.priorityVel = notANumber; }},
      {"kinematic", [](ObjectStateData& s) { s.kinematic = true; }},
      {"kinematic, another's record",
       [](ObjectStateData& s) {
         // Paired with the plain kinematic case above, this shows whether the rule for kinematic
         // objects depends on whose record it is: here guid stays 7 while contactguid is 9.
         s.kinematic = true;
         s.contactguid = 9;
       }},
      {"velocity marked changed", [](ObjectStateData& s) { s.changedVelocity = true; }},
      {"destroyed and animating", [](ObjectStateData& s) { s.destroyed = s.playingAnimation = true; }},
  };
  // Each edit works on a copy of the snapshot, so it states the new value and not the difference.
  // Moving xPos from 1.5 to 1.75 is a change of 0.25, and turning zRot from 30 to -10 is one of
  // -40.
  const Variant changes[] = {
      {"none", nullptr},
      {"moves", [](ObjectStateData& c) { c.xPos += 0.25f; }},
      {"moves to -0", [](ObjectStateData& c) { c.zPos = -0.0f; }},
      {"turns and grows",
       [](ObjectStateData& c) {
         c.zRot = -10;
         c.yScale = 0.5f;
       }},
      {"sheet size, spin and force",
       [](ObjectStateData& c) {
         c.yTambleBoundSize = 1;
         c.xAngVel = 1;
         c.zAngVel = -3;
         c.zForce = 4;
       }},
      {"to infinity", [](ObjectStateData& c) { c.xRot = infinity; }},
      {"not a number", [](ObjectStateData& c) { c.yForce = notANumber; }},
      {"a velocity without priority", [](ObjectStateData& c) { c.yVel = 5; }},
      {"a velocity by priority 0",
       [](ObjectStateData& c) {
         c.priorityVel = 0;
         c.xVel = -4;
         c.changedVelocity = true;
       }},
      {"the same velocity by priority 2",
       [](ObjectStateData& c) {
         c.priorityVel = 2;
         c.changedVelocity = true;
       }},
      {"a stop below priority 0",
       [](ObjectStateData& c) {
         c.priorityVel = -0.5f;
         c.xVel = c.yVel = 0;
       }},
      {"a velocity not a number",
       [](ObjectStateData& c) {
         c.priorityVel = 1;
         c.zVel = notANumber;
       }},
      {"a priority not a number",
       [](ObjectStateData& c) {
         c.priorityVel = notANumber;
         c.xVel = 1;
       }},
      {"a record of another object",
       [](ObjectStateData& c) {
         c.guid = 11;
         c.kinematic = true;
         c.priorityVel = 3;
         c.xVel = 2;
       }},
      {"named by another object",
       [](ObjectStateData& c) {
         c.contactguid = 12;
         c.priorityVel = 3;
         c.yVel = 2;
       }},
      {"destroyed", [](ObjectStateData& c) { c.destroyed = true; }},
      {"flags taken back", [](ObjectStateData& c) { c.destroyed = c.playingAnimation = c.changedVelocity = false; }},
      {"identity and directions",
       [](ObjectStateData& c) {
         c.tag = 1;
         c.mass = 10;
         c.xUp = 1;
         c.impulse = 3;
       }},
  };
  for (const Variant& snapshot : snapshots) {
    ObjectStateData initial = Snapshot();
    if (snapshot.edit) snapshot.edit(initial);
    for (const Variant& change : changes) {
      // Names the pair in any failure, since the same few checks run for all 198 combinations.
      SCOPED_TRACE(std::string(snapshot.name) + ", " + change.name);
      ObjectStateData changed = initial;
      if (change.edit) change.edit(changed);

      // The reference route: the total starts as the snapshot less itself, the record becomes the
      // changed state less the snapshot, and the two are added. The first step can't be replaced
      // by an empty record, because in float arithmetic an infinity less itself is not a number,
      // and the fast route must reproduce that too.
      ObjectStateData record = changed;
      ObjectStateData whole;
      whole.Copy(initial);
      whole.Sub(initial);
      record.Sub(initial);
      whole.Add(record);

      ObjectStateData delta;
      // What the record held before must not matter.
      delta.xPos = delta.guid = 99;
      const auto sum = SetSingleChange(delta, initial, changed);
      EXPECT_EQ(Bits(delta), Bits(whole));
      // Zero and ChangedStateGroups read the finished record, while SetSingleChange works out both
      // answers during its single pass, so they could drift apart even when the fields agree.
      EXPECT_EQ(sum.zero, whole.Zero());
      EXPECT_EQ(sum.groups, GameObject::ChangedStateGroups(whole));
      if (change.edit == nullptr) {
        // A script that failed has the snapshot itself for its record.
        const auto same = SetSingleChange(delta, initial, initial);
        EXPECT_EQ(Bits(delta), Bits(whole));
        EXPECT_EQ(same.zero, sum.zero);
        EXPECT_EQ(same.groups, sum.groups);
      }
    }
  }
}
