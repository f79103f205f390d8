/*
 * Gathers the scene's circle colliders once at start, then counts the contacts the shared sweep
 * reports for them each frame and logs the mean.
 */
#include "simulation/DevTools/PhysicsTest.h"

#include <string>

#include "platform/engine/World.h"
#include "simulation/DevTools/ContactSweep.h"

namespace TambleEngine::Play::DevTools {

void PhysicsTest::Start() {
  colliders.clear();
  for (Platform::Physics::CircleCollider2D* collider :
       Platform::Engine::World::FindComponents<Platform::Physics::CircleCollider2D>()) {
    colliders.emplace_back(collider);
  }
  contacts.clear();
  contacts.reserve(colliders.size());
  Platform::Engine::Log::Write(Platform::Engine::Log::Type::Log, std::to_string(colliders.size()));
}

void PhysicsTest::Update() {
  long long count = 0;
  SweepContacts(colliders, contacts, [&count](Platform::Physics::Collider2D&) { ++count; });
  // With 4 colliders and 6 contacts the average is 1.5. An empty list gives 0 instead of a
  // division by zero.
  const double average = colliders.empty() ? 0.0 : static_cast<double>(count) / static_cast<double>(colliders.size());
  Platform::Engine::Log::Write(Platform::Engine::Log::Type::Log, "Average contacts: " + std::to_string(average));
}

}  // namespace TambleEngine::Play::DevTools
