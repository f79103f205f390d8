// The contents of the editor scene, built in code in the game's own look:
// the section, the editor manager with its autosave indicator, the advanced
// editor type with its main editing page and toolbar, the resource
// categories, and the info bar, follower and tracker of the selection.
#pragma once

#include "platform/engine/SceneObject.h"

namespace TambleEngine::GraphicalInterface::Editor::EditorSceneTemplate {

inline constexpr const char* managerName = "EditorManager";
inline constexpr const char* advancedName = "EditorAdvanced";
inline constexpr const char* entryPageName = "WorldEditorAdvanced";
inline constexpr const char* toolbarName = "ToolBarManager";
inline constexpr const char* themePageName = "ThemeSelectionTab";
inline constexpr const char* indicatorName = "AutosaveIndicator";

// Puts the section on `sectionObject` and builds the rest beside it.
void Build(Platform::Engine::SceneObject& sectionObject);
// The editor scene (EDIT) with these contents.
void Register();

}  // namespace TambleEngine::GraphicalInterface::Editor::EditorSceneTemplate
