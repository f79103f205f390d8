/*
 * Checks the CPU-side maths of Utl: squared distances, small vector helpers, the 256-entry table
 * that turns colour bytes into linear light, and the Lab to RGB conversion. ToLinear is tested
 * against entries of that same table, so its tests cover only how an index is chosen, while the
 * table's own values are pinned separately against literals.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "photogeo/PhotoGeo/Utl.h"

namespace {

using TambleEngine::Edit::Modules::PhotoGeo::Core::Utl;
using Point = Utl::Point;
using Vector3 = Utl::Vector3;

TEST(UtlGeometry, ShortestDistanceToASegmentClampsToItsEnds) {
  struct Case {
    Point p, q, r;
    float expected;
  };
  // Expected values are squared. For the diagonal case the projection falls halfway, at (1, 1),
  // giving 1 + 1 = 2.
  const Case cases[] = {
      {{1, 2}, {0, 0}, {4, 0}, 4.0f},     // above the middle
      {{-3, 4}, {0, 0}, {4, 0}, 25.0f},   // before q: distance to q
      {{7, -4}, {0, 0}, {4, 0}, 25.0f},   // past r: distance to r
      {{2, 0}, {0, 0}, {4, 0}, 0.0f},     // on the segment
      {{0, 0}, {0, 0}, {2, 2}, 0.0f},     // at an end
      {{2, 0}, {0, 0}, {2, 2}, 2.0f},     // diagonal segment
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(Utl::ShortestDistanceSqr(c.p, c.q, c.r), c.expected);
}

TEST(UtlGeometry, ZeroLengthSegmentGivesNoDistance) {
  // With both ends equal the result is NaN, not the squared distance 8 to the shared point.
  // Comparisons such as d > 0 are then false, so a caller looking for a larger distance passes
  // over the segment.
  const float d = Utl::ShortestDistanceSqr({3, 3}, {1, 1}, {1, 1});
  EXPECT_TRUE(std::isnan(d));
  EXPECT_FALSE(d > 0.0f);
}

TEST(UtlGeometry, SmallVectorOperations) {
  EXPECT_EQ(Utl::ClampInt(5, 0, 3), 3);
  EXPECT_EQ(Utl::ClampInt(-5, 0, 3), 0);
  EXPECT_EQ(Utl::ClampInt(2, 0, 3), 2);
  EXPECT_FLOAT_EQ(Utl::Dot({1, 2}, {3, -4}), -5.0f);
  EXPECT_FLOAT_EQ(Utl::DistanceSqr({1, 2}, {4, 6}), 25.0f);
  EXPECT_DOUBLE_EQ(Utl::EuclideanDistanceSqr({1, 2, 3}, {0, 0, 1}), 9.0);
  // The component must be widened to double before it is squared; squaring in float would round
  // the product differently.
  EXPECT_DOUBLE_EQ(Utl::EuclideanLengthSqr({0.1f, 0, 0}), static_cast<double>(0.1f) * static_cast<double>(0.1f));
}

TEST(UtlGeometry, LinearTableRows) {
  struct Row {
    int index;
    float value;
  };
  const Row rows[] = {{0, 0.0f},        {1, 0.000303527f}, {10, 0.00303527f}, {11, 0.003544f},
                      {12, 0.0039043f}, {20, 0.0075505f},  {50, 0.0352834f},  {100, 0.142692f},
                      {128, 0.242437f}, {200, 0.651406f},  {254, 1.11964f},   {255, 1.12972f}};
  const auto& table = Utl::linearLockupTable();
  for (const Row& row : rows) {
    // The tolerance is relative, with a tiny absolute part because row 0 expects zero.
    EXPECT_NEAR(table[static_cast<std::size_t>(row.index)], row.value, row.value * 1e-4f + 1e-9f) << row.index;
  }
  for (std::size_t i = 1; i < table.size(); ++i) EXPECT_GT(table[i], table[i - 1]) << i;
}

TEST(UtlGeometry, ToLinearCutsTowardZeroAndKeepsTheLowEightBits) {
  const auto& table = Utl::linearLockupTable();
  EXPECT_EQ(Utl::ToLinear(1.0f), table[255]);
  // 0.999 * 255 is 254.745, which is cut to 254; rounding would give 255. Likewise 0.5 gives 127.5
  // and so entry 127.
  EXPECT_EQ(Utl::ToLinear(0.999f), table[254]);
  EXPECT_EQ(Utl::ToLinear(0.5f), table[127]);
  EXPECT_EQ(Utl::ToLinear(2.0f), table[254]);           // 510 & 255
  EXPECT_EQ(Utl::ToLinear(-1.0f), table[1]);             // -255 & 255
  // C++ leaves a plain conversion of NaN to an integer undefined, so entry 0 is pinned here.
  EXPECT_EQ(Utl::ToLinear(std::nanf("")), table[0]);
  const Vector3 v = Utl::ToLinear(Vector3{0, 0.5f, 1});
  EXPECT_EQ(v, (Vector3{table[0], table[127], table[255]}));
}

TEST(UtlGeometry, LabToRgbInvertsThePackedLabOfTheColours) {
  struct Case {
    Vector3 lab, rgb;
  };
  // Greys have 0.5 in the second and third components and differ only in the first.
  const Case cases[] = {
      {{1.0f, 0.5f, 0.5f}, {1, 1, 1}},          {{0, 0.5f, 0.5f}, {0, 0, 0}},
      {{0.5323f, 0.8154f, 0.7646f}, {1, 0, 0}}, {{0.8774f, 0.1607f, 0.8275f}, {0, 1, 0}},
      {{0.3230f, 0.8118f, 0.0753f}, {0, 0, 1}}, {{0.5339f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    const Vector3 rgb = Utl::LabToRgb(c.lab);
    EXPECT_NEAR(rgb.x, c.rgb.x, 0.01f);
    EXPECT_NEAR(rgb.y, c.rgb.y, 0.01f);
    EXPECT_NEAR(rgb.z, c.rgb.z, 0.01f);
  }
}

}  // namespace
