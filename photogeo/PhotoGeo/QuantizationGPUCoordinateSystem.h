// A queue of grid coordinates ordered by distance from an origin, nearest
// taken first, whose coordinates come from a reusable pool: the search for
// the nearest large region when small regions are removed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/DataPool.h"
#include "photogeo/PhotoGeo/QuantizationGPU.h"

namespace TambleEngine::Edit::Modules::PhotoGeo::Core {

class QuantizationGPU::CoordinateSystem {
public:
  class Coordinate {
  public:
    Coordinate() = default;
    Coordinate(int xValue, int yValue) : x(xValue), y(yValue) {}
    Coordinate(CoordinateSystem& owner, int xValue, int yValue) { Initialize(owner, xValue, yValue); }
    // A coordinate leaves its system's list when it goes.
    ~Coordinate();
    Coordinate(const Coordinate&) = delete;
    Coordinate& operator=(const Coordinate&) = delete;

    // Moves the coordinate into system (out of any other) at (x, y) and
    // queues it there.
    void Initialize(CoordinateSystem& system, int x, int y);
    // The setters take the coordinate out of its system's list and queue it
    // again at its new distance.
    void SetPosition(int x, int y);
    int X() const { return x; }
    void X(int value) { SetPosition(value, y); }
    int Y() const { return y; }
    void Y(int value) { SetPosition(x, value); }
    CoordinateSystem* System() const { return system; }

    double Distance(const Coordinate& other) const;
    std::int64_t DistanceSqr(const Coordinate& other) const;
    // To the system's origin; to (0, 0) for a coordinate of no system.
    double DistanceToOrigin() const;
    std::int64_t DistanceToOriginSqr() const;
    // 1 when this coordinate is nearer the origin than other, else -1.
    int CompareTo(const Coordinate& other) const;
    std::string ToString() const;

  private:
    friend class CoordinateSystem;
    int x = 0;
    int y = 0;
    CoordinateSystem* system = nullptr;
    // In its system's list now (not popped, filtered or removed).
    bool listed = false;
  };

  // A coordinate made outside the pool must not outlive the system unless it
  // is in the list when the system goes.
  explicit CoordinateSystem(int capacity);
  ~CoordinateSystem();
  CoordinateSystem(const CoordinateSystem&) = delete;
  CoordinateSystem& operator=(const CoordinateSystem&) = delete;

  // Empties the list and gives every coordinate made here back to the pool.
  void Reset();
  // Moves the origin and orders the list by the new distances.
  void SetOrigin(int x, int y);
  const Coordinate& Origin() const { return origin; }
  // A pooled coordinate at (x, y), queued here; it lives until Reset.
  Coordinate& CreateCoordinate(int x, int y);
  // Queues the coordinate (taking it from another system); after the ones
  // at the same distance, so that it is taken before them.
  void Add(Coordinate& coordinate);
  // Takes the coordinate out of the list; false when it was not in it.
  bool Remove(Coordinate& coordinate);
  // The nearest queued coordinate, taken out of the list, or null.
  Coordinate* Pop();
  // Drops every queued coordinate farther from the origin than distance.
  void Filter(double distance);
  int Count() const { return static_cast<int>(coords.size()); }
  bool Empty() const { return coords.empty(); }
  // Farthest first, nearest last.
  const std::vector<Coordinate*>& Coordinates() const { return coords; }

private:
  Coordinate origin;
  std::vector<Coordinate*> coords;
  Utility::DataPool<Coordinate> pool;
};

}  // namespace TambleEngine::Edit::Modules::PhotoGeo::Core
