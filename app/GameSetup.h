// The game's own wiring: the services every layer asks for, installed with
// the game's implementations, and the scenes, templates and play services
// the screens are built from.
#pragma once

#include "app/CommandLine.h"
#include "simulation/Runner/LevelRunner.h"

namespace TambleApp {

// Before the window opens: the online layer on the embedded cloud, the
// dialogs, progression, links, tutorials, finish screens and the engine's
// data types and level scripts.
void InstallGameServices(const Options& options);

// Scripted and counted runs walk the screens as their scripts say: the
// tutorials start only where a run drives one (--editor-tutorial).
bool RunsTutorials(const Options& options);

// After the window opened: the scenes with their persistent managers, the
// page templates, the dialogs, the photo devices and the play page's
// services, whose queue loads levels with `loader`.
void InstallGameScreens(const Options& options, bool runTutorials,
                        const TambleEngine::Play::Simulation::LevelRunner::Loader& loader);

// Loads a stored level as an editable project.
TambleEngine::Play::Simulation::LevelRunner::Loader LevelLoader();

}  // namespace TambleApp
