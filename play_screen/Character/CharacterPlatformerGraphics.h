// The player character as the play screen draws it, registered over the
// standard character graphics template at the same path: a round paper
// creature drawn in code as vertex-coloured meshes (body with outline and
// belly, two eyes, a leaf tuft, hands and feet), posed from its animator,
// faced and leaned by the animation controller, with its particle effects
// and their theme table. Main thread only.
#pragma once

namespace Platform::Engine {
class SceneObject;
}

namespace TambleEngine::GraphicalInterface {

class CharacterPlatformerGraphics {
public:
  // Registers the drawn character at the character template's path.
  static void Register();
  // Fills a template instance's root.
  static void Build(Platform::Engine::SceneObject& root);
};

}  // namespace TambleEngine::GraphicalInterface
