// The engine-backed geometry: builds a game object's colliders from its
// layer data. Under the game object's engine object it makes, from the
// pools, "GeometryObject" (its first child, placed by centerOffset and
// scaleMultiplier) with one "LayerObject" per entry in entry order (child i
// belongs to layer i), each with the layer's collider and its
// Collider2DClient, and on a one-way geometry a platform effector and an
// EffectorObserver. It also records the largest collider size built.
#pragma once

#include <functional>
#include <span>

#include "engine_objects/Geometry.h"
#include "engine_objects/Native/OutlineLayerData.h"
#include "engine_objects/Native/Utility/ComponentKind.h"
#include "platform/physics/Vec2.h"
#include "foundation/TypeName.h"

namespace Platform::Engine {
class SceneObject;
}

namespace Platform::Physics {
class BoxCollider2D;
class CapsuleCollider2D;
class CircleCollider2D;
class Collider2D;
class PolygonCollider2D;
}  // namespace Platform::Physics

namespace TambleEngine::DataType::Native {

class GameObject;

class Geometry final : public DataType::Geometry {
public:
  using SceneObject = Platform::Engine::SceneObject;
  using Point = Platform::Physics::Vec2;

  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::DataType::Native::Geometry>();

  // The radius is a double: measured from the float centre in double, as
  // Contains measures, so that the points a circle is made from lie in it.
  struct Circle {
    Point center;
    double r = -1;  // negative: no circle

    static constexpr double epsilon = 1.00000000000001;
    static constexpr Circle Invalid() { return {{0, 0}, -1}; }
    bool Contains(Point p) const;
    bool Contains(std::span<const Point> points) const;
  };

  // Welzl's randomized incremental method, iterative.
  class SmallestEnclosingCircle {
  public:
    static Circle MakeCircle(std::span<const Point> points);

  private:
    static Circle MakeCircleOnePoint(std::span<const Point> points, Point p);
    static Circle MakeCircleTwoPoints(std::span<const Point> points, Point p, Point q);
    static Circle MakeDiameter(Point a, Point b);
    static Circle MakeCircumcircle(Point a, Point b, Point c);
    static float Cross(Point p, Point q) { return p.x * q.y - p.y * q.x; }
  };

  // What the shadow renderer adds to outline layers: whether it is on, and
  // how it builds a layer's line object from the outlines.
  struct LineRenderers {
    std::function<bool()> enabled;
    std::function<void(SceneObject& layerObject, const OutlineLayerData::Outlines& outlines)> build;
  };
  static void SetLineRenderers(LineRenderers renderers);

  Geometry() = default;
  explicit Geometry(LayerDataList initialLayerDataList) : DataType::Geometry(std::move(initialLayerDataList)) {}

  std::string_view FullClassName() const override { return className; }

  bool CanGenerateCollider() const;
  // Builds the collider tree and returns "GeometryObject".
  SceneObject* CreateCollider(GameObject& gameObject);
  SceneObject* CreateLayerObject(SceneObject& parent, const Utility::ComponentKind* colliderKind, const LayerData& data);
  Platform::Physics::PolygonCollider2D& CreatePolygonCollider(SceneObject& layerObject, const LayerData& data);
  Platform::Physics::BoxCollider2D& CreateAABoxCollider(SceneObject& layerObject, const LayerData& data);
  Platform::Physics::CircleCollider2D& CreateCircleCollider(SceneObject& layerObject, const LayerData& data);
  Platform::Physics::CapsuleCollider2D& CreateCapsuleCollider(SceneObject& layerObject, const LayerData& data);
  void AddColliderBounds(float width, float height);

private:
  template <class T>
  T& ConfigureCollider(SceneObject& layerObject, const LayerData& data);
};

}  // namespace TambleEngine::DataType::Native
