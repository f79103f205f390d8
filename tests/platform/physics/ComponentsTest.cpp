/*
 * Builds small scenes from scene objects with Transforms, bodies and colliders, steps the physics
 * through the static Rigidbody2D::Simulate, and compares Transforms with the bodies behind them.
 * Data passes both ways: a step writes body positions into Transforms, and a Transform moved by
 * hand is taken over by its body. Changes of scale, parent or effector reach a collider through
 * Refresh, so the tests call it after such a change and before checking the result. The simulation
 * world is reached through a static function, so the fixture sets its gravity before a test
 * starts.
 */
#include <gtest/gtest.h>

#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PlatformEffector2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/World.h"
#include "support/EngineFixture.h"
#include "support/PhysicsFixtures.h"

using namespace Platform::Physics;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;

namespace {

class ComponentsTest : public EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Rigidbody2D::SimulationWorld().SetGravity({0, -9.81f});
  }

  // The position is local, so under a parent it is scaled and offset by that parent. The Transform
  // is added here, before the caller adds a body or collider, because those take their placement
  // from it.
  static SceneObject& Object(const char* name, Platform::Engine::Vec3 position = {}, SceneObject* parent = nullptr) {
    SceneObject* object = SceneObject::Create(name, parent);
    object->AddComponent<Transform>().SetLocalPosition(position);
    return *object;
  }

  static Transform& TransformOf(SceneObject& object) { return *Transform::Of(object); }

  // A body with one box collider on its own object.
  static Rigidbody2D& Box(Platform::Engine::Vec3 position, BodyType type = BodyType::Dynamic, Vec2 size = {1, 1}) {
    SceneObject& object = Object("box", position);
    Rigidbody2D& body = object.AddComponent<Rigidbody2D>();
    body.SetType(type);
    object.AddComponent<BoxCollider2D>().SetSize(size);
    return body;
  }

  static void Simulate(float seconds) {
    // The added 0.5 rounds to the nearest step count, so a quotient that lands just under a whole
    // number loses no step: 1.0 s gives 50 steps and 0.1 s gives 5.
    for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) Rigidbody2D::Simulate(0.02f);
  }
};

}  // namespace

TEST_F(ComponentsTest, ColliderOnAChildIsPlacedByTheTransformsBetweenItAndTheBody) {
  SceneObject& owner = Object("owner", {2, 0, 0});
  TransformOf(owner).SetLocalScale({2, 2, 1});
  owner.AddComponent<Rigidbody2D>().SetType(BodyType::Static);
  SceneObject& child = Object("child", {1, 0, 0}, &owner);
  TransformOf(child).SetLocalScale({1, 0.5f, 1});
  BoxCollider2D& box = child.AddComponent<BoxCollider2D>();

  ASSERT_NE(box.Attached(), nullptr);
  EXPECT_EQ(box.AttachedRigidbody(), owner.GetComponent<Rigidbody2D>());
  const Aabb bounds = box.Bounds();
  // The child's local x of 1 is scaled by the owner's 2 and added to the owner's 2, which gives 4.
  // The 1 x 1 box becomes 1 * 1 * 2 = 2 wide and 1 * 0.5 * 2 = 1 high.
  EXPECT_NEAR(bounds.Center().x, 4, 1e-5f);
  EXPECT_NEAR(bounds.Size().x, 2, 1e-5f);
  EXPECT_NEAR(bounds.Size().y, 1, 1e-5f);

  // A scale change reaches the shape at the next refresh.
  TransformOf(owner).SetLocalScale({4, 4, 1});
  box.Refresh();
  EXPECT_NEAR(box.Bounds().Size().x, 4, 1e-5f);
  // With the owner's scale at 4 the child's offset grows too, so the centre moves to 2 + 4 * 1 = 6
  // although neither object was moved.
  EXPECT_NEAR(box.Bounds().Center().x, 6, 1e-5f);
}

TEST_F(ComponentsTest, SimulateWritesBodiesBackAndTakesOverTransformsMovedByHand) {
  Rigidbody2D& body = Box({0, 10, 0});
  // Without gravity only the velocity moves the body, so 50 steps of 0.02 s at speed 1 must give x
  // = 1 and leave y at exactly 10.
  body.SetGravityScale(0);
  body.SetVelocity({1, 0});
  Simulate(1.0f);
  const auto moved = TransformOf(body.GetSceneObject()).Position();
  EXPECT_NEAR(moved.x, 1, 1e-3f);
  EXPECT_FLOAT_EQ(moved.y, 10);

  TransformOf(body.GetSceneObject()).SetPosition({-5, 3, 7});
  Rigidbody2D::Simulate(0.02f);
  // The step first adopts the new position and then moves on with the velocity it still has, 1 *
  // 0.02, so taking over a Transform does not stop the body.
  EXPECT_NEAR(body.GetBody().Position().x, -5 + 0.02f, 1e-4f);
  EXPECT_FLOAT_EQ(TransformOf(body.GetSceneObject()).Position().z, 7) << "depth is the Transform's own";
}

