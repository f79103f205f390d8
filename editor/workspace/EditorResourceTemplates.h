// The looks of the editor's resource pieces, drawn in code: the removal
// dialog "ConfirmRemoveResource" and the blueprint trash can of the main
// editing page with its open and closed pictures.
#pragma once

namespace Platform::Engine {
class SceneObject;
}  // namespace Platform::Engine

namespace TambleEngine::GraphicalInterface::Editor {

class BlueprintTrashCan;

namespace EditorResourceTemplates {

// Registers (or replaces) the removal dialog's template.
void Register();
// A can at the top right of the canvas, hidden until a blueprint is dragged.
BlueprintTrashCan& BuildBlueprintTrashCan(Platform::Engine::SceneObject& canvasObject);

}  // namespace EditorResourceTemplates
}  // namespace TambleEngine::GraphicalInterface::Editor
