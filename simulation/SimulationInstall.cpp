/*
 * Connects the simulation's implementations to the level code, which reaches them through
 * registered factories. Install fills a set of factories, hands it to Systems::Creator, and
 * registers the script factory, effect parts, character graphics, sheet media and hit lookup. No
 * system is built here: each factory makes one when it is called with a project.
 */
#include "simulation/SimulationInstall.h"

#include <memory>

#include "level/QueryHitLookup.h"
#include "level/Systems/Creator.h"
#include "simulation/Camera/CameraSystem.h"
#include "simulation/Control/CharacterGraphicsTemplate.h"
#include "simulation/Control/ControlScheme.h"
#include "simulation/Physics/PhysicsSystem.h"
#include "simulation/Scripting/Lua/ScriptFactory.h"
#include "simulation/Scripting/Lua/ScriptSystem.h"
#include "simulation/SheetMedia.h"
#include "simulation/Systems/Native/EffectSystem.h"
#include "simulation/Systems/Native/SpeechSystem.h"

namespace TambleEngine::Play::Simulation {

void Install(const InstallOptions& options) {
  DataType::Scripting::Lua::ScriptFactory::Register();
  Systems::Creator::Factories factories;
  const Systems::Lua::ScriptSystem::Options scripts =
      options.deterministicScripts ? Systems::Lua::ScriptSystem::Deterministic() : Systems::Lua::ScriptSystem::Options();
  // The script options are captured by value because the factory is called after Install has
  // returned, when a reference to this local would dangle. The choice between deterministic and
  // default options is thus fixed here for every script system this factory makes.
  factories.script = [scripts](Project& project) {
    return std::make_unique<Systems::Lua::ScriptSystem>(project, scripts);
  };
  factories.physics = [](Project& project) { return std::make_unique<Systems::Native::PhysicsSystem>(project); };
  factories.camera = [](Project& project) { return std::make_unique<Systems::Native::CameraSystem>(project); };
  factories.controlScheme = &DataType::Native::ControlScheme::Make;
  factories.effect = [](Project& project) { return std::make_unique<Systems::Native::EffectSystem>(project); };
  factories.speech = [](Project& project) { return std::make_unique<Systems::Native::SpeechSystem>(project); };
  Systems::Native::EffectSystem::RegisterEngineParts();
  // The set is moved away, so a factory must be assigned above this line to be installed.
  Systems::Creator::Install(std::move(factories));
  Control::CharacterGraphicsTemplate::Register();
  SheetMedia::Register();
  QueryHitLookup::Register();
}

}  // namespace TambleEngine::Play::Simulation
