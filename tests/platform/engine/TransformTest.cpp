/*
 * Tests how Transform converts between local and world position, angle and scale, mostly with a
 * parent and a child. Local values are set and world values read, then world values are set to see
 * which local ones are solved for. Angles are in degrees, and a positive z turns counterclockwise.
 * Rounded results go through a tolerance, while exact comparisons mark values that must come back
 * untouched.
 */
#include <gtest/gtest.h>

#include "platform/engine/Transform.h"
#include "support/EngineFixture.h"

using namespace Platform::Engine;

namespace {

class TransformTest : public EngineFixture {
protected:
  // The scene object owns the Transform, so the reference is good only while that object lives.
  // Without a parent the object becomes a root.
  static Transform& Make(const char* name, SceneObject* parent = nullptr) {
    return SceneObject::Create(name, parent)->AddComponent<Transform>();
  }
};

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST_F(TransformTest, RootValuesReadBackExactlyAndAnglesAreNotWrapped) {
  Transform& t = Make("root");
  t.SetPosition({0.1f, -3.7f, 2});
  t.SetEulerAngles({10, 20, -450});
  EXPECT_EQ(t.Position(), (Vec3{0.1f, -3.7f, 2}));
  // Wrapping would turn -450 into -90, which points the same way but fails this exact comparison.
  EXPECT_EQ(t.EulerAngles(), (Vec3{10, 20, -450}));
  ExpectNear(t.Up(), {1, 0, 0});  // -450 is a quarter turn clockwise
  ExpectNear(t.Right(), {0, -1, 0});
}

TEST_F(TransformTest, ChildFollowsParentPositionAngleScaleAndDepth) {
  Transform& parent = Make("parent");
  parent.SetLocalPosition({10, 5, 1});
  parent.SetLocalEulerAngles({0, 0, 90});
  parent.SetLocalScale({2, 3, 1});
  Transform& child = Make("child", &parent.GetSceneObject());
  child.SetLocalPosition({1, 1, 0.5f});
  // (1, 1) scaled to (2, 3), turned a quarter to (-3, 2), moved to (7, 7).
  ExpectNear(child.Position(), {7, 7, 1.5f});
  EXPECT_FLOAT_EQ(child.EulerAngles().z, 90);
  ExpectNear(child.LossyScale(), {2, 3, 1});

  child.SetPosition({0, 0, 0});
  ExpectNear(child.Position(), {0, 0, 0});
  // The parent's steps undone in reverse: (0, 0) less (10, 5) is (-10, -5), turned back a quarter
  // is (-5, 10), divided by (2, 3) is (-2.5, 10/3). Depth is 0 - 1 = -1.
  ExpectNear(child.LocalPosition(), {-2.5f, 10.0f / 3.0f, -1});
}

TEST_F(TransformTest, MirroredParentTurnsChildAnglesTheOtherWay) {
  Transform& parent = Make("parent");
  parent.SetLocalScale({-1, 1, 1});
  Transform& child = Make("child", &parent.GetSceneObject());
  child.SetLocalEulerAngles({0, 0, 30});
  // A negative scale on one axis reverses the sense of rotation, so a local 30 reads as -30 in the
  // world; setting a world 45 must therefore store -45.
  EXPECT_FLOAT_EQ(child.EulerAngles().z, -30);
  child.SetEulerAngles({0, 0, 45});
  EXPECT_FLOAT_EQ(child.LocalEulerAngles().z, -45);
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlaceUnlessAskedNot) {
  Transform& parent = Make("parent");
  parent.SetLocalPosition({4, 0, 0});
  parent.SetLocalScale({2, 2, 1});
  Transform& object = Make("object");
  object.SetLocalPosition({6, 2, 0});

  // The world place is kept by default, so the local values are recomputed: scale 1 / 2 = 0.5, and
  // position ((6 - 4) / 2, 2 / 2) = (1, 1).
  ASSERT_TRUE(object.SetParent(&parent.GetSceneObject()));
  ExpectNear(object.Position(), {6, 2, 0});
  ExpectNear(object.LocalScale(), {0.5f, 0.5f, 1});

  // With false the local values stay as they are and the world place may move; without a parent
  // the two are equal.
  ASSERT_TRUE(object.SetParent(nullptr, false));
  ExpectNear(object.Position(), object.LocalPosition());
}

TEST_F(TransformTest, ZeroScaledParentRefusesWorldPositionsAndObjectsWithoutTransformCountAsIdentity) {
  Transform& parent = Make("parent");
  parent.SetLocalScale({0, 1, 1});
  Transform& child = Make("child", &parent.GetSceneObject());
  child.SetLocalPosition({1, 2, 0});
  const std::uint32_t version = child.Version();
  // With x scaled by 0, every local x lands on the same world x, so no local value could reach 5.
  // The call changes nothing, and the version stays put to match.
  child.SetPosition({5, 5, 0});
  EXPECT_EQ(child.LocalPosition(), (Vec3{1, 2, 0}));
  EXPECT_EQ(child.Version(), version);

  SceneObject* plain = SceneObject::Create("plain");
  Transform& under = Make("under", plain);
  under.SetLocalPosition({3, 4, 0});
  EXPECT_EQ(under.Position(), (Vec3{3, 4, 0}));
  EXPECT_EQ(under.ParentTransform(), nullptr);
}

TEST_F(TransformTest, SetUpTurnsTheObject) {
  Transform& t = Make("t");
  // Up starts as (0, 1), and a quarter turn counterclockwise brings it to (-1, 0), hence 90.
  t.SetUp(-1, 0);
  EXPECT_FLOAT_EQ(t.EulerAngles().z, 90);
  ExpectNear(t.Up(), {-1, 0, 0});
  t.SetUp(0, 0);
  EXPECT_FLOAT_EQ(t.EulerAngles().z, 90) << "no direction: no turn";
}
