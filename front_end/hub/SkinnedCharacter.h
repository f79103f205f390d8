// The played character wearing the player's skins: the play screen's drawn
// character with a head and a torso drawn from the equipped skin items and a
// trail, dressed by the platformer skin manager, which the control scheme
// reaches through its skin seam. The avatar preview builds the same model.
#pragma once

namespace Platform::Engine {
class SceneObject;
}

namespace TambleEngine::GraphicalInterface {

class SkinnedCharacter {
public:
  // Registers the skinned character at the character template's path, over
  // the play screen's drawn one.
  static void Register();
  // Adds the skin parts and the manager to a drawn character's root.
  static void Dress(Platform::Engine::SceneObject& root);
  // A drawn character's root, dressed.
  static void Build(Platform::Engine::SceneObject& root);
};

}  // namespace TambleEngine::GraphicalInterface
