// Puts the play simulation's own systems into the play systems' factory, and
// lets the physics queries find the playing level's instances. Called once
// at start-up, before any level is made.
#pragma once

namespace TambleEngine::Play::Systems {

class SimulationSystems {
public:
  static void Install();
};

}  // namespace TambleEngine::Play::Systems
