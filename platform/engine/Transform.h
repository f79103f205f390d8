// A scene object's place in the 2D world: a position with z for depth,
// Euler angles in degrees, and a scale, each held relative to the nearest
// ancestor that has a Transform (the world when none has). Only the z angle
// turns an object in the plane; x and y angles are kept as given and add up
// along the chain, so what is set reads back. Angles are never wrapped.
//
// Objects of the game world carry one Transform as their first component;
// objects without one (UI objects) count as the identity.
#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Vec.h"

namespace Platform::Engine {

// The plane part of a transform as a matrix: a point (x, y) goes to
// (a x + c y + tx, b x + d y + ty). Doubles, so that chains add little error.
struct Affine2D {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Affine2D operator*(const Affine2D& o) const;
  double Determinant() const { return a * d - b * c; }
  // False (and the identity) when the matrix has no inverse.
  bool Inverse(Affine2D& out) const;
  void Apply(double x, double y, double& outX, double& outY) const;
};

class Transform final : public Component {
public:
  // The object's Transform, or null.
  static Transform* Of(const SceneObject& object);

  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 position);
  Vec3 LocalEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(Vec3 degrees);
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 scale);
  // Position 0, angles 0, scale 1.
  void ResetLocal();

  // World values. Setting one under a parent whose scale has no inverse
  // (a zero scale) leaves the local value as it is.
  Vec3 Position() const;
  void SetPosition(Vec3 position);
  Vec3 EulerAngles() const;
  void SetEulerAngles(Vec3 degrees);
  // The product of the local scales up the chain.
  Vec3 LossyScale() const;
  // Unit directions of the object's y and x axes in the world (rotation only).
  Vec3 Up() const;
  Vec3 Right() const;
  // Turns the object so that its up direction points along (x, y).
  void SetUp(float x, float y);

  // Object space to world space in the plane, scale included.
  Affine2D LocalToWorld() const;
  // Object space to the object space of `ancestor` (whose own position,
  // angle and scale are left out); the world when ancestor is null.
  Affine2D LocalToAncestor(const Transform* ancestor) const;

  // Moves the object under `parent` (a root when null) as its last child;
  // with worldPositionStays its world position, angles and scale stay.
  bool SetParent(SceneObject* parent, bool worldPositionStays = true);
  // The nearest ancestor's Transform, or null.
  Transform* ParentTransform() const;

  // Grows with every change of the local values.
  std::uint32_t Version() const { return version_; }

  // Sine and cosine of an angle in degrees, exact at multiples of 90.
  static void SinCosDegrees(double degrees, double& sine, double& cosine);

private:
  struct WorldState {
    Affine2D matrix;
    double angle = 0;  // world z angle, degrees
    float x = 0, y = 0, z = 0;  // world x and y angles, world depth
    bool flipped = false;  // an odd number of mirrored scales up the chain
  };
  WorldState World() const;
  Affine2D LocalMatrix() const;

  Vec3 localPosition_;
  Vec3 localEuler_;
  Vec3 localScale_{1, 1, 1};
  std::uint32_t version_ = 0;
};

}  // namespace Platform::Engine
