/*
 * Forwards both calls unchanged to SkinnedCharacter, so that callers need only this class for
 * registering and dressing characters.
 */
#include "app/CharacterSkins.h"

#include "front_end/hub/SkinnedCharacter.h"

namespace TambleApp {

void CharacterSkins::Dress(Platform::Engine::SceneObject& root) {
  TambleEngine::GraphicalInterface::SkinnedCharacter::Dress(root);
}

void CharacterSkins::Register() { TambleEngine::GraphicalInterface::SkinnedCharacter::Register(); }

}  // namespace TambleApp
