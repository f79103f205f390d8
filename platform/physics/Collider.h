// A collider: the shape a body collides with, made of one or more convex
// pieces. The concrete kinds (polygon, box, circle, capsule) describe the
// shape in the collider's own units; the local transform places it in the
// body's frame, carrying every offset, rotation and scale between the body's
// object and the collider's object. Pieces that would be degenerate after
// placing are dropped, so any input is safe to hand over.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/Query.h"
#include "platform/physics/Vec2.h"

namespace Platform::Physics {

class Body;
class ContactListener;
class ShapeBuilder;

namespace Internal {
struct ColliderState;
struct Access;
}  // namespace Internal

enum class ColliderKind { Polygon, Box, Circle, Capsule };

inline constexpr int kMaxPolygonVertices = 8;

struct LocalTransform {
  Vec2 position;
  float rotation = 0.0f;  // degrees
  Vec2 scale{1.0f, 1.0f};

  constexpr bool operator==(const LocalTransform&) const = default;
};

// One convex piece as the world simulates it, in the body's frame.
struct ColliderShape {
  bool isCircle = false;
  Vec2 center;         // circles
  float radius = 0.0f;  // circles
  std::array<Vec2, kMaxPolygonVertices> vertices{};  // polygons, counter-clockwise
  int vertexCount = 0;
};

class Collider {
public:
  // Only bodies make colliders (Body::Add...Collider).
  class Key {
    Key() = default;
    friend class Body;
  };

  virtual ~Collider();
  Collider(const Collider&) = delete;
  Collider& operator=(const Collider&) = delete;

  ColliderKind Kind() const;
  Body& AttachedBody() const;
  // Unique within its world, never reused.
  std::uint32_t Id() const;

  // A disabled collider takes part in no contact and no query.
  bool Enabled() const;
  void SetEnabled(bool enabled);

  // Triggers report overlaps and push nothing.
  bool IsTrigger() const;
  void SetTrigger(bool trigger);

  // Layer 0..31; other values are refused.
  int Layer() const;
  void SetLayer(int layer);

  // A one-way platform stops what lands on it from its upper side and lets
  // through what comes from below or from the side. The choice is made once,
  // on the first step two colliders touch, and holds until they part.
  bool IsOneWay() const;
  void SetOneWay(bool oneWay);
  // The open side's direction in the world: the collider's local up turned
  // by its rotation and its body's (scale does not flip it).
  Vec2 OneWayUp() const;

  const LocalTransform& GetLocalTransform() const;
  void SetLocalTransform(const LocalTransform& transform);

  // World bounds of the pieces (also while disabled); a collider without
  // pieces gives an empty box at its position.
  Aabb Bounds() const;

  std::size_t ShapeCount() const;
  ColliderShape Shape(std::size_t index) const;

  // Not owned; null stops the reports.
  void SetContactListener(ContactListener* listener);
  ContactListener* GetContactListener() const;

  void* UserData() const;
  void SetUserData(void* data);

  // Clears `results` and fills it with the colliders of other bodies that
  // touch this one after the last step (contacts that were kept off, such as
  // a one-way platform let through, are left out), each once.
  std::size_t Touching(std::vector<Collider*>& results) const;

protected:
  Collider(Key, Body& body, ColliderKind kind);
  // Rebuilds the pieces from the kind's parameters and the local transform.
  void Rebuild();
  // Sets one shape parameter and rebuilds if it changed; values that are
  // not finite are refused.
  template <class T>
  void SetParameter(T& parameter, const T& value) {
    if (!IsFiniteValue(value) || parameter == value) return;
    parameter = value;
    Rebuild();
  }
  // Describes the shape in the collider's units with the local scale
  // already applied; the builder adds rotation and position.
  virtual void BuildShape(ShapeBuilder& builder, Vec2 scale) const = 0;

private:
  static bool IsFiniteValue(float value) { return std::isfinite(value); }
  static bool IsFiniteValue(Vec2 value) { return value.IsFinite(); }
  template <class E>
  static bool IsFiniteValue(E) { return true; }
  // Swaps a flag that changes how contacts count on fresh fixtures.
  void SetContactFlag(bool& flag, bool value);

  friend struct Internal::Access;
  friend class Body;
  std::unique_ptr<Internal::ColliderState> m_state;
};

}  // namespace Platform::Physics
