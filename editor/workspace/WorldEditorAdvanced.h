// The main editing page of advanced projects: the base page with the
// new-resource and theme buttons, colour sampling for editable instances,
// and the start bounds and theme set on entering.
#pragma once

#include "editor/workspace/WorldEditorBase.h"

namespace TambleEngine::GraphicalInterface::Editor {

class WorldEditorAdvanced : public WorldEditorBase {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.WorldEditorAdvanced";

  Handle<ButtonInterface> createResourceButton;
  Handle<ButtonInterface> themeSelectionButton;

  bool CanColorSample() const override;

protected:
  void OnInit() override;
  void OnEnter() override;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
