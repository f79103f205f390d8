// The looks of the editor's resource pieces, drawn in code: the removal
// dialog "ConfirmRemoveResource", the blueprint trash can of the main
// editing page with its open and closed pictures, the variable editor and
// the resource library.
#pragma once

namespace Platform::Engine {
class SceneObject;
}  // namespace Platform::Engine

namespace TambleEngine::GraphicalInterface::Editor {

class BlueprintTrashCan;
class ResourceLibrary;
class ScriptVariableEditTab;

namespace EditorResourceTemplates {

// Registers (or replaces) the removal dialog's template.
void Register();
// A can at the top right of the canvas, hidden until a blueprint is dragged.
BlueprintTrashCan& BuildBlueprintTrashCan(Platform::Engine::SceneObject& canvasObject);
// The variable editor: a card with the object's name, its entries in a
// row, the description under them, and confirm and cancel.
ScriptVariableEditTab& BuildVariableEditor(Platform::Engine::SceneObject& pagesRoot,
                                           Platform::Engine::SceneObject& objectsRoot);
// The resource library: a card with the project's blueprints on a group
// shelf, the selected one's picture and name field beside it, the edit,
// remove and new buttons, and a back button that reports FAILED.
ResourceLibrary& BuildResourceLibrary(Platform::Engine::SceneObject& pagesRoot,
                                      Platform::Engine::SceneObject& objectsRoot);

}  // namespace EditorResourceTemplates
}  // namespace TambleEngine::GraphicalInterface::Editor
