// The contents of the main-menu scene, built in code in the game's own look:
// the section, the tab bar with its four tabs, the settings cog, the back
// button and the version, the home page with its paper-and-pencil
// background, the pages the tabs lead to and the settings manager.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "shell/pages/UIObject.h"

namespace TambleEngine::GraphicalInterface::MainMenu {
class MenuSelectionTab;
}

namespace TambleEngine::GraphicalInterface::MainMenu::MainMenuSceneTemplate {

// Builds the editor's project pages beside the tabs (the pages under the tab
// bar, their canvases under the canvas root); the program installs it, and
// without one the Create tab has no project pages.
using ProjectPagesBuilderFunction =
    std::function<void(MenuSelectionTab& tabBar, Platform::Engine::SceneObject& canvasRoot)>;
void SetProjectPagesBuilder(ProjectPagesBuilderFunction builder);

// For a builder: a page under the tab bar hides its siblings, never the bar;
// its canvas page has the desk behind it when asked; a centred title.
void AsTabPage(UIObject& page);
Platform::Engine::SceneObject& CanvasPage(Platform::Engine::SceneObject& canvasRoot, const std::string& name,
                                          int sortingOrder, bool background);
void Title(Platform::Engine::SceneObject& canvas, const std::string& text);
// A shape of the icon set: a sprite placed around the parent's centre, sized and turned, never hit.
Platform::UI::Image& Shape(Platform::Engine::SceneObject& parent, const std::string& name,
                           std::shared_ptr<const Platform::UI::Sprite> sprite, Platform::UI::Color color,
                           Platform::UI::Vector2 position, Platform::UI::Vector2 size, float degrees = 0.0f);

// Builds the pages under the interface manager's roots (the tests' own roots
// when given) and the settings manager beside them.
void BuildPages(Platform::Engine::SceneObject& pageRoot, Platform::Engine::SceneObject& canvasRoot);
// Puts the section on `sectionObject` and builds the rest under the scene's interface manager.
void Build(Platform::Engine::SceneObject& sectionObject);

}  // namespace TambleEngine::GraphicalInterface::MainMenu::MainMenuSceneTemplate
