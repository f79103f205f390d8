// Pages the tabs lead to whose own screens come later: until then each
// shows only its title. The story level browser is the StoryMode tab's
// page.
#pragma once

#include "shell/pages/UIObject.h"

namespace TambleEngine::GraphicalInterface::MainMenu {

class StoryModeLevelBrowser final : public UIObject {};

}  // namespace TambleEngine::GraphicalInterface::MainMenu
