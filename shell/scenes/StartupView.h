// What the player sees of the start-up scene: the desk, the game's name, a
// turning spinner and the load's percentage, both taken from the scene's
// Startup component every frame.
#pragma once

#include "platform/engine/Component.h"

namespace Platform::UI {
class Label;
class RectTransform;
}  // namespace Platform::UI

namespace TambleEngine::GraphicalInterface::Startup {

class Startup;

class StartupView final : public Platform::Engine::Component {
public:
  // Builds the view's canvas on `object`, beside its Startup component.
  static StartupView& Build(Platform::Engine::SceneObject& object);

  Platform::UI::RectTransform* spinner = nullptr;
  Platform::UI::Label* progress = nullptr;

protected:
  void LateUpdate() override;
};

}  // namespace TambleEngine::GraphicalInterface::Startup
