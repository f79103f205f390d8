/*
 * Keeps queued coordinates in a vector sorted by squared distance from the origin, farthest first,
 * so taking the nearest is a cheap removal from the back. Adding and removing find their place by
 * binary search, which works only while the order matches the present positions and origin. A
 * position therefore changes only while its coordinate is out of the list, and moving the origin
 * sorts the list again. Each coordinate carries its system and a listed flag, which together tell
 * whether it is queued.
 */
#include "photogeo/PhotoGeo/QuantizationGPUCoordinateSystem.h"

#include <algorithm>
#include <cmath>

namespace TambleEngine::Edit::Modules::PhotoGeo::Core {
namespace {

using Coordinate = QuantizationGPU::CoordinateSystem::Coordinate;

// The list's order: farther from the origin first.
bool Farther(const Coordinate* a, const Coordinate* b) { return a->DistanceToOriginSqr() > b->DistanceToOriginSqr(); }

}  // namespace

using CoordinateSystem = QuantizationGPU::CoordinateSystem;

CoordinateSystem::Coordinate::~Coordinate() {
  if (system != nullptr) system->Remove(*this);
}

void CoordinateSystem::Coordinate::Initialize(CoordinateSystem& owner, int xValue, int yValue) {
  // Must run before x and y change: Remove searches at the distance the coordinate was queued
  // under.
  if (system != nullptr) system->Remove(*this);
  system = &owner;
  x = xValue;
  y = yValue;
  owner.Add(*this);
}

void CoordinateSystem::Coordinate::SetPosition(int xValue, int yValue) {
  CoordinateSystem* const owner = system;
  if (owner != nullptr) owner->Remove(*this);
  x = xValue;
  y = yValue;
  // A coordinate that was popped or filtered out still names its system, so moving it queues it
  // again.
  if (owner != nullptr) owner->Add(*this);
}

std::int64_t CoordinateSystem::Coordinate::DistanceSqr(const Coordinate& other) const {
  // Widened before subtracting, so that corners far apart do not overflow int.
  const std::int64_t dx = static_cast<std::int64_t>(x) - other.x;
  const std::int64_t dy = static_cast<std::int64_t>(y) - other.y;
  return dx * dx + dy * dy;
}

double CoordinateSystem::Coordinate::Distance(const Coordinate& other) const {
  return std::sqrt(static_cast<double>(DistanceSqr(other)));
}

std::int64_t CoordinateSystem::Coordinate::DistanceToOriginSqr() const {
  if (system == nullptr) return DistanceSqr(Coordinate{});
  return DistanceSqr(system->origin);
}

double CoordinateSystem::Coordinate::DistanceToOrigin() const {
  return std::sqrt(static_cast<double>(DistanceToOriginSqr()));
}

int CoordinateSystem::Coordinate::CompareTo(const Coordinate& other) const {
  return DistanceToOriginSqr() < other.DistanceToOriginSqr() ? 1 : -1;
}

std::string CoordinateSystem::Coordinate::ToString() const {
  return "Coordinate: (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

CoordinateSystem::CoordinateSystem(int capacity) : pool(capacity) {
  coords.reserve(static_cast<std::size_t>(std::max(capacity, 0)));
}

CoordinateSystem::~CoordinateSystem() {
  // The pool's coordinates go after this; none may reach back.
  for (Coordinate* coordinate : coords) {
    coordinate->listed = false;
    coordinate->system = nullptr;
  }
  coords.clear();
}

void CoordinateSystem::Reset() {
  // The flags are cleared before the pool can hand the records out again. References from
  // CreateCoordinate must not be used after this.
  for (Coordinate* coordinate : coords) coordinate->listed = false;
  coords.clear();
  pool.Reset();
}

void CoordinateSystem::SetOrigin(int x, int y) {
  // The origin belongs to no system and is never listed, so its fields can be set directly.
  origin.x = x;
  origin.y = y;
  std::stable_sort(coords.begin(), coords.end(), Farther);
}

Coordinate& CoordinateSystem::CreateCoordinate(int x, int y) {
  Coordinate& coordinate = pool.GetItem();
  // A pooled record may still name this system from its last use.
  coordinate.system = nullptr;
  coordinate.listed = false;
  coordinate.Initialize(*this, x, y);
  return coordinate;
}

void CoordinateSystem::Add(Coordinate& coordinate) {
  if (coordinate.system != this) {
    if (coordinate.system != nullptr) coordinate.system->Remove(coordinate);
    coordinate.system = this;
  }
  // Already queued, so a second Add neither duplicates nor moves it.
  if (coordinate.listed) return;
  // After every coordinate at least as far, so that among equals the newest
  // is taken first.
  const auto place = std::upper_bound(coords.begin(), coords.end(), &coordinate, Farther);
  // With queued distances 9, 4, 4, 1, a new 4 goes in just before the 1.
  coords.insert(place, &coordinate);
  coordinate.listed = true;
}

bool CoordinateSystem::Remove(Coordinate& coordinate) {
  if (coordinate.system != this || !coordinate.listed) return false;
  const auto [first, last] = std::equal_range(coords.begin(), coords.end(), &coordinate, Farther);
  // Different coordinates can share a distance, as (3, 4) and (5, 0) both give 25 from (0, 0), so
  // the address decides within the equal range.
  const auto found = std::find(first, last, &coordinate);
  if (found == last) return false;
  coords.erase(found);
  coordinate.listed = false;
  return true;
}

Coordinate* CoordinateSystem::Pop() {
  if (coords.empty()) return nullptr;
  Coordinate* const nearest = coords.back();
  coords.pop_back();
  // The system pointer stays, so the popped coordinate can still measure its distance to the
  // origin.
  nearest->listed = false;
  return nearest;
}

void CoordinateSystem::Filter(double distance) {
  // Farthest first: everything up to the last coordinate beyond distance goes.
  auto keepFrom = coords.end();
  while (keepFrom != coords.begin() && !((*std::prev(keepFrom))->DistanceToOrigin() > distance)) --keepFrom;
  // Coordinates exactly at distance stay: with 3, 2, 2, 1 and distance 2, only the 3 goes.
  for (auto it = coords.begin(); it != keepFrom; ++it) (*it)->listed = false;
  coords.erase(coords.begin(), keepFrom);
}

}  // namespace TambleEngine::Edit::Modules::PhotoGeo::Core
