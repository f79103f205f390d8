// The classic editor's entry page: a project without a map goes to take
// its first photo (backing out of it leaves the project, so a classic
// project without a map is never edited); one with a map waits until the
// project is loaded and playable and shows the classic editing page.
#pragma once

#include "shell/pages/UIObject.h"

namespace TambleEngine::GraphicalInterface::Editor::Classic {

class ClassicBaseTab : public UIObject {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.Classic.ClassicBaseTab";

  void TakeNewPhoto();
  void GoToWorldEditor();

protected:
  void OnEnter() override;
};

}  // namespace TambleEngine::GraphicalInterface::Editor::Classic
