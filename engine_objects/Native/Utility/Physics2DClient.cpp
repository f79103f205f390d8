/*
 * Collects what a body touches in lists that empty themselves by script time. Each report first
 * clears lists from an earlier time, then appends the other collider unless it is already listed;
 * each read first drops lists that have grown too old. Attached colliders and their joint bounds
 * are cached separately, until Refresh or, for the bounds, until the time moves on. Activated
 * clients also stand in a registry, which ClearAll walks.
 */
#include "engine_objects/Native/Utility/Physics2DClient.h"

#include <algorithm>
#include <limits>

#include "platform/engine/SceneObject.h"

namespace TambleEngine::DataType::Native::Utility {

namespace {

// Set when the registry is gone at the end of the process, so that clients
// freed after it leave it alone.
bool registryGone = false;

struct Registry {
  std::vector<Physics2DClient*> clients;
  ~Registry() { registryGone = true; }
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

Physics2DClient::Physics2DClient() {
  // Creates the registry before this constructor ends, so that it outlives clients with static
  // lifetime.
  TheRegistry();
  // Room for what a body in a pile touches, so that lists seldom grow
  // during play (a growth is an allocation in the middle of a step).
  otherColliders.reserve(initialColliderCapacity);
  otherColliderAddresses.reserve(initialColliderCapacity);
  contactPoints.reserve(2 * initialColliderCapacity);
}

Physics2DClient::~Physics2DClient() {
  // A client that never woke is not in the list, so there is nothing to remove.
  if (!listed || registryGone) return;
  auto& clients = TheRegistry().clients;
  clients.erase(std::remove(clients.begin(), clients.end(), this), clients.end());
}

void Physics2DClient::Awake() {
  if (listed) return;
  listed = true;
  TheRegistry().clients.push_back(this);
}

void Physics2DClient::ClearAll() {
  for (Physics2DClient* client : TheRegistry().clients) {
    client->otherColliders.clear();
    client->otherColliderAddresses.clear();
    client->contactPoints.clear();
  }
}

std::span<Physics2DClient* const> Physics2DClient::AllClients() { return TheRegistry().clients; }

std::span<const Physics2DClient::ColliderHandle> Physics2DClient::FetchAttachedColliders() {
  // A flag of its own rather than a test for an empty list, so an object without colliders is not
  // searched again on each call.
  if (!attachedFetched) {
    attachedFetched = true;
    attachedColliders.clear();
    for (Collider2D* collider : GetSceneObject().GetComponentsInChildren<Collider2D>(false)) {
      attachedColliders.emplace_back(collider);
    }
  }
  return attachedColliders;
}

void Physics2DClient::Refresh() {
  attachedFetched = false;
  attachedColliders.clear();
  // Script time starts at 0, so -1 makes the next UpdateBounds compute again even within the same
  // step.
  lastBoundsTotalTime = -1;
}

void Physics2DClient::RegisterCollision(Collider2D&, Collider2D& other, const Platform::Physics::Collision& collision) {
  // Must run before Lists: otherwise a collider left from the last window would count as listed,
  // and this report would be lost.
  RegisterClearCheck();
  if (!Lists(other)) ListCollision(other, collision);
}

void Physics2DClient::ListCollision(Collider2D& other, const Platform::Physics::Collision& collision) {
  const auto contacts = collision.Contacts();
  const std::size_t count = std::min(contacts.size(), contactPointBufferSize);
  // One or two points as a rule: plain appends beat the general range insert.
  for (std::size_t i = 0; i < count; ++i) contactPoints.push_back(contacts[i]);
  List(other);
}

void Physics2DClient::List(Collider2D& other) {
  otherColliders.emplace_back(&other);
  otherColliderAddresses.push_back(&other);
}

void Physics2DClient::RegisterCollider(Collider2D&, Collider2D& other) {
  RegisterClearCheck();
  if (Lists(other)) return;
  List(other);
}

std::span<const Physics2DClient::ColliderHandle> Physics2DClient::GetContactColliders() {
  OutdatedClearCheck();
  return otherColliders;
}

std::span<const Physics2DClient::ContactPoint> Physics2DClient::GetContactPoints() {
  OutdatedClearCheck();
  return contactPoints;
}

bool Physics2DClient::HasTrigger() {
  for (const ColliderHandle& collider : FetchAttachedColliders()) {
    if (collider && collider->IsTrigger()) return true;
  }
  return false;
}

bool Physics2DClient::BoundsIntersection(Physics2DClient* other) {
  if (!other || !UpdateBounds() || !other->UpdateBounds()) return false;
  return bounds.Intersects(other->bounds);
}

bool Physics2DClient::UpdateBounds() {
  const auto colliders = FetchAttachedColliders();
  if (colliders.empty()) return false;
  const float now = ScriptSystemTime();
  // Computed once per script time. The initial -1 lets the first call through at time 0.
  if (!(now > lastBoundsTotalTime)) return true;
  lastBoundsTotalTime = now;
  constexpr float big = std::numeric_limits<float>::max();
  // Starts inside out so that the first collider sets every side. Boxes (0,0)-(1,1) and
  // (2,-1)-(3,0.5) join to (0,-1)-(3,1).
  Platform::Physics::Aabb box{{big, big}, {-big, -big}};
  for (const ColliderHandle& collider : colliders) {
    if (!collider) continue;
    const Platform::Physics::Aabb b = collider->Bounds();
    box.min = {std::min(box.min.x, b.min.x), std::min(box.min.y, b.min.y)};
    box.max = {std::max(box.max.x, b.max.x), std::max(box.max.y, b.max.y)};
  }
  bounds = box;
  return true;
}

void Physics2DClient::Clear() {
  otherColliders.clear();
  otherColliderAddresses.clear();
  contactPoints.clear();
  lastContactTotalTime = ScriptSystemTime();
}

void Physics2DClient::OutdatedClearCheck() {
  // With the last clear at 1.00, a read at 1.04 still sees the contacts, while one at 1.08 clears
  // them and stamps 1.08.
  if (ScriptSystemTime() - lastContactTotalTime > outdatedTime) Clear();
}

}  // namespace TambleEngine::DataType::Native::Utility
