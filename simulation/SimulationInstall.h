// Puts the play simulation's systems in place of the level model's
// do-nothing ones: every project made afterwards owns them. Call once at
// start-up, on the main thread, before any level is loaded; each system of
// the simulation adds its own line to Install.
#pragma once

namespace TambleEngine::Play::Simulation {

struct InstallOptions {
  // Script steps land on the same tick in every run (one script worker):
  // for the level runner and tests.
  bool deterministicScripts = false;
};

void Install(const InstallOptions& options = {});

}  // namespace TambleEngine::Play::Simulation
