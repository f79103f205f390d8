/*
 * Gets the scene's category component by passing the cached handle and class name to SceneLookup.
 */
#include "editor/workspace/EditorCategories.h"

#include "editor/workspace/SceneLookup.h"

namespace TambleEngine::GraphicalInterface::Editor {

EditorCategories* EditorCategories::Instance() { return SceneLookup::FindInstance(instance, className); }

}  // namespace TambleEngine::GraphicalInterface::Editor
