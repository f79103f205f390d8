// The editor scene's section. For now it hosts no editor: it ends the scene
// change's loading screen and reports the scene ready.
#pragma once

#include "shell/scenes/Section.h"

namespace TambleEngine::GraphicalInterface::Editor {

class EditorSection final : public Section {
protected:
  void Initialize() override;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