TEST_F(ComponentsTest, InactiveObjectsAndDisabledCollidersTakeNoPart) {
  // The floor is 1 high and centred at -0.5, so its top lies at y = 0 and a unit box rests on it
  // with its centre at 0.5.
  Box({0, -0.5f, 0}, BodyType::Static, {20, 1});
  Rigidbody2D& falling = Box({0, 2, 0});
  BoxCollider2D& collider = *falling.GetComponent<BoxCollider2D>();

  collider.SetEnabled(false);
  falling.SetVelocity({0, -5});
  Simulate(1.0f);
  EXPECT_LT(TransformOf(falling.GetSceneObject()).Position().y, 0) << "a disabled collider falls through";

  collider.SetEnabled(true);
  TransformOf(falling.GetSceneObject()).SetPosition({0, 2, 0});
  falling.SetVelocity({0, 0});
  Simulate(2.0f);
  EXPECT_NEAR(TransformOf(falling.GetSceneObject()).Position().y, 0.5f, 0.03f);

  falling.GetSceneObject().SetActive(false);
  // Both activity changes act on the body at once, with no step between. The Transform is moved
  // while the object is inactive, so the last check shows that activation reads the position again
  // instead of resuming the old one.
  EXPECT_FALSE(falling.GetBody().Simulated());
  TransformOf(falling.GetSceneObject()).SetPosition({8, 8, 0});
  falling.GetSceneObject().SetActive(true);
  EXPECT_TRUE(falling.GetBody().Simulated());
  EXPECT_EQ(falling.GetBody().Position(), (Vec2{8, 8})) << "back where its Transform is";
}

TEST_F(ComponentsTest, CollidersFollowTheirObjectToAnotherBodyAndSurviveTheirBody) {
  SceneObject& first = Box({0, 0, 0}).GetSceneObject();
  SceneObject& second = Box({5, 0, 0}).GetSceneObject();
  SceneObject& layer = Object("layer", {}, &first);
  CircleCollider2D& circle = layer.AddComponent<CircleCollider2D>();
  EXPECT_EQ(circle.AttachedRigidbody(), first.GetComponent<Rigidbody2D>());
  EXPECT_EQ(first.GetComponent<Rigidbody2D>()->GetBody().ColliderCount(), 2u);

  // The false keeps the local offset of zero rather than the world position, so the circle jumps
  // to the second body's x of 5.
  Transform::Of(layer)->SetParent(&second, false);
  circle.Refresh();
  EXPECT_EQ(circle.AttachedRigidbody(), second.GetComponent<Rigidbody2D>());
  EXPECT_EQ(first.GetComponent<Rigidbody2D>()->GetBody().ColliderCount(), 1u);
  EXPECT_NEAR(circle.Bounds().Center().x, 5, 1e-5f);

  Platform::Engine::World::DestroyImmediate(second.GetComponent<Rigidbody2D>());
  // Destroying the body detaches the circle before any refresh. The layer object still hangs under
  // the second object, which is why its bounds stay at x = 5.
  EXPECT_EQ(circle.Attached(), nullptr);
  circle.Refresh();
  EXPECT_EQ(circle.Attached(), nullptr) << "no body above any more";
  EXPECT_NEAR(circle.Bounds().Center().x, 5, 1e-5f) << "unattached bounds sit at the object";
}

TEST_F(ComponentsTest, EveryListenerHearsTheReportsAndOneWayFollowsTheEffector) {
  Rigidbody2D& ground = Box({0, -0.5f, 0}, BodyType::Static, {20, 1});
  Rigidbody2D& falling = Box({0, 2, 0});
  PhysicsTest::Recorder first, second;
  auto& collider = *falling.GetComponent<BoxCollider2D>();
  collider.AddContactListener(&first);
  collider.AddContactListener(&second);
  // Adding a listener twice must not double its reports, and the single removal further down must
  // silence it completely.
  collider.AddContactListener(&first);
  Simulate(1.0f);
  EXPECT_EQ(first.Count("enter"), 1);
  EXPECT_EQ(second.Count("enter"), 1);
  collider.RemoveContactListener(&first);
  const std::size_t heard = first.entries.size();
  // A sleeping pair reports no stays, so the body is woken to make sure the remaining listener has
  // something to hear.
  falling.WakeUp();
  Simulate(0.1f);
  EXPECT_EQ(first.entries.size(), heard);
  EXPECT_GT(second.entries.size(), heard) << "the one left hears the world directly";

  auto& platform = *ground.GetComponent<BoxCollider2D>();
  platform.SetUsedByEffector(true);
  // The collider's flag alone is not enough: the same object also needs the effector, and the
  // collider picks that up at its refresh.
  EXPECT_FALSE(platform.Attached()->IsOneWay()) << "no effector on the object";
  ground.GetSceneObject().AddComponent<PlatformEffector2D>();
  platform.Refresh();
  EXPECT_TRUE(platform.Attached()->IsOneWay());
}
