/*
 * Turns contacts reported by a collider into enter and leave events for the player alone. Awake
 * registers with the collider on the same object; the listener callbacks convert what they receive
 * to Collider2D and pass it to the 2D handlers, which filter with IsPlayer and then run the
 * subscribed actions. A separate coroutine polls the distance to a transform and runs its action
 * once.
 */
#include "play_screen/OfficialLevels/TriggerClient.h"

#include <cmath>

#include "foundation/BehaviourExtensions.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider2D.h"

namespace TambleEngine::GraphicalInterface::OfficialLevels {

using Platform::Physics::Collider2D;

void TriggerClient::Awake() {
  // Without a collider nothing is registered, so the collider has to be on the object before this
  // component.
  if (auto* collider = GetComponent<Collider2D>()) collider->AddContactListener(this);
}

void TriggerClient::OnDestroy() {
  if (auto* collider = GetComponent<Collider2D>()) collider->RemoveContactListener(this);
}

bool TriggerClient::IsPlayer(const Collider2D& collider) {
  const Platform::Engine::SceneObject* parent = collider.GetSceneObject().Parent();
  const Platform::Engine::SceneObject* grandparent = parent != nullptr ? parent->Parent() : nullptr;
  // A collider with fewer than two ancestors does not count. The name matches anywhere, so "Player
  // (2)" counts too.
  return grandparent != nullptr && grandparent->Name().find("Player") != std::string::npos;
}

void TriggerClient::OnTriggerEnter2D(Collider2D& other) {
  if (!IsPlayer(other)) return;
  if (useCooldown && onEnterOnCooldown) return;
  // Recorded even while useCooldown is off. It is set before the actions run, so an action that
  // calls RefreshCooldown leaves the trigger armed.
  onEnterOnCooldown = true;
  Invoke(onTriggerEnter2DAction, &other);
}

void TriggerClient::OnTriggerExit2D(Collider2D& other) {
  if (IsPlayer(other)) Invoke(onTriggerExit2DAction, &other);
}

void TriggerClient::OnTriggerEnter(Platform::Physics::Collider&, Platform::Physics::Collider& other) {
  if (Collider2D* component = Collider2D::Of(other)) OnTriggerEnter2D(*component);
}

void TriggerClient::OnTriggerExit(Platform::Physics::Collider&, Platform::Physics::Collider& other) {
  if (Collider2D* component = Collider2D::Of(other)) OnTriggerExit2D(*component);
}

void TriggerClient::RefreshAllCooldown() {
  for (TriggerClient* client : Platform::Engine::World::FindComponents<TriggerClient>()) client->RefreshCooldown();
}

void TriggerClient::SubscribeOnEnterDistance(Utility::ActionDelegate action, Platform::Engine::Transform& watched,
                                             float radius) {
  // The watch holds a handle, since the watched object may be destroyed between two looks.
  onEnterDistanceCo = BehaviourExtensions::SafeStartCoroutine(
      *this, DistanceWatch(std::move(action), Platform::Engine::Handle<Platform::Engine::Transform>(&watched), radius),
      false);
}

Platform::Engine::Routine TriggerClient::DistanceWatch(Utility::ActionDelegate action,
                                                       Platform::Engine::Handle<Platform::Engine::Transform> watched,
                                                       float radius) {
  while (true) {
    const Platform::Engine::Transform* own = Platform::Engine::Transform::Of(GetSceneObject());
    const Platform::Engine::Transform* target = watched.Get();
    // A watched object that is gone never comes near.
    if (own != nullptr && target != nullptr) {
      const auto a = own->Position();
      const auto b = target->Position();
      // The radius itself counts as near: an offset of 3 and 4 is a distance of 5 and passes a
      // radius of 5.
      if (std::hypot(a.x - b.x, a.y - b.y) <= radius) {
        action();
        co_return;
      }
    }
    co_await Platform::Engine::Seconds(distanceWatchInterval);
  }
}

}  // namespace TambleEngine::GraphicalInterface::OfficialLevels
