// Pages the tabs lead to whose own screens come later: until then each
// shows only its title. The level browser is the Play tab's page.
#pragma once

#include "shell/pages/UIObject.h"

namespace TambleEngine::GraphicalInterface::MainMenu {

class LevelBrowser final : public UIObject {};

}  // namespace TambleEngine::GraphicalInterface::MainMenu
