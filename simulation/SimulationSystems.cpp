/*
 * Fills in the physics factory alone and leaves the other members of Factories at their defaults,
 * then registers the lookup that ties query hits to instances.
 */
#include "simulation/SimulationSystems.h"

#include <memory>

#include "level/QueryHitLookup.h"
#include "level/Systems/Creator.h"
#include "simulation/Physics/PhysicsSystem.h"

namespace TambleEngine::Play::Systems {

void SimulationSystems::Install() {
  Creator::Factories factories;
  factories.physics = [](Project& project) { return std::make_unique<Native::PhysicsSystem>(project); };
  Creator::Install(std::move(factories));
  QueryHitLookup::Register();
}

}  // namespace TambleEngine::Play::Systems
