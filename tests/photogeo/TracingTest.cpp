#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "photogeo/PhotoGeo/Tracing.h"

namespace {

using TambleEngine::Edit::Modules::PhotoGeo::Core::Tracing;
using Point = Platform::Physics::Vec2;
using Outline = std::vector<Point>;

constexpr std::uint32_t kNone = 0xFFFFFFFFu;

// A map from rows of text, top row first: '#' is layer 1, '.' no layer,
// digits their own layer.
struct Map {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> values;
};

Map Parse(const std::vector<std::string>& rows) {
  Map map{static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), {}};
  for (const auto& row : rows) {
    for (char c : row) {
      map.values.push_back(c == '#' ? 1u : c == '.' ? kNone : static_cast<std::uint32_t>(c - '0'));
    }
  }
  return map;
}

Tracing::Outlines Trace(const Map& map, std::uint32_t value = 1) {
  return Tracing::MarchingSquares(map.values, value, map.width, map.height);
}

double SignedArea(const Outline& outline) {
  double area = 0;
  for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
    area += static_cast<double>(outline[i].x) * outline[i + 1].y - static_cast<double>(outline[i + 1].x) * outline[i].y;
  }
  return area / 2;
}

// Winding number of the point over all outlines (each closed by its last
// point repeating the first).
int Winding(const Tracing::Outlines& outlines, Point p) {
  int winding = 0;
  for (const auto& outline : outlines) {
    for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
      const Point a = outline[i];
      const Point b = outline[i + 1];
      const float side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
      if (a.y <= p.y && b.y > p.y && side > 0) ++winding;
      if (a.y > p.y && b.y <= p.y && side < 0) --winding;
    }
  }
  return winding;
}

TEST(Tracing, ValueThatNoPixelHasGivesNoOutline) {
  EXPECT_TRUE(Trace(Parse({"##", "##"}), 7).empty());
  EXPECT_TRUE(Tracing::MarchingSquares({}, 1, 0, 0).empty());
}

TEST(Tracing, SinglePixelIsADiamondThroughItsEdgeMidpoints) {
  const auto outlines = Trace(Parse({"#"}));
  ASSERT_EQ(outlines.size(), 1u);
  EXPECT_EQ(outlines[0], (Outline{{0, 0.5f}, {0.5f, 1}, {1, 0.5f}, {0.5f, 0}, {0, 0.5f}}));
}

TEST(Tracing, StraightRunsAlongTheBorderKeepOnlyTheirEnds) {
  const auto outlines = Trace(Parse({"##", "##"}));
  ASSERT_EQ(outlines.size(), 1u);
  EXPECT_EQ(outlines[0], (Outline{{0, 1.5f}, {0.5f, 2}, {1.5f, 2}, {2, 1.5f}, {2, 0.5f}, {1.5f, 0}, {0.5f, 0}, {0, 0.5f},
                                  {0, 1.5f}}));
}

TEST(Tracing, FullMapGivesTheOutlineTheSimplificationStartsFrom) {
  const auto outlines = Trace(Parse({"####", "####", "####", "####"}));
  ASSERT_EQ(outlines.size(), 1u);
  EXPECT_EQ(outlines[0], (Outline{{0, 3.5f}, {0.5f, 4}, {3.5f, 4}, {4, 3.5f}, {4, 0.5f}, {3.5f, 0}, {0.5f, 0}, {0, 0.5f},
                                  {0, 3.5f}}));
}

TEST(Tracing, RingGivesTheOuterBoundaryClockwiseThenTheHoleCounterClockwise) {
  const auto outlines = Trace(Parse({"###", "#.#", "###"}));
  ASSERT_EQ(outlines.size(), 2u);
  EXPECT_EQ(outlines[0].size(), 9u);
  EXPECT_LT(SignedArea(outlines[0]), 0);
  EXPECT_EQ(outlines[1], (Outline{{1.5f, 1}, {2, 1.5f}, {1.5f, 2}, {1, 1.5f}, {1.5f, 1}}));
  EXPECT_GT(SignedArea(outlines[1]), 0);
}

