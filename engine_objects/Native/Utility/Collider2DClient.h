// The physics client of one collider layer: it hears its collider's reports,
// keeps those that count (a contact with a one-way platform counts once the
// platform has engaged this collider) and forwards them to its body's client.
#pragma once

#include "engine_objects/Native/Utility/Physics2DClient.h"
#include "platform/engine/Object.h"

namespace TambleEngine::DataType::Native::Utility {

class Rigidbody2DClient;

class Collider2DClient final : public Physics2DClient, private Platform::Physics::ContactListener {
public:
  // The collider on this client's object (the first attached one).
  Collider2D* FetchCollider();
  // The client of the body the collider is attached to, looked up once.
  Rigidbody2DClient* FetchRigidbodyClient() {
    return rigidbodyClientFetched ? rigidbodyClient.Get() : LookUpRigidbodyClient();
  }
  void Refresh() override;

  // Whether a report counts: one with a one-way platform only once the
  // platform has engaged this collider.
  bool ValidateCollision(Collider2D& self, Collider2D& other, const Platform::Physics::Collision* collision) {
    return !other.UsedByEffector() || ValidateWithEffector(self, other, collision);
  }

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  void OnCollisionEnter(const Platform::Physics::Collision& c) override { Report(c); }
  void OnCollisionStay(const Platform::Physics::Collision& c) override { Report(c); }
  void OnTriggerEnter(Platform::Physics::Collider& self, Platform::Physics::Collider& other) override {
    Report(self, other);
  }
  void OnTriggerStay(Platform::Physics::Collider& self, Platform::Physics::Collider& other) override {
    Report(self, other);
  }
  Rigidbody2DClient* LookUpRigidbodyClient();
  bool ValidateWithEffector(Collider2D& self, Collider2D& other, const Platform::Physics::Collision* collision);
  void Report(const Platform::Physics::Collision& collision);
  void Report(Platform::Physics::Collider& self, Platform::Physics::Collider& other);

  Platform::Engine::Handle<Collider2D> listenedCollider;
  Platform::Engine::Handle<Rigidbody2DClient> rigidbodyClient;
  bool rigidbodyClientFetched = false;
};

}  // namespace TambleEngine::DataType::Native::Utility
