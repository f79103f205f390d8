// Pages the tabs lead to whose own screens come later: until then each
// shows only its title. None is waiting now.
#pragma once

#include "shell/pages/UIObject.h"

namespace TambleEngine::GraphicalInterface::MainMenu {}  // namespace TambleEngine::GraphicalInterface::MainMenu
