/*
 * Checks a list of grid points that stays sorted by distance to a movable origin, farthest at the
 * front and nearest at the back, where Pop takes from. The tests add points through
 * CreateCoordinate, then change the origin, a point or its owner and read the order back through
 * Coordinates or Drain. Expected orders depend on insertion order as well as distance, so
 * reordering the calls changes the results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "photogeo/PhotoGeo/QuantizationGPUCoordinateSystem.h"

namespace {

using CoordinateSystem = TambleEngine::Edit::Modules::PhotoGeo::Core::QuantizationGPU::CoordinateSystem;
using Coordinate = CoordinateSystem::Coordinate;

// Pops until null marks the end, so the system is left empty and any check of its list has to come
// first.
std::vector<std::pair<int, int>> Drain(CoordinateSystem& system) {
  std::vector<std::pair<int, int>> order;
  while (Coordinate* c = system.Pop()) order.emplace_back(c->X(), c->Y());
  return order;
}

TEST(CoordinateSystem, NearestIsTakenFirstAndAmongEqualsTheNewest) {
  CoordinateSystem system(4);
  system.SetOrigin(0, 0);
  system.CreateCoordinate(3, 0);
  system.CreateCoordinate(1, 0);
  system.CreateCoordinate(0, 1);
  system.CreateCoordinate(2, 2);
  system.CreateCoordinate(-1, 0);
  EXPECT_EQ(system.Count(), 5);
  const auto& list = system.Coordinates();
  for (std::size_t i = 1; i < list.size(); ++i) EXPECT_GE(list[i - 1]->DistanceToOriginSqr(), list[i]->DistanceToOriginSqr());
  // Squared distances are 9, 1, 1, 8 and 1 in creation order; the three ties come out last made
  // first.
  EXPECT_EQ(Drain(system), (std::vector<std::pair<int, int>>{{-1, 0}, {0, 1}, {1, 0}, {2, 2}, {3, 0}}));
  EXPECT_TRUE(system.Empty());
  EXPECT_EQ(system.Pop(), nullptr);
}

TEST(CoordinateSystem, FilterDropsWhatLiesFartherThanTheDistance) {
  CoordinateSystem system(8);
  system.SetOrigin(5, 5);
  for (int d : {4, 1, 3, 2, 3}) system.CreateCoordinate(5 + d, 5);
  system.Filter(3.0);
  // The limit is inclusive and not squared: both points at distance 3 stay, and only (9, 5) at 4
  // goes.
  EXPECT_EQ(Drain(system), (std::vector<std::pair<int, int>>{{6, 5}, {7, 5}, {8, 5}, {8, 5}}));
  system.CreateCoordinate(9, 5);
  system.Filter(10.0);
  EXPECT_EQ(system.Count(), 1);
  system.Filter(0.5);
  EXPECT_TRUE(system.Empty());
}

TEST(CoordinateSystem, MovingTheOriginOrAPointReordersTheList) {
  CoordinateSystem system(4);
  Coordinate& a = system.CreateCoordinate(0, 0);
  system.CreateCoordinate(10, 0);
  system.SetOrigin(9, 0);
  EXPECT_EQ(system.Coordinates().back()->X(), 10);
  // Both points are now at squared distance 1; the one just moved counts as the newest and goes to
  // the back.
  a.SetPosition(9, 1);
  EXPECT_EQ(system.Coordinates().back(), &a);
  a.X(-20);
  EXPECT_EQ(system.Coordinates().front(), &a);
  EXPECT_EQ(system.Count(), 2);
}

TEST(CoordinateSystem, ACoordinateBelongsToOneSystemAtATime) {
  CoordinateSystem first(2);
  CoordinateSystem second(2);
  Coordinate& c = first.CreateCoordinate(1, 1);
  c.Initialize(second, 2, 2);
  EXPECT_TRUE(first.Empty());
  EXPECT_EQ(second.Count(), 1);
  EXPECT_EQ(c.System(), &second);
  EXPECT_TRUE(second.Remove(c));
  EXPECT_FALSE(second.Remove(c));
  second.Add(c);
  second.Add(c);
  EXPECT_EQ(second.Count(), 1);
  {
    // Joins the list on construction and leaves it when the scope ends.
    Coordinate own(second, 0, 0);
    EXPECT_EQ(second.Count(), 2);
  }
  EXPECT_EQ(second.Count(), 1);
}

TEST(CoordinateSystem, ResetEmptiesTheListAndReusesThePool) {
  CoordinateSystem system(1);
  Coordinate* first = &system.CreateCoordinate(4, 4);
  system.Reset();
  EXPECT_TRUE(system.Empty());
  Coordinate* again = &system.CreateCoordinate(1, 2);
  // The same object comes back, so a pointer kept across Reset refers to the new point.
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->X(), 1);
  EXPECT_EQ(system.Count(), 1);
}

TEST(CoordinateSystem, DistancesComparisonAndText) {
  CoordinateSystem system(2);
  system.SetOrigin(1, 1);
  Coordinate& near = system.CreateCoordinate(2, 1);
  Coordinate& far = system.CreateCoordinate(4, 5);
  EXPECT_EQ(far.DistanceToOriginSqr(), 25);
  EXPECT_DOUBLE_EQ(far.DistanceToOrigin(), 5.0);
  EXPECT_EQ(near.DistanceSqr(far), 4 + 16);
  EXPECT_DOUBLE_EQ(near.Distance(far), std::sqrt(20.0));
  EXPECT_EQ(near.CompareTo(far), 1);
  EXPECT_EQ(far.CompareTo(near), -1);
  // A tie gives -1, not 0, even against itself.
  EXPECT_EQ(near.CompareTo(near), -1);
  EXPECT_EQ(far.ToString(), "Coordinate: (4, 5)");
  // With no system, distance is measured from (0, 0).
  const Coordinate loose(3, 4);
  EXPECT_DOUBLE_EQ(loose.DistanceToOrigin(), 5.0);
}

}  // namespace