TEST(Tracing, PixelsTouchingAtACornerAreSeparateRegions) {
  // Top-right and bottom-left inside: the top-right diamond comes first.
  const auto rising = Trace(Parse({".#", "#."}));
  ASSERT_EQ(rising.size(), 2u);
  EXPECT_EQ(rising[0].front(), (Point{1, 1.5f}));
  EXPECT_EQ(rising[1].front(), (Point{0, 0.5f}));

  // Top-left and bottom-right: the bottom-right pixel's only start corner is
  // the saddle the first diamond passed, and it is still traced.
  const auto falling = Trace(Parse({"#.", ".#"}));
  ASSERT_EQ(falling.size(), 2u);
  EXPECT_EQ(falling[0], (Outline{{0, 1.5f}, {0.5f, 2}, {1, 1.5f}, {0.5f, 1}, {0, 1.5f}}));
  EXPECT_EQ(falling[1], (Outline{{1, 0.5f}, {1.5f, 1}, {2, 0.5f}, {1.5f, 0}, {1, 0.5f}}));
}

TEST(Tracing, OneBoundaryThroughTheSameSaddleTwiceIsOneOutline) {
  // A ring whose gap at the top right closes only at a corner: the pixel
  // region and its outside are each one piece, so one outline.
  const Map map = Parse({"##.", "#.#", "###"});
  const auto outlines = Trace(map);
  ASSERT_EQ(outlines.size(), 1u);
  for (int y = 0; y < map.height; ++y) {
    for (int x = 0; x < map.width; ++x) {
      const bool inside = map.values[static_cast<std::size_t>(x + y * map.width)] == 1;
      EXPECT_EQ(Winding(outlines, {x + 0.5f, map.height - y - 0.5f}), inside ? -1 : 0) << x << ", " << y;
    }
  }
}

TEST(Tracing, RegionsOnTheBorderAreClosedAlongIt) {
  const auto outlines = Trace(Parse({"..#", "..#", "..."}));
  ASSERT_EQ(outlines.size(), 1u);
  // The right column's boundary runs along x = width from y = 1.5 to 2.5.
  EXPECT_EQ(outlines[0], (Outline{{2, 2.5f}, {2.5f, 3}, {3, 2.5f}, {3, 1.5f}, {2.5f, 1}, {2, 1.5f}, {2, 2.5f}}));
}

TEST(Tracing, TwoRegionsAndOtherLayersAreKeptApart) {
  const Map map = Parse({"#..2", "#.22", "...."});
  const auto ones = Trace(map, 1);
  ASSERT_EQ(ones.size(), 1u);
  EXPECT_EQ(ones[0], (Outline{{0, 2.5f}, {0.5f, 3}, {1, 2.5f}, {1, 1.5f}, {0.5f, 1}, {0, 1.5f}, {0, 2.5f}}));
  const auto twos = Trace(map, 2);
  ASSERT_EQ(twos.size(), 1u);
  EXPECT_LT(SignedArea(twos[0]), 0);

  const auto both = Trace(Parse({"#.#"}));
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0].front(), (Point{0, 0.5f}));
  EXPECT_EQ(both[1].front(), (Point{2, 0.5f}));
}

