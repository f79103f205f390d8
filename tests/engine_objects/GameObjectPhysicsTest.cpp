/*
 * Exercises how a game object drives its rigid body and colliders: velocity, force, mass, body
 * type, layers, bounds, materials and transform. The tests build objects through the NativeFixture
 * helpers, change them through the object's own methods and then look at the body or collider
 * underneath. Several behaviours depend on what the object has, since it may have a body with
 * layers, a body without layers, or neither. Refused operations leave the earlier state in place
 * and are checked through the captured log.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/support/LogCapture.h"
#include "platform/physics/Collider2D.h"
#include "support/NativeFixture.h"

using namespace TestSupport;
using TambleEngine::Debug;
using Platform::Engine::SceneObject;
using Platform::Physics::BodyType;

namespace {

class GameObjectPhysics : public NativeFixture {};

// Listens for both kinds of event and keeps the arguments in order of arrival. The values are
// stored in arrays so that a whole history can be compared with one ==.
struct VelocityRecorder : GameObject::SetVelocityListener, GameObject::AddForceListener {
  std::vector<std::array<float, 3>> velocities;
  std::vector<std::array<float, 2>> forces;
  void OnSetVelocity(float x, float y, float z) override { velocities.push_back({x, y, z}); }
  void OnAddForce(float x, float y) override { forces.push_back({x, y}); }
};

}  // namespace

TEST_F(GameObjectPhysics, StaticObjectsRefuseVelocityWithAWarningAndNoCallbacks) {
  TestSupport::LogCapture log;
  Native::GameObject& object = MakeBox(0, 0, 1, 1);
  object.SetName("Rock");
  VelocityRecorder recorder;
  object.RegisterOnSetVelocityCallback(&recorder);
  object.SetStatic();
  EXPECT_EQ(object.GetRigidbody()->Type(), BodyType::Static);
  // A refused call changes nothing, reaches no listener and logs one warning that names the
  // object.
  object.SetVelocity(1, 0, 0);
  object.SetAngularVelocity(30);
  EXPECT_EQ(object.GetVelocity()->X(), 0);
  EXPECT_EQ(object.GetAngularVelocity(), 0);
  EXPECT_TRUE(recorder.velocities.empty());
  EXPECT_TRUE(log.Contains("TambleEngine.DataType.Native.GameObject.SetVelocity: Game object (Rock) is static.",
                           Debug::LogType::Warning));
  EXPECT_TRUE(log.Contains("TambleEngine.DataType.Native.GameObject.SetAngularVelocity: Game object (Rock) is static.",
                           Debug::LogType::Warning));
  // Exactly two, one for each refused call, so neither SetStatic nor the getters add a warning.
  EXPECT_EQ(log.Count(Debug::LogType::Warning), 2u);

  object.SetDynamic();
  // The recorder registered before SetStatic still hears this call, so going static does not drop
  // listeners. The vector form reports through the same callback, z included.
  object.SetVelocity(*Creator::Vector3(1, 2, 3));
  EXPECT_EQ(recorder.velocities, (std::vector<std::array<float, 3>>{{1, 2, 3}}));
  EXPECT_EQ(object.GetVelocity()->Y(), 2);
}

TEST_F(GameObjectPhysics, ForceActsAsAnAccelerationAndListenersHearTheGivenForce) {
  Native::GameObject& object = MakeBox(0, 0, 1, 1);
  object.SetMass(2);
  EXPECT_FLOAT_EQ(object.GetRigidbody()->Mass(), 2);
  VelocityRecorder recorder;
  object.RegisterOnAddForceCallback(&recorder);
  // The given value acts as an acceleration: after one step of 0.02 s the velocity is -10 * 0.02 =
  // -0.2 whatever the mass. Passed to the body unscaled, it would give -10 / 2 * 0.02 = -0.1. The
  // listener hears the given -10, not the scaled -20.
  object.AddForce(0, -10);
  Step();
  EXPECT_EQ(recorder.forces, (std::vector<std::array<float, 2>>{{0, -10}}));
  EXPECT_NEAR(object.GetVelocity()->Y(), -10 * 0.02f, 1e-5f) << "an engine force of 20 on a mass of 2";

  // Switching callbacks off silences the listener while it stays registered, so its history keeps
  // the one entry from before.
  object.SetCatchCallbacks(false);
  object.AddForce(0, -10);
  EXPECT_EQ(recorder.forces.size(), 1u);
}

TEST_F(GameObjectPhysics, BodyTypeFollowsTheFlagsAndRefusesBoth) {
  TestSupport::LogCapture log;
  Native::GameObject& object = MakeBox(0, 0, 1, 1);
  object.SetKinematic();
  EXPECT_EQ(object.GetRigidbody()->Type(), BodyType::Kinematic);
  // Loading from JSON can raise both flags together. The update then meets the contradiction, logs
  // an error and leaves the body Kinematic instead of choosing between the two.
  object.Deserialize(Json::parse(R"({"kinematic": true, "isStatic": true})"), collection);
  object.UpdateRigidbodyType();
  EXPECT_EQ(object.GetRigidbody()->Type(), BodyType::Kinematic) << "the previous type stays";
  EXPECT_TRUE(log.Contains("TambleEngine.DataType.Native.GameObject.UpdateRigidbody: Rigidbody can not be static and kinematic.",
                           Debug::LogType::Error));
}

TEST_F(GameObjectPhysics, OperationsThatNeedLayersOrABody) {
  Native::GameObject& restored = Make();
  // Restoring the internal state creates a body without adding layers, a state in which the two
  // forms of GetVelocity disagree.
  restored.DeserializeInternalGameObject(Json::parse(R"({"velocity": {"x": 2, "y": 1}})"), collection);
  ASSERT_NE(restored.GetRigidbody(), nullptr);
  ASSERT_EQ(restored.GetLayerCount(), 0);
  // Starting from 9 shows that GetVelocity really writes the 0 and does not just leave its
  // argument alone.
  float x = 9, y = 9;
  restored.GetVelocity(x, y);
  EXPECT_EQ(x, 0) << "the float form needs layers";
  EXPECT_EQ(restored.GetVelocity()->X(), 2) << "the vector form needs a body";
  EXPECT_FALSE(restored.Simulated());

  Native::GameObject& later = Make();
  // There is no body yet, so the object remembers the mass and hands it over once AttachGeometry
  // has built the colliders. Automatic mass must then be off for the set value to hold.
  later.SetMass(0.5f);
  EXPECT_EQ(later.GetMass(), 0.5f);
  EXPECT_EQ(later.GetRigidbody(), nullptr);
  Native::Geometry sheet(Layers(Outline({Rectangle(1, 1)})));
  later.AttachGeometry(sheet, Native::GameObject::CollisionDetectionMode::Discrete);
  EXPECT_FLOAT_EQ(later.GetRigidbody()->Mass(), 0.5f) << "applied when the colliders are built";
  EXPECT_FALSE(later.GetRigidbody()->UseAutoMass());
  EXPECT_TRUE(later.Simulated());
  later.GetRigidbody()->SetSimulated(false);
  EXPECT_FALSE(later.Simulated());
  later.Simulate();
  EXPECT_TRUE(later.Simulated());

  // Without a body these calls must do no harm. The wish to lock rotation is kept in the
  // properties, while RotationFreezed reports false because it looks for a body.
  Native::GameObject& plain = Make({});
  plain.SetVelocity(1, 1, 0);
  plain.FreezeRotation(true);
  EXPECT_EQ(plain.GetAngularVelocity(), 0);
  EXPECT_FALSE(plain.RotationFreezed()) << "no body";
  EXPECT_TRUE(plain.GetProperties().GetLockRotation());
}

TEST_F(GameObjectPhysics, PhysicsLayerReachesTheGeometryAndLayerObjectsOnly) {
  Native::GameObject& object = MakeWithSheet(Layers(Outline({Rectangle(1, 1)}), Outline({Rectangle(1, 2)}),
                                                    Primitive(LayerData::Mode::Circle)),
                                             0, 0);
  SceneObject& root = *object.GetGeometryObject();
  // Sits one level below a layer object, to show that SetPhysicsLayer stops at the direct children
  // of the geometry object.
  SceneObject* line = SceneObject::Create("LineObject", root.Child(0));
  object.SetPhysicsLayer(13);
  EXPECT_EQ(object.GetPhysicsLayer(), 13);
  EXPECT_EQ(root.Layer(), 13);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(root.Child(i)->Layer(), 13);
  EXPECT_EQ(line->Layer(), 0) << "deeper children keep theirs";
  // The layer must also reach the collider's counterpart in the physics world, not just the scene
  // object that carries it.
  EXPECT_EQ(root.Child(2)->GetComponent<Platform::Physics::Collider2D>()->Attached()->Layer(), 13);
}

TEST_F(GameObjectPhysics, BoundsAreRelativeToTheObject) {
  // Placed at (10, 5), the outline covers x from 8 to 12 and y from 4 to 7 in the world. Taking
  // the position off gives the -2 to 2 and -1 to 2 expected below.
  Native::GameObject& object = MakeWithSheet(Layers(Outline({{{-2, -1}, {2, -1}, {2, 2}, {-2, 2}}})), 10, 5);
  std::unique_ptr<Vector2> min, max;
  object.GetBounds(min, max);
  EXPECT_NEAR(min->X(), -2, 1e-5f);
  EXPECT_NEAR(min->Y(), -1, 1e-5f);
  EXPECT_NEAR(max->X(), 2, 1e-5f);
  EXPECT_NEAR(max->Y(), 2, 1e-5f);

  // Doubling x moves the right edge from 2 to 4. No physics step runs in between, so the bounds
  // must follow the scale at once.
  object.SetScale(2, 1, 1);
  object.GetBounds(min, max);
  EXPECT_NEAR(max->X(), 4, 1e-5f) << "the colliders follow the scale";

  Native::GameObject& bare = Make({});
  // With nothing to measure, the box comes back inside out, its minimum huge and its maximum
  // hugely negative. A caller has to test for min above max before using it as a size.
  bare.GetBounds(min, max);
  EXPECT_GT(min->X(), 1e38f);
  EXPECT_LT(max->X(), -1e38f);
}

// The play tick reads the value forms; they must give what the vector
// objects give, also where the float forms differ (no layers, no body).
TEST_F(GameObjectPhysics, TheValueFormsReadWhatTheVectorFormsRead) {
  Native::GameObject& sheet = MakeWithSheet(Layers(Outline({{{-2, -1}, {2, -1}, {2, 2}, {-2, 2}}})), 10, 5);
  sheet.SetScale(2, 1, 1);
  sheet.SetVelocity(3, -4, 0);
  Native::GameObject& restored = Make();
  restored.DeserializeInternalGameObject(Json::parse(R"({"velocity": {"x": 2, "y": 1}})"), collection);
  Native::GameObject& bare = Make({});
  // The three objects cover layers with a body, a body without layers, and neither.
  for (Native::GameObject* object : {&sheet, &restored, &bare}) {
    SCOPED_TRACE(object == &sheet ? "sheet" : object == &restored ? "restored without layers" : "bare");
    const auto expectSame = [](const Platform::Engine::Vec3 value, const Vector3& vector) {
      EXPECT_EQ(value, (Platform::Engine::Vec3{vector.X(), vector.Y(), vector.Z()}));
    };
    expectSame(object->Position(), *object->GetPosition());
    expectSame(object->Scale(), *object->GetScale());
    expectSame(object->Velocity(), *object->GetVelocity());
    std::unique_ptr<Vector2> min, max;
    object->GetBounds(min, max);
    Platform::Engine::Vec2 low, high;
    object->Bounds(low, high);
    // Exact equality is meant here: both forms must give the same floats, also for the inside-out
    // box of the bare object.
    EXPECT_EQ(low, (Platform::Engine::Vec2{min->X(), min->Y()}));
    EXPECT_EQ(high, (Platform::Engine::Vec2{max->X(), max->Y()}));
  }
  // Fixed values as well, since two forms that both returned zero would pass the comparison above.
  EXPECT_EQ(sheet.Velocity(), (Platform::Engine::Vec3{3, -4, 0}));
  EXPECT_EQ(restored.Velocity().x, 2) << "like the vector form, the value form needs a body, not layers";
}

TEST_F(GameObjectPhysics, MaterialsComeFromTheShippedAssets) {
  TestSupport::LogCapture log;
  Native::GameObject& object = MakeBox(0, 0, 1, 1);
  object.SetPhysics2DMaterial(GameObject::PhysicsMaterial::MediumFrictionBouncy);
  EXPECT_EQ(object.GetRigidbody()->SharedMaterial(), (Platform::Physics::Material{0.5f, 0.5f}));
  object.SetPhysics2DMaterial(GameObject::PhysicsMaterial::None);
  EXPECT_EQ(object.GetRigidbody()->SharedMaterial().friction, 0);
  // No material belongs to 7. The failed lookup logs an error and leaves the one set for None,
  // with its friction of 0, on the body.
  object.SetPhysics2DMaterial(static_cast<GameObject::PhysicsMaterial>(7));
  EXPECT_EQ(object.GetRigidbody()->SharedMaterial().friction, 0) << "the body keeps its material";
  EXPECT_TRUE(log.Contains("TambleEngine.DataType.Native.GameObject.LoadPhysics2DMaterial: Unable to find material.",
                           Debug::LogType::Error));
}

TEST_F(GameObjectPhysics, TransformOperationsMoveTheBodyAndCollidersSwitch) {
  Native::GameObject& object = MakeBox(0, 0, 1, 1);
  object.SetPosition(*Creator::Vector3(3, 4, -1));
  object.SetRotation(0, 0, 90);
  // The body has moved without a physics step, so the transform setters must pass their values on
  // directly.
  EXPECT_EQ(object.GetRigidbody()->GetBody().Position(), (Platform::Physics::Vec2{3, 4}));
  EXPECT_NEAR(object.GetRigidbody()->GetBody().Rotation(), 90, 1e-4f);
  // A turn of 90 degrees takes up from (0, 1) to (-1, 0) and right from (1, 0) to (0, 1).
  EXPECT_NEAR(object.GetUpVector()->X(), -1, 1e-6f);
  EXPECT_NEAR(object.GetRightVector()->Y(), 1, 1e-6f);
  object.SetUpVector(*Creator::Vector2(0, -1));
  // Pointing up straight down is a half turn, which may read as 180 or -180, hence the absolute
  // value.
  EXPECT_NEAR(std::abs(object.GetRotation()->Z()), 180, 1e-4f);
  EXPECT_NEAR(object.GetUpVector()->Y(), -1, 1e-6f);
  EXPECT_EQ(object.GetPosition()->Z(), -1);

  const auto* collider = object.GetGeometryObject()->Child(0)->GetComponent<Platform::Physics::Collider2D>();
  object.ToggleColliders(false);
  EXPECT_FALSE(collider->Enabled());
  object.ToggleColliders(true);
  // Looks at the attached physics collider too, as the switch has to reach both sides.
  EXPECT_TRUE(collider->Attached()->Enabled());
}
