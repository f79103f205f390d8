/*
 * Checks the tag flags, the ObjectStateData record and the part of it that is stored as JSON. The
 * flag tests cover containment, names and the sign bit. In the record tests Sub takes the snapshot
 * from a script's result and leaves the change, Add sums the changes and lets velocity priority
 * decide, and Zero and Equals judge what comes out. Merge puts these steps in their order for
 * several of the tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine_objects/Scripting/ObjectStateContainer.h"
#include "engine_objects/TagItemFlags.h"
#include "foundation/BinaryCollectionArray.h"
#include "foundation/JUtility.h"

using namespace TambleEngine;
using Flags = TambleEngine::Play::TagItemFlags;
using TAG = Flags::TAG;
using Selection = Flags::SelectionType;
using TambleEngine::DataType::Scripting::ObjectStateContainer;
using TambleEngine::DataType::Scripting::ObjectStateData;

TEST(TagFlags, ContainsAndTheAllConvention) {
  for (const Flags::Member& member : Flags::Members<TAG>()) {
    const auto flag = static_cast<TAG>(member.value);
    // ALL does not have Ground's bit, so it contains every listed member but that one, itself
    // included.
    EXPECT_EQ(Flags::Contains(TAG::ALL, flag), flag != TAG::Ground) << member.name;
    EXPECT_TRUE(Flags::Contains(flag, static_cast<TAG>(0)));
  }
  const std::array<TAG, 2> wanted{TAG::Player, TAG::Goal};
  EXPECT_TRUE(Flags::ContainsAny(TAG::Goal | TAG::Trap, std::span<const TAG>(wanted)));
  EXPECT_FALSE(Flags::ContainsAny(TAG::Trap, std::span<const TAG>(wanted)));
  EXPECT_FALSE(Flags::ContainsAny(TAG::ALL, std::span<const TAG>()));
  // One shared bit is enough: Player overlaps with ALL, and Ground beside it does not spoil that.
  EXPECT_TRUE(Flags::Overlaps(TAG::ALL, TAG::Player | TAG::Ground));
  EXPECT_FALSE(Flags::Overlaps(TAG::ALL, TAG::Ground));
  EXPECT_EQ(Flags::Separate(TAG::Player | TAG::Goal, TAG::Goal), TAG::Player);
  EXPECT_EQ(Flags::Combine(Selection::Trap, Selection::Creature), static_cast<Selection>(12));
}

TEST(TagFlags, ToStringListsMembersAscendingAsUnsigned) {
  EXPECT_EQ(Flags::ToString(static_cast<TAG>(0)), "0");
  EXPECT_EQ(Flags::ToString(TAG::Player | TAG::ContentObject), "ContentObject | Player");
  // Ground is the sign bit. Sorted as a signed number it would come first; as unsigned it comes
  // last.
  EXPECT_EQ(Flags::ToString(TAG::Ground | TAG::ContentObject), "ContentObject | Ground");
  const std::string all = Flags::ToString(TAG::ALL);
  EXPECT_TRUE(all.starts_with("ContentObject | MapObject | "));
  EXPECT_TRUE(all.ends_with(" | LockScale | ALL"));
  EXPECT_EQ(all.find("Ground"), std::string::npos);
  EXPECT_EQ(Flags::ToString(Selection::Creature), "None | Creature") << "None is contained in every value";
}

TEST(TagFlags, TagsKeepEveryBitThroughJson) {
  // Ground makes a tag negative as a 32-bit integer, alone or with Player, and the bit must
  // survive the way through text.
  const std::vector<TAG> tags = {TAG::Ground, TAG::Ground | TAG::Player, TAG::ALL, static_cast<TAG>(128 | 262144)};
  for (const TAG tag : tags) {
    Json stored = Json::object();
    stored["tag"] = tag;
    const Json read = Json::parse(stored.dump());
    // Starts as ALL, so that a Get which left it untouched would be caught by the tags that
    // differ.
    TAG back = TAG::ALL;
    ASSERT_TRUE(Utility::JUtility::Get(read, "tag", back));
    EXPECT_EQ(back, tag) << stored.dump();
  }
  Json ground = Json::object();
  ground["tag"] = TAG::Ground;
  EXPECT_EQ(ground.dump(), R"({"tag":-2147483648})") << "Ground is written as a negative integer";
}

namespace {

// With the default owner, guid and contactguid are both 1 and the record is the object's own;
// another owner makes it a contact's.
ObjectStateData WithVelocity(float x, float y, float priority, std::uint32_t owner = 1) {
  ObjectStateData r;
  r.guid = 1;
  r.contactguid = owner;
  r.xVel = x;
  r.yVel = y;
  r.priorityVel = priority;
  return r;
}

// The script system's merge of one object's results against their snapshot.
ObjectStateData Merge(const ObjectStateData& initial, std::vector<ObjectStateData> results) {
  // The snapshot minus itself gives zeros but keeps identity and flags, which the kinematic rule
  // in Add goes by.
  ObjectStateData delta;
  delta.Copy(initial);
  delta.Sub(initial);
  // results was passed by value, so Sub works on copies and the caller's records stay whole.
  for (ObjectStateData& r : results) {
    r.Sub(initial);
    delta.Add(r);
  }
  return delta;
}

ObjectStateData Snapshot(bool kinematic = false) {
  ObjectStateData s;
  s.guid = 1;
  s.contactguid = 1;
  s.kinematic = kinematic;
  // Not at the origin, so that a merge which forgot to take off the snapshot would give 11 and not
  // 1.
  s.xPos = 10;
  s.yPos = 20;
  return s;
}

}  // namespace

TEST(ObjectState, DefaultsCopyAndInit) {
  ObjectStateData r;
  EXPECT_EQ(r.priorityVel, -1);
  EXPECT_EQ(r.guid, 0xFFFFFFFFu);
  EXPECT_EQ(r.tag, 0x7FFFFFFF);
  ObjectStateData contact;
  contact.impulse = 2.5f;
  contact.changedVelocity = true;
  r.Copy(contact);
  EXPECT_EQ(r.impulse, 2.5f);
  EXPECT_TRUE(r.changedVelocity);
  r.Init();
  EXPECT_TRUE(r.Equals(ObjectStateData()));
}

TEST(ObjectState, MovesOfAllScriptsAddUp) {
  ObjectStateData initial = Snapshot();
  ObjectStateData a = initial, b = initial;
  a.xPos += 1;
  b.yPos += 2;
  const ObjectStateData delta = Merge(initial, {a, b});
  EXPECT_EQ(delta.xPos, 1);
  EXPECT_EQ(delta.yPos, 2);
  EXPECT_FALSE(delta.Zero());
  EXPECT_TRUE(Merge(initial, {initial, initial}).Zero());
}

TEST(ObjectState, HighestVelocityPriorityWinsInEitherOrder) {
  const ObjectStateData initial = Snapshot();
  const auto low = [&] { ObjectStateData r = initial; r.xVel = 3; r.priorityVel = 1; return r; }();
  const auto high = [&] { ObjectStateData r = initial; r.yVel = 5; r.priorityVel = 2; return r; }();
  for (const auto& order : {std::vector{low, high}, std::vector{high, low}}) {
    // With low first, (3, 0) at priority 1 is replaced by (0, 5) at priority 2, not added to it;
    // the other way round low comes too late to count.
    ObjectStateData delta = Merge(initial, order);
    EXPECT_TRUE(delta.changedVelocity);
    EXPECT_EQ(delta.priorityVel, 2);
    EXPECT_EQ(delta.xVel, 0);
    EXPECT_EQ(delta.yVel, 5);
  }
  const auto other = [&] { ObjectStateData r = initial; r.xVel = 7; r.priorityVel = 1; return r; }();
  EXPECT_EQ(Merge(initial, {low, other}).xVel, 7) << "among equal priorities the last merged wins";
  EXPECT_EQ(Merge(initial, {other, low}).xVel, 3);

  const auto unasked = [&] { ObjectStateData r = initial; r.xVel = 9; return r; }();
  ObjectStateData target = initial;
  target.Add(unasked);
  EXPECT_EQ(target.priorityVel, -1) << "a velocity without priority never gets one";
}

TEST(ObjectState, KinematicObjectsIgnoreOtherObjectsContactVelocities) {
  for (const bool kinematic : {true, false}) {
    const ObjectStateData initial = Snapshot(kinematic);
    ObjectStateData contact = initial;
    contact.contactguid = 2;  // made by another object's collision script
    contact.xVel = 4;
    contact.yVel = 4;
    contact.priorityVel = 5;
    ObjectStateData delta = Merge(initial, {contact});
    ObjectStateData applied = initial;
    applied.priorityVel = -1;
    // For the kinematic object the velocity was already refused inside Merge, as changedVelocity
    // shows, so there is none left to add here.
    applied.Add(delta);
    EXPECT_EQ(applied.xVel, kinematic ? 0 : 4) << kinematic;
    EXPECT_EQ(delta.changedVelocity, !kinematic);
  }
  ObjectStateData own = WithVelocity(4, 4, 5, 1);
  ObjectStateData kinematicTarget = WithVelocity(0, 0, -1);
  kinematicTarget.kinematic = true;
  kinematicTarget.Add(own);
  EXPECT_EQ(kinematicTarget.xVel, 4) << "its own records still move it";
}

TEST(ObjectState, SubRemovesVelocityOnlyWhenOneIsSet) {
  ObjectStateData target = WithVelocity(5, 5, 1);
  // A velocity of (0, 0) takes nothing away and sets no mark, but its priority of 3 is taken over
  // all the same. The next Sub takes 2 from 5 and sets the mark.
  target.Sub(WithVelocity(0, 0, 3));
  EXPECT_EQ(target.xVel, 5);
  EXPECT_FALSE(target.changedVelocity);
  EXPECT_EQ(target.priorityVel, 3);
  target.Sub(WithVelocity(2, 0, 3));
  EXPECT_EQ(target.xVel, 3);
  EXPECT_TRUE(target.changedVelocity);
}

TEST(ObjectState, ZeroAndFlags) {
  ObjectStateData r = WithVelocity(0, 0, -1);
  r.playingAnimation = true;
  EXPECT_TRUE(r.Zero()) << "only playing an animation is no change";
  r.changedVelocity = true;
  EXPECT_FALSE(r.Zero()) << "a velocity change counts even with zero velocity";
  ObjectStateData d;
  d.Add([] { ObjectStateData s; s.destroyed = true; s.playingAnimation = true; return s; }());
  EXPECT_TRUE(d.destroyed);
  EXPECT_TRUE(d.playingAnimation);
  EXPECT_FALSE(d.Zero());
  d.Sub([] { ObjectStateData s; s.destroyed = false; return s; }());
  EXPECT_TRUE(d.destroyed) << "Sub leaves the flags";
  ObjectStateData forced;
  // -0 counts as zero, but no tolerance is given: 1e-30 in a bound size is already a change.
  forced.zForce = -0.0f;
  EXPECT_TRUE(forced.Zero());
  forced.xTambleBoundSize = 1e-30f;
  EXPECT_FALSE(forced.Zero());
}

TEST(ObjectState, EqualsWithinOneHundredth) {
  // A difference as large as the tolerance counts as unequal; it has to be smaller.
  EXPECT_FALSE(ObjectStateData::FloatEquals(0, 0.01f, 0.01f));
  EXPECT_TRUE(ObjectStateData::FloatEquals(0, 0.005f, 0.01f));
  ObjectStateData a, b;
  b.xPos = 0.009f;
  b.impulse = -0.009f;
  EXPECT_TRUE(a.Equals(b));
  b.mass = 0.011f;
  EXPECT_FALSE(a.Equals(b));
  b.mass = 0;
  b.tag = 0;
  EXPECT_FALSE(a.Equals(b)) << "integers compare exactly";
  b.tag = a.tag;
  b.changedVelocity = true;
  EXPECT_FALSE(a.Equals(b));
}

TEST(ObjectStateContainer, StoredFieldsRoundTripAndOthersStay) {
  BinaryCollectionArray collection;
  ObjectStateContainer written;
  written.xPos = -0.0f;
  written.zRot = 0.1f;
  // JSON has no number for NaN, so the text has to carry it some other way and give NaN back, not
  // 0, which would be a valid priority.
  written.priorityVel = std::numeric_limits<float>::quiet_NaN();
  written.kinematic = true;
  written.zAngVel = 3.4028235e38f;
  written.mass = 5;  // not stored
  const Json json = written.Serialize(collection, SerializeAttribute::Flag::Play);
  std::vector<std::string> keys;
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"xPos", "yPos", "zPos", "xRot", "yRot", "zRot", "xScale", "yScale", "zScale",
                                            "priorityVel", "kinematic", "isStatic", "xVel", "yVel", "zVel", "xAngVel",
                                            "yAngVel", "zAngVel"}));
  ObjectStateContainer read;
  read.Deserialize(Json::parse(json.dump()), collection, SerializeAttribute::Flag::Edit);
  // -0 == 0 is true, so only the sign bit shows whether the minus came through.
  EXPECT_TRUE(std::signbit(read.xPos));
  EXPECT_EQ(read.zRot, 0.1f);
  EXPECT_TRUE(std::isnan(read.priorityVel)) << "a NaN priority stays not-a-number, so it asks for no velocity";
  EXPECT_TRUE(read.kinematic);
  EXPECT_EQ(read.zAngVel, 3.4028235e38f);
  EXPECT_EQ(read.mass, 0);

  // A key that is absent leaves its field alone: yPos keeps 8 and priorityVel its default.
  ObjectStateContainer partial;
  partial.yPos = 8;
  partial.Deserialize(Json::parse(R"({"xPos": 3})"), collection, SerializeAttribute::Flag::Edit);
  EXPECT_EQ(partial.xPos, 3);
  EXPECT_EQ(partial.yPos, 8);
  EXPECT_EQ(partial.priorityVel, -1);
}
