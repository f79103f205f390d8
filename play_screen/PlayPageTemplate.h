// The play page as the scenes hold it, built by code in the game's look:
// the page object under the interface manager's page objects and its
// canvas page holding the in-game controls (left, right and jump buttons
// at the bottom corners, pause, restart and quit at the top right, the
// collectable and death counters and the special text at the top left),
// the count-down, the pause menu and the five finish screens.
#pragma once

namespace Platform::Engine {
class SceneObject;
}

namespace TambleEngine::GraphicalInterface {

class GraphicalInterfaceManager;
class PlayManager;

class PlayPageTemplate {
public:
  static constexpr const char* pageName = "PlayManager";
  static constexpr int sortOrder = 100;

  // The page and its canvas page under the manager's two roots.
  static PlayManager& AddTo(GraphicalInterfaceManager& manager);
  // The page in the scene being built, under its interface manager.
  static PlayManager* AddToScene();
  // The health and signal relays under the persistent host.
  static void AddManagers(Platform::Engine::SceneObject& host);
  // The same under explicit roots (tests).
  static PlayManager& AddTo(Platform::Engine::SceneObject& rootUIObjects, Platform::Engine::SceneObject& rootUIPages);
};

}  // namespace TambleEngine::GraphicalInterface
