/*
 * Runs the physics in steps of 0.02 seconds and checks what the clients of bodies and layers
 * report as touching. A client is asked for by layer index, with -1 standing for the body as a
 * whole. Contacts are gathered in windows and a client answers with the window that has ended, so
 * tests step before they look, and an old contact lingers for a while. One-way platforms add an
 * EffectorObserver, which decides whether a collider is engaged and its contacts count.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine_objects/Native/Utility/Collider2DClient.h"
#include "engine_objects/Native/Utility/EffectorObserver.h"
#include "engine_objects/Native/Utility/GameObjectLink.h"
#include "engine_objects/Native/Utility/Rigidbody2DClient.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PlatformEffector2D.h"
#include "platform/physics/World.h"
#include "support/NativeFixture.h"

using namespace TestSupport;
using Native::Utility::Physics2DClient;
using Platform::Physics::Collider2D;

namespace {

class PhysicsClients : public NativeFixture {
protected:
  // Takes the height of the upper surface and works out the centre from it: top 0 with thickness
  // 0.2 puts the centre at -0.1. A unit box resting on it therefore has its centre at top + 0.5.
  Native::GameObject& Ground(float top = 0, bool oneway = false, float thickness = 1) {
    Native::GameObject& ground = MakeBox(0, top - thickness / 2, 40, thickness, oneway);
    ground.SetStatic();
    ground.SetName(oneway ? "platform" : "ground");
    return ground;
  }

  // Gravity is set explicitly, and a negative vy throws the box downwards.
  Native::GameObject& Falling(float x, float y, float vy = 0) {
    Native::GameObject& box = MakeBox(x, y, 1, 1);
    box.GetRigidbody()->SetGravityScale(1);
    box.SetVelocity(0, vy, 0);
    return box;
  }

  // The game objects a client lists, through the links of the bodies the colliders are attached to.
  static std::vector<GameObject*> Touching(Physics2DClient& client) {
    std::vector<GameObject*> objects;
    for (const auto& collider : client.GetContactColliders()) {
      // An entry can be empty and is skipped, since it has no body to ask.
      if (!collider) continue;
      auto* link = collider->AttachedRigidbody()->GetComponent<Native::Utility::GameObjectLink>();
      // A body without a link gives a null entry instead of being dropped, so an unexpected
      // contact still breaks the comparison with the expected list.
      objects.push_back(link ? link->link : nullptr);
    }
    return objects;
  }

  static Collider2D& ColliderOf(Native::GameObject& object, std::size_t layer = 0) {
    return *object.GetGeometryObject()->Child(layer)->GetComponent<Collider2D>();
  }

  static void Ignore(Native::GameObject& a, Native::GameObject& b, bool ignore) {
    // Ignoring works on pairs of colliders, so each collider of one body is paired with each of
    // the other. Passing false ends the ignore for the same pairs.
    for (const auto& ca : a.GetPhysicsClient(-1)->FetchAttachedColliders()) {
      for (const auto& cb : b.GetPhysicsClient(-1)->FetchAttachedColliders()) Collider2D::IgnoreCollision(*ca, *cb, ignore);
    }
  }

  // Adding a half rounds to the nearest step: 0.3 / 0.02 may come out just under 15 in floating
  // point, and plain truncation would then give 14.
  void StepFor(float seconds) { Step(static_cast<int>(seconds / 0.02f + 0.5f)); }

  // Steps and tells whether the object's body client listed `other` at some
  // step (resting bodies fall asleep and then report nothing).
  bool ListedWhileStepping(Native::GameObject& object, const GameObject* other, float seconds) {
    bool listed = false;
    for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) {
      Step();
      const auto touching = Touching(*object.GetPhysicsClient(-1));
      // Remembers a hit but keeps stepping to the end, so the object has had the full time to
      // settle when a caller checks its position.
      listed = listed || std::find(touching.begin(), touching.end(), other) != touching.end();
    }
    return listed;
  }
};

}  // namespace

TEST_F(PhysicsClients, ARestingObjectListsTheGroundOncePerWindowAndForgetsItAfterLeaving) {
  Native::GameObject& ground = Ground();
  // Starts 0.1 above its resting height of 0.5, so it lands well within the 15 steps that follow.
  Native::GameObject& box = Falling(0, 0.6f);
  StepFor(0.3f);
  ASSERT_TRUE(box.GetRigidbody()->IsAwake()) << "resting, not yet asleep";
  Physics2DClient& body = *box.GetPhysicsClient(-1);
  Physics2DClient& layer = *box.GetPhysicsClient(0);
  EXPECT_EQ(Touching(body), std::vector<GameObject*>{&ground});
  EXPECT_EQ(Touching(layer), std::vector<GameObject*>{&ground});
  // A flat box side touches the ground at its two ends, giving two points per report. More than
  // two would mean that reports of several steps had been added up.
  EXPECT_EQ(body.GetContactPoints().size(), 2u) << "the points of the first report of the window only";
  EXPECT_EQ(Touching(*ground.GetPhysicsClient(-1)), std::vector<GameObject*>{&box});
  const auto point = body.GetContactPoints()[0];
  EXPECT_NEAR(point.normal.y, 1, 1e-4f) << "the way the box is pushed";

  // Lifted away: the window just ended still lists the ground, the next one nothing.
  box.GetRigidbody()->SetGravityScale(0);
  box.SetPosition(0, 5, 0);
  Step(2);
  // The first two steps still show the earlier contact, and two more replace it with an empty
  // result.
  EXPECT_EQ(Touching(body).size(), 1u);
  Step(2);
  EXPECT_TRUE(Touching(body).empty());
  EXPECT_TRUE(body.GetContactPoints().empty());
}

TEST_F(PhysicsClients, ACollisionContributesAtMostTwoHundredPoints) {
  Ground();
  // 150 separate small squares in one layer: two points each on the ground.
  Outlines teeth;
  for (int i = 0; i < 150; ++i) {
    // Squares 0.08 wide at a spacing of 0.1 leave gaps of 0.02, so they stay separate. The row
    // runs from -7.5 to about 7.48, well inside the 40-wide ground.
    const float x = -7.5f + i * 0.1f;
    teeth.push_back({{x, 0}, {x + 0.08f, 0}, {x + 0.08f, 0.08f}, {x, 0.08f}});
  }
  Native::GameObject& comb = MakeWithSheet(Layers(Outline(teeth)), 0, 0.05f);
  comb.GetRigidbody()->SetGravityScale(1);
  StepFor(0.5f);
  // 150 squares with two points each would give 300, so the result must stop at the buffer size.
  EXPECT_EQ(comb.GetPhysicsClient(-1)->GetContactPoints().size(), Physics2DClient::contactPointBufferSize);
}

TEST_F(PhysicsClients, TriggersListWhatEntersWithoutPoints) {
  Native::GameObject& zone = MakeWithSheet(Layers(Outline({Rectangle(4, 4)}, LayerData::Mode::Box, true)), 0, 0);
  zone.SetStatic();
  EXPECT_TRUE(zone.GetPhysicsClient(-1)->HasTrigger());
  // The starting speed alone carries the box 2 units down in 0.4 seconds, from y = 3 to about 1
  // and into the 4 by 4 zone.
  Native::GameObject& box = Falling(0, 3, -5);
  StepFor(0.4f);
  EXPECT_EQ(Touching(*zone.GetPhysicsClient(0)), std::vector<GameObject*>{&box});
  EXPECT_TRUE(zone.GetPhysicsClient(0)->GetContactPoints().empty());
  EXPECT_EQ(Touching(*box.GetPhysicsClient(-1)), std::vector<GameObject*>{&zone});
  // Tells whether the client's own colliders include a trigger; touching one does not count.
  EXPECT_FALSE(box.GetPhysicsClient(-1)->HasTrigger());

  // Empties the contacts of all clients at once, with no step needed, although the box is still
  // inside the zone.
  Physics2DClient::ClearAll();
  EXPECT_TRUE(box.GetPhysicsClient(-1)->GetContactColliders().empty());
  EXPECT_TRUE(zone.GetPhysicsClient(0)->GetContactColliders().empty());
}

TEST_F(PhysicsClients, BoundsIntersectionNeedsCollidersOnBothSides) {
  Native::GameObject& a = MakeBox(0, 0, 2, 2);
  Native::GameObject& b = MakeBox(1.5f, 0, 2, 2);
  Native::GameObject& far = MakeBox(10, 0, 2, 2);
  Native::GameObject& bare = Make();
  // Taken straight from the engine object, because GetPhysicsClient gives null for an object
  // without colliders.
  auto* bareClient = bare.GetGameObject()->GetComponent<Native::Utility::Rigidbody2DClient>();
  Step();
  // Box a spans -1 to 1 in x and b spans 0.5 to 2.5, so they share 0.5 to 1. The far box starts at
  // 9.
  EXPECT_TRUE(a.GetPhysicsClient(-1)->BoundsIntersection(b.GetPhysicsClient(-1)));
  EXPECT_FALSE(a.GetPhysicsClient(-1)->BoundsIntersection(far.GetPhysicsClient(-1)));
  EXPECT_FALSE(a.GetPhysicsClient(-1)->BoundsIntersection(bareClient));
  EXPECT_FALSE(bareClient->BoundsIntersection(a.GetPhysicsClient(-1)));
  EXPECT_FALSE(a.GetPhysicsClient(-1)->BoundsIntersection(nullptr));
  EXPECT_EQ(bare.GetPhysicsClient(-1), nullptr) << "no body taken without colliders";
  const auto bounds = far.GetPhysicsClient(-1)->Bounds();
  EXPECT_NEAR(bounds.min.x, 9, 1e-5f);
  EXPECT_NEAR(bounds.max.y, 1, 1e-5f);
}

TEST_F(PhysicsClients, ABoxFallingFastOntoAOneWayPlatformRestsOnIt) {
  for (const float speed : {0.0f, 20.0f, 60.0f}) {
    SCOPED_TRACE(speed);
    // Each speed gets its own height, with tops at 0, -200 and -600, so earlier platforms and
    // boxes stay out of the way. The box always starts 6 above its platform. At 60 units per
    // second it moves 1.2 per step, six times the platform's thickness, so it could skip the
    // platform between two steps.
    Native::GameObject& platform = Ground(-10.0f * speed, true, 0.2f);
    Native::GameObject& box = Falling(0, 6 - 10.0f * speed, -speed);
    EXPECT_TRUE(ListedWhileStepping(box, &platform, 3.0f)) << "its contacts count";
    float x = 0, y = 0, z = 0;
    box.GetPosition(x, y, z);
    EXPECT_NEAR(y, 0.5f - 10.0f * speed, 0.03f);
    auto* observer = platform.GetGeometryObject()->Child(0)->GetComponent<Native::Utility::EffectorObserver>();
    EXPECT_TRUE(observer->Engaged(ColliderOf(box)));
  }
}

TEST_F(PhysicsClients, ABoxThrownFromBelowPassesThroughAOneWayPlatform) {
  Native::GameObject& platform = Ground(0, true, 0.2f);
  Native::GameObject& box = Falling(0, -3, 14);
  float highest = -3;
  bool listedWhileBelowTop = false;
  for (int i = 0; i < 200; ++i) {
    Step();
    float x = 0, y = 0, z = 0;
    box.GetPosition(x, y, z);
    highest = std::max(highest, y);
    // Below 0.4 the lower edge of the box is under -0.1, so while it rises it has not yet cleared
    // the platform. A contact listed then would mean that the platform had stopped it.
    if (y < 0.4f && box.GetVelocity()->Y() > 0 && !Touching(*box.GetPhysicsClient(-1)).empty()) listedWhileBelowTop = true;
  }
  EXPECT_GT(highest, 3);
  EXPECT_FALSE(listedWhileBelowTop) << "passing through is no contact";
  float x = 0, y = 0, z = 0;
  box.GetPosition(x, y, z);
  EXPECT_NEAR(y, 0.5f, 0.03f) << "falling back it lands on the open side";
  // Lifted off so that it lands again: a box that has come to rest may be asleep, and would then
  // report no contact.
  box.SetPosition(0, 1, 0);
  EXPECT_TRUE(ListedWhileStepping(box, &platform, 0.5f));
}

TEST_F(PhysicsClients, AnIgnoredPairPassesThroughAndCollidesAgainOnceTheIgnoreEnds) {
  Native::GameObject& ground = Ground();
  Native::GameObject& box = Falling(0, 0.6f);
  StepFor(1.5f);
  // The ignore has to take effect on a sleeping body, so the test stops here if the box is still
  // awake.
  ASSERT_FALSE(box.GetRigidbody()->IsAwake()) << "resting long enough to sleep";
  Ignore(box, ground, true);
  StepFor(0.5f);
  EXPECT_LT(box.GetPosition()->Y(), -0.5f) << "a sleeping body falls through an ignored ground";
  EXPECT_TRUE(Touching(*box.GetPhysicsClient(-1)).empty());

  // The box is moved out of the ground and stopped before the ignore ends. Otherwise the pair
  // would start colliding while overlapping, or the box would arrive with the speed of its fall.
  box.SetPosition(0, 0.6f, 0);
  box.SetVelocity(0, 0, 0);
  Ignore(box, ground, false);
  EXPECT_TRUE(ListedWhileStepping(box, &ground, 1.0f));
  EXPECT_NEAR(box.GetPosition()->Y(), 0.5f, 0.03f) << "collides again";
}

// A pooled engine object that goes to a new user must not answer with what
// it cached for its earlier one.
TEST_F(PhysicsClients, AnObjectHandedOutAgainTakesTheIdentifierAndRefreshesItsClients) {
  Native::GameObject& first = MakeWithSheet(Layers(Outline({Rectangle(1, 1)}), Primitive(LayerData::Mode::Box)), 0, 0);
  Platform::Engine::SceneObject* engineObject = first.GetGameObject();
  // Fetching here makes the body client hold two colliders, which is what could wrongly survive
  // into the next use.
  ASSERT_EQ(first.GetPhysicsClient(-1)->FetchAttachedColliders().size(), 2u);
  first.RemoveSheetChildren();
  first.Destroy();

  Native::GameObject& second = MakeWithSheet(Layers(Primitive(LayerData::Mode::Circle)), 5, 0);
  ASSERT_EQ(second.GetGameObject(), engineObject) << "the same pooled engine object";
  const auto colliders = second.GetPhysicsClient(-1)->FetchAttachedColliders();
  // A stale list would still give two colliders. The centre at x = 5 shows that the one found
  // belongs to the new sheet.
  ASSERT_EQ(colliders.size(), 1u);
  EXPECT_NEAR(colliders[0]->Bounds().Center().x, 5, 1e-5f);
  // The layer's client must lead to the body client of the same object. Both sides are compared as
  // the shared base type.
  EXPECT_EQ(static_cast<Physics2DClient*>(
                static_cast<Native::Utility::Collider2DClient*>(second.GetPhysicsClient(0))->FetchRigidbodyClient()),
            second.GetPhysicsClient(-1));

  // Changes the identifier in place; the collider and the link to the wrapper stay.
  second.PrepareForReuse(321);
  EXPECT_EQ(second.GetIdentifier(), 321u);
  EXPECT_EQ(second.GetPhysicsClient(-1)->FetchAttachedColliders().size(), 1u);
  EXPECT_EQ(second.GetGameObject()->GetComponent<Native::Utility::GameObjectLink>()->link, &second);
}

TEST_F(PhysicsClients, AOneWayPlatformEngagesOnlyWhatComesFromItsOpenSide) {
  Native::GameObject& platform = Ground(0, true, 0.2f);
  Native::GameObject& box = MakeBox(0, 3, 1, 1);
  Platform::Engine::SceneObject& layer = *platform.GetGeometryObject()->Child(0);
  auto& observer = *layer.GetComponent<Native::Utility::EffectorObserver>();
  auto& effector = *layer.GetComponent<Platform::Physics::PlatformEffector2D>();
  Collider2D& candidate = ColliderOf(box);
  EXPECT_FALSE(observer.Consider(candidate, {0, -1})) << "from below";
  // Directions are measured from straight up, so (1, 0) is 90 degrees off. The limit itself is
  // outside the arc.
  EXPECT_FALSE(observer.Consider(candidate, {1, 0})) << "exactly at the edge of the arc";
  EXPECT_FALSE(observer.Engaged(candidate));
  // An arc of 60 reaches 30 degrees to either side of up, and (1, 1) lies 45 degrees off.
  effector.surfaceArc = 60;
  EXPECT_FALSE(observer.Consider(candidate, {1, 1})) << "45 degrees off a 60-degree arc";
  // Turns the middle of the arc from straight up to the direction (1, 1), so the candidate is now
  // 0 degrees off.
  effector.rotationalOffset = -45;
  EXPECT_TRUE(observer.Consider(candidate, {1, 1})) << "the open side turned towards it";
  EXPECT_TRUE(observer.Engaged(candidate));
  // The direction refused at the start now passes, because an engaged collider is not judged
  // again. The refusals therefore have to be checked before the first acceptance.
  EXPECT_TRUE(observer.Consider(candidate, {0, -1})) << "engaged until it leaves";
  auto& client = *static_cast<Native::Utility::Collider2DClient*>(box.GetPhysicsClient(0));
  // Passes because the box was engaged with this platform just above.
  EXPECT_TRUE(client.ValidateCollision(candidate, ColliderOf(platform), nullptr));
  EXPECT_TRUE(client.ValidateCollision(candidate, ColliderOf(box), nullptr)) << "no effector: every contact counts";
}
