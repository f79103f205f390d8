/*
 * Chooses where the classic editor opens: OnEnter reads the project's metadata and either starts a
 * new photo or waits for the project to load, and both ways end in GoToWorldEditor.
 */
#include "editor/tabs/ClassicBaseTab.h"

#include "editing/Project.h"
#include "editing/ProjectMetaData.h"
#include "editor/tabs/WorldEditorClassic.h"
#include "editor/workspace/EditorClassic.h"
#include "editor/workspace/EditorManager.h"
#include "platform/engine/Object.h"

namespace TambleEngine::GraphicalInterface::Editor::Classic {

namespace {
using Self = Platform::Engine::Handle<ClassicBaseTab>;
}  // namespace

void ClassicBaseTab::OnEnter() {
  UIObject::OnEnter();
  const auto metaData = EditorManager::EditingProjectMetaData();
  // Missing metadata is treated like a project without a map.
  if (!metaData || !metaData->ContainsKeyword(ProjectMetaData::KeywordFlag::HasClassicMapObject)) {
    TakeNewPhoto();
    return;
  }
  Edit::Project* project = EditorManager::EditingProject();
  if (!project) return;
  // The callback may run long after this call, so it holds a handle and does nothing once the page
  // is gone.
  const Self self(this);
  project->RegisterOnLoadedAndPlayable([self] {
    if (self) self->GoToWorldEditor();
  });
}

void ClassicBaseTab::TakeNewPhoto() {
  const Self self(this);
  EditorClassic::NewPhoto(
      [self](State state) {
        if (state == State::SUCCESS) {
          if (self) self->GoToWorldEditor();
        } else {
          EditorManager::LeaveProject();
        }
      },
      nullptr);
}

void ClassicBaseTab::GoToWorldEditor() {
  if (auto* page = UIHandler::TryGetUIObject<WorldEditorClassic>(nullptr, true)) page->GoTo(false, nullptr);
}

}  // namespace TambleEngine::GraphicalInterface::Editor::Classic
