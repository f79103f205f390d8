/*
 * Hands an editor type's pages and UI objects over to the interface manager once, then switches
 * the type on and off.
 */
#include "editor/workspace/EditorTypeObject.h"

#include <vector>

#include "editor/workspace/EditorManager.h"
#include "shell/scenes/GraphicalInterfaceManager.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

using Platform::Engine::SceneObject;

void MoveChildren(SceneObject* from, SceneObject* to) {
  if (!from || !to) return;
  std::vector<SceneObject*> children;
  // Collected first, because SetParent shortens the list being indexed and moving children inside
  // this loop would skip some.
  for (std::size_t i = 0; i < from->ChildCount(); ++i) children.push_back(from->Child(i));
  for (SceneObject* child : children) child->SetParent(to);
}

}  // namespace

void EditorTypeObject::Init() {
  if (isInit) return;
  isInit = true;
  GraphicalInterfaceManager* manager = GraphicalInterfaceManager::Find();
  if (!manager) return;
  MoveChildren(uiPagesRoot.Get(), manager->rootUIPages.Get());
  MoveChildren(uiObjectsRoot.Get(), manager->rootUIObjects.Get());
}

void EditorTypeObject::SetActive(bool active) {
  GetSceneObject().SetActive(active);
  // Pages that Init moved away are no longer children of this object, so switching it does not
  // reach them.
  for (const auto& page : ownedUIObjects) {
    if (page) page->SetEngaged(active, true);
  }
}

EditorBounds EditorTypeObject::CurrentEditorBounds() { return EditorManager::GetEditorBounds(); }

}  // namespace TambleEngine::GraphicalInterface::Editor