// Every pixel centre lies inside the outlines exactly when its pixel is
// inside (winding -1 for clockwise outer boundaries), so each boundary is
// traced once, whole, and wound the right way.
TEST(Tracing, RandomMapsAreCoveredExactlyOnce) {
  std::mt19937 random(12345);
  for (int round = 0; round < 200; ++round) {
    const int width = 1 + static_cast<int>(random() % 9);
    const int height = 1 + static_cast<int>(random() % 9);
    Map map{width, height, {}};
    for (int i = 0; i < width * height; ++i) map.values.push_back(random() % 2 == 0 ? 1u : random() % 3);
    const auto outlines = Trace(map);
    for (const auto& outline : outlines) {
      ASSERT_GE(outline.size(), 5u);
      EXPECT_EQ(outline.front(), outline.back());
      for (std::size_t i = 0; i + 1 < outline.size(); ++i) EXPECT_NE(outline[i], outline[i + 1]);
    }
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const bool inside = map.values[static_cast<std::size_t>(x + y * width)] == 1;
        ASSERT_EQ(Winding(outlines, {x + 0.5f, height - y - 0.5f}), inside ? -1 : 0)
            << "round " << round << " pixel " << x << ", " << y;
      }
    }
  }
}

TEST(Tracing, ConfigurationCountsOnlyPixelsInsideTheMap) {
  const Map map = Parse({"##", "##"});
  const auto at = [&](int x, int y) { return Tracing::GetConfiguration(map.values, 1, 2, 2, x, y); };
  EXPECT_EQ(at(0, 0), 2);
  EXPECT_EQ(at(1, 0), 3);
  EXPECT_EQ(at(2, 0), 1);
  EXPECT_EQ(at(0, 1), 6);
  EXPECT_EQ(at(1, 1), 15);
  EXPECT_EQ(at(2, 1), 9);
  EXPECT_EQ(at(2, 2), 8);
  EXPECT_EQ(at(0, 2), 4);
  // Corners off the grid see only what lies inside the map.
  EXPECT_EQ(at(3, 1), 0);
  EXPECT_EQ(at(-1, 0), 0);
  EXPECT_EQ(Tracing::GetConfiguration(std::vector<std::uint32_t>{1}, 1, 2, 2, 1, 1), 8);
}

TEST(Tracing, SaddlesFollowTheDirectionTheWalkCameIn) {
  struct Case {
    int configuration;
    Tracing::Int2 dirIn;
    Tracing::Int2 entry, exit, next;
  };
  // Corner (3, 3): N (6, 5), E (7, 6), S (6, 7), W (5, 6).
  const Case cases[] = {
      {5, {1, 1}, {5, 6}, {6, 7}, {3, 4}},     // x > 0: W -> S, down
      {5, {-1, -1}, {7, 6}, {6, 5}, {3, 2}},   // x < 0: E -> N, up
      {10, {1, 1}, {6, 5}, {5, 6}, {2, 3}},    // y > 0: N -> W, left
      {10, {0, -2}, {6, 7}, {7, 6}, {4, 3}},   // y < 0: S -> E, right
      {3, {2, 0}, {5, 6}, {7, 6}, {4, 3}},
      {12, {-2, 0}, {7, 6}, {5, 6}, {2, 3}},
  };
  for (const Case& c : cases) {
    Tracing::Int2 dir = c.dirIn, pos{3, 3}, entry, exit;
    Tracing::ResolveSquare(c.configuration, dir, pos, entry, exit);
    EXPECT_EQ(entry, c.entry) << c.configuration;
    EXPECT_EQ(exit, c.exit) << c.configuration;
    EXPECT_EQ(pos, c.next) << c.configuration;
    EXPECT_EQ(dir, (Tracing::Int2{c.exit.x - c.entry.x, c.exit.y - c.entry.y})) << c.configuration;
  }
  Tracing::Int2 dir{1, 1}, pos{3, 3}, entry, exit;
  Tracing::ResolveSquare(15, dir, pos, entry, exit);
  EXPECT_EQ(pos, (Tracing::Int2{3, 3}));
}

TEST(Tracing, MapSmallerThanItsSizeIsRefused) {
  const std::vector<std::uint32_t> values(5, 1);
  EXPECT_THROW(Tracing::MarchingSquares(values, 1, 3, 2), std::invalid_argument);
  EXPECT_THROW(Tracing::MarchingSquares(values, 1, -1, 2), std::invalid_argument);
}

}  // namespace
