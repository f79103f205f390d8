/*
 * Ties a button's pointer events to one shared flag, which IsPressed reads.
 */
#include "play_screen/GameInputButton.h"

#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::GraphicalInterface {

GameInputButton::GameInputButton(Platform::Engine::SceneObject& initialGameObject)
    : gameObject(initialGameObject.GetHandle()) {
  Init();
}

void GameInputButton::Init() {
  Platform::Engine::SceneObject* object = gameObject.Get();
  ButtonInterface* button = object ? object->GetComponent<ButtonInterface>() : nullptr;
  // Without a live object or a ButtonInterface nothing is hooked up, and the input simply never
  // reads as pressed.
  if (!button) return;
  button->SetOnPointerInside([pressed = isPressed] { *pressed = true; });
  button->SetOnPointerOutside([pressed = isPressed] { *pressed = false; });
  button->SetOnDisableAction([pressed = isPressed] { *pressed = false; });
}

void GameInputButton::SetActive(bool active) {
  if (Platform::Engine::SceneObject* object = gameObject.Get()) object->SetActive(active);
  // Clears the flag even if the object is gone and no disable callback can run.
  if (!active) *isPressed = false;
}

}  // namespace TambleEngine::GraphicalInterface
