/*
 * Checks the four-cornered Quad and the easing Curve through their factories, geometry, evaluation
 * and JSON form. A quad is handled as corner points and as a flat array of eight floats, x before
 * y, and the tests move between the two views to show that they agree. Curves are sampled at fixed
 * times and then reloaded from valid and invalid documents. Expected log lines are caught by a
 * LogCapture, which has to exist before the call that logs.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "engine_objects/Creator.h"
#include "engine_objects/Native/AuthoredCurves.h"
#include "engine_objects/Quad.h"
#include "foundation/BinaryCollectionArray.h"
#include "foundation/support/LogCapture.h"

using namespace TambleEngine;
using namespace TambleEngine::DataType;
using SerializeAttribute::Flag;
using Type = Curve::CurveType;

namespace {

// Takes the corners flattened as x, y pairs, so corner i sits at c[2i] and c[2i + 1], the same
// layout that GetRawPolyline returns.
std::unique_ptr<Quad> MakeQuad(std::array<float, 8> c) {
  return std::make_unique<Quad>(Creator::Vector2(c[0], c[1]), Creator::Vector2(c[2], c[3]),
                                Creator::Vector2(c[4], c[5]), Creator::Vector2(c[6], c[7]));
}

}  // namespace

TEST(Quad, WholeSheetCorners) {
  auto quad = Creator::Quad();
  EXPECT_EQ(quad->GetRawPolyline(), (std::array<float, 8>{0, 0, 0, 1, 1, 1, 1, 0}));
  ASSERT_NE(quad->GetPoint(2), nullptr);
  EXPECT_EQ(quad->GetPoint(2)->Components(), (std::array<float, 2>{1, 1}));
  // Corner 2 has its x at index 4 of the flat array, so a write through the returned pointer must
  // show up there.
  quad->GetPoint(2)->SetX(0.5f);
  EXPECT_EQ(quad->GetRawPolyline()[4], 0.5f) << "GetPoint gives the corner itself";

  // Both indices just outside 0 to 3 give null instead of throwing, and the refusal is logged at
  // plain Log level, not as an error.
  TestSupport::LogCapture log;
  EXPECT_EQ(quad->GetPoint(4), nullptr);
  EXPECT_EQ(quad->GetPoint(-1), nullptr);
  EXPECT_TRUE(log.Contains("TambleEngine.DataType.Quad.GetPoint: Unable to get point using index: 4", Debug::LogType::Log));
}

TEST(Quad, RectClampsCornersAndPivotFollowsItsExamples) {
  std::unique_ptr<Vector2> min, max;
  // The x values run from -0.5 to 0.9 and the y values from 0.1 to 1.7. Only the ends outside 0 to
  // 1 are moved, giving a minimum of (0, 0.1) and a maximum of (0.9, 1).
  MakeQuad({-0.5f, 0.2f, 0.1f, 1.7f, 0.9f, 0.9f, 0.4f, 0.1f})->GetRect(min, max);
  EXPECT_EQ(min->Components(), (std::array<float, 2>{0, 0.1f}));
  EXPECT_EQ(max->Components(), (std::array<float, 2>{0.9f, 1}));

  // Half the clamped extent minus one half.
  const std::vector<std::pair<std::array<float, 8>, std::array<float, 2>>> pivots = {
      {{0, 0, 0, 1, 1, 1, 1, 0}, {0, 0}},
      {{0.2f, 0.2f, 0.2f, 0.8f, 0.8f, 0.8f, 0.8f, 0.2f}, {-0.2f, -0.2f}},
      {{0, 0, 0, 0.5f, 0.5f, 0.5f, 0.5f, 0}, {-0.25f, -0.25f}},
  };
  for (const auto& [corners, pivot] : pivots) {
    const auto p = MakeQuad(corners)->GetPivot();
    EXPECT_NEAR(p->X(), pivot[0], 1e-6);
    EXPECT_NEAR(p->Y(), pivot[1], 1e-6);
  }
}

TEST(Quad, PointInsideByWindingInEitherDirection) {
  auto sheet = Creator::Quad();
  EXPECT_TRUE(sheet->PointInside(*Creator::Vector2(0.5f, 0.5f)));
  EXPECT_FALSE(sheet->PointInside(*Creator::Vector2(1.5f, 0.5f)));
  // These are the sheet's corners in the opposite order, so the summed angle changes sign, and the
  // inside test must not depend on that sign.
  auto reversed = MakeQuad({1, 0, 1, 1, 0, 1, 0, 0});
  EXPECT_TRUE(reversed->PointInside(*Creator::Vector2(0.25f, 0.75f)));
  // The arguments are two vectors as x1, y1, x2, y2, and the result is the signed turn from the
  // first to the second. A half turn keeps its sign, so both pi and -pi can come back.
  EXPECT_DOUBLE_EQ(Quad::DeltaAngle(1, 0, -1, 0), std::numbers::pi);
  EXPECT_DOUBLE_EQ(Quad::DeltaAngle(0, 1, 0, -1), -std::numbers::pi);
  // The raw difference of the two angles is nearly a full turn, about 2 pi - 0.002. It has to be
  // brought back to the short way round, or the winding sum would be wrong for edges crossing the
  // negative x axis.
  EXPECT_NEAR(Quad::DeltaAngle(-1, -0.001f, -1, 0.001f), -0.002, 1e-6) << "wrapped across the back";
}

TEST(Quad, JsonRoundTripAndOddDocuments) {
  BinaryCollectionArray collection;
  auto quad = MakeQuad({0.1f, 0.2f, -0.0f, 1, 1, 0.75f, 0.3f, 0});
  const Json json = quad->Serialize(collection, Flag::Play);
  EXPECT_EQ(json, quad->Serialize(collection, Flag::Edit));
  // The floats are widened to double before printing, which is why 0.1f shows its extra digits,
  // and -0.0 keeps its sign in the text.
  EXPECT_EQ(json.dump(), R"({"polyline":[{"x":0.10000000149011612,"y":0.20000000298023224},{"x":-0.0,"y":1.0},)"
                         R"({"x":1.0,"y":0.75},{"x":0.30000001192092896,"y":0.0}]})");
  auto read = Creator::Quad();
  read->Deserialize(Json::parse(json.dump()), collection);
  EXPECT_EQ(read->GetRawPolyline(), quad->GetRawPolyline());
  // The array comparison above treats -0 and 0 as equal, so the sign needs its own check.
  EXPECT_TRUE(std::signbit(read->GetPoint(1)->X()));

  read->Deserialize(Json::object(), collection);
  EXPECT_EQ(read->CornerCount(), 4) << "no polyline keeps the corners";
  // A coordinate absent from a corner reads as 0, giving (1, 0) and (0, 1). The corner count drops
  // to two, while the flat array stays eight floats long with zeros at the end.
  read->Deserialize(Json::parse(R"({"polyline": [{"x": 1}, {"y": 1}]})"), collection);
  EXPECT_EQ(read->CornerCount(), 2);
  EXPECT_EQ(read->GetRawPolyline(), (std::array<float, 8>{1, 0, 0, 1, 0, 0, 0, 0}));
  // The point lies exactly midway between the two corners, on the line itself, and still does not
  // count as inside.
  EXPECT_FALSE(read->PointInside(*Creator::Vector2(0.5f, 0.5f))) << "two corners enclose nothing";
}

TEST(Curve, SixEasingKindsAtFixedTimes) {
  struct Row {
    Type type;
    std::array<float, 5> values;  // at t = 0, 0.25, 0.5, 0.75, 1
  };
  // At t = 0.25 EASEIN gives t^2 = 0.0625, EASEOUT 1 - (1 - t)^2 = 0.4375, SMOOTH 3t^2 - 2t^3 =
  // 0.15625 and JUMP 1 - t^2 = 0.9375. OVERSHOOT goes above 1 before settling there, so callers
  // can't assume values within 0 to 1.
  const std::vector<Row> rows = {
      {Type::LININ, {0, 0.25f, 0.5f, 0.75f, 1}},
      {Type::EASEIN, {0, 0.0625f, 0.25f, 0.5625f, 1}},
      {Type::EASEOUT, {0, 0.4375f, 0.75f, 0.9375f, 1}},
      {Type::SMOOTH, {0, 0.15625f, 0.5f, 0.84375f, 1}},
      {Type::JUMP, {1, 0.9375f, 0.75f, 0.4375f, 0}},
      {Type::OVERSHOOT, {0, 0.8174097f, 1.0876975f, 1.0641366f, 1}},
  };
  const float times[] = {0, 0.25f, 0.5f, 0.75f, 1};
  for (const Row& row : rows) {
    auto curve = Creator::Curve(row.type);
    for (std::size_t i = 0; i < 5; ++i) {
      EXPECT_NEAR(curve->GetValue(times[i]), row.values[i], 1e-6) << static_cast<int>(row.type) << " at " << times[i];
    }
    EXPECT_EQ(curve->GetValue(-1), curve->GetValue(0)) << "times are clamped";
    EXPECT_EQ(curve->GetValue(2), curve->GetValue(1));
  }
  // The kinds end at 5, so 6 is the first value without a formula, and evaluating it throws
  // instead of falling back to some curve.
  EXPECT_THROW(Native::AuthoredCurves::Evaluate(static_cast<Type>(6), 0.5f), std::out_of_range);
}

TEST(Curve, ReadsItsTypeAndRefusesInvalidOnes) {
  BinaryCollectionArray collection;
  auto curve = Creator::Curve(Type::LININ);
  EXPECT_EQ(curve->Serialize(collection, Flag::Play).dump(), R"({"type":0})");
  curve->Deserialize(Json::parse(R"({"type": 4})"), collection);
  EXPECT_EQ(curve->GetCurveType(), Type::JUMP);
  EXPECT_EQ(curve->GetValue(0), 1);
  // A missing type, one below the range and one just past it are each refused. The curve keeps the
  // JUMP it read before, so a bad document leaves it usable.
  for (const char* bad : {"{}", R"({"type": -1})", R"({"type": 6})"}) {
    TestSupport::LogCapture log;
    curve->Deserialize(Json::parse(bad), collection);
    EXPECT_EQ(curve->GetCurveType(), Type::JUMP) << bad;
    EXPECT_TRUE(log.Contains("TambleEngine.DataType.Native.Curve.Deserialize: Invalid type.", Debug::LogType::Error));
  }
}
