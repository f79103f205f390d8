// The main editing page of advanced projects: the base page with the
// new-resource, theme and library buttons, colour sampling for editable
// instances, the variable editor of a selection whose behaviour exposes
// variables (the toolbar's script tool), and the start bounds and theme set
// on entering.
#pragma once

#include "editor/workspace/WorldEditorBase.h"

namespace TambleEngine::GraphicalInterface::Editor {

class WorldEditorAdvanced : public WorldEditorBase {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.WorldEditorAdvanced";

  Handle<ButtonInterface> createResourceButton;
  Handle<ButtonInterface> themeSelectionButton;
  Handle<ButtonInterface> resourceLibraryButton;

  bool CanColorSample() const override;
  void DecideToolbarButtons() override;

protected:
  void OnInit() override;
  void OnEnter() override;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
