// A rigid body of the world: static, kinematic or dynamic, with the
// colliders it owns. Angles are in degrees and angular velocities in degrees
// per second. Values that are not finite are refused; magnitudes are capped
// at kMaxMagnitude, so no input can break the simulation.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/physics/Material.h"
#include "platform/physics/Vec2.h"

namespace Platform::Physics {

class World;
class Collider;
class PolygonCollider;
class BoxCollider;
class CircleCollider;
class CapsuleCollider;

namespace Internal {
struct BodyState;
struct Access;
}  // namespace Internal

enum class BodyType { Static, Kinematic, Dynamic };

inline constexpr float kMaxMagnitude = 1.0e7f;

class Body {
public:
  // Only the world makes bodies (World::CreateBody).
  class Key {
    Key() = default;
    friend class World;
  };
  Body(Key, World& world, BodyType type, Vec2 position, float rotation);
  ~Body();
  Body(const Body&) = delete;
  Body& operator=(const Body&) = delete;

  World& GetWorld() const;

  BodyType Type() const;
  void SetType(BodyType type);

  Vec2 Position() const;
  void SetPosition(Vec2 position);
  float Rotation() const;
  void SetRotation(float degrees);

  Vec2 Velocity() const;
  void SetVelocity(Vec2 velocity);
  float AngularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  // A force at the centre of mass, acting over the next step.
  void AddForce(Vec2 force);

  float GravityScale() const;
  void SetGravityScale(float scale);
  float LinearDrag() const;
  void SetLinearDrag(float drag);
  float AngularDrag() const;
  void SetAngularDrag(float drag);

  // Automatic mass comes from the colliders' areas at density 1. Setting a
  // mass switches it off (the rotational inertia is scaled alike); values
  // that are not positive are refused.
  float Mass() const;
  void SetMass(float mass);
  bool UseAutoMass() const;
  void SetUseAutoMass(bool automatic);

  bool FreezeRotation() const;
  void SetFreezeRotation(bool freeze);
  // Continuous collision against other moving bodies too (always on against
  // static ones).
  bool ContinuousCollision() const;
  void SetContinuousCollision(bool continuous);
  // A body out of the simulation neither moves, collides nor shows in queries.
  bool Simulated() const;
  void SetSimulated(bool simulated);

  bool IsAwake() const;
  void WakeUp();
  void Sleep();

  // Shared by every collider of the body.
  const Material& GetMaterial() const;
  void SetMaterial(const Material& material);

  PolygonCollider& AddPolygonCollider();
  BoxCollider& AddBoxCollider();
  CircleCollider& AddCircleCollider();
  CapsuleCollider& AddCapsuleCollider();
  // The reference is invalid afterwards.
  void DestroyCollider(Collider& collider);
  std::size_t ColliderCount() const;
  Collider& GetCollider(std::size_t index) const;

  // World point of a point in the body's frame, and back.
  Vec2 WorldPoint(Vec2 local) const;
  Vec2 LocalPoint(Vec2 world) const;

  void* UserData() const;
  void SetUserData(void* data);

private:
  friend struct Internal::Access;
  template <class T>
  T& Add();

  std::unique_ptr<Internal::BodyState> m_state;
};

}  // namespace Platform::Physics
