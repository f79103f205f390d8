// The main-menu scene's section. For now it shows no pages: it ends the
// scene change's loading screen and reports the scene ready.
#pragma once

#include "shell/scenes/Section.h"

namespace TambleEngine::GraphicalInterface::MainMenu {

class MainMenuSection final : public Section {
protected:
  void Initialize() override;
};

}  // namespace TambleEngine::GraphicalInterface::MainMenu
