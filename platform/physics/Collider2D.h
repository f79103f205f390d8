// The base of the collider components. A collider component keeps its shape,
// trigger flag and listeners itself and attaches a collider of the physics
// world to the nearest Rigidbody2D at or above its object, placed by the
// Transforms between the two objects (offsets, angles and scales). It
// collides while it is enabled and its object is active in the hierarchy,
// on its object's engine layer.
//
// Refresh re-reads all of that: it runs when the component is enabled or
// disabled; whoever moves colliders to another body, changes the scale or
// position of the objects between collider and body or changes their layer
// calls it afterwards. Main thread only.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactListener.h"
#include "platform/physics/Vec2.h"

namespace Platform::Physics {

class Body;
class Rigidbody2D;

class Collider2D : public Engine::Component, private ContactListener {
public:
  ~Collider2D() override;

  // The component behind a collider of the world, or null.
  static Collider2D* Of(const Collider& collider) { return static_cast<Collider2D*>(collider.UserData()); }
  // The same for the two sides of a report.
  static Collider2D* SelfOf(const Collision& collision) { return static_cast<Collider2D*>(collision.userData); }
  static Collider2D* OtherOf(const Collision& collision) { return static_cast<Collider2D*>(collision.otherUserData); }
  // Counted, as World::IgnoreCollision; nothing while either is unattached.
  static void IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore = true);

  bool IsTrigger() const { return trigger_; }
  void SetTrigger(bool trigger);
  // A collider used by an effector is a one-way platform while its object
  // also carries an enabled PlatformEffector2D.
  bool UsedByEffector() const { return usedByEffector_; }
  void SetUsedByEffector(bool used);

  Rigidbody2D* AttachedRigidbody() const { return rigidbody_.Get(); }
  // The world's collider while attached, else null.
  Collider* Attached() const { return Live(); }
  // World bounds of the shape; an empty box at the object's position while unattached.
  Aabb Bounds() const;

  void Refresh();

  // Clears `results` and fills it with the collider components that touch
  // this one after the last step (Collider::Touching), each once.
  std::size_t GetContacts(std::vector<Collider2D*>& results) const;

  // Listeners hear this collider's reports; each is added once.
  void AddContactListener(ContactListener* listener);
  void RemoveContactListener(ContactListener* listener);

protected:
  Collider2D() = default;
  void OnEnable() override { Refresh(); }
  void OnDisable() override { Refresh(); }

  // Adds a collider of the component's kind to the body.
  virtual Collider& CreateOn(Body& body) = 0;
  // Hands the component's shape parameters to its attached collider.
  virtual void ApplyShape(Collider& collider) const = 0;
  // Subclasses call this after a shape parameter changed.
  void ShapeChanged();
  template <class T>
  void SetShapeValue(T& field, const T& value) {
    field = value;
    ShapeChanged();
  }

private:
  // The collider lives as long as its body, which the rigidbody owns: it is
  // gone once the rigidbody is destroyed, whoever destroyed it.
  Collider* Live() const { return rigidbody_.Get() != nullptr ? attached_ : nullptr; }
  void Detach();
  void Attach(Rigidbody2D& rigidbody);
  void Place();
  void InstallListener();

  void OnCollisionEnter(const Collision& c) override;
  void OnCollisionStay(const Collision& c) override;
  void OnCollisionExit(const Collision& c) override;
  void OnTriggerEnter(Collider& self, Collider& other) override;
  void OnTriggerStay(Collider& self, Collider& other) override;
  void OnTriggerExit(Collider& self, Collider& other) override;

  Engine::Handle<Rigidbody2D> rigidbody_;
  Collider* attached_ = nullptr;
  std::vector<ContactListener*> listeners_;
  mutable std::vector<Collider*> touching_;  // scratch of GetContacts
  bool trigger_ = false;
  bool usedByEffector_ = false;
};

}  // namespace Platform::Physics
