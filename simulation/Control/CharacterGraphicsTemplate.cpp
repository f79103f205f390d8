/*
 * Fills in the parameter writes of the plain character animator and registers a template whose
 * root gets the animator, effects and skin components.
 */
#include "simulation/Control/CharacterGraphicsTemplate.h"

#include <cmath>

#include "engine_objects/Native/AssetCatalogue.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Templates.h"

namespace TambleEngine::Play::Control {

// Only the direction and the last state are reset; the parameter maps and trigger counts keep
// their entries.
void CharacterAnimator::Initialize() {
  direction = Direction::Right;
  state.clear();
}

// Walk and Idle are written as a pair here and in PlayIdle, so after either call exactly one is
// true.
void CharacterAnimator::PlayWalk() {
  Set(booleans, "Walk", true);
  Set(booleans, "Idle", false);
}

void CharacterAnimator::PlayIdle() {
  Set(booleans, "Walk", false);
  Set(booleans, "Idle", true);
}

void CharacterAnimator::SetVelocity(float x, float y) {
  Set(floats, "HorizontalVel", x);
  Set(floats, "VerticalVel", y);
  Set(floats, "HorizontalAbsVel", std::abs(x));
  Set(floats, "VerticalAbsVel", std::abs(y));
}

void CharacterGraphicsTemplate::Register() {
  Platform::Engine::Templates::Register(std::string(path), [](Platform::Engine::SceneObject& root) {
    root.AddComponent<CharacterAnimator>();
    root.AddComponent<CharacterEffects>();
    root.AddComponent<CharacterSkin>();
  });
  DataType::Native::AssetCatalogue::Register(DataType::Native::AssetCatalogue::Kind::Prefab, path);
}

}  // namespace TambleEngine::Play::Control
