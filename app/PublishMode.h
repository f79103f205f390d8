// --publish LEVEL --name TEXT: signs the player in on the embedded cloud,
// loads the stored level as a classic project with a thumbnail drawn
// headless, publishes it and prints one JSON line ("uuid", "md5",
// "passedModeration", "error" after a failure); 0 once it passed.
#pragma once

#include "app/CommandLine.h"
#include "simulation/Runner/LevelRunner.h"

namespace TambleApp {

int PublishLevel(const Options& options, const TambleEngine::Play::Simulation::LevelRunner::Loader& loader);

}  // namespace TambleApp
