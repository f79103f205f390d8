#include "engine_objects/Native/Utility/Collider2DClient.h"

#include "engine_objects/Native/Utility/EffectorObserver.h"
#include "engine_objects/Native/Utility/Rigidbody2DClient.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Rigidbody2D.h"

namespace TambleEngine::DataType::Native::Utility {

Physics2DClient::Collider2D* Collider2DClient::FetchCollider() {
  for (const ColliderHandle& collider : FetchAttachedColliders()) {
    if (collider) return collider.Get();
  }
  return nullptr;
}

Rigidbody2DClient* Collider2DClient::LookUpRigidbodyClient() {
  Collider2D* collider = FetchCollider();
  Platform::Physics::Rigidbody2D* body = collider ? collider->AttachedRigidbody() : nullptr;
  if (!body) return nullptr;  // not attached yet: looked up again next time
  rigidbodyClient = body->GetComponent<Rigidbody2DClient>();
  rigidbodyClientFetched = true;
  return rigidbodyClient.Get();
}

void Collider2DClient::Refresh() {
  Physics2DClient::Refresh();
  rigidbodyClient = {};
  rigidbodyClientFetched = false;
  if (IsActiveAndEnabled()) {
    OnDisable();
    OnEnable();
  }
}

void Collider2DClient::OnEnable() {
  Collider2D* collider = FetchCollider();
  if (!collider) return;
  collider->AddContactListener(this);
  listenedCollider = collider;
}

void Collider2DClient::OnDisable() {
  if (Collider2D* collider = listenedCollider.Get()) collider->RemoveContactListener(this);
  listenedCollider = {};
}

bool Collider2DClient::ValidateWithEffector(Collider2D& self, Collider2D& other,
                                            const Platform::Physics::Collision* collision) {
  auto* observer = other.GetComponent<EffectorObserver>();
  if (!observer) return true;
  if (observer->Engaged(self)) return true;
  // The platform may hear of this contact after us: judge it the way it would.
  if (collision) {
    for (const ContactPoint& contact : collision->Contacts()) {
      if (observer->Consider(self, contact.normal)) return true;
    }
    return false;
  }
  return observer->ConsiderByPosition(self);
}

// Most reports are the later ones of a window, of colliders listed already.
// What this client lists in a window it has also handed to its body's
// client in that window, so a listed collider needs nothing more.
void Collider2DClient::Report(const Platform::Physics::Collision& collision) {
  Collider2D* other = Collider2D::OtherOf(collision);
  if (!other) return;
  // Only a one-way platform's collider is used by an effector.
  Collider2D* self = Collider2D::SelfOf(collision);
  if (collision.otherIsOneWay && (!self || !ValidateCollision(*self, *other, &collision))) return;
  RegisterClearCheck();
  if (Lists(*other)) return;
  if (!self) return;
  ListCollision(*other, collision);
  if (Rigidbody2DClient* body = FetchRigidbodyClient()) body->RegisterCollision(*self, *other, collision);
}

void Collider2DClient::Report(Platform::Physics::Collider& selfCollider, Platform::Physics::Collider& otherCollider) {
  Collider2D* self = Collider2D::Of(selfCollider);
  Collider2D* other = Collider2D::Of(otherCollider);
  if (!self || !other || !ValidateCollision(*self, *other, nullptr)) return;
  RegisterClearCheck();
  if (Lists(*other)) return;
  RegisterCollider(*self, *other);
  if (Rigidbody2DClient* body = FetchRigidbodyClient()) body->RegisterCollider(*self, *other);
}

}  // namespace TambleEngine::DataType::Native::Utility
