// The rigid-body component of a scene object: one body of the game's physics
// world, placed where the object's Transform is. The world moves only through
// Simulate, which first takes over Transforms that others moved and after the
// step writes the bodies' new places back into the Transforms. Colliders on
// the object and below it attach to the nearest such body (Collider2D).
//
// A body takes part in the simulation while its simulated flag is set and
// its object is active in the hierarchy. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/physics/Body.h"
#include "platform/physics/Material.h"
#include "platform/physics/Vec2.h"

namespace Platform::Engine {
class Transform;
}

namespace Platform::Physics {

class Collider2D;
class World;

class Rigidbody2D final : public Engine::Component {
public:
  Rigidbody2D() = default;
  ~Rigidbody2D() override;

  // The world of every Rigidbody2D.
  static World& SimulationWorld();
  // False once the world is gone at the end of the process.
  static bool SimulationWorldAlive();
  // Steps the world by dt after taking over moved Transforms, then writes
  // the places of the bodies that moved back into their Transforms.
  static void Simulate(float dt);
  // The component whose body this is, or null.
  static Rigidbody2D* Of(const Body& body);

  // Made on first use at the Transform's place.
  Body& GetBody();

  BodyType Type() { return GetBody().Type(); }
  void SetType(BodyType type) { GetBody().SetType(type); }
  Vec2 Velocity() { return GetBody().Velocity(); }
  void SetVelocity(Vec2 velocity) { GetBody().SetVelocity(velocity); }
  float AngularVelocity() { return GetBody().AngularVelocity(); }
  void SetAngularVelocity(float degreesPerSecond) { GetBody().SetAngularVelocity(degreesPerSecond); }
  void AddForce(Vec2 force) { GetBody().AddForce(force); }
  float Mass() { return GetBody().Mass(); }
  void SetMass(float mass) { GetBody().SetMass(mass); }
  bool UseAutoMass() { return GetBody().UseAutoMass(); }
  void SetUseAutoMass(bool automatic) { GetBody().SetUseAutoMass(automatic); }
  float GravityScale() { return GetBody().GravityScale(); }
  void SetGravityScale(float scale) { GetBody().SetGravityScale(scale); }
  float LinearDrag() { return GetBody().LinearDrag(); }
  void SetLinearDrag(float drag) { GetBody().SetLinearDrag(drag); }
  float AngularDrag() { return GetBody().AngularDrag(); }
  void SetAngularDrag(float drag) { GetBody().SetAngularDrag(drag); }
  bool FreezeRotation() { return GetBody().FreezeRotation(); }
  void SetFreezeRotation(bool freeze) { GetBody().SetFreezeRotation(freeze); }
  bool ContinuousCollision() { return GetBody().ContinuousCollision(); }
  void SetContinuousCollision(bool continuous) { GetBody().SetContinuousCollision(continuous); }
  const Material& SharedMaterial() { return GetBody().GetMaterial(); }
  void SetSharedMaterial(const Material& material) { GetBody().SetMaterial(material); }
  bool IsAwake() { return GetBody().IsAwake(); }
  void WakeUp() { GetBody().WakeUp(); }

  bool Simulated() const { return simulated_; }
  void SetSimulated(bool simulated);

  // Puts the body where the Transform is now (world position and z angle).
  void SyncBodyFromTransform();

  // Colliders report themselves here while they are attached.
  void AttachCollider(Collider2D& collider);
  void DetachCollider(Collider2D& collider);

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  void ApplySimulated();
  void SyncTransformFromBody();
  Engine::Transform* GetTransform();

  Body* body_ = nullptr;
  Engine::Transform* transform_ = nullptr;
  std::vector<Collider2D*> colliders_;
  std::size_t registryIndex_ = 0;
  bool simulated_ = true;
  // The place last exchanged with the Transform, and the Transform's version then.
  Vec2 syncedPosition_;
  float syncedRotation_ = 0;
  std::uint32_t syncedVersion_ = 0;
};

}  // namespace Platform::Physics
