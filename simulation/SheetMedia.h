// Lets the drawing resources of a level hold engine-backed pictures,
// collision geometry and meshes, so that a loaded level's sheets show and
// collide. Called by the simulation's install function.
#pragma once

namespace TambleEngine::Play::Simulation {

class SheetMedia {
public:
  static void Register();
  // Back to the stand-ins that keep the stored form only.
  static void Unregister();
};

}  // namespace TambleEngine::Play::Simulation
