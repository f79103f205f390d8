/*
 * Places boxes in a small scene, advances it tick by tick and checks what the physics system
 * reports about them. The subjects are the list of pairs that ignore each other's collisions, the
 * objects touching a given one, the values of a contact, and raycasts. A test usually places its
 * objects, activates the scene and then calls Tick, which advances 0.02 s at a time with a script
 * step on every second tick. Queries that have to be made during a script step are hung into
 * onScriptStep.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/support/LogCapture.h"
#include "support/PhysicsFixture.h"

using namespace PhysicsTest;
using ContactInformation = PhysicsSystem::ContactInformation;

namespace {

class Physics : public PhysicsFixture {
protected:
  // The first contact information of a with b that a script step finds within the ticks.
  bool FirstContact(GameObject& a, GameObject& b, int ticks, ContactInformation& contact) {
    bool touched = false;
    // The callback refers to the locals and parameters of this call, so it must be taken out again
    // before returning.
    onScriptStep = [&] {
      // Once a touch was found the query is not repeated, because a later one would overwrite
      // contact or reset it to zero.
      if (!touched) touched = physics->GetContactInformation(a, b, contact);
    };
    Tick(ticks);
    onScriptStep = nullptr;
    return touched;
  }

  // Copies the result out, since the span only views a buffer of the physics system. A layer of -1
  // asks for all layers.
  std::vector<GameObject*> Touching(GameObject& object, int layer = -1) {
    std::span<GameObject* const> found;
    const int count = physics->GetGameObjectsTouchingLayer(object, layer, found);
    EXPECT_EQ(static_cast<std::size_t>(count), found.size());
    return {found.begin(), found.end()};
  }
};

TEST_F(Physics, ObjectsThatStartOverlappingIgnoreEachOtherUntilApartAndThenCollide) {
  Native::GameObject& a = Place(1, 0, 0);
  Native::GameObject& b = Place(2, 0.5f, 0);
  // The top of the ground is at -0.15 and so inside both boxes, which shows that overlapping a
  // static body makes no pair.
  Native::GameObject& ground = Place(3, 0, -0.4f, 10, 0.5f, true);
  Activate();
  EXPECT_FALSE(a.Simulated()) << "held until the run's first step";
  Tick();
  EXPECT_TRUE(physics->SimulationStarted());
  EXPECT_TRUE(a.Simulated());
  EXPECT_TRUE(physics->GetIgnoreList().Contains(a, b));
  EXPECT_FALSE(physics->GetIgnoreList().Contains(a, ground)) << "static bodies are left to the physics";
  EXPECT_TRUE(Ignoring(a, b));
  Tick(10);
  EXPECT_NEAR(X(b) - X(a), 0.5f, 1e-3f) << "no push between the two";

  // Moved 3 away, the boxes no longer overlap, which is what ends a pair without a timer.
  b.SetPosition(3, 0, 0);
  Tick(4);
  EXPECT_EQ(physics->GetIgnoreList().Count(), 0) << "apart in bounds and not touching";
  EXPECT_FALSE(Ignoring(a, b));
  b.SetVelocity(-5, 0, 0);
  Tick(50);
  // Boxes of width 1 meet at a distance of 1, and 0.98 allows for a little sinking in. Without a
  // collision, b would cover 5 in this second and end up behind a.
  EXPECT_GE(X(b) - X(a), 0.98f) << "they collide again";
}

TEST_F(Physics, IgnoreForCountsDownByTheStepAndReleasesOnTheThird) {
  Native::GameObject& a = Place(1, 0, 0);
  Native::GameObject& b = Place(2, 3, 0);
  Activate();
  ASSERT_TRUE(physics->IgnoreFor(a, b, 0.05f, true));
  EXPECT_TRUE(Ignoring(a, b));
  Tick();
  // Each tick takes 0.02 off: 0.05 becomes 0.03, then 0.01, and the third tick brings it below
  // zero.
  EXPECT_NEAR(physics->GetIgnoreList()[0].timer, 0.03f, 1e-6f);
  Tick();
  EXPECT_NEAR(physics->GetIgnoreList()[0].timer, 0.01f, 1e-6f);
  EXPECT_TRUE(Ignoring(a, b));
  Tick();
  EXPECT_EQ(physics->GetIgnoreList().Count(), 0);
  EXPECT_FALSE(Ignoring(a, b));
}

TEST_F(Physics, TwoRecordsOfOnePairHoldUntilBothHaveEnded) {
  Native::GameObject& a = Place(1, 0, 0);
  Native::GameObject& b = Place(2, 3, 0);
  Activate();
  ASSERT_TRUE(physics->IgnoreFor(a, b, 0.05f, true));
  // The same pair in the other order gets a record of its own. The first runs out on tick 3 and
  // this one, at 0.11, on tick 6.
  ASSERT_TRUE(physics->IgnoreFor(b, a, 0.11f, true));
  EXPECT_EQ(physics->GetIgnoreList().Count(), 2) << "the second is added, not merged";
  Tick(3);
  EXPECT_EQ(physics->GetIgnoreList().Count(), 1);
  EXPECT_TRUE(Ignoring(a, b)) << "the longer record still holds";
  Tick(3);
  EXPECT_EQ(physics->GetIgnoreList().Count(), 0);
  EXPECT_FALSE(Ignoring(a, b));
}

TEST_F(Physics, IgnoreRequestsThatCannotHoldAreRefused) {
  Native::GameObject& a = Place(1, 0, 0);
  Native::GameObject& floor = Place(2, 0, -3, 5, 1, true);
  Activate();
  // Made without a rigidbody and not through Place, so the test has to destroy it itself.
  auto bodiless = Creator::GameObjectWithInternal(9, {});
  struct Case {
    GameObject* other;
    bool allowStatic;
    bool added;
  };
  // The cases are the object itself, one without a body, a static one while static bodies are not
  // allowed, and the same one once they are.
  for (const Case& c : {Case{&a, true, false}, Case{bodiless.get(), true, false}, Case{&floor, false, false},
                        Case{&floor, true, true}}) {
    EXPECT_EQ(physics->IgnoreUntilFree(a, *c.other, c.allowStatic), c.added) << c.other->GetIdentifier();
    // The arguments are swapped for the second call, so the rule must hold whichever side the odd
    // object is on. The last case adds a record through each call, which makes the 2 below.
    EXPECT_EQ(physics->IgnoreFor(*c.other, a, 1, c.allowStatic), c.added) << c.other->GetIdentifier();
  }
  EXPECT_EQ(physics->GetIgnoreList().Count(), 2);
  bodiless->Destroy();
}

TEST_F(Physics, APairIsReleasedOnceOneObjectStartsItsDestroyCountdown) {
  Native::GameObject& a = Place(1, 0, 0);
  Native::GameObject& b = Place(2, 0.5f, 0);
  Activate();
  Tick();
  ASSERT_TRUE(physics->GetIgnoreList().Contains(a, b));
  // The boxes still overlap, so only the started countdown can be the reason for the release.
  b.StartDestroy();
  Tick();
  EXPECT_EQ(physics->GetIgnoreList().Count(), 0);
}

TEST_F(Physics, AnUnregisteredObjectLeavesItsRecordsAtOnce) {
  Native::GameObject& a = Place(1, 0, 0);
  Native::GameObject& b = Place(2, 3, 0);
  Native::GameObject& c = Place(3, 6, 0);
  Activate();
  physics->IgnoreFor(a, b, 5, true);
  physics->IgnoreUntilFree(b, c, true);
  physics->IgnoreFor(a, c, 5, true);
  // No tick follows the removal, so the two records that name b have to go within the call itself.
  // The pair of a and c stays.
  scene->FindInstanceByGuid(2)->Remove(true);
  EXPECT_EQ(physics->GetIgnoreList().Count(), 1);
  EXPECT_TRUE(physics->GetIgnoreList().Contains(a, c));
}

TEST_F(Physics, ACheckpointRestoresTheIgnorePairsWithTheirTimeLeft) {
  Native::GameObject& a = Place(1, 0, 0);
  Native::GameObject& b = Place(2, 3, 0);
  Native::GameObject& c = Place(3, 0.5f, 0);
  Activate();
  physics->IgnoreFor(a, b, 0.11f, true);
  // a and c start overlapping: c, switched on after a, finds it and pairs them until free.
  Tick(2);
  scene->SaveState();
  const std::vector<IgnoreCollisionData> saved = scene->GetLatestSavedState()->ignoreCollisionDataList;
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0].identifierA, 1u);
  EXPECT_EQ(saved[0].identifierB, 2u);
  // Two ticks have taken 0.04 off the 0.11 since the pair was added.
  EXPECT_NEAR(saved[0].timer, 0.07f, 1e-6f);
  EXPECT_EQ(saved[1].identifierA, 3u);
  EXPECT_EQ(saved[1].timer, IgnoreCollisionData::untilFree);

  // Loading: the project clears the systems, the state hands its records
  // back, and they find their objects by guid.
  for (int load = 0; load < 2; ++load) {
    // Six ticks are 0.12 s, more than a and b have left, so their record has run out before each
    // load and has to come back from the saved one. The second round shows that loading does not
    // use up the saved records.
    Tick(6);
    // Clearing comes first, as it also lifts the ignoring in the engine; done after the records
    // were handed back, it would throw them away.
    physics->Clear();
    EXPECT_FALSE(Ignoring(a, b));
    for (const IgnoreCollisionData& record : saved) physics->Ignore(record);
    EXPECT_EQ(physics->GetIgnoreCollisionData(), saved) << "load " << load;
    EXPECT_TRUE(Ignoring(a, b));
    EXPECT_TRUE(Ignoring(a, c));
  }
  // Four ticks are 0.08 s, just past the restored 0.07.
  Tick(4);
  EXPECT_FALSE(physics->GetIgnoreList().Contains(a, b)) << "0.07 s run out";
}

TEST_F(Physics, TheGroundStaysTouchingForOneScriptStepAfterTheBodyLeavesIt) {
  Native::GameObject& ground = Place(1, 0, -0.5f, 20, 1, true);
  Native::GameObject& box = Place(2, 0, 0.5f);
  box.GetRigidbody()->SetGravityScale(1);
  Activate();
  std::vector<bool> listed;
  onScriptStep = [&] {
    const auto touching = Touching(box);
    listed.push_back(std::find(touching.begin(), touching.end(), &ground) != touching.end());
  };
  // Twenty ticks make ten script steps, so the entries from index 10 on belong to the time after
  // the jump.
  Tick(20);
  ASSERT_EQ(listed.size(), 10u);
  EXPECT_TRUE(listed.back()) << "resting";
  // A jump right after a script step: the next physics step still reports the ground.
  box.SetVelocity(0, 8, 0);
  Tick(8);
  // At a speed of 8 the box rises by up to 1.28 in 0.16 s from its 0.5, less what gravity takes.
  EXPECT_GT(Y(box), 1.0f) << "it left";
  // Of the four steps after the jump only the first still lists the ground.
  EXPECT_EQ(std::vector<bool>(listed.begin() + 10, listed.end()), (std::vector<bool>{true, false, false, false}));
}

TEST_F(Physics, TheTouchingQueryListsEachObjectOnce) {
  Native::GameObject& ground = Place(1, 0, -0.5f, 20, 1, true);
  // One object with two boxes side by side, both resting on the ground.
  Native::GameObject& twin =
      PlaceSheet(2, 0, 0.5f, Layers(Outline({Rectangle(1, 1)}), Outline({{{1, -0.5f}, {2, -0.5f}, {2, 0.5f}, {1, 0.5f}}})));
  twin.GetRigidbody()->SetGravityScale(1);
  Native::GameObject& loner = Place(3, 8, 5);
  Activate();
  Tick(10);
  // Both boxes of twin touch the ground, and it is still listed once.
  EXPECT_EQ(Touching(ground), std::vector<GameObject*>{&twin});
  EXPECT_EQ(Touching(twin), std::vector<GameObject*>{&ground});
  EXPECT_EQ(Touching(twin, 1), std::vector<GameObject*>{&ground}) << "one layer";

  std::span<GameObject* const> found;
  EXPECT_EQ(physics->GetGameObjectsTouchingLayer(loner, -1, found), 0);
  // The data pointer tells two empty results apart: it is set when nothing touches and null when
  // the layer does not exist.
  EXPECT_NE(found.data(), nullptr) << "the buffer, holding nothing";
  EXPECT_EQ(physics->GetGameObjectsTouchingLayer(loner, 7, found), 0);
  EXPECT_EQ(found.data(), nullptr) << "no such layer";
}

TEST_F(Physics, ContactInformationComesFromThePointsOfTheOtherObject) {
  Native::GameObject& ground = Place(1, 0, -0.5f, 20, 1, true);
  // The underside starts at 1 and falls at 5 or faster, so it lands within about 10 of the 20
  // ticks.
  Native::GameObject& box = Place(2, 0, 1.5f);
  box.GetRigidbody()->SetGravityScale(1);
  box.SetVelocity(0, -5, 0);
  Native::GameObject& far = Place(3, 8, 5);
  Activate();
  ContactInformation contact;
  ASSERT_TRUE(FirstContact(box, ground, 20, contact));
  EXPECT_NEAR(contact.xNormal, 0, 1e-3f);
  EXPECT_NEAR(contact.yNormal, 1, 1e-3f) << "the way the box is pushed";
  EXPECT_NEAR(contact.yPoint, 0, 0.02f);
  EXPECT_GT(contact.impulse, 0);
  // The ground's velocity minus that of the box: 0 - (-5) is 5, and gravity only adds to it.
  EXPECT_GT(contact.yImpactVelocity, 4) << "the ground's velocity relative to the falling box";
  EXPECT_FALSE(physics->GetContactInformation(box, far, contact));
  // A query without a contact resets the record, so the values from the landing above do not
  // linger.
  EXPECT_EQ(contact.yNormal, 0);
}

TEST_F(Physics, ATouchThroughATriggerOnlyReportsWithoutValues) {
  Native::GameObject& box = Place(1, 0, 3);
  box.SetVelocity(0, -5, 0);
  // The zone reaches up to 2 and the box's underside starts at 2.5, so at a speed of 5 they meet
  // after about 0.1 s.
  Native::GameObject& zone = PlaceSheet(2, 0, 0, Layers(Outline({Rectangle(4, 4)}, LayerData::Mode::Box, true)), true);
  Activate();
  ContactInformation contact;
  // The touch is reported as true although every value checked below is zero, so a caller cannot
  // tell a touch by its normal or impulse.
  ASSERT_TRUE(FirstContact(box, zone, 30, contact));
  EXPECT_EQ(contact.yNormal, 0);
  EXPECT_EQ(contact.impulse, 0);
  EXPECT_EQ(contact.yPoint, 0);
}

TEST_F(Physics, ContactInformationForAnObjectWithoutABodyIsAnError) {
  Native::GameObject& box = Place(1, 0, 0);
  auto bodiless = Creator::GameObjectWithInternal(9, {});
  bodiless->SetName("ghost");
  LogCapture log;
  // Filled with ones, so that a zero afterwards can only come from the reset.
  ContactInformation contact{1, 1, 1, 1, 1, 1, 1};
  EXPECT_FALSE(physics->GetContactInformation(box, *bodiless, contact));
  EXPECT_EQ(contact.xNormal, 0);
  EXPECT_TRUE(log.Contains("object1 vs ghost: Tried to get the normal of an object without a rigidbody, this should never happen!",
                           TambleEngine::Debug::LogType::Error));
  bodiless->Destroy();
}

TEST_F(Physics, ARaycastReportsTheNearestObject) {
  // The farther box is placed first, so a result that merely followed the order of placing would
  // be wrong.
  Place(1, 5, 0);
  Native::GameObject& near = Place(2, 2, 0);
  Activate();
  Tick();
  std::optional<PhysicsSystem::RaycastData> hit;
  EXPECT_TRUE(physics->Raycast(0, 0, 1, 0, 10, hit));
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->gameObject, &near);
  // The ray now points away from both boxes. A miss has to empty hit, which still holds the box
  // found before.
  EXPECT_FALSE(physics->Raycast(0, 0, -1, 0, 10, hit));
  EXPECT_FALSE(hit.has_value());
}

}  // namespace

namespace {

TEST_F(Physics, ClientsStampedByAnEarlierLevelStartAfresh) {
  Native::GameObject& ground = Place(1, 0, -0.5f, 20, 1, true);
  Native::GameObject& box = Place(2, 0, 0.5f);
  box.GetRigidbody()->SetGravityScale(1);
  Activate();
  physics->StartSimulation();
  // Pooled engine objects come back with the lists and stamps of a level
  // whose script time had gone further.
  Native::Utility::Physics2DClient::SetScriptSystemTime(50);
  // Steps the engine directly, without a tick of the physics system, so that the contact of box
  // and ground is recorded under the script time of 50.
  Platform::Physics::Rigidbody2D::Simulate(0.02f);
  // This run's own script time is only about 0.4 s after 20 ticks, far behind the old stamp.
  Tick(20);
  const auto touching = Touching(box);
  EXPECT_NE(std::find(touching.begin(), touching.end(), &ground), touching.end());
  box.SetVelocity(0, 8, 0);
  Tick(6);
  // Six ticks are three script steps, more than the one step for which a touch lingers. A contact
  // still stamped 50 would count as current and keep the ground listed.
  EXPECT_TRUE(Touching(box).empty());
}

}  // namespace
