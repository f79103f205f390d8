/*
 * Looks up the profile page and goes to it with the given data, doing nothing when the page is not
 * found.
 */
#include "front_end/hub/PlayerProfileManager.h"

#include "front_end/hub/PlayerProfileTab.h"
#include "shell/pages/UIHandler.h"

namespace TambleEngine::GraphicalInterface::PlayerProfile {

void PlayerProfileManager::MoveTo(std::shared_ptr<UIElement::UXData> uxData) {
  if (auto* profile = UIHandler::TryGetUIObject<PlayerProfileTab>()) profile->GoTo(true, nullptr, std::move(uxData));
}

}  // namespace TambleEngine::GraphicalInterface::PlayerProfile
