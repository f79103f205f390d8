// The base of the main editing pages (advanced and classic): the pages on
// which the editor autosaves.
#pragma once

#include "shell/pages/UIObject.h"

namespace TambleEngine::GraphicalInterface::Editor {

class WorldEditorBase : public UIObject {
protected:
  WorldEditorBase() = default;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
