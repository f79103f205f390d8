/*
 * Checks the vector data types in two ways: the JSON they write and read back, and their
 * arithmetic. The JSON tests start the target vector with values that differ from the expected
 * ones, so a component that was never written shows up as a failure. The math tests build small
 * vectors through Creator and compare them with results worked out by hand. No state is shared
 * between tests; each builds its own vectors.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <memory>

#include "engine_objects/Creator.h"
#include "engine_objects/Native/Vector2.h"
#include "engine_objects/Vector4.h"
#include "foundation/BinaryCollectionArray.h"

using namespace TambleEngine;
using namespace TambleEngine::DataType;
using SerializeAttribute::Flag;

namespace {

// Going through text brings number printing and parsing into the test; passing the Json value
// straight on would skip both.
Json ThroughText(const Json& json) { return Json::parse(json.dump()); }

// Comparing bits tells -0.0f from 0.0f, which == treats as equal.
std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

}  // namespace

TEST(VectorJson, RoundTripsKeepEveryFloatBitForBit) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The second row holds signed zeros, the smallest subnormal and the lowest finite float. In the
  // third, 16777217 is 2^24 + 1, which a float cannot hold, so the literal is already rounded to
  // 16777216.
  const std::vector<std::array<float, 4>> cases = {
      {0.1f, 0.2f, 0.3f, 0.4f},
      {-0.0f, 0.0f, 1e-45f, -3.4028235e38f},
      {1.0f / 3.0f, 16777217.0f, -7.25f, 123456.789f},
  };
  BinaryCollectionArray collection;
  for (const auto& c : cases) {
    auto written = Creator::Vector4(c[0], c[1], c[2], c[3]);
    const Json play = written->Serialize(collection, Flag::Play);
    EXPECT_EQ(play, written->Serialize(collection, Flag::Edit)) << "flags do not change a data type's JSON";
    // Index 1 is the character straight after the opening brace, so x has to be the first key.
    EXPECT_EQ(play.dump().find("\"x\""), 1u) << "keys in x, y, z, w order";
    auto read = Creator::Vector4(9, 9, 9, 9);
    read->Deserialize(ThroughText(play), collection, Flag::Edit);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(Bits(read->Components()[i]), Bits(c[i])) << i;
  }
  EXPECT_EQ(collection.GetBytes().size(), 0u) << "vectors put nothing into the collection";

  auto withNan = Creator::Vector2(nan, 1);
  auto read = Creator::Vector2(0, 0);
  read->Deserialize(ThroughText(withNan->Serialize(collection)), collection);
  EXPECT_TRUE(std::isnan(read->X())) << "NaN is written as null and reads back as NaN";
  EXPECT_EQ(read->Y(), 1);
}

TEST(VectorJson, MissingComponentsReadAsZero) {
  BinaryCollectionArray collection;
  // The 7 must not survive: a key absent from the JSON resets its component instead of leaving it
  // alone.
  auto v = Creator::Vector2(5, 7);
  v->Deserialize(Json::parse(R"({"x": 2})"), collection);
  EXPECT_EQ(v->X(), 2);
  EXPECT_EQ(v->Y(), 0);
  auto v3 = Creator::Vector3(1, 2, 3);
  v3->Deserialize(Json::object(), collection);
  EXPECT_EQ(v3->Components(), (std::array<float, 3>{0, 0, 0}));
}

TEST(VectorJson, BareEngineVectorsUseTheSameForm) {
  BinaryCollectionArray collection;
  const Json json = Native::Vector2::Serialize(Native::EngineVector2{1.5f, -2}, collection);
  EXPECT_EQ(json, Creator::Vector2(1.5f, -2)->Serialize(collection));
  Native::EngineVector2 back{8, 8};
  Native::Vector2::Deserialize(back, Json::parse(R"({"y": 4})"), collection);
  EXPECT_EQ(back.x, 0);
  EXPECT_EQ(back.y, 4);
}

TEST(VectorMathTest, AnglesClampsAndRotation) {
  const auto angle = [](float ax, float ay, float bx, float by) {
    return Vector2::Angle(*Creator::Vector2(ax, ay), *Creator::Vector2(bx, by));
  };
  EXPECT_FLOAT_EQ(angle(1, 0, 0, 1), 90);
  EXPECT_FLOAT_EQ(angle(1, 0, -1, 0), 180);
  // Both vectors point along +x, yet 180 is expected, so a result of 180 does not prove that two
  // vectors are opposed.
  EXPECT_FLOAT_EQ(angle(0.005f, 0, 1, 0), 180) << "too short to have a direction";
  // Parallel vectors whose cosine rounds to just above 1 in 32-bit floats.
  const float ax = 0.1f, ay = 11 * 0.1f;
  // The arc cosine of a value above 1 is NaN, which would fail this comparison; the cosine has to
  // be limited to 1 first.
  EXPECT_EQ(angle(ax, ay, ax * 3, ay * 3), 0.0f);
  EXPECT_EQ(Vector3::Angle(*Creator::Vector3(ax, ay, 0), *Creator::Vector3(ax * 3, ay * 3, 0)), 0.0f);

  auto rotated = Vector2::Rotate(*Creator::Vector2(1, 0), 90);
  EXPECT_NEAR(rotated->X(), 0, 1e-6);
  EXPECT_NEAR(rotated->Y(), 1, 1e-6);

  auto clamped = Vector2::Clamp(*Creator::Vector2(5, -5), 2, 1);
  // Taking the minimum first, -5 rises to 2 and then drops to the maximum, 1.
  EXPECT_EQ(clamped->Components(), (std::array<float, 2>{1, 1})) << "the maximum wins when min exceeds max";
  EXPECT_EQ(Vector4::Clamp01(*Creator::Vector4(-1, 0.5f, 2, 1))->Components(), (std::array<float, 4>{0, 0.5f, 1, 1}));
  EXPECT_EQ(Creator::Vector4(0, 0, 0, 2)->Magnitude(), 2);
}

TEST(VectorMathTest, ArithmeticMakesNewObjects) {
  auto a = Creator::Vector2(1, 2);
  auto b = Creator::Vector2(3, 5);
  EXPECT_EQ((*a + *b)->Components(), (std::array<float, 2>{4, 7}));
  EXPECT_EQ((*b - *a)->Components(), (std::array<float, 2>{2, 3}));
  EXPECT_EQ((-*a)->Components(), (std::array<float, 2>{-1, -2}));
  EXPECT_EQ((2.0f * *a)->Components(), (*a * 2.0f)->Components());
  // Dot is 1*3 + 2*5 = 13, and the squared distance is 2*2 + 3*3 = 13.
  EXPECT_EQ(Vector2::Dot(*a, *b), 13);
  EXPECT_EQ(Vector2::DistanceSqr(*a, *b), 13);

  auto xy = a->XY();
  xy->SetX(100);
  EXPECT_EQ(a->X(), 1) << "XY gives a new object";

  auto v3 = Creator::Vector3(3, 0, 4);
  EXPECT_EQ(((*v3 / 2.0f))->Components(), (std::array<float, 3>{1.5f, 0, 2}));
  EXPECT_EQ(Vector3::DistanceSqr(*v3, *Creator::Vector3(0, 0, 0)), 25);
  // Normalize changes its argument in place. The length of (3, 0, 4) is 5, giving 0.6 and 0.8;
  // this relies on the division above having left v3 as it was.
  Vector3::Normalize(*v3);
  EXPECT_FLOAT_EQ(v3->X(), 0.6f);
  EXPECT_FLOAT_EQ(v3->Z(), 0.8f);

  auto v4 = Creator::Vector4(1, 2, 3, 4);
  v4->SetXY(*Creator::Vector2(7, 8));
  // Writing a vector's own x, y and z back must leave w at 4.
  v4->SetXYZ(*v4->XYZ());
  EXPECT_EQ(v4->Components(), (std::array<float, 4>{7, 8, 3, 4}));
  EXPECT_EQ(v4->XYZW()->Components(), v4->Components());

  float x = 3, y = 4;
  Vector2::Normalize(x, y);
  EXPECT_FLOAT_EQ(x, 0.6f);
  EXPECT_FLOAT_EQ(y, 0.8f);
}
