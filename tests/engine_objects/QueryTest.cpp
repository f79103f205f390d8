/*
 * Places static circles and blocks in a physics scene and checks what Overlap and Ray report about
 * them: which objects, in what order, at what distance, and with which tag. Hits first carry only
 * an identifier and geometry, while the tag and instance are fetched later through callbacks
 * registered with HitLookup. That registration is shared state, so the fixture clears it after
 * each test. Most queries come in a form that returns records and a form that fills the caller's
 * list, and the two are compared with each other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine_objects/HitLookup.h"
#include "engine_objects/Overlap.h"
#include "engine_objects/Ray.h"
#include "foundation/support/LogCapture.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/CircleCollider2D.h"
#include "support/NativeFixture.h"

using namespace TestSupport;
using Layer = LayerHandle::Layer;
using TAG = TambleEngine::Play::TagItemFlags::TAG;

namespace {

class QueryServices : public NativeFixture {
protected:
  // The registered callbacks may hold a pointer to a FakeLevel local to the test body, which is
  // gone by now, so they are replaced with empty ones before the next test can use them.
  void TearDown() override {
    HitLookup::Register({});
    NativeFixture::TearDown();
  }

  // A static object of guid `guid` whose sheet is one layer of the points.
  Native::GameObject& Place(std::uint32_t guid, std::vector<Point> points, float x, float y,
                            LayerData::Mode mode = LayerData::Mode::Polygon) {
    Native::GameObject& object = Make({typeid(SheetResource)}, guid);
    // AttachGeometry gets a reference, so the fixture's list holds the geometry and keeps it alive
    // after this method returns.
    geometries.push_back(std::make_unique<Native::Geometry>(Layers(Outline({std::move(points)}, mode))));
    object.AttachGeometry(*geometries.back(), Native::GameObject::CollisionDetectionMode::Discrete);
    object.SetStatic();
    object.SetPosition(x, y, 0);
    object.ToggleColliders(true);
    return object;
  }

  // The outline is four points on the axes at distance radius from the centre, and the Circle mode
  // makes a circle of them instead of a diamond.
  Native::GameObject& PlaceCircle(std::uint32_t guid, float radius, float x, float y) {
    return Place(guid, {{radius, 0}, {0, radius}, {-radius, 0}, {0, -radius}}, x, y, LayerData::Mode::Circle);
  }

  static std::unique_ptr<Vector2> V(float x, float y) { return Creator::Vector2(x, y); }

  // Keeps the order of the hits, so comparing the result also checks sorting. It works for both
  // kinds of hit because each has an identifier.
  template <class Hit>
  static std::vector<std::uint32_t> Ids(const std::vector<Hit>& hits) {
    std::vector<std::uint32_t> ids;
    for (const Hit& hit : hits) ids.push_back(hit.identifier);
    return ids;
  }
};

// A size of 2 by 1 about the origin reaches from x = -1 to 1, which takes in the circle at 0.9 but
// not the one starting at 1.45. Read as half extents, the box would reach to 2 and find both.
TEST_F(QueryServices, ABoxOverlapTakesItsExtentsAsTheFullSize) {
  PlaceCircle(1, 0.05f, 0.9f, 0);
  PlaceCircle(2, 0.05f, 1.5f, 0);
  const auto hits = Overlap::OverlapBox(*V(0, 0), *V(2, 1), Layer::NONE);
  EXPECT_EQ(Ids(hits), std::vector<std::uint32_t>{1});
  EXPECT_EQ(hits[0].tag, TAG::ALL) << "not resolved until asked";
  EXPECT_EQ(hits[0].hitInstance, nullptr);
}

TEST_F(QueryServices, OverlapsAndCastsAnswerNearestFirst) {
  // The circles are created out of order, so creation order can't pass for nearest first. Queries
  // starting from the right must then give the reverse of those from the left.
  PlaceCircle(3, 0.2f, 2.5f, 0);
  PlaceCircle(1, 0.2f, 0.5f, 0);
  PlaceCircle(2, 0.2f, 1.5f, 0);
  EXPECT_EQ(Ids(Overlap::OverlapBox(*V(0, 0), *V(8, 1), Layer::NONE)), (std::vector<std::uint32_t>{1, 2, 3}));
  EXPECT_EQ(Ids(Overlap::OverlapSphere(*V(3, 0), 2.8f, Layer::NONE)), (std::vector<std::uint32_t>{3, 2, 1}));
  EXPECT_EQ(Ids(Ray::CastRay(*V(-1, 0), *V(1, 0), 10, Layer::NONE)), (std::vector<std::uint32_t>{1, 2, 3}));
  // The path runs at y = 0.3, where a thin ray would miss circles of radius 0.2. The cast radius
  // of 0.25 makes the reach 0.45, so all three are touched.
  const auto circles = Ray::CastCircle(*V(4, 0.3f), *V(-1, 0), 10, 0.25f, Layer::NONE);
  EXPECT_EQ(Ids(circles), (std::vector<std::uint32_t>{3, 2, 1}));
}

TEST_F(QueryServices, ACircleCastStopsWhereTheCircleFirstTouches) {
  // A 4 x 1 block with its top at y = 0.
  Place(5, Rectangle(4, 1), 0, -0.5f);
  struct Case {
    float x;
    float expected;  // along the downward cast from y = 5 with radius 0.5
  };
  // Onto the face: 5 - 0.5; past the corner by 0.3: 5 - sqrt(0.5^2 - 0.3^2).
  for (const Case& c : {Case{0, 4.5f}, Case{2.3f, 4.6f}}) {
    const auto hits = Ray::CastCircle(*V(c.x, 5), *V(0, -1), 10, 0.5f, Layer::NONE);
    ASSERT_EQ(hits.size(), 1u) << c.x;
    EXPECT_NEAR(hits[0].distance, c.expected, 1e-3f) << c.x;
    EXPECT_EQ(hits[0].identifier, 5u);
  }
  const auto face = Ray::CastCircle(*V(0, 5), *V(0, -1), 10, 0.5f, Layer::NONE);
  EXPECT_NEAR(face[0].normal->Y(), 1, 1e-4f);
  // The reported point is the contact on the block's surface, not the centre of the stopped
  // circle, which is at y = 0.5.
  EXPECT_NEAR(face[0].point->Y(), 0, 1e-3f);
  // After 4 units the centre is at y = 1 and the circle's lowest point at 0.5, still short of the
  // face at 0.
  EXPECT_TRUE(Ray::CastCircle(*V(0, 5), *V(0, -1), 4, 0.5f, Layer::NONE).empty()) << "too short to reach";
}

TEST_F(QueryServices, ARayHitCarriesItsPointNormalAndVerticalDistance) {
  Place(4, Rectangle(2, 2), 3, -3);  // top at y = -2
  const auto hits = Ray::CastRay(*V(3, 1), *V(0, -1), 10, Layer::NONE);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_NEAR(hits[0].distance, 3, 1e-4f);
  // The ray is vertical, so its whole length of 1 - (-2) = 3 is also the vertical distance.
  EXPECT_NEAR(hits[0].distanceY, 3, 1e-4f);
  EXPECT_NEAR(hits[0].point->X(), 3, 1e-4f);
  EXPECT_NEAR(hits[0].point->Y(), -2, 1e-4f);
  EXPECT_NEAR(hits[0].normal->Y(), 1, 1e-4f);
  EXPECT_TRUE(Ray::CastRay(*V(3, 1), *V(0, 1), 10, Layer::NONE).empty()) << "nothing above";
}

TEST_F(QueryServices, TheValueFormsAnswerLikeTheVectorFormsIntoTheCallersList) {
  PlaceCircle(1, 0.2f, 0.5f, 0);
  // Raised by 0.1 so that the cast meets it off centre and gets a tilted normal, which makes the
  // comparison of points and normals cover both coordinates.
  PlaceCircle(2, 0.2f, 1.5f, 0.1f);
  std::vector<Ray::Hit> hits = {Ray::Hit(99, 0, {}, {}, 0)};  // left from an earlier cast
  Ray::CastCircle({-1, 0}, {1, 0}, 10, 0.05f, Layer::NONE, hits);
  const auto records = Ray::CastCircle(*V(-1, 0), *V(1, 0), 10, 0.05f, Layer::NONE);
  ASSERT_EQ(Ids(hits), (std::vector<std::uint32_t>{1, 2}));
  ASSERT_EQ(Ids(records), Ids(hits));
  for (std::size_t i = 0; i < hits.size(); ++i) {
    // Exact equality is intended: both forms must deliver the same floats, not merely close ones.
    EXPECT_EQ(hits[i].distance, records[i].distance);
    EXPECT_EQ(hits[i].distanceY, records[i].distanceY);
    EXPECT_EQ(hits[i].point, (Platform::Engine::Vec2{records[i].point->X(), records[i].point->Y()}));
    EXPECT_EQ(hits[i].normal, (Platform::Engine::Vec2{records[i].normal->X(), records[i].normal->Y()}));
  }
  Ray::CastRay({3, 1}, {0, 1}, 10, Layer::NONE, hits);
  EXPECT_TRUE(hits.empty()) << "a cast that meets nothing empties the list";

  std::vector<Overlap::HitData> found = {Overlap::HitData(99)};
  Overlap::OverlapBox({0, 0}, {8, 1}, Layer::NONE, found);
  EXPECT_EQ(Ids(found), Ids(Overlap::OverlapBox(*V(0, 0), *V(8, 1), Layer::NONE)));
  // The list still holds both circles from the box query. The sphere starts at x = 1.2, beyond the
  // first circle's edge at 0.7, so only the second may remain.
  Overlap::OverlapSphere({1.5f, 0}, 0.3f, Layer::NONE, found);
  EXPECT_EQ(Ids(found), std::vector<std::uint32_t>{2});
}

TEST_F(QueryServices, TheLayerMaskChoosesThePhysicsLayers) {
  PlaceCircle(1, 0.3f, 0, 0);
  Native::GameObject& player = PlaceCircle(2, 0.3f, 1, 0);
  // SetPhysicsLayer takes a layer index while the queries take a Layer value, so GetIndex has to
  // convert between them.
  player.SetPhysicsLayer(LayerHandle::GetIndex(Layer::PLAYER));
  EXPECT_EQ(Ids(Overlap::OverlapSphere(*V(0.5f, 0), 1, Layer::DEFAULT)), std::vector<std::uint32_t>{1});
  EXPECT_EQ(Ids(Overlap::OverlapSphere(*V(0.5f, 0), 1, Layer::PLAYER)), std::vector<std::uint32_t>{2});
  // The ray passes through circle 1 first. A filtered object neither appears in the result nor
  // blocks what lies behind it.
  EXPECT_EQ(Ids(Ray::CastRay(*V(-1, 0), *V(1, 0), 5, Layer::PLAYER)), std::vector<std::uint32_t>{2});
}

TEST_F(QueryServices, TriggersAreLeftOut) {
  Native::GameObject& zone = Make({typeid(SheetResource)}, 9);
  // Built by hand because Place has no parameter for the last argument of Outline, which marks the
  // shape as a trigger.
  geometries.push_back(std::make_unique<Native::Geometry>(Layers(Outline({Rectangle(2, 2)}, LayerData::Mode::Box, true))));
  zone.AttachGeometry(*geometries.back(), Native::GameObject::CollisionDetectionMode::Discrete);
  zone.ToggleColliders(true);
  EXPECT_TRUE(Overlap::OverlapSphere(*V(0, 0), 1, Layer::NONE).empty());
  EXPECT_TRUE(Ray::CastRay(*V(-3, 0), *V(1, 0), 10, Layer::NONE).empty());
}

TEST_F(QueryServices, ACollisionChildReportsTheObjectAboveAndAnUnlinkedColliderNone) {
  PlaceCircle(7, 0.5f, 0, 0);
  // This collider has a body but no game object behind it. It still counts as a hit and keeps its
  // place in the order, carrying noIdentifier in place of a guid.
  auto* loose = Platform::Engine::SceneObject::Create("loose");
  loose->AddComponent<Platform::Physics::Rigidbody2D>().SetType(Platform::Physics::BodyType::Static);
  loose->AddComponent<Platform::Physics::CircleCollider2D>().SetRadius(0.5f);
  loose->GetComponent<Platform::Physics::Rigidbody2D>()->GetBody().SetPosition({3, 0});
  const auto hits = Ray::CastRay(*V(-2, 0), *V(1, 0), 10, Layer::NONE);
  EXPECT_EQ(Ids(hits), (std::vector<std::uint32_t>{7, HitRecord::noIdentifier}));
}

TEST_F(QueryServices, MoreThanAHundredResultsAreCutWithAWarning) {
  // The centres run from x = 0 to 10.4, and the box covers -1 to 11, so all 105 circles overlap it
  // and the cut to 100 comes from the limit alone.
  for (std::uint32_t i = 0; i < 105; ++i) PlaceCircle(i + 1, 0.04f, 0.1f * static_cast<float>(i), 0);
  LogCapture log;
  const auto hits = Overlap::OverlapBox(*V(5, 0), *V(12, 1), Layer::NONE);
  EXPECT_EQ(hits.size(), 100u);
  EXPECT_TRUE(log.Contains("TambleEngine.DataType.Native.Overlap.FilterResults: Result count greater than array length.",
                           TambleEngine::Debug::LogType::Warning));
}

// The level's look-ups, played by a table of guids.
struct FakeLevel {
  struct Entry {
    std::uint32_t guid;
    TAG instance;
    // Empty stands for an instance without a behaviour, which differs from a behaviour whose tag
    // is ALL.
    std::optional<TAG> behavior;
  };
  std::vector<Entry> entries;
  // Counts calls of the guid look-up, so a test can tell a stored answer from a repeated search.
  int lookups = 0;

  // The entry's address merely stands in for an instance. It must not be used as a real Instance,
  // only cast back to Entry as the tag callback does. The entries vector must not grow while such
  // pointers are in use.
  TambleEngine::Play::Instance* AsInstance(const Entry& entry) { return reinterpret_cast<TambleEngine::Play::Instance*>(const_cast<Entry*>(&entry)); }
  void Register() {
    // The first callback turns a guid into an instance, or null if unknown, and the second turns
    // that instance into its tags. The first captures this, so the level must outlive every
    // look-up made through it.
    HitLookup::Register({
        [this](std::uint32_t guid) -> TambleEngine::Play::Instance* {
          ++lookups;
          for (const Entry& entry : entries) {
            if (entry.guid == guid) return AsInstance(entry);
          }
          return nullptr;
        },
        [](const TambleEngine::Play::Instance& instance) {
          const auto& entry = reinterpret_cast<const Entry&>(instance);
          return HitLookup::Tags{entry.instance, entry.behavior};
        },
    });
  }
};

TEST_F(QueryServices, TheBehavioursTagOverridesUnlessItIsAllOrOnlyHidden) {
  FakeLevel level;
  // Hidden combined with another tag does override, unlike Hidden alone. Entries 3 and 5 differ
  // only in this.
  const TAG hiddenCreature = TambleEngine::Play::TagItemFlags::Combine(TAG::Hidden, TAG::Creature);
  level.entries = {{1, TAG::Platform, TAG::ALL},    {2, TAG::Platform, TAG::Creature},
                   {3, TAG::Platform, TAG::Hidden}, {4, TAG::Platform, std::nullopt},
                   {5, TAG::Platform, hiddenCreature}};
  level.Register();
  const std::vector<TAG> expected = {TAG::Platform, TAG::Creature, TAG::Platform, TAG::Platform, hiddenCreature};
  for (std::uint32_t guid = 1; guid <= 5; ++guid) {
    Overlap::HitData hit(guid);
    EXPECT_EQ(hit.Tag(), expected[guid - 1]) << guid;
  }
}

TEST_F(QueryServices, TagAndInstanceAreLookedUpOnce) {
  FakeLevel level;
  level.entries = {{7, TAG::Creature, std::nullopt}};
  level.Register();
  Ray::HitData hit(7, 1, V(0, 1), V(0, 0), 1);
  EXPECT_EQ(hit.Tag(), TAG::Creature);
  EXPECT_EQ(hit.Tag(), TAG::Creature);
  EXPECT_NE(hit.HitInstance(), nullptr);
  // Two tag requests and one instance request share a single search, because the hit keeps what it
  // found.
  EXPECT_EQ(level.lookups, 1);

  // A hit without an identifier answers with null and noTag, so callers can ask without checking
  // the identifier first.
  Overlap::HitData stray(HitRecord::noIdentifier);
  EXPECT_EQ(stray.HitInstance(), nullptr);
  EXPECT_EQ(stray.Tag(), HitRecord::noTag) << "no instance: no tag";
}

}  // namespace
