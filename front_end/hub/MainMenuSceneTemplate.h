// The contents of the main-menu scene, built in code in the game's own look:
// the section, the tab bar with its four tabs, the settings cog, the back
// button and the version, the home page with its paper-and-pencil
// background, the pages the tabs lead to and the settings manager.
#pragma once

#include "platform/engine/SceneObject.h"

namespace TambleEngine::GraphicalInterface::MainMenu::MainMenuSceneTemplate {

// Builds the pages under the interface manager's roots (the tests' own roots
// when given) and the settings manager beside them.
void BuildPages(Platform::Engine::SceneObject& pageRoot, Platform::Engine::SceneObject& canvasRoot);
// Puts the section on `sectionObject` and builds the rest under the scene's interface manager.
void Build(Platform::Engine::SceneObject& sectionObject);

}  // namespace TambleEngine::GraphicalInterface::MainMenu::MainMenuSceneTemplate
