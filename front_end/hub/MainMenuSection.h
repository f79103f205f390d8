// The main-menu scene's section: opens the tab bar over the front end,
// shows the currency bar, ends the scene change's loading screen and
// reports the scene ready.
#pragma once

#include "foundation/TypeName.h"
#include "shell/scenes/Section.h"

namespace TambleEngine::GraphicalInterface::MainMenu {

class MainMenuSection final : public Section {
public:
  static constexpr const char* fullClassName =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::MainMenu::MainMenuSection>();

  // The section of the loaded scene, or none (logged).
  static MainMenuSection* Instance();

protected:
  void Initialize() override;
  void UnInitialize() override;
};

}  // namespace TambleEngine::GraphicalInterface::MainMenu
