// Pages the tabs lead to whose own screens come later: until then each
// shows only its title. The level browsers are the Play and StoryMode
// tabs' pages; the first-project page and the project selection are the
// editor's project pages that the Create tab forwards to.
#pragma once

#include "shell/pages/UIObject.h"

namespace TambleEngine::GraphicalInterface::MainMenu {

class LevelBrowser final : public UIObject {};
class StoryModeLevelBrowser final : public UIObject {};
class FirstProjectTab final : public UIObject {};
class ProjectSelection final : public UIObject {};

}  // namespace TambleEngine::GraphicalInterface::MainMenu
