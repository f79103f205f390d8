// The widgets of the screen on which the player chooses between the current
// account and another one. A field holder: the screen built from it brings
// its own logic.
#pragma once

#include "platform/engine/Object.h"
#include "shell/pages/UIElement.h"
#include "shell/pages/UserSelectionChoiceData.h"

namespace TambleEngine::GraphicalInterface {

class ButtonInterface;

class UserSelectionScreen : public UIElement {
public:
  Platform::Engine::Handle<ButtonInterface> selectCurrentButton;
  Platform::Engine::Handle<ButtonInterface> selectOtherButton;
  Platform::Engine::Handle<UserSelectionChoiceData> currentUser;
  Platform::Engine::Handle<UserSelectionChoiceData> otherUser;
};

}  // namespace TambleEngine::GraphicalInterface
