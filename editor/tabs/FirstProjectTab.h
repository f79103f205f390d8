// The Create tab's page for a player without projects while the editor
// tutorial is unfinished: it marks the Create tab in the main menu's tab bar
// and offers one button that starts the first project (the tutorial's copy
// until the tutorial is finished). Main thread only.
#pragma once

#include "foundation/TypeName.h"
#include "platform/engine/Object.h"
#include "shell/pages/UIObject.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::GraphicalInterface::Editor {

class FirstProjectTab : public UIObject {
public:
  static constexpr const char* fullClassName =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Editor::FirstProjectTab>();

  Platform::Engine::Handle<ButtonInterface> createButton;

  // The create button's press: the Create tab starts the first project.
  static void CreateFirstProject();

protected:
  void OnInit() override;
  void OnClear() override;
  void OnEnter() override;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
