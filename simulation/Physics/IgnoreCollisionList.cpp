/*
 * Keeps the ignore records and the physics' ignore flags in step: a record switches its collider
 * pairs off when added and on again when it ends. Update decides which records have ended, asking
 * the owning system for contacts when a record has no time limit. Records hold plain pointers, so
 * an object has to leave through Free before it goes away.
 */
#include <algorithm>

#include "engine_objects/Native/GameObject.h"
#include "engine_objects/Native/Utility/Physics2DClient.h"
#include "foundation/Profiler.h"
#include "platform/physics/Collider2D.h"
#include "simulation/Physics/PhysicsSystem.h"

namespace TambleEngine::Play::Systems::Native {

using Platform::Physics::Collider2D;
using List = PhysicsSystem::IgnoreCollisionList;

void List::Add(const IgnoredPair& record) {
  list.push_back(record);
  IgnoreCollision(record, true);
}

void List::IgnoreCollision(const IgnoredPair& record, bool ignore) {
  auto* clientA = record.gameObjectA->GetPhysicsClient(-1);
  auto* clientB = record.gameObjectB->GetPhysicsClient(-1);
  if (clientA == nullptr || clientB == nullptr) return;
  // Fetched once, as the same list serves every collider of A. Two colliders against three set six
  // flags.
  const auto collidersB = clientB->FetchAttachedColliders();
  for (const auto& a : clientA->FetchAttachedColliders()) {
    if (!a) continue;
    for (const auto& b : collidersB) {
      if (b) Collider2D::IgnoreCollision(*a, *b, ignore);
    }
  }
}

bool List::Contains(const NativeGameObject& a, const NativeGameObject& b) const {
  return std::any_of(list.begin(), list.end(), [&](const IgnoredPair& r) {
    return (r.gameObjectA == &a && r.gameObjectB == &b) || (r.gameObjectA == &b && r.gameObjectB == &a);
  });
}

void List::RemoveAt(std::size_t index) {
  // Collisions come back on first, while the record still names both objects.
  IgnoreCollision(list[index], false);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
}

bool List::Freed(const IgnoredPair& record) {
  Profiler::BeginSample("BoundsIntersection");
  auto* clientA = record.gameObjectA->GetPhysicsClient(-1);
  const bool overlapping = clientA != nullptr && clientA->BoundsIntersection(record.gameObjectB->GetPhysicsClient(-1));
  Profiler::EndSample();
  if (overlapping) return false;
  std::span<DataType::GameObject* const> touching;
  // Asked only once the bounds are apart. The span views the system's shared container, so it is
  // searched at once, before another query refills it.
  physicsSystem.GetGameObjectsTouchingLayer(*record.gameObjectA, -1, touching);
  return std::find(touching.begin(), touching.end(), record.gameObjectB) == touching.end();
}

void List::Update(float time) {
  // Runs from the back, because a removal shifts only entries that were already visited.
  for (std::size_t i = list.size(); i-- > 0;) {
    IgnoredPair& record = list[i];
    bool end;
    if (record.gameObjectA->ToBeDestroyed() || record.gameObjectB->ToBeDestroyed()) {
      end = true;
    } else if (record.timer != IgnoreCollisionData::untilFree) {
      record.timer -= time;
      // Strictly below zero: 0.5 seconds at steps of 0.25 goes 0.25, 0, -0.25 and ends on the
      // third step.
      end = record.timer < 0;
    } else {
      end = Freed(record);
    }
    if (end) RemoveAt(i);
  }
}

void List::Free(const NativeGameObject& gameObject) {
  for (std::size_t i = list.size(); i-- > 0;) {
    if (list[i].gameObjectA == &gameObject || list[i].gameObjectB == &gameObject) RemoveAt(i);
  }
}

void List::Clear() {
  for (const IgnoredPair& record : list) IgnoreCollision(record, false);
  list.clear();
}

std::vector<PhysicsSystem::IgnoreCollisionData> List::GetCopyOfList() const {
  std::vector<IgnoreCollisionData> copies;
  copies.reserve(list.size());
  for (const IgnoredPair& record : list) copies.push_back(record.Copy());
  return copies;
}

}  // namespace TambleEngine::Play::Systems::Native
