/*
 * Turns a geometry's layer entries into engine objects carrying 2D colliders. CreateCollider makes
 * the root object, then picks a builder for each entry by its mode; the builder gets a new object
 * from CreateLayerObject, prepares the collider through ConfigureCollider, sets its shape and
 * reports its size to AddColliderBounds. Box and capsule shapes come from the bounding box of the
 * outline points, circles from the smallest enclosing circle, and polygons take the outlines as
 * they are. The line renderer hooks are shared by the whole process, while the bounds build up in
 * the geometry itself.
 */
#include "engine_objects/Native/Geometry.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine_objects/Creator.h"
#include "engine_objects/Native/GameObject.h"
#include "engine_objects/Native/PrimitiveLayerData.h"
#include "engine_objects/Native/Utility/GameObjectUtility.h"
#include "foundation/Debug.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PlatformEffector2D.h"
#include "platform/physics/PolygonCollider2D.h"

namespace TambleEngine::DataType::Native {

namespace Kinds = Utility::Kinds;
using Platform::Engine::Transform;

namespace {

constexpr float largest = std::numeric_limits<float>::max();

// Built on first use, so the hooks can be set however early SetLineRenderers is called. Until then
// both functions are empty, which CreatePolygonCollider tests before calling them.
Geometry::LineRenderers& TheLineRenderers() {
  static Geometry::LineRenderers renderers;
  return renderers;
}

[[noreturn]] void Unsupported(const char* operation) {
  throw std::runtime_error(std::string(Geometry::className) + operation);
}

// The box around every point of every outline; false when there is none.
bool OutlineBox(const OutlineLayerData& data, Geometry::Point& min, Geometry::Point& max) {
  // The box starts inside out, so the first point replaces all four limits. Points (1,2) and (3,0)
  // end as min (1,0) and max (3,2). Without points the inverted limits stay in place, so a caller
  // must not use them when the result is false.
  min = {largest, largest};
  max = {-largest, -largest};
  bool any = false;
  for (const auto& outline : data.GetOutlines()) {
    for (const Geometry::Point& p : outline) {
      if (p.x > max.x) max.x = p.x;
      if (p.y > max.y) max.y = p.y;
      if (p.x < min.x) min.x = p.x;
      if (p.y < min.y) min.y = p.y;
      any = true;
    }
  }
  return any;
}

// The size and centre of the box around an outline entry's points; false
// for a primitive entry and for outlines without points.
bool SizeAndCentre(const OutlineLayerData* outline, Geometry::Point& size, Geometry::Point& centre) {
  // Size and centre are written only on success. Points (1,2) and (3,0) give size (2,2) and centre
  // (2,1).
  Geometry::Point min, max;
  if (!outline || !OutlineBox(*outline, min, max)) return false;
  size = {max.x - min.x, max.y - min.y};
  centre = {(min.x + max.x) / 2, (min.y + max.y) / 2};
  return true;
}

// The entry as outlines (null for a primitive); any other kind is refused.
const OutlineLayerData* OutlineOrPrimitive(const LayerData& data, const char* failure) {
  // After the check a null result can only mean a primitive, which lets the box, circle and
  // capsule builders choose their default shape by testing this pointer alone.
  const auto* outline = dynamic_cast<const OutlineLayerData*>(&data);
  if (!outline && !dynamic_cast<const PrimitiveLayerData*>(&data)) Unsupported(failure);
  return outline;
}

// Sets position, rotation and scale every time, so nothing is left over from an earlier use of a
// pooled object. A null position means the origin and a null scale means 1 on each axis.
void Place(Platform::Engine::SceneObject* object, const Vector2* position, const Vector2* scale) {
  Transform* transform = Transform::Of(*object);
  if (!transform) return;
  transform->SetLocalPosition(position ? Platform::Engine::Vec3{position->X(), position->Y(), 0}
                                       : Platform::Engine::Vec3{});
  transform->SetLocalEulerAngles({});
  transform->SetLocalScale(scale ? Platform::Engine::Vec3{scale->X(), scale->Y(), 1} : Platform::Engine::Vec3{1, 1, 1});
}

}  // namespace

// --- Circles ---

namespace {

// Widens to double before subtracting, so that the difference is not rounded to float and the
// radius agrees with what Contains measures.
double Distance(Geometry::Point a, Geometry::Point b) {
  const double dx = static_cast<double>(a.x) - b.x;
  const double dy = static_cast<double>(a.y) - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

// The tolerance is a factor, so it grows with the radius: a circle of radius 0 contains its centre
// alone, and an invalid circle, with its negative radius, contains no point.
bool Geometry::Circle::Contains(Point p) const { return Distance(center, p) <= r * epsilon; }

bool Geometry::Circle::Contains(std::span<const Point> points) const {
  return std::all_of(points.begin(), points.end(), [this](Point p) { return Contains(p); });
}

// Keeps c as the smallest circle around the points seen so far. A point outside it must lie on the
// border of the next circle, so the search restarts over the earlier points with that one fixed.
// The random order keeps such restarts rare, giving expected linear time. No points give the
// invalid circle, a single point gives radius 0.
Geometry::Circle Geometry::SmallestEnclosingCircle::MakeCircle(std::span<const Point> points) {
  std::vector<Point> shuffled(points.begin(), points.end());
  std::mt19937 random(static_cast<std::mt19937::result_type>(
      std::chrono::steady_clock::now().time_since_epoch().count()));
  // Fisher-Yates shuffle from the top down. For three points i takes the values 2 and 1; with none
  // or one the loop does not run.
  for (std::size_t i = shuffled.size(); i-- > 1;) {
    std::uniform_int_distribution<std::size_t> pick(0, i);
    std::swap(shuffled[i], shuffled[pick(random)]);
  }
  Circle c = Circle::Invalid();
  for (std::size_t i = 0; i < shuffled.size(); ++i) {
    const Point p = shuffled[i];
    if (c.r < 0 || !c.Contains(p)) c = MakeCircleOnePoint(std::span(shuffled).first(i + 1), p);
  }
  return c;
}

// Smallest circle around the given points with p on its border. A radius of 0 means that only p or
// copies of it have been met, so the first different point q spans a diameter with p; after that
// each point outside forces a circle through p, q and possibly a third point.
Geometry::Circle Geometry::SmallestEnclosingCircle::MakeCircleOnePoint(std::span<const Point> points, Point p) {
  Circle c{p, 0};
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point q = points[i];
    if (c.Contains(q)) continue;
    c = c.r == 0 ? MakeDiameter(p, q) : MakeCircleTwoPoints(points.first(i + 1), p, q);
  }
  return c;
}

// Smallest circle around the points with both p and q on its border. If the diameter circle misses
// a point, a third point is needed: on each side of the line pq the circumcircle whose centre lies
// farthest to that side is kept, and the smaller of the two wins. For p (0,0), q (4,0) and r
// (2,3), r lies 3 from the centre (2,0) of a circle of radius 2; the cross product is 12, so left
// becomes the circle around about (2, 0.83).
Geometry::Circle Geometry::SmallestEnclosingCircle::MakeCircleTwoPoints(std::span<const Point> points, Point p, Point q) {
  const Circle circ = MakeDiameter(p, q);
  Circle left = Circle::Invalid();
  Circle right = Circle::Invalid();
  const Point pq = q - p;
  for (const Point r : points) {
    if (circ.Contains(r)) continue;
    const float cross = Cross(pq, r - p);
    const Circle c = MakeCircumcircle(p, q, r);
    // Three points on one line have no circumcircle and are passed over.
    if (c.r < 0) continue;
    if (cross > 0 && (left.r < 0 || Cross(pq, c.center - p) > Cross(pq, left.center - p))) {
      left = c;
    } else if (cross < 0 && (right.r < 0 || Cross(pq, c.center - p) < Cross(pq, right.center - p))) {
      right = c;
    }
  }
  if (left.r < 0 && right.r < 0) return circ;
  if (left.r < 0) return right;
  if (right.r < 0) return left;
  return left.r <= right.r ? left : right;
}

// Rounding the midpoint to float can bring it nearer to one end, so the larger distance is taken
// to keep both ends inside.
Geometry::Circle Geometry::SmallestEnclosingCircle::MakeDiameter(Point a, Point b) {
  const Point c{(a.x + b.x) / 2, (a.y + b.y) / 2};
  return {c, std::max(Distance(c, a), Distance(c, b))};
}

// Works relative to the middle of the three points' box, which keeps the squared terms small and
// saves float precision far from the origin. d is four times the signed area of the triangle, so 0
// means the points are in line. For (0,0), (4,0) and (2,3) the middle is (2,1.5), d is 24 and the
// offset (0,-0.67) leads to the centre (2,0.83).
Geometry::Circle Geometry::SmallestEnclosingCircle::MakeCircumcircle(Point a, Point b, Point c) {
  const float ox = (std::min({a.x, b.x, c.x}) + std::max({a.x, b.x, c.x})) / 2;
  const float oy = (std::min({a.y, b.y, c.y}) + std::max({a.y, b.y, c.y})) / 2;
  const float ax = a.x - ox, ay = a.y - oy;
  const float bx = b.x - ox, by = b.y - oy;
  const float cx = c.x - ox, cy = c.y - oy;
  const float d = (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by)) * 2;
  if (d == 0) return Circle::Invalid();
  const float A = ax * ax + ay * ay, B = bx * bx + by * by, C = cx * cx + cy * cy;
  const float x = (A * (by - cy) + B * (cy - ay) + C * (ay - by)) / d;
  const float y = (A * (cx - bx) + B * (ax - cx) + C * (bx - ax)) / d;
  const Point center{ox + x, oy + y};
  return {center, std::max({Distance(center, a), Distance(center, b), Distance(center, c)})};
}

// --- Building ---

void Geometry::SetLineRenderers(LineRenderers renderers) { TheLineRenderers() = std::move(renderers); }

// Stops at the first entry that can give a shape, so an entry of unsupported kind throws only if
// no usable one precedes it. An outline entry without points is skipped, a primitive counts at
// once.
bool Geometry::CanGenerateCollider() const {
  for (const auto& entry : layerDataList) {
    if (const auto* outline = dynamic_cast<const OutlineLayerData*>(entry.get())) {
      if (outline->HasPoints()) return true;
      continue;
    }
    if (dynamic_cast<const PrimitiveLayerData*>(entry.get())) return true;
    Unsupported(".CanGenerateCollider: Unsupported type.");
  }
  return false;
}

Geometry::SceneObject* Geometry::CreateCollider(GameObject& gameObject) {
  SceneObject* owner = gameObject.GetGameObject();
  if (!owner) throw std::logic_error(std::string(className) + ".CreateCollider: The game object has no engine object.");
  SceneObject* root = Utility::GameObjectUtility::CreateGameObject("GeometryObject", owner, {});
  if (!root) return nullptr;
  root->SetAsFirstSibling();
  Place(root, centerOffset.get(), scaleMultiplier.get());
  for (const auto& entry : layerDataList) {
    const LayerData& data = *entry;
    const auto* outline = dynamic_cast<const OutlineLayerData*>(&data);
    // A layer without outlines still gets a bare object, because child i has to stand for layer i.
    // A list holding only empty outlines does not end up here: it goes on to its mode's builder.
    if (outline && outline->GetOutlines().empty()) {
      CreateLayerObject(*root, nullptr, data);
      continue;
    }
    // Creates the object only once a mode is matched, so an unknown mode does not leave a second
    // child behind. The kind passed must be the collider type the builder asks for.
    const auto layer = [&](const Utility::ComponentKind& kind) -> SceneObject& {
      return *CreateLayerObject(*root, &kind, data);
    };
    Platform::Physics::Collider2D* collider = nullptr;
    switch (data.GetMode()) {
      case LayerData::Mode::Polygon: collider = &CreatePolygonCollider(layer(Kinds::PolygonCollider()), data); break;
      case LayerData::Mode::Box: collider = &CreateAABoxCollider(layer(Kinds::BoxCollider()), data); break;
      case LayerData::Mode::Circle: collider = &CreateCircleCollider(layer(Kinds::CircleCollider()), data); break;
      case LayerData::Mode::Capsule: collider = &CreateCapsuleCollider(layer(Kinds::CapsuleCollider()), data); break;
    }
    if (!collider) {
      // Stored modes are checked when read; this one was made in code.
      Debug::LogWarning(std::string(className) + ".CreateCollider: A layer of unknown mode gets no collider.");
      CreateLayerObject(*root, nullptr, data);
      continue;
    }
    collider->SetUsedByEffector(oneway);
    if (oneway) {
      if (auto* effector = collider->GetComponent<Platform::Physics::PlatformEffector2D>()) effector->useColliderMask = false;
    }
  }
  return root;
}

// A null collider kind gives an object without components, used as a placeholder for layers that
// get no collider.
Geometry::SceneObject* Geometry::CreateLayerObject(SceneObject& parent, const Utility::ComponentKind* colliderKind,
                                                   const LayerData& data) {
  Utility::ComponentList components;
  if (colliderKind) {
    components = {*colliderKind, Kinds::Collider2DClient()};
    if (oneway) {
      components.push_back(Kinds::PlatformEffector());
      components.push_back(Kinds::EffectorObserver());
    }
  }
  SceneObject* layerObject = Utility::GameObjectUtility::CreateGameObject("LayerObject", nullptr, components);
  Place(layerObject, data.GetOffset(), data.GetScale());
  layerObject->SetParent(&parent);
  return layerObject;
}

// The layer object must already carry a T. The collider is disabled before its shape changes, and
// the builders hand it back still disabled.
template <class T>
T& Geometry::ConfigureCollider(SceneObject& layerObject, const LayerData& data) {
  T& collider = *layerObject.GetComponent<T>();
  collider.SetEnabled(false);
  collider.SetTrigger(data.GetTrigger());
  return collider;
}

// Only outlines can form a polygon, so a primitive is refused here, unlike in the other builders.
// Outlines without points add nothing to the bounds.
Platform::Physics::PolygonCollider2D& Geometry::CreatePolygonCollider(SceneObject& layerObject, const LayerData& data) {
  const auto* outline = dynamic_cast<const OutlineLayerData*>(&data);
  if (!outline) Unsupported(":CreatePolygonCollider: Unsupported type!");
  auto& collider = ConfigureCollider<Platform::Physics::PolygonCollider2D>(layerObject, data);
  collider.SetPaths(outline->GetOutlines());
  Point size, centre;
  if (SizeAndCentre(outline, size, centre)) AddColliderBounds(size.x, size.y);
  const LineRenderers& lines = TheLineRenderers();
  // The order of the tests matters: calling an empty std::function throws, so both hooks are
  // checked before enabled() is asked.
  if (lineRenderer && lines.enabled && lines.build && lines.enabled()) lines.build(layerObject, outline->GetOutlines());
  return collider;
}

Platform::Physics::BoxCollider2D& Geometry::CreateAABoxCollider(SceneObject& layerObject, const LayerData& data) {
  const auto* outline = OutlineOrPrimitive(data, "CreateAABoxCollider: Unsupported type.");
  auto& collider = ConfigureCollider<Platform::Physics::BoxCollider2D>(layerObject, data);
  Point size, centre;
  if (SizeAndCentre(outline, size, centre)) {
    collider.SetSize(size);
    collider.SetOffset(centre);
  } else {
    // A pooled collider keeps its last shape: every path sets one.
    const float side = outline ? 0.0f : 1.0f;
    collider.SetSize({side, side});
    collider.SetOffset({0, 0});
  }
  AddColliderBounds(collider.Size().x, collider.Size().y);
  return collider;
}

Platform::Physics::CircleCollider2D& Geometry::CreateCircleCollider(SceneObject& layerObject, const LayerData& data) {
  const auto* outline = OutlineOrPrimitive(data, "CreateCircleCollider: Unsupported type.");
  auto& collider = ConfigureCollider<Platform::Physics::CircleCollider2D>(layerObject, data);
  if (outline) {
    std::vector<Point> points;
    // All outlines go into one list, since a single circle has to enclose every one of them.
    for (const auto& path : outline->GetOutlines()) points.insert(points.end(), path.begin(), path.end());
    const Circle circle = SmallestEnclosingCircle::MakeCircle(points);
    // With no points the circle is invalid and its radius is -1, which is raised to 0 here.
    collider.SetRadius(static_cast<float>(std::max(circle.r, 0.0)));
    collider.SetOffset(circle.center);
  } else {
    collider.SetRadius(1);
    collider.SetOffset({0, 0});
  }
  AddColliderBounds(2 * collider.Radius(), 2 * collider.Radius());
  return collider;
}

Platform::Physics::CapsuleCollider2D& Geometry::CreateCapsuleCollider(SceneObject& layerObject, const LayerData& data) {
  const auto* outline = OutlineOrPrimitive(data, "CreateCapsuleCollider: Unsupported type.");
  auto& collider = ConfigureCollider<Platform::Physics::CapsuleCollider2D>(layerObject, data);
  Point size, centre;
  if (SizeAndCentre(outline, size, centre)) {
    collider.SetSize(size);
    collider.SetOffset(centre);
    // The capsule runs along the longer side of the box; a square one counts as horizontal.
    collider.SetDirection(size.x >= size.y ? Platform::Physics::CapsuleDirection::Horizontal
                                           : Platform::Physics::CapsuleDirection::Vertical);
  } else {
    collider.SetSize(outline ? Point{0, 0} : Point{0.5f, 1});
    collider.SetOffset({0, 0});
    collider.SetDirection(Platform::Physics::CapsuleDirection::Vertical);
  }
  AddColliderBounds(collider.Size().x, collider.Size().y);
  return collider;
}

// Keeps the largest width and the largest height separately, so the result may match no single
// collider: 4 by 1 followed by 2 by 3 gives 4 by 3. Layer offset and scale do not enter into it.
void Geometry::AddColliderBounds(float width, float height) {
  if (!boundSize) {
    boundSize = Creator::Vector2(width, height);
    return;
  }
  boundSize = Creator::Vector2(std::max(boundSize->X(), width), std::max(boundSize->Y(), height));
}

}  // namespace TambleEngine::DataType::Native
