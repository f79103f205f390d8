/*
 * Checks how an object's state travels out into an ObjectStateData record and back. FillState
 * writes the object into a record, a test edits it, and SetToState applies it under the object's
 * rules; AddStateChange takes a record of differences and applies that in one call. The comparing
 * tests send two equal objects down a long and a short path and expect the same motion, listener
 * calls and destroyed state. Listeners are registered by address and have to be taken off before
 * they go.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>

#include "support/NativeFixture.h"

using namespace TestSupport;
using Scripting::ObjectStateData;

namespace {

class StateExchange : public NativeFixture {};

// Velocities are only counted, because a velocity set to the value it already has leaves no trace
// in the object, just a call. Forces are kept in order, because no getter used here reads a force
// back.
struct Listener : GameObject::SetVelocityListener, GameObject::AddForceListener {
  int velocities = 0;
  std::vector<std::array<float, 2>> forces;
  void OnSetVelocity(float, float, float) override { ++velocities; }
  void OnAddForce(float x, float y) override { forces.push_back({x, y}); }
};

// Transform, velocity and spin, for comparing two objects.
std::array<float, 12> Motion(GameObject& object) {
  // Slots 0 to 2 hold the position, 3 to 5 the rotation, 6 to 8 the scale, 9 and 10 the velocity
  // in x and y, 11 the spin. EXPECT_EQ compares the floats with ==, so -0 matches 0, while a NaN
  // fails the comparison even when both objects have it.
  std::array<float, 12> values{};
  object.GetPosition(values[0], values[1], values[2]);
  object.GetRotation(values[3], values[4], values[5]);
  object.GetScale(values[6], values[7], values[8]);
  object.GetVelocity(values[9], values[10]);
  values[11] = object.GetAngularVelocity();
  return values;
}

}  // namespace

TEST_F(StateExchange, SetToStateAppliesWhatTheRulesLetThrough) {
  struct Expected {
    float x, y, rotation, scale;
    int velocityCalls;
    std::vector<std::array<float, 2>> forces;
    float angularVelocity;
    int destroyedState;
  };
  struct Case {
    const char* name;
    std::function<void(GameObject&)> prepare;
    // Gets a filled record, so its numbers are absolute: xPos += 0.002f goes from 1 to 1.002,
    // while xPos = 10 names the place itself.
    std::function<void(ObjectStateData&)> change;
    Expected expected;
  };
  // Every object starts at (1, 2), rotation 0, scale 1, at rest, and the
  // record starts as its FillState.
  const Case cases[] = {
      {"a move of 0.0005 is dropped", nullptr, [](ObjectStateData& s) { s.xPos += 0.0005f; }, {1, 2, 0, 1, 0, {}, 0, 0}},
      {"a move of 0.002 is applied", nullptr, [](ObjectStateData& s) { s.xPos += 0.002f; }, {1.002f, 2, 0, 1, 0, {}, 0, 0}},
      {"lockX keeps x, y follows", [](GameObject& o) { o.GetProperties().SetLockX(true); },
       [](ObjectStateData& s) {
         s.xPos = 10;
         s.yPos = 5;
       },
       {1, 5, 0, 1, 0, {}, 0, 0}},
      {"lockRotation never turns", [](GameObject& o) { o.GetProperties().SetLockRotation(true); },
       [](ObjectStateData& s) { s.zRot = 45; }, {1, 2, 0, 1, 0, {}, 0, 0}},
      {"rotation and scale beyond the tolerance", nullptr,
       [](ObjectStateData& s) {
         s.zRot = 45;
         s.xScale = s.yScale = 2;
       },
       {1, 2, 45, 2, 0, {}, 0, 0}},
      {"destroyed starts the countdown and moves nothing", nullptr,
       [](ObjectStateData& s) {
         // The move to 9 and the spin of 30 would show in the result if destroyed did not end the
         // work first; x stays 1 and the spin 0.
         s.destroyed = true;
         s.xPos = 9;
         s.zAngVel = 30;
       },
       {1, 2, 0, 1, 0, {}, 0, 1}},
      {"an immortal object ignores destroyed, the rest applies", [](GameObject& o) { o.GetProperties().SetImmortal(true); },
       [](ObjectStateData& s) {
         s.destroyed = true;
         s.xPos = 9;
       },
       {9, 2, 0, 1, 0, {}, 0, 0}},
      {"static: no velocity, force or spin; position, rotation and scale apply", [](GameObject& o) { o.SetStatic(); },
       [](ObjectStateData& s) {
         // Priority 1 would set the velocity of a movable box. Here the listener must hear neither
         // velocity nor force, although x still goes from 1 to 4.
         s.priorityVel = 1;
         s.xVel = 3;
         s.xForce = 5;
         s.zAngVel = 30;
         s.xPos = 4;
         s.zRot = 10;
         s.xScale = s.yScale = 3;
       },
       {4, 2, 10, 3, 0, {}, 0, 0}},
      {"priorityVel -1: the force, no velocity", nullptr,
       [](ObjectStateData& s) {
         s.priorityVel = -1;
         s.xVel = 7;
         s.xForce = 5;
       },
       {1, 2, 0, 1, 0, {{5, 0}}, 0, 0}},
      {"priorityVel 0 sets the velocity even when it is the same", nullptr, [](ObjectStateData& s) { s.priorityVel = 0; },
       {1, 2, 0, 1, 1, {}, 0, 0}},
      {"a priorityVel that is not a number asks for nothing", nullptr,
       [](ObjectStateData& s) { s.priorityVel = std::numeric_limits<float>::quiet_NaN(); }, {1, 2, 0, 1, 0, {}, 0, 0}},
      {"a force of 0.001 is ignored", nullptr, [](ObjectStateData& s) { s.yForce = 0.001f; }, {1, 2, 0, 1, 0, {}, 0, 0}},
      {"spin is always applied, clockwise too", nullptr, [](ObjectStateData& s) { s.zAngVel = -30; },
       {1, 2, 0, 1, 0, {}, -30, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Native::GameObject& object = MakeBox(1, 2, 1, 1);
    Listener listener;
    object.RegisterOnSetVelocityCallback(&listener);
    object.RegisterOnAddForceCallback(&listener);
    if (c.prepare) c.prepare(object);
    ObjectStateData state;
    // Has to follow prepare and come before change: the record must show the prepared box, and a
    // later FillState would wipe out the case's edits.
    object.FillState(state);
    c.change(state);
    object.SetToState(state);
    float x = 0, y = 0, z = 0;
    object.GetPosition(x, y, z);
    EXPECT_EQ(x, c.expected.x);
    EXPECT_EQ(y, c.expected.y);
    EXPECT_NEAR(object.GetRotation()->Z(), c.expected.rotation, 1e-4f);
    EXPECT_EQ(object.GetScale()->X(), c.expected.scale);
    EXPECT_EQ(listener.velocities, c.expected.velocityCalls);
    EXPECT_EQ(listener.forces, c.expected.forces);
    EXPECT_NEAR(object.GetAngularVelocity(), c.expected.angularVelocity, 1e-4f);
    EXPECT_EQ(object.GetDestroyedState(), c.expected.destroyedState);
    // The listener ends with this turn of the loop, and the box still has its address until these
    // two calls.
    object.UnRegisterOnSetVelocityCallback(&listener);
    object.UnRegisterOnAddForceCallback(&listener);
  }
}

// With a second argument SetToState judges by the given properties in place of the object's own.
// The box itself has no lock, so only the flag in the argument can hold y at 2 while x goes to 8.
TEST_F(StateExchange, SetToStateWithOtherPropertiesAndTheRecordItChanges) {
  Native::GameObject& object = MakeBox(1, 2, 1, 1);
  ObjectStateData state;
  object.FillState(state);
  state.xPos = 8;
  state.yPos = 8;
  GameObject::Properties locked;
  locked.SetLockY(true);
  object.SetToState(state, locked);
  EXPECT_EQ(state.yPos, 2) << "a locked axis is written back into the record";
  EXPECT_EQ(object.GetPosition()->X(), 8);
  EXPECT_FALSE(object.GetProperties().GetLockY()) << "the object's own flags stay";
}

TEST_F(StateExchange, FillStateReadsTheObject) {
  Native::GameObject& object = MakeBox(3, -4, 1.5f, 2);
  object.SetScale(2, -3, 1);
  object.SetVelocity(0.5f, 1, 0);
  object.SetAngularVelocity(-20);
  object.SetResourceID(42);
  object.SetTag(GameObject::TAG::Player);
  object.SetMass(3);
  object.SetKinematic();

  ObjectStateData state;
  // Values that FillState must tell apart: impulse 7 and xAngVel 5 have to survive, while
  // priorityVel 2 and xForce 1 have to come back as -1 and 0. A leftover priority would make a
  // later SetToState set a velocity nobody asked for.
  state.impulse = 7;
  state.xAngVel = 5;
  state.priorityVel = 2;
  state.xForce = 1;
  object.FillState(state);
  EXPECT_EQ(state.xPos, 3);
  EXPECT_EQ(state.yPos, -4);
  EXPECT_EQ(state.xScale, 2);
  EXPECT_EQ(state.yScale, -3);
  EXPECT_EQ(state.xTambleBoundSize, 3) << "sheet width 1.5 times scale 2";
  EXPECT_EQ(state.yTambleBoundSize, -6) << "signed scales give signed sizes";
  EXPECT_EQ(state.yUp, -1) << "a flipped y scale turns up down";
  EXPECT_EQ(state.xUp, 0);
  EXPECT_EQ(state.xRight, 1);
  EXPECT_EQ(state.xVel, 0.5f);
  EXPECT_EQ(state.yVel, 1);
  EXPECT_EQ(state.zVel, 0);
  EXPECT_FLOAT_EQ(state.zAngVel, -20);
  EXPECT_EQ(state.priorityVel, -1);
  EXPECT_EQ(state.xForce, 0);
  EXPECT_EQ(state.mass, 3);
  EXPECT_EQ(state.guid, object.GetIdentifier());
  // Naming itself as the contact makes this the object's own record, which the rule for kinematic
  // objects in Add depends on.
  EXPECT_EQ(state.contactguid, object.GetIdentifier());
  EXPECT_EQ(state.blueprintID, 42u);
  EXPECT_EQ(state.tag, 65536);
  EXPECT_TRUE(state.kinematic);
  EXPECT_FALSE(state.isStatic);
  EXPECT_FALSE(state.destroyed);
  EXPECT_FALSE(state.playingAnimation);
  EXPECT_EQ(state.impulse, 7) << "contact fields are the script system's";
  EXPECT_EQ(state.xAngVel, 5);

  // Right is 1 only for a scale above 0, so 0 falls on the same side as negative scales.
  object.SetScale(0, 1, 1);
  object.FillState(state);
  EXPECT_EQ(state.xRight, -1) << "a scale of exactly 0 counts as flipped";
  object.StartDestroy();
  object.FillState(state);
  EXPECT_TRUE(state.destroyed);
}

// The merge's shortcut against the three steps it stands for, on two equal
// objects; the records' changes as a script step's merge makes them.
TEST_F(StateExchange, AddStateChangeDoesWhatFillStateAddAndSetToStateDo) {
  struct Case {
    const char* name;
    std::function<void(GameObject&)> prepare;
    // Works on a zeroed record, so the numbers for place, turn and scale are differences and not
    // targets: xPos 0.5 takes a box from 1 to 1.5.
    std::function<void(ObjectStateData&)> change;
  };
  const Case cases[] = {
      {"moves, turns and grows", nullptr,
       [](ObjectStateData& d) {
         d.xPos = 0.5f;
         d.yPos = -2;
         d.zRot = 30;
         d.xScale = d.yScale = 1;
       }},
      {"moves too little", nullptr, [](ObjectStateData& d) { d.xPos = 0.0005f; }},
      {"a velocity by priority, a force and a spin", nullptr,
       [](ObjectStateData& d) {
         d.priorityVel = 2;
         d.xVel = 3;
         d.yVel = -1;
         d.xForce = 4;
         d.zAngVel = 15;
       }},
      {"a velocity without priority", nullptr, [](ObjectStateData& d) { d.xVel = 3; }},
      {"a kinematic object and another object's contact record", [](GameObject& o) { o.SetKinematic(); },
       [](ObjectStateData& d) {
         // 999 stands for some other object, so the record counts as a contact's and its velocity
         // is refused in spite of priority 5. The next case keeps the snapshot's own contactguid
         // and is let through.
         d.priorityVel = 5;
         d.xVel = 4;
         d.yVel = 4;
         d.contactguid = 999;
       }},
      {"a kinematic object and its own record", [](GameObject& o) { o.SetKinematic(); },
       [](ObjectStateData& d) {
         d.priorityVel = 5;
         d.xVel = 4;
       }},
      // The velocity rule's edges: the object's own velocity asked for, a
      // change in z alone, and priorities just below 0 or not a number.
      {"the object's own velocity at priority 0", nullptr,
       [](ObjectStateData& d) {
         // 0 is the lowest priority that sets a velocity. The values equal those given to the
         // boxes below, so only the count of calls shows that it was set; -0 in z equals 0 for ==
         // but has other bits.
         d.priorityVel = 0;
         d.xVel = 0.25f;
         d.yVel = 0.5f;
         d.zVel = -0.0f;
       }},
      {"a velocity in z alone", nullptr,
       [](ObjectStateData& d) {
         d.priorityVel = 1;
         d.xVel = 0.25f;
         d.yVel = 0.5f;
         d.zVel = 2;
       }},
      {"a priority just below 0", nullptr,
       [](ObjectStateData& d) {
         // Lies between the default of -1 and 0, where a test for -1 and a test for below 0 give
         // different answers.
         d.priorityVel = -0.5f;
         d.xVel = 3;
       }},
      {"a priority that is not a number", nullptr,
       [](ObjectStateData& d) {
         // Comparisons with NaN are false, so "not below 0" and "at least 0" part ways here; the
         // record must ask for no velocity.
         d.priorityVel = std::numeric_limits<float>::quiet_NaN();
         d.xVel = 3;
       }},
      {"destroyed", nullptr, [](ObjectStateData& d) { d.destroyed = true; }},
      {"locked axes and rotation",
       [](GameObject& o) {
         o.GetProperties().SetLockX(true);
         o.GetProperties().SetLockRotation(true);
       },
       [](ObjectStateData& d) {
         d.xPos = 3;
         d.yPos = 3;
         d.zRot = 10;
       }},
      {"static", [](GameObject& o) { o.SetStatic(); },
       [](ObjectStateData& d) {
         d.priorityVel = 1;
         d.xVel = 3;
         d.xPos = 1;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Native::GameObject& plain = MakeBox(1, 2, 1, 1);
    Native::GameObject& shortcut = MakeBox(1, 2, 1, 1);
    Listener plainListener;
    Listener shortcutListener;
    std::array<std::pair<Native::GameObject*, Listener*>, 2> both = {std::pair{&plain, &plainListener},
                                                                     std::pair{&shortcut, &shortcutListener}};
    for (auto [object, listener] : both) {
      // Set before the listener is registered, so that this call is not counted.
      object->SetVelocity(0.25f, 0.5f, 0);
      object->RegisterOnSetVelocityCallback(listener);
      object->RegisterOnAddForceCallback(listener);
      if (c.prepare) c.prepare(*object);
    }
    // A change as the merge makes it: zero but for what the case sets, with
    // the identity of the object's snapshot.
    ObjectStateData change;
    plain.FillState(change);
    change.Sub(change);
    // Sub marks the velocity as changed when the one it takes away is not zero, as (0.25, 0.5) is
    // here, so the mark is cleared again before the case makes its change.
    change.changedVelocity = false;
    c.change(change);
    if (change.xVel != 0 || change.yVel != 0) change.changedVelocity = true;

    // The long way: a fresh record with absolute values, the change added to it, the sum set on
    // plain. The other box gets the bare change, which carries plain's guid and contactguid and
    // not its own.
    ObjectStateData work;
    plain.FillState(work);
    work.Add(change);
    plain.SetToState(work);
    shortcut.AddStateChange(change);

    EXPECT_EQ(Motion(plain), Motion(shortcut));
    EXPECT_EQ(plainListener.velocities, shortcutListener.velocities);
    EXPECT_EQ(plainListener.forces, shortcutListener.forces);
    EXPECT_EQ(plain.GetDestroyedState(), shortcut.GetDestroyedState());
    for (auto [object, listener] : both) {
      object->UnRegisterOnSetVelocityCallback(listener);
      object->UnRegisterOnAddForceCallback(listener);
    }
  }
}

// The merge reads and sets only the groups a change can move: the same
// object state as the whole path, with physics moving the objects (two
// sensors in one place, which do not push each other) between the
// snapshot and the merge.
TEST_F(StateExchange, AddStateChangeOfTheChangedGroupsOnlyEndsAsTheWholePath) {
  struct Case {
    const char* name;
    std::function<void(ObjectStateData&)> change;
    // The mask ChangedStateGroups must return. Spin, force and destruction have no bit of their
    // own, so those cases expect 0 and must still take effect. The mask tells what a change asks
    // for, not what passes the rules: a move of 0.0005 has the position bit and is dropped later.
    std::uint8_t groups;
  };
  const Case cases[] = {
      {"nothing moves but the spin", [](ObjectStateData& d) { d.zAngVel = 5; }, 0},
      {"moves only", [](ObjectStateData& d) { d.xPos = 0.5f; }, GameObject::statePosition},
      {"moves too little", [](ObjectStateData& d) { d.yPos = 0.0005f; }, GameObject::statePosition},
      {"turns only", [](ObjectStateData& d) { d.zRot = 30; }, GameObject::stateRotation},
      {"grows only", [](ObjectStateData& d) { d.yScale = 1; }, GameObject::stateScale},
      {"a velocity without priority", [](ObjectStateData& d) { d.xVel = 3; }, 0},
      {"a velocity below priority 0",
       [](ObjectStateData& d) {
         d.priorityVel = -0.5f;
         d.xVel = 3;
       },
       0},
      {"a velocity by priority and a force",
       [](ObjectStateData& d) {
         d.priorityVel = 0;
         d.yVel = 2;
         d.xForce = 4;
       },
       GameObject::stateVelocity},
      {"a force only", [](ObjectStateData& d) { d.yForce = -3; }, 0},
      {"destroyed", [](ObjectStateData& d) { d.destroyed = true; }, 0},
      {"not a number", [](ObjectStateData& d) { d.xPos = std::numeric_limits<float>::quiet_NaN(); },
       GameObject::statePosition},
      {"everything",
       [](ObjectStateData& d) {
         d.xPos = 1;
         d.zRot = -20;
         d.xScale = 0.5f;
         d.priorityVel = 3;
         d.xVel = -1;
         d.zAngVel = 2;
       },
       GameObject::allStateGroups},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto makeSensor = [this] {
      return &MakeWithSheet(Layers(Outline({Rectangle(1, 1)}, LayerData::Mode::Polygon, true)), 1, 2);
    };
    Native::GameObject* const plain = makeSensor();
    Native::GameObject* const shortcut = makeSensor();
    Listener plainListener;
    Listener shortcutListener;
    const std::array<std::pair<Native::GameObject*, Listener*>, 2> both = {std::pair{plain, &plainListener},
                                                                           std::pair{shortcut, &shortcutListener}};
    for (auto [object, listener] : both) {
      object->SetVelocity(0.75f, 1.5f, 0);
      object->SetAngularVelocity(10);
      object->RegisterOnSetVelocityCallback(listener);
      object->RegisterOnAddForceCallback(listener);
    }
    ObjectStateData change;
    plain->FillState(change);
    change.Sub(change);
    // Unlike in the test before, the mark stays off even when the case has a velocity, so the
    // velocity bit cannot depend on it.
    change.changedVelocity = false;
    c.change(change);
    EXPECT_EQ(GameObject::ChangedStateGroups(change), c.groups);
    // The change is a difference, so after these steps it must add to where the objects are now. A
    // move of 0.5 counts from the new place and not from x = 1.
    Step(3);

    // Without a mask AddStateChange serves as the yardstick here; the test before holds that form
    // against FillState, Add and SetToState.
    plain->AddStateChange(change);
    shortcut->AddStateChange(change, GameObject::ChangedStateGroups(change));

    // Because NaN never equals itself, the case with a position that is not a number can pass only
    // if both objects refuse it.
    EXPECT_EQ(Motion(*plain), Motion(*shortcut));
    EXPECT_EQ(plainListener.velocities, shortcutListener.velocities);
    EXPECT_EQ(plainListener.forces, shortcutListener.forces);
    EXPECT_EQ(plain->GetDestroyedState(), shortcut->GetDestroyedState());
    // And on from there the same.
    Step(2);
    EXPECT_EQ(Motion(*plain), Motion(*shortcut));
    for (auto [object, listener] : both) {
      object->UnRegisterOnSetVelocityCallback(listener);
      object->UnRegisterOnAddForceCallback(listener);
    }
  }
}

// Two objects that physics moves alike (sensors in one place, which do not
// push each other), each with a listener of its velocity and force calls.
class StateMerge : public NativeFixture {
protected:
  // The object is given the listener's address, so a Watched must not be copied or moved while it
  // is registered; the fixed array in the fixture keeps it in place.
  struct Watched {
    Native::GameObject* object = nullptr;
    Listener listener;
  };
  // Overwrites the object pointers of the case before, so Unwatch has to come first, or those
  // objects would keep listeners that nothing here could take off.
  void MakeTwins() {
    for (Watched& twin : twins) {
      twin.object = &MakeWithSheet(Layers(Outline({Rectangle(1, 1)}, LayerData::Mode::Polygon, true)), 1, 2);
      twin.object->SetVelocity(0.75f, 1.5f, 0);
      twin.object->SetAngularVelocity(10);
      twin.object->RegisterOnSetVelocityCallback(&twin.listener);
      twin.object->RegisterOnAddForceCallback(&twin.listener);
    }
  }
  // The listeners go before the objects.
  void Unwatch() {
    for (Watched& twin : twins) {
      twin.object->UnRegisterOnSetVelocityCallback(&twin.listener);
      twin.object->UnRegisterOnAddForceCallback(&twin.listener);
      // Clears the counts for the next case. The assignment keeps the listener at its address.
      twin.listener = Listener();
    }
  }
  void ExpectAlike() {
    EXPECT_EQ(Motion(*twins[0].object), Motion(*twins[1].object));
    EXPECT_EQ(twins[0].listener.velocities, twins[1].listener.velocities);
    EXPECT_EQ(twins[0].listener.forces, twins[1].listener.forces);
    EXPECT_EQ(twins[0].object->GetDestroyedState(), twins[1].object->GetDestroyedState());
  }
  std::array<Watched, 2> twins;
};

// The merge's AddStateChange with the groups the worker found ends as the
// whole path (FillState of the object as it is now, Add of the change,
// SetToState), with physics moving the boxes (which fall) between the
// snapshot and the merge, over changes that meet every rule and every
// combination of the parts that set something one after the other.
TEST_F(StateMerge, AddStateChangeOfTheWorkersGroupsEndsAsFillAddAndSet) {
  // constexpr lets the lambdas below read these without capturing them.
  constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
  constexpr float infinity = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    std::function<void(GameObject&)> prepare;
    std::function<void(ObjectStateData&)> change;
  };
  const Case cases[] = {
      {"nothing", nullptr, [](ObjectStateData&) {}},
      {"moves, turns and grows", nullptr,
       [](ObjectStateData& d) {
         d.xPos = 0.5f;
         d.zRot = 30;
         d.xScale = 1;
       }},
      {"turns and grows too little", nullptr,
       [](ObjectStateData& d) {
         d.zRot = 0.0005f;
         d.yScale = -0.0005f;
       }},
      {"moves to -0 and by infinity", nullptr,
       [](ObjectStateData& d) {
         // -0 equals 0 and so asks for no move in x. Infinity equals itself, so the comparison of
         // the twins still works where a NaN would fail it.
         d.xPos = -0.0f;
         d.yPos = infinity;
       }},
      {"a rotation not a number", nullptr, [](ObjectStateData& d) { d.zRot = notANumber; }},
      {"a velocity by priority, a force and a spin", nullptr,
       [](ObjectStateData& d) {
         d.priorityVel = 1;
         d.xVel = -2;
         d.yForce = 3;
         d.zAngVel = -4;
       }},
      {"a velocity without priority and a force of -0", nullptr,
       [](ObjectStateData& d) {
         d.xVel = 2;
         d.xForce = -0.0f;
       }},
      {"a kinematic object and another object's record", [](GameObject& o) { o.SetKinematic(); },
       [](ObjectStateData& d) {
         d.priorityVel = 2;
         d.xVel = 4;
         d.contactguid = 999;
         d.xPos = 1;
       }},
      {"a kinematic object and its own record", [](GameObject& o) { o.SetKinematic(); },
       [](ObjectStateData& d) {
         d.priorityVel = 2;
         d.yVel = 4;
       }},
      {"locked axes and rotation",
       [](GameObject& o) {
         o.GetProperties().SetLockX(true);
         o.GetProperties().SetLockY(true);
         o.GetProperties().SetLockRotation(true);
       },
       [](ObjectStateData& d) {
         d.xPos = 3;
         d.yPos = 3;
         d.zRot = 10;
         d.xScale = 0.5f;
       }},
      {"destroyed", nullptr,
       [](ObjectStateData& d) {
         d.destroyed = true;
         d.xPos = 2;
       }},
      {"destroyed before the step", [](GameObject& o) { o.StartDestroy(); },
       [](ObjectStateData& d) {
         // The snapshot was already marked destroyed and the case takes the mark out of the
         // change. The long way still finds it through FillState of the object, so the shortcut
         // has to ask the object too.
         d.destroyed = false;
         d.xPos = 2;
         d.zAngVel = 1;
       }},
      {"immortal", [](GameObject& o) { o.GetProperties().SetImmortal(true); },
       [](ObjectStateData& d) {
         d.destroyed = true;
         d.zRot = 15;
       }},
      {"static", [](GameObject& o) { o.SetStatic(); },
       [](ObjectStateData& d) {
         d.xPos = 1;
         d.zRot = 20;
         d.priorityVel = 0;
         d.xForce = 5;
         d.zAngVel = 3;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeTwins();
    GameObject& plain = *twins[0].object;
    GameObject& shortcut = *twins[1].object;
    if (c.prepare) {
      c.prepare(plain);
      c.prepare(shortcut);
    }
    ObjectStateData change;
    plain.FillState(change);
    change.Sub(change);
    change.changedVelocity = false;
    c.change(change);
    Step(3);

    ObjectStateData work;
    // Filled after the steps, so that the sum starts from the present place; a record from before
    // them would set the object back.
    plain.FillState(work);
    work.Add(change);
    plain.SetToState(work);
    shortcut.AddStateChange(change, GameObject::ChangedStateGroups(change));
    ExpectAlike();
    // And on from there the same.
    Step(2);
    ExpectAlike();
    Unwatch();
  }
}
