// The contents of the editor scene, built in code in the game's own look:
// the section, the editor manager with its autosave indicator, the advanced
// editor type with its main editing page and toolbar, the classic type, the resource
// categories, and the info bar, follower and tracker of the selection.
#pragma once

#include "platform/ui/Vector.h"

#include <string>

#include "platform/engine/SceneObject.h"

namespace TambleEngine::GraphicalInterface::Editor {
class EditorTypeObject;
class GroupShelf;
class WorldEditorBase;
}  // namespace TambleEngine::GraphicalInterface::Editor

namespace TambleEngine::GraphicalInterface::Editor::EditorSceneTemplate {

inline constexpr const char* managerName = "EditorManager";
inline constexpr const char* advancedName = "EditorAdvanced";
inline constexpr const char* entryPageName = "WorldEditorAdvanced";
inline constexpr const char* toolbarName = "ToolBarManager";
inline constexpr const char* themePageName = "ThemeSelectionTab";
inline constexpr const char* indicatorName = "AutosaveIndicator";

// A main editing page's canvas page of that name under pagesRoot: the
// ribbon with the type's back button and the Points display, the footers
// with play, publish and the size slider, and "Your Shelf". Gives its root.
Platform::Engine::SceneObject& BuildEditingCanvas(Platform::Engine::SceneObject& pagesRoot, EditorTypeObject& type,
                                                  WorldEditorBase& page, const std::string& name);
// A pop-up page's canvas of that name under pagesRoot, over the editing
// page: a shade over everything and a rounded paper card of that size in
// the middle. Gives the card.
Platform::Engine::SceneObject& BuildCardPage(Platform::Engine::SceneObject& pagesRoot, const std::string& name,
                                             Platform::UI::Vector2 size);
// A group shelf's well of that name and size under parent, placed by the
// caller: its title, its row of cards, its back button and category row.
GroupShelf& BuildGroupShelf(Platform::Engine::SceneObject& parent, const std::string& name, Platform::UI::Vector2 size);
// Puts the section on `sectionObject` and builds the rest beside it.
void Build(Platform::Engine::SceneObject& sectionObject);
// The editor scene (EDIT) with these contents.
void Register();

}  // namespace TambleEngine::GraphicalInterface::Editor::EditorSceneTemplate
