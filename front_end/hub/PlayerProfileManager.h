// The way into the player's profile.
#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/RectTransform.h"
#include "shell/pages/UIElement.h"

namespace TambleEngine::GraphicalInterface::PlayerProfile {

class PlayerProfileManager : public Platform::Engine::Component {
public:
  Platform::Engine::Handle<Platform::UI::RectTransform> uiPagesRoot;
  Platform::Engine::Handle<Platform::UI::RectTransform> uiObjectsRoot;

  // Goes to the profile page, taking over the current page's report callback.
  static void MoveTo(std::shared_ptr<UIElement::UXData> uxData = nullptr);
};

}  // namespace TambleEngine::GraphicalInterface::PlayerProfile
