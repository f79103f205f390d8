// The advanced editor's entry page as the scene holds it until the main
// editing page lands: a main editing page (the editor autosaves on it)
// with the ribbon and the back button, and nothing to edit yet.
#pragma once

#include "editor/workspace/WorldEditorBase.h"

namespace TambleEngine::GraphicalInterface::Editor {

class AdvancedEntryPage final : public WorldEditorBase {};

}  // namespace TambleEngine::GraphicalInterface::Editor
