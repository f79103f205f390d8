#include "platform/physics/Rigidbody2D.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/World.h"
#include "platform/physics/internal/State.h"

namespace Platform::Physics {

namespace {

// Set when the world is gone at the end of the process, so that objects
// freed after it leave their bodies alone.
bool worldGone = false;

struct WorldGuard {
  ~WorldGuard() { worldGone = true; }
};

// Every component that holds a body, for the syncs around a step, with the
// engine's body beside it: the check after the step reads the engine body
// of every component, and that way it is one load away.
struct Registered {
  Rigidbody2D* component;
  const b2Body* engineBody;
};

std::vector<Registered>& Registry() {
  static std::vector<Registered> registry;
  return registry;
}

}  // namespace

World& Rigidbody2D::SimulationWorld() {
  static World& world = World::Main();
  Registry();
  // Made after the world and the registry, so gone before both.
  static WorldGuard guard;
  return world;
}

bool Rigidbody2D::SimulationWorldAlive() { return !worldGone; }

Rigidbody2D* Rigidbody2D::Of(const Body& body) { return static_cast<Rigidbody2D*>(body.UserData()); }

Rigidbody2D::~Rigidbody2D() {
  // The colliders' components see this one destroyed through their handles.
  if (!body_ || worldGone) return;
  auto& registry = Registry();
  registry[registryIndex_] = registry.back();
  registry[registryIndex_].component->registryIndex_ = registryIndex_;
  registry.pop_back();
  SimulationWorld().DestroyBody(*body_);
}

Engine::Transform* Rigidbody2D::GetTransform() {
  if (!transform_) transform_ = Engine::Transform::Of(GetSceneObject());
  return transform_;
}

Body& Rigidbody2D::GetBody() {
  if (body_) return *body_;
  Vec2 position;
  float rotation = 0;
  if (Engine::Transform* transform = GetTransform()) {
    const Engine::Vec3 p = transform->Position();
    position = {p.x, p.y};
    rotation = transform->EulerAngles().z;
    syncedVersion_ = transform->Version();
  }
  body_ = &SimulationWorld().CreateBody(BodyType::Dynamic, position, rotation);
  body_->SetUserData(this);
  syncedPosition_ = body_->Position();
  syncedRotation_ = body_->Rotation();
  registryIndex_ = Registry().size();
  Registry().push_back({this, Internal::Access::Of(*body_).body});
  ApplySimulated();
  return *body_;
}

void Rigidbody2D::SetSimulated(bool simulated) {
  simulated_ = simulated;
  ApplySimulated();
}

void Rigidbody2D::ApplySimulated() {
  if (!body_) return;
  const bool on = simulated_ && GetSceneObject().ActiveInHierarchy();
  if (on && !body_->Simulated()) SyncBodyFromTransform();
  body_->SetSimulated(on);
}

void Rigidbody2D::OnEnable() { ApplySimulated(); }
void Rigidbody2D::OnDisable() { ApplySimulated(); }

void Rigidbody2D::SyncBodyFromTransform() {
  Engine::Transform* transform = GetTransform();
  if (!transform) return;
  Body& body = GetBody();
  const Engine::Vec3 p = transform->Position();
  body.SetPosition({p.x, p.y});
  body.SetRotation(transform->EulerAngles().z);
  syncedPosition_ = body.Position();
  syncedRotation_ = body.Rotation();
  syncedVersion_ = transform->Version();
}

void Rigidbody2D::SyncTransformFromBody() {
  // What Body::Position and Body::Rotation give, read without the calls.
  const b2Body& engineBody = *Internal::Access::Of(*body_).body;
  const Vec2 position = Internal::FromB2(engineBody.GetPosition());
  const float rotation = engineBody.GetAngle() * Internal::kRadiansToDegrees;
  if (position == syncedPosition_ && rotation == syncedRotation_) return;
  Engine::Transform* transform = GetTransform();
  if (!transform) return;
  // Bodies are mostly on objects at the top of the world: their world values are their own.
  const bool top = transform->ParentTransform() == nullptr;
  if (position != syncedPosition_) {
    if (top) {
      transform->SetLocalPosition({position.x, position.y, transform->LocalPosition().z});
    } else {
      transform->SetPosition({position.x, position.y, transform->Position().z});
    }
  }
  if (rotation != syncedRotation_) {
    const Engine::Vec3 angles = top ? transform->LocalEulerAngles() : transform->EulerAngles();
    if (top) {
      transform->SetLocalEulerAngles({angles.x, angles.y, rotation});
    } else {
      transform->SetEulerAngles({angles.x, angles.y, rotation});
    }
  }
  syncedPosition_ = position;
  syncedRotation_ = rotation;
  syncedVersion_ = transform->Version();
}

void Rigidbody2D::Simulate(float dt) {
  auto& registry = Registry();
  for (const Registered& registered : registry) {
    Rigidbody2D& rigidbody = *registered.component;
    Engine::Transform* transform = rigidbody.GetTransform();
    if (transform && transform->Version() != rigidbody.syncedVersion_) rigidbody.SyncBodyFromTransform();
  }
  SimulationWorld().Step(dt);
  // Only bodies that can have moved: a sleeping or static body's place stays.
  for (const Registered& registered : registry) {
    const b2Body& body = *registered.engineBody;
    if (body.GetType() != b2_staticBody && body.IsAwake()) registered.component->SyncTransformFromBody();
  }
}

void Rigidbody2D::AttachCollider(Collider2D& collider) {
  if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end()) colliders_.push_back(&collider);
}

void Rigidbody2D::DetachCollider(Collider2D& collider) {
  const auto it = std::find(colliders_.begin(), colliders_.end(), &collider);
  if (it != colliders_.end()) colliders_.erase(it);
}

}  // namespace Platform::Physics
