// Pages the tabs lead to whose own screens come later: until then each
// shows only its title. The level browsers are the Play and StoryMode
// tabs' pages.
#pragma once

#include "shell/pages/UIObject.h"

namespace TambleEngine::GraphicalInterface::MainMenu {

class LevelBrowser final : public UIObject {};
class StoryModeLevelBrowser final : public UIObject {};

}  // namespace TambleEngine::GraphicalInterface::MainMenu
