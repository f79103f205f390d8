/*
 * Derives an object's place in the plane from its local position, angles and scale. LocalMatrix
 * covers one object, and World folds the states up the parent chain anew on each call, with
 * nothing cached. World setters run the other way: they undo the parent's state and store the
 * local value that remains. Depth and the x and y angles bypass the matrix and are just added up.
 */
#include "platform/engine/Transform.h"

#include <cmath>
#include <numbers>

#include "platform/engine/SceneObject.h"

namespace Platform::Engine {

// The product applies o first and then this matrix, which is why a parent's matrix stands on the
// left.
Affine2D Affine2D::operator*(const Affine2D& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d, a * o.tx + c * o.ty + tx,
          b * o.tx + d * o.ty + ty};
}

bool Affine2D::Inverse(Affine2D& out) const {
  const double det = Determinant();
  // The finite check also catches NaN, which compares unequal to 0.
  if (det == 0 || !std::isfinite(det)) {
    out = {};
    return false;
  }
  const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  // Undoing the move comes before undoing the turn and scale, so the new offset is the old one put
  // through the inverse and negated. With scale 2 and tx 10 it is -5, and x = 14 goes back to 7 -
  // 5 = 2.
  out = {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  return true;
}

void Affine2D::Apply(double x, double y, double& outX, double& outY) const {
  outX = a * x + c * y + tx;
  outY = b * x + d * y + ty;
}

void Transform::SinCosDegrees(double degrees, double& sine, double& cosine) {
  const double quarterTurns = degrees / 90.0;
  if (std::isfinite(quarterTurns) && quarterTurns == std::floor(quarterTurns)) {
    static constexpr double sines[4] = {0, 1, 0, -1};
    // Adding 4 brings negative turns into range, and the outer fmod folds 4 back to 0. For -90
    // degrees: -1 becomes 3, so the sine is -1 and the cosine, one entry further on, is 0.
    const auto quadrant = static_cast<int>(std::fmod(std::fmod(quarterTurns, 4.0) + 4.0, 4.0));
    sine = sines[quadrant];
    cosine = sines[(quadrant + 1) % 4];
    return;
  }
  const double radians = degrees * std::numbers::pi / 180.0;
  sine = std::sin(radians);
  cosine = std::cos(radians);
}

Transform* Transform::Of(const SceneObject& object) { return object.GetComponent<Transform>(); }

void Transform::SetLocalPosition(Vec3 position) {
  localPosition_ = position;
  ++version_;
}

void Transform::SetLocalEulerAngles(Vec3 degrees) {
  localEuler_ = degrees;
  ++version_;
}

void Transform::SetLocalScale(Vec3 scale) {
  localScale_ = scale;
  ++version_;
}

void Transform::ResetLocal() {
  localPosition_ = {};
  localEuler_ = {};
  localScale_ = {1, 1, 1};
  ++version_;
}

Transform* Transform::ParentTransform() const {
  for (SceneObject* object = GetSceneObject().Parent(); object; object = object->Parent()) {
    if (Transform* transform = Of(*object)) return transform;
  }
  return nullptr;
}

Affine2D Transform::LocalMatrix() const {
  double s = 0, c = 1;
  SinCosDegrees(localEuler_.z, s, c);
  const double sx = localScale_.x, sy = localScale_.y;
  // Scale acts before the turn: the first pair is the turned x axis times sx, the second the
  // turned y axis times sy.
  return {c * sx, s * sx, -s * sy, c * sy, localPosition_.x, localPosition_.y};
}

Transform::WorldState Transform::World() const {
  WorldState local;
  local.matrix = LocalMatrix();
  local.angle = localEuler_.z;
  local.x = localEuler_.x;
  local.y = localEuler_.y;
  local.z = localPosition_.z;
  // Only one negative axis mirrors the plane; two negative ones amount to a half turn.
  local.flipped = (localScale_.x < 0) != (localScale_.y < 0);
  const Transform* parent = ParentTransform();
  if (!parent) return local;
  const WorldState above = parent->World();
  WorldState world;
  world.matrix = above.matrix * local.matrix;
  // Below a mirrored parent a local turn runs the other way: 20 degrees under a flipped parent at
  // 30 gives 10.
  world.angle = above.angle + (above.flipped ? -local.angle : local.angle);
  world.x = above.x + local.x;
  world.y = above.y + local.y;
  world.z = above.z + local.z;
  world.flipped = above.flipped != local.flipped;
  return world;
}

Vec3 Transform::Position() const {
  if (!ParentTransform()) return localPosition_;
  const WorldState world = World();
  return {static_cast<float>(world.matrix.tx), static_cast<float>(world.matrix.ty), world.z};
}

void Transform::SetPosition(Vec3 position) {
  const Transform* parent = ParentTransform();
  if (!parent) {
    SetLocalPosition(position);
    return;
  }
  const WorldState above = parent->World();
  Affine2D inverse;
  if (!above.matrix.Inverse(inverse)) return;
  double x = 0, y = 0;
  inverse.Apply(position.x, position.y, x, y);
  SetLocalPosition({static_cast<float>(x), static_cast<float>(y), position.z - above.z});
}

Vec3 Transform::EulerAngles() const {
  if (!ParentTransform()) return localEuler_;
  const WorldState world = World();
  return {world.x, world.y, static_cast<float>(world.angle)};
}

void Transform::SetEulerAngles(Vec3 degrees) {
  const Transform* parent = ParentTransform();
  if (!parent) {
    SetLocalEulerAngles(degrees);
    return;
  }
  const WorldState above = parent->World();
  // Reverses the sum in World: for 10 degrees under a flipped parent at 30, (10 - 30) * -1 stores
  // 20.
  const double angle = (degrees.z - above.angle) * (above.flipped ? -1.0 : 1.0);
  SetLocalEulerAngles({degrees.x - above.x, degrees.y - above.y, static_cast<float>(angle)});
}

// Multiplies axis by axis and ignores turns in between, so it is not exact for a turned child of
// an unevenly scaled parent. LocalToWorld has the true shape.
Vec3 Transform::LossyScale() const {
  Vec3 scale = localScale_;
  for (const Transform* t = ParentTransform(); t; t = t->ParentTransform()) {
    scale = {scale.x * t->localScale_.x, scale.y * t->localScale_.y, scale.z * t->localScale_.z};
  }
  return scale;
}

Vec3 Transform::Up() const {
  double s = 0, c = 1;
  SinCosDegrees(EulerAngles().z, s, c);
  return {static_cast<float>(-s), static_cast<float>(c), 0};
}

Vec3 Transform::Right() const {
  double s = 0, c = 1;
  SinCosDegrees(EulerAngles().z, s, c);
  return {static_cast<float>(c), static_cast<float>(s), 0};
}

void Transform::SetUp(float x, float y) {
  if (x == 0 && y == 0) return;
  const Vec3 current = EulerAngles();
  // Up is (-sin, cos) of the angle, hence the negated x: pointing along (1, 0) gives atan2(-1, 0),
  // or -90 degrees.
  const double angle = std::atan2(-static_cast<double>(x), static_cast<double>(y)) * 180.0 / std::numbers::pi;
  SetEulerAngles({current.x, current.y, static_cast<float>(angle)});
}

Affine2D Transform::LocalToWorld() const { return World().matrix; }

Affine2D Transform::LocalToAncestor(const Transform* ancestor) const {
  Affine2D matrix = LocalMatrix();
  // If ancestor is not above this object, the loop runs to the top and the result is local to
  // world.
  for (const Transform* t = ParentTransform(); t && t != ancestor; t = t->ParentTransform()) {
    matrix = t->LocalMatrix() * matrix;
  }
  return matrix;
}

bool Transform::SetParent(SceneObject* parent, bool worldPositionStays) {
  if (!worldPositionStays) return GetSceneObject().SetParent(parent);
  // World values must be read before the move, since they depend on the old parents. Afterwards
  // they are converted back for the new ones: a world scale of 6 under a parent scale of 2 is
  // stored as 3, and a zero parent scale leaves the value undivided.
  const Vec3 position = Position();
  const Vec3 angles = EulerAngles();
  const Vec3 scale = LossyScale();
  if (!GetSceneObject().SetParent(parent)) return false;
  const Transform* above = ParentTransform();
  const Vec3 aboveScale = above ? above->LossyScale() : Vec3{1, 1, 1};
  const auto divide = [](float value, float by) { return by != 0 ? value / by : value; };
  SetLocalScale({divide(scale.x, aboveScale.x), divide(scale.y, aboveScale.y), divide(scale.z, aboveScale.z)});
  SetEulerAngles(angles);
  SetPosition(position);
  return true;
}

}  // namespace Platform::Engine
