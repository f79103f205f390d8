// One of the play page's three input buttons (left, right, jump): held
// exactly while a touch rests on it. The UI core raises pointer-inside or
// pointer-outside once per frame for each listening button, so sliding off
// releases it in the next frame, several buttons can be held with several
// touches, and disabling the object (hiding the controls) releases it.
#pragma once

#include <memory>

#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"

namespace TambleEngine::GraphicalInterface {

class GameInputButton {
public:
  explicit GameInputButton(Platform::Engine::SceneObject& initialGameObject);

  void Init();
  void SetActive(bool active);
  bool IsPressed() const { return *isPressed; }
  Platform::Engine::SceneObject* GameObject() const { return gameObject.Get(); }

private:
  // Shared with the button's callbacks, which may outlive this object.
  std::shared_ptr<bool> isPressed = std::make_shared<bool>(false);
  Platform::Engine::Handle<Platform::Engine::SceneObject> gameObject;
};

}  // namespace TambleEngine::GraphicalInterface
