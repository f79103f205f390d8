/*
 * Starts a timed routine at each activation that deactivates the object when activeTime has
 * passed.
 */
#include "shell/effects/UITimedActivate.h"

#include "platform/engine/SceneObject.h"

namespace TambleEngine::GraphicalInterface {

void UITimedActivate::HandleOnEnable() {
  BaseUIVisualEffect::HandleOnEnable();
  StartEffectRoutine(SwitchOffLater());
}

// Disabling just this component also switches the whole object off.
void UITimedActivate::HandleOnDisable() {
  BaseUIVisualEffect::HandleOnDisable();
  GetSceneObject().SetActive(false);
}

Platform::Engine::Routine UITimedActivate::SwitchOffLater() {
  co_await Platform::Engine::Seconds(activeTime);
  GetSceneObject().SetActive(false);
}

}  // namespace TambleEngine::GraphicalInterface
