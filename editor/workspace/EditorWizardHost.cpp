/*
 * Answers the wizard's questions from the editor's static state and places its finished blueprint.
 * Placement creates the instance first and then moves it, so each check before the move leaves it
 * where Place put it.
 */
#include "editor/workspace/EditorWizardHost.h"

#include "editing/Blueprint.h"
#include "editing/Project.h"
#include "editor/workspace/EditorManager.h"
#include "editor/workspace/WorldEditorBase.h"
#include "engine_objects/Vector3.h"
#include "foundation/Debug.h"
#include "level/Instance.h"
#include "platform/render/Camera.h"
#include "shell/input/InputHandler.h"
#include "shell/pages/UIHandler.h"

namespace TambleEngine::GraphicalInterface::Editor {

Edit::Project* EditorWizardHost::EditingProject() { return EditorManager::EditingProject(); }

UIObject* EditorWizardHost::EditingPage() {
  const auto pages = UIHandler::TryGetAllUIObjectsOfType<WorldEditorBase>(nullptr, true);
  // The first page found counts as the editing page; null when there is none.
  return pages.empty() ? nullptr : pages.front();
}

void EditorWizardHost::PlaceNewInstance(Edit::Blueprint& blueprint, Platform::UI::Vector2 viewportPosition) {
  Edit::Project* project = EditorManager::EditingProject();
  if (!project || project->GetActiveSceneList().empty()) {
    Debug::LogError("EditorWizardHost.PlaceNewInstance: No scene to place the new blueprint in.");
    return;
  }
  // The instance goes into the first active scene, which is why an empty list was refused above.
  Play::Instance* placed = Play::Instance::Place(*project->GetActiveSceneList().front(), blueprint);
  if (!placed || !placed->GetGameObject()) return;
  Platform::UI::Vector2 point;
  if (const Platform::Render::Camera* camera = InputHandler::CurrentWorldCamera()) {
    const auto world = camera->ViewportToWorldPoint({viewportPosition.x, viewportPosition.y, 0.0f});
    point = {world.x, world.y};
  }
  // The bounds are tested on x and y only; a point outside moves to the nearest one inside.
  if (!EditorManager::IsInsideEditorBounds(point)) point = EditorManager::GetClosestPointEditorBounds(point);
  float x = 0, y = 0, z = 0;
  // Read back for z alone, so the move keeps the depth that Place gave the instance.
  placed->GetGameObject()->GetPosition(x, y, z);
  placed->GetGameObject()->SetPosition(point.x, point.y, z);
}

}  // namespace TambleEngine::GraphicalInterface::Editor
