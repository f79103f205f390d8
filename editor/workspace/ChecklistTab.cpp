/*
 * Connects the page's two buttons to the rename dialog and to the publish play test. OnEnter reads
 * the name from the editing project, and a rename travels from CreateManager's dialog through
 * OnNameChanged into the metadata, the button and the saved project.
 */
#include "editor/workspace/ChecklistTab.h"

#include "editing/ProjectMetaData.h"
#include "editor/workspace/CreateManager.h"
#include "editor/workspace/EditorManager.h"
#include "editor/workspace/EditorPlayTest.h"
#include "foundation/Debug.h"
#include "platform/engine/World.h"
#include "editor/workspace/ImportantInstanceTracker.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::GraphicalInterface::Editor {

ChecklistTab* ChecklistTab::Instance() {
  // A handle whose page is gone yields null, so the search runs again; a failed search is not
  // cached.
  if (auto* cached = instance.Get()) return cached;
  ChecklistTab* found = Platform::Engine::World::FindComponent<ChecklistTab>(true);
  if (found) instance = found;
  return found;
}

void ChecklistTab::OnInitPage() {
  SetPassGoTo(nullptr);
  UIObject::OnInitPage();
  if (!projectNameDisplay.Get() || !publishButton.Get()) {
    Debug::LogError(std::string(className) + " Variable was not assigned.");
  }
  // Each button is tested on its own, so one missing assignment is logged and the other button
  // still works.
  if (auto* button = projectNameDisplay.Get()) {
    button->SetOnClick([this] {
      CreateManager::ChangeProjectName(
          EditorManager::EditingProjectMetaData(), [this](const std::string& name) { OnNameChanged(name); }, {}, false);
    });
  }
  if (auto* button = publishButton.Get()) button->SetOnClick([this] { OnPublish(); });
}

void ChecklistTab::OnEnter() {
  UIObject::OnEnter();
  // The card stands over the level; the markers come back with the editing page.
  ImportantInstanceTracker::SetActive(false);
  const auto metaData = EditorManager::EditingProjectMetaData();
  // Without an editing project the name shows as empty.
  ShowProjectName(metaData ? metaData->name : "");
  SetPassBackTo(PreviousUIObject());
}

void ChecklistTab::OnPublish() {
  if (EditorManager* manager = EditorManager::Instance()) manager->ToggleRunGame(true);
  EditorPlayTest::Current().SetUsePublishMode();
}

void ChecklistTab::OnNameChanged(const std::string& name) {
  // The metadata must hold the new name before SaveCurrentProject runs, or the old one would be
  // saved.
  if (const auto metaData = EditorManager::EditingProjectMetaData()) metaData->name = name;
  ShowProjectName(name);
  EditorManager::SaveCurrentProject(false, false);
}

void ChecklistTab::ShowProjectName(const std::string& name) {
  projectNameShown = name;
  if (auto* button = projectNameDisplay.Get()) button->SetText(name);
}

}  // namespace TambleEngine::GraphicalInterface::Editor
