/*
 * Builds physics colliders from geometry layers and checks the resulting scene objects, shapes and
 * reported sizes, then tests the smallest enclosing circle on its own. Most collider tests
 * describe layers as outlines or primitives, attach them to a new object through the fixture, and
 * read the components found on the layer objects. The fixture remembers the object built last, so
 * size queries must follow the build they refer to. The circle tests need no scene: one uses
 * worked cases, the other properties that hold for random points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine_objects/Native/Utility/Collider2DClient.h"
#include "engine_objects/Native/Utility/EffectorObserver.h"
#include "engine_objects/Native/Utility/Rigidbody2DClient.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/ConvexDecomposition.h"
#include "platform/physics/PlatformEffector2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "support/NativeFixture.h"

using namespace TestSupport;
using Circle = Native::Geometry::Circle;
using SEC = Native::Geometry::SmallestEnclosingCircle;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;
namespace Physics = Platform::Physics;

namespace {

// Gives each test a short way from a geometry to its built scene objects. The built pointer is
// null until Build has returned once, and each later call moves it to the newer object.
class ColliderBuilding : public NativeFixture {
protected:
  // Builds the sheet's colliders on a new object and returns "GeometryObject".
  SceneObject& Build(Native::Geometry& geometry) {
    Native::GameObject& object = Make();
    object.AttachGeometry(geometry, Native::GameObject::CollisionDetectionMode::Discrete);
    // Set only after the geometry is attached, so a build that throws leaves the pointer as it
    // was.
    built = &object;
    return *object.GetGeometryObject();
  }
  Native::GameObject* built = nullptr;
};

// Shoelace formula over the shape's vertices, positive when they run counter-clockwise; a unit
// square gives (0 + 1 + 1 + 0) / 2 = 1. The modulo joins the last vertex to the first, and the
// products are summed in double to limit rounding.
double Area(const Physics::ColliderShape& shape) {
  double area = 0;
  for (int i = 0; i < shape.vertexCount; ++i) {
    const auto a = shape.vertices[i], b = shape.vertices[(i + 1) % shape.vertexCount];
    area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return area / 2;
}

}  // namespace

TEST_F(ColliderBuilding, WhetherAGeometryCanMakeColliders) {
  // One usable layer is enough. An outline layer counts as soon as any outline has a point, even a
  // single one, so this answers whether there is something to build from and not whether the shape
  // is valid; a primitive needs no points at all.
  EXPECT_FALSE(Native::Geometry().CanGenerateCollider());
  EXPECT_FALSE(Native::Geometry(Layers(Outline({}), Outline({{}, {}}))).CanGenerateCollider());
  EXPECT_TRUE(Native::Geometry(Layers(Outline({}), Primitive(LayerData::Mode::Box))).CanGenerateCollider());
  EXPECT_TRUE(Native::Geometry(Layers(Outline({{}, {{0, 0}}}))).CanGenerateCollider());
}

TEST_F(ColliderBuilding, OneLayerObjectPerEntryUnderTheFirstChildPlacedByTheGeometry) {
  auto offset = Creator::Vector2(1, 2);
  auto scale = Creator::Vector2(2, 3);
  Native::Geometry geometry(Layers(Outline({Rectangle(2, 2)}), Outline({}), Primitive(LayerData::Mode::Circle, std::move(offset),
                                                                                      std::move(scale))));
  geometry.SetScaleMultiplier(Creator::Vector2(0.5f, 0.25f));
  geometry.SetCenterOffset(Creator::Vector2(4, 0));
  Native::GameObject& object = Make();
  // A child that exists before the geometry is attached; even so, the object at index 0 afterwards
  // must be the geometry's.
  SceneObject::Create("Leftover", object.GetGameObject());
  object.AttachGeometry(geometry, Native::GameObject::CollisionDetectionMode::Continuous);

  SceneObject& root = *object.GetGameObject()->Child(0);
  EXPECT_EQ(root.Name(), "GeometryObject");
  // The geometry's centre offset and scale multiplier go on the shared root, while a layer's own
  // offset and scale go on its layer object. Both are two-dimensional, so z stays at 0 for
  // position and 1 for scale.
  EXPECT_EQ(Transform::Of(root)->LocalPosition(), (Platform::Engine::Vec3{4, 0, 0}));
  EXPECT_EQ(Transform::Of(root)->LocalScale(), (Platform::Engine::Vec3{0.5f, 0.25f, 1}));
  ASSERT_EQ(root.ChildCount(), 3u);
  EXPECT_EQ(object.GetLayerCount(), 3);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(root.Child(i)->Name(), "LayerObject");
  EXPECT_NE(root.Child(0)->GetComponent<Physics::PolygonCollider2D>(), nullptr);
  EXPECT_EQ(root.Child(1)->ComponentCount(), 1u) << "an entry without outlines keeps its index, with no collider";
  EXPECT_EQ(Transform::Of(*root.Child(2))->LocalPosition(), (Platform::Engine::Vec3{1, 2, 0}));
  EXPECT_EQ(Transform::Of(*root.Child(2))->LocalScale(), (Platform::Engine::Vec3{2, 3, 1}));

  // The index is that of the layer, and -1 stands for the rigid body on the object itself. A layer
  // without a collider and an index past the end both give null, so callers have to check the
  // result.
  EXPECT_NE(object.GetPhysicsClient(0), nullptr);
  EXPECT_EQ(object.GetPhysicsClient(1), nullptr);
  EXPECT_EQ(object.GetPhysicsClient(2),
            static_cast<Native::Utility::Physics2DClient*>(root.Child(2)->GetComponent<Native::Utility::Collider2DClient>()));
  EXPECT_EQ(object.GetPhysicsClient(-1), static_cast<Native::Utility::Physics2DClient*>(
                                             object.GetGameObject()->GetComponent<Native::Utility::Rigidbody2DClient>()));
  EXPECT_EQ(object.GetPhysicsClient(10), nullptr);

  // Built switched off: the instance switches its colliders on for play.
  const auto* polygon = root.Child(0)->GetComponent<Physics::PolygonCollider2D>();
  EXPECT_FALSE(polygon->Enabled());
  EXPECT_EQ(polygon->AttachedRigidbody(), object.GetRigidbody());
  EXPECT_TRUE(object.GetRigidbody()->ContinuousCollision());
  EXPECT_EQ(object.GetRigidbody()->GravityScale(), 0);
  // The circle of radius 1 at (1, 2) scaled (2, 3), under a root at (4, 0) scaled (0.5, 0.25).
  const auto circle = root.Child(2)->GetComponent<Physics::CircleCollider2D>()->Bounds();
  // The root's scale applies to the layer's offset before the root's own offset is added: x = 4 +
  // 1 x 0.5 = 4.5 and y = 0 + 2 x 0.25 = 0.5.
  EXPECT_NEAR(circle.Center().x, 4.5f, 1e-5f);
  EXPECT_NEAR(circle.Center().y, 0.5f, 1e-5f);
}

TEST_F(ColliderBuilding, OneWayGeometryGivesEveryColliderAnEffector) {
  // The second pass is the counter-check: without the one-way flag, neither the effector nor its
  // observer may be present.
  for (const bool oneway : {true, false}) {
    SCOPED_TRACE(oneway);
    Native::Geometry geometry(Layers(Outline({Rectangle(1, 1)}), Primitive(LayerData::Mode::Box)));
    geometry.SetOneway(oneway);
    SceneObject& root = Build(geometry);
    for (std::size_t i = 0; i < root.ChildCount(); ++i) {
      SceneObject& layer = *root.Child(i);
      const auto* collider = layer.GetComponent<Physics::Collider2D>();
      EXPECT_EQ(collider->UsedByEffector(), oneway);
      const auto* effector = layer.GetComponent<Physics::PlatformEffector2D>();
      EXPECT_EQ(effector != nullptr, oneway);
      EXPECT_EQ(layer.GetComponent<Native::Utility::EffectorObserver>() != nullptr, oneway);
      if (effector) {
        EXPECT_FALSE(effector->useColliderMask);
      }
    }
  }
}

TEST_F(ColliderBuilding, PrimitiveShapesAndTheBoundSizeTheyAdd) {
  struct Case {
    LayerData::Mode mode;
    float boundX, boundY;
  };
  // The expected bounds are full extents, so the circle of radius 1 counts as 2 by 2, and the
  // upright capsule as 0.5 by 1.
  for (const Case c : {Case{LayerData::Mode::Box, 1, 1}, Case{LayerData::Mode::Circle, 2, 2},
                       Case{LayerData::Mode::Capsule, 0.5f, 1}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Native::Geometry geometry(Layers(Primitive(c.mode)));
    SceneObject& layer = *Build(geometry).Child(0);
    float x = 0, y = 0;
    built->GetTambleBoundSize(x, y);
    EXPECT_EQ(x, c.boundX);
    EXPECT_EQ(y, c.boundY);
    if (c.mode == LayerData::Mode::Capsule) {
      const auto& capsule = *layer.GetComponent<Physics::CapsuleCollider2D>();
      EXPECT_EQ(capsule.Direction(), Physics::CapsuleDirection::Vertical);
      EXPECT_EQ(capsule.Size(), (Physics::Vec2{0.5f, 1}));
    }
    if (c.mode == LayerData::Mode::Circle) {
      EXPECT_EQ(layer.GetComponent<Physics::CircleCollider2D>()->Radius(), 1);
    }
  }
}

TEST_F(ColliderBuilding, OutlineShapesTakeTheBoxAndCircleAroundThePoints) {
  // A 4 by 4 square from (2, 1) to (6, 5), so its centre is (4, 3). Keeping it away from the
  // origin shows that the centre ends up in the collider's offset.
  const Outlines offCentre = {{{2, 1}, {6, 1}, {6, 5}, {2, 5}}};
  Native::Geometry geometry(Layers(Outline(offCentre, LayerData::Mode::Capsule), Outline(offCentre, LayerData::Mode::Box),
                                   Outline(offCentre, LayerData::Mode::Circle), Outline({Rectangle(1, 4)})));
  SceneObject& root = Build(geometry);
  const auto& capsule = *root.Child(0)->GetComponent<Physics::CapsuleCollider2D>();
  EXPECT_EQ(capsule.Direction(), Physics::CapsuleDirection::Horizontal) << "a square box lies down";
  EXPECT_EQ(capsule.Offset(), (Physics::Vec2{4, 3}));
  const auto& box = *root.Child(1)->GetComponent<Physics::BoxCollider2D>();
  EXPECT_EQ(box.Size(), (Physics::Vec2{4, 4}));
  EXPECT_EQ(box.Offset(), (Physics::Vec2{4, 3}));
  const auto& circle = *root.Child(2)->GetComponent<Physics::CircleCollider2D>();
  // The circle has to reach the corners, 2 across and 2 up from the centre, so its radius is the
  // square root of 2 x 2 + 2 x 2 = 8, about 2.83.
  EXPECT_NEAR(circle.Radius(), std::sqrt(8.0f), 1e-5f);
  EXPECT_NEAR(circle.Offset().x, 4, 1e-5f);
  EXPECT_NEAR(circle.Offset().y, 3, 1e-5f);
  float x = 0, y = 0;
  built->GetTambleBoundSize(x, y);
  // About 5.66, more than the 4 of the square shapes and of the tall rectangle. The size is that
  // of the shape itself; its distance from the origin adds nothing.
  EXPECT_NEAR(x, 2 * std::sqrt(8.0f), 1e-5f) << "the largest width: the circle's";
  EXPECT_NEAR(y, 2 * std::sqrt(8.0f), 1e-5f);

  // Width and height are taken separately: 3 comes from the first layer and 4 from the second,
  // though no single layer is 3 by 4.
  Native::Geometry twoLayers(Layers(Outline({Rectangle(3, 1)}), Outline({Rectangle(1, 4)})));
  Build(twoLayers);
  built->GetTambleBoundSize(x, y);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 4);
}

TEST_F(ColliderBuilding, ConcaveOutlineBecomesValidConvexPiecesOfTheSameArea) {
  // A 12-point comb: three teeth on a base, counter-clockwise.
  const std::vector<Point> comb = {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1},
                                   {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
  // The base is 5 x 1 and each of the three teeth 1 x 2, so the area is 5 + 6 = 11. Checking this
  // first keeps a slip in the points from being blamed on the decomposition.
  const double expected = Physics::ConvexDecomposition::SignedArea(comb);
  ASSERT_NEAR(expected, 11, 1e-9);
  Native::Geometry geometry(Layers(Outline({comb})));
  SceneObject& root = Build(geometry);
  // Colliders are built switched off, so they are switched on before the physics shapes are read.
  built->ToggleColliders(true);
  const auto* polygon = root.Child(0)->GetComponent<Physics::PolygonCollider2D>();
  const Physics::Collider& collider = *polygon->Attached();
  // A comb is concave and cannot be one convex shape, so a single piece would mean that its gaps
  // had been filled in.
  ASSERT_GT(collider.ShapeCount(), 1u);
  double area = 0;
  for (std::size_t i = 0; i < collider.ShapeCount(); ++i) {
    const auto shape = collider.Shape(i);
    ASSERT_FALSE(shape.isCircle);
    ASSERT_GE(shape.vertexCount, 3);
    ASSERT_LE(shape.vertexCount, Physics::kMaxPolygonVertices);
    for (int v = 0; v < shape.vertexCount; ++v) {
      // Three vertices in a row, wrapping at the end. A positive cross product is a left turn;
      // three points on a line give zero and fail as well.
      const auto a = shape.vertices[v], b = shape.vertices[(v + 1) % shape.vertexCount],
                 c = shape.vertices[(v + 2) % shape.vertexCount];
      EXPECT_GT(Physics::Cross(b - a, c - b), 0) << "strictly convex and counter-clockwise, piece " << i;
    }
    area += Area(shape);
  }
  // With every piece counter-clockwise all areas are positive and cannot cancel out, so a lost
  // piece or an overlap changes the sum.
  EXPECT_NEAR(area, expected, 1e-4);
  float x = 0, y = 0;
  built->GetTambleBoundSize(x, y);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 3);
}

TEST_F(ColliderBuilding, LineObjectsOnlyWhenTheShadowRendererIsOn) {
  int lineObjects = 0;
  // Builds the same geometry with the switch off or on and returns how many children the first
  // layer, the outline, received. The geometry itself asks for lines both times, so only the
  // switch can make the difference.
  const auto count = [&](bool on) {
    Native::Geometry::SetLineRenderers({[on] { return on; },
                                        [&](SceneObject& layer, const Outlines&) {
                                          ++lineObjects;
                                          SceneObject::Create("LineObject", &layer);
                                        }});
    Native::Geometry geometry(Layers(Outline({Rectangle(1, 1)}), Primitive(LayerData::Mode::Box)));
    geometry.SetLineRenderer(true);
    return Build(geometry).Child(0)->ChildCount();
  };
  EXPECT_EQ(count(false), 0u);
  EXPECT_EQ(count(true), 1u);
  // The geometry also has a box layer, so a count of 2 would mean that primitives get lines too.
  EXPECT_EQ(lineObjects, 1) << "outline layers only";
  // The installed callback refers to the local counter, so it must be removed before this test
  // returns.
  Native::Geometry::SetLineRenderers({});
}

TEST_F(ColliderBuilding, APrimitiveMadeInCodeInPolygonModeIsRefused) {
  // A primitive brings no points, so there is nothing to make a polygon from. The exception is
  // caught by hand so that its text can be compared too.
  Native::Geometry geometry(Layers(Primitive(LayerData::Mode::Polygon)));
  try {
    Build(geometry);
    ADD_FAILURE();
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "TambleEngine.DataType.Native.Geometry:CreatePolygonCollider: Unsupported type!");
  }
}

TEST(SmallestEnclosingCircle, KnownCases) {
  struct Case {
    const char* name;
    std::vector<Point> points;
    Point center;
    float r;
  };
  // A radius of -1 marks the empty result, apart from the 0 of a single point. In the right
  // triangle the longest side runs from (6, 0) to (0, 8), is 10 long and serves as diameter. In
  // the acute one, equal distance to (1, 0) and (0, 1.5) means 1 + y² = (1.5 - y)², so y = 1.25 /
  // 3 and the radius is 1.5 - y, about 1.083.
  const Case cases[] = {
      {"empty", {}, {0, 0}, -1},
      {"one point", {{3, 4}}, {3, 4}, 0},
      {"two points: their segment as diameter", {{0, 0}, {4, 0}}, {2, 0}, 2},
      {"obtuse triangle: the longest side", {{0, 0}, {10, 0}, {5, 1}}, {5, 0}, 5},
      {"collinear: the two outer points", {{0, 0}, {3, 0}, {1, 0}}, {1.5f, 0}, 1.5f},
      {"right triangle", {{0, 0}, {6, 0}, {0, 8}}, {3, 4}, 5},
      {"acute triangle: the circumcircle", {{-1, 0}, {1, 0}, {0, 1.5f}}, {0, 1.25f / 3}, 1.3f / 1.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Circle circle = SEC::MakeCircle(c.points);
    EXPECT_NEAR(circle.center.x, c.center.x, 1e-5f);
    EXPECT_NEAR(circle.center.y, c.center.y, 1e-5f);
    EXPECT_NEAR(circle.r, c.r, 1e-5f);
  }
}

TEST(SmallestEnclosingCircle, ContainsEveryPointAndNoSmallerCircleDoes) {
  // The fixed seed makes the generator repeat the same sequence on each run, so a failing round
  // can be reproduced.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(-10, 10);
  for (int round = 0; round < 50; ++round) {
    // Between 3 and 22 points, going up by one each round and starting over after 20 rounds.
    std::vector<Point> points(3 + round % 20);
    for (Point& p : points) p = {coordinate(random), coordinate(random)};
    const Circle circle = SEC::MakeCircle(points);
    ASSERT_TRUE(circle.Contains(points));
    // The smallest circle touches its points: at least two lie on its edge.
    int onEdge = 0;
    // Each comparison adds 0 or 1. The tolerance grows with the radius to allow for float
    // rounding: at radius 10 it is 0.0011.
    for (const Point& p : points) onEdge += std::abs((p - circle.center).Length() - circle.r) < 1e-4f * (1 + circle.r);
    EXPECT_GE(onEdge, 2) << "round " << round;
    // Shrinking it loses a point.
    const Circle smaller{circle.center, circle.r * 0.999f};
    EXPECT_FALSE(smaller.Contains(points));
  }
}
