/*
 * Shows one project chosen beforehand through Set and decides what becomes of it when the page is
 * left. The project, its entry type and the change flag are class-wide, so Set and RenameStep work
 * without a viewer page. OnEnter raises cleanUpProjectOnAbruptLeave, and the planned exits lower
 * it before they navigate. If it is still up in OnLeave or OnClear, CleanUp runs there: it removes
 * a project that was never taken into the editor, or stores changes to an existing one.
 */
#include "editor/workspace/ProjectViewerTab.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "editing/ProjectHandler.h"
#include "editing/ProjectMetaData.h"
#include "editor/workspace/ProjectSelection.h"
#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "shell/pages/UIHandler.h"
#include "shell/services/OnlineFrontDoor.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

using Errors = ErrorHandler::ErrorExceptionInterface;
using Store = ProjectHandler::UserOwned;

void ShowAll(const std::vector<Platform::Engine::SceneObject*>& objects, bool active) {
  for (auto* object : objects) {
    if (object) object->SetActive(active);
  }
}

void SetButtonActive(ButtonInterface* button, bool active) {
  if (button) button->SetActive(active);
}

}  // namespace

// Must run before the page is entered. A project entered as NEW or NEWBUTEXISTS gets its default
// name, which is saved at once; a null project only updates the state.
void ProjectViewerTab::Set(MetaDataPtr metaData, EnterType enterType) {
  currentProjectMetaData = std::move(metaData);
  prompt = enterType;
  CheckPublished();
  if (currentProjectMetaData) {
    if (prompt == EnterType::NEWBUTEXISTS) RenameStep(newButExistsName);
    if (prompt == EnterType::NEW) RenameStep(newProjectName);
  }
  // Last on purpose: RenameStep raises the flag, but the default name it set is already stored.
  hasChanges = false;
}

// Published means that the reference name is in the front door's list. It is looked up only here,
// from Set, so the answer stays the same until the next Set.
void ProjectViewerTab::CheckPublished() {
  isPublishedProject = false;
  if (!currentProjectMetaData) return;
  const auto names = OnlineFrontDoor::Current().GetLevelReferenceNameList();
  isPublishedProject = std::find(names.begin(), names.end(), currentProjectMetaData->referenceName) != names.end();
}

void ProjectViewerTab::RenameStep(const std::string& name) {
  if (!currentProjectMetaData) return;
  currentProjectMetaData->name = name;
  if (auto* viewer = UIHandler::TryGetUIObject<ProjectViewerTab>()) viewer->ShowName();
  hasChanges = true;
  // The project list compares only counts, so without this a renamed project would keep its old
  // card.
  ProjectSelection::SetProjectsDirty(true);
  ProjectHandler::SaveAndStoreProjectMetaData(currentProjectMetaData);
}

void ProjectViewerTab::OnInitPage() {
  UIObject::OnInitPage();
  if (!projectNameDisplay || !editButton || !destroyButton) {
    Debug::LogError(std::string(fullClassName) + ": Variable wasn't assigned.");
    return;
  }
}

void ProjectViewerTab::OnEnter() {
  UIObject::OnEnter();
  if (!currentProjectMetaData) {
    Errors::DoException(std::runtime_error(noProjectText), true);
    return;
  }
  // From here on, any exit that does not lower the flag first counts as abrupt.
  cleanUpProjectOnAbruptLeave = true;
  const auto bind = [](ButtonInterface* button, std::function<void()> action) {
    if (button) button->SetOnClick([action] { action(); });
  };
  bind(editButton, [this] { EditCurrentProject(); });
  bind(createClassicButton, [this] { EditCurrentProject(); });
  // Does nothing when pressed; ApplyVisibility keeps this button hidden.
  bind(createAdvancedButton, [] {});
  bind(destroyButton,
       [this] { CreateManager::PromptDestroyProject(currentProjectMetaData, [this] { ProjectDestroyed(); }); });
  bind(shareButton, [this] { PromptShare(); });
  bind(unPublishButton, [this] { PromptUnPublish(); });
  // The project list's callback ignores the state, so FAILED simply leads back to the list.
  bind(backButton, [this] { ReportBack(State::FAILED); });
  bind(projectNameDisplay, [] {
    CreateManager::ChangeProjectName(
        currentProjectMetaData, [](const std::string& name) { RenameStep(name); }, CreateManager::Action{}, false);
  });
  ApplyVisibility();
  ShowName();
}

// Only EDIT counts as an existing project; every other entry type gets the creation controls.
// Share and unpublish depend on publication alone, whatever the entry type.
void ProjectViewerTab::ApplyVisibility() {
  const bool existing = prompt == EnterType::EDIT;
  SetButtonActive(editButton, existing);
  SetButtonActive(destroyButton, existing);
  ShowAll(oldProjectShowArray, existing);
  SetButtonActive(createClassicButton, !existing);
  ShowAll(newProjectShowArray, !existing);
  SetButtonActive(createAdvancedButton, false);
  SetButtonActive(shareButton, isPublishedProject);
  SetButtonActive(unPublishButton, isPublishedProject);
  ShowAll(publishedProjectShowArray, isPublishedProject);
  if (publishedStatusText) publishedStatusText->SetText(isPublishedProject ? publishedText : "");
}

void ProjectViewerTab::ShowName() {
  if (projectNameDisplay && currentProjectMetaData) projectNameDisplay->SetText(currentProjectMetaData->name);
}

void ProjectViewerTab::EditCurrentProject() {
  if (!currentProjectMetaData) {
    Debug::LogError(std::string(fullClassName) + ": Current projectmetadata is null, we can't edit anything.");
    return;
  }
  // Lowered before the editor opens, because leaving this page with the flag up would make CleanUp
  // remove a newly made project on its way into the editor.
  cleanUpProjectOnAbruptLeave = false;
  CreateManager::GoToProject(currentProjectMetaData, prompt);
  hasChanges = true;
  ProjectSelection::SetProjectsDirty(true);
}

void ProjectViewerTab::ProjectDestroyed() {
  // Cleared before ReportBack, so that CleanUp finds no project and cannot store the destroyed one
  // again.
  currentProjectMetaData.reset();
  ProjectSelection::SetProjectsDirty(true);
  ReportBack(State::FAILED);
}

void ProjectViewerTab::PromptShare() {
  if (!currentProjectMetaData) {
    Errors::DoException(std::runtime_error(shareNullText), false);
    return;
  }
  auto& online = OnlineFrontDoor::Current();
  online.PromptShareLevel(online.GetLevelUUID(currentProjectMetaData->referenceName), currentProjectMetaData->name, 1);
}

void ProjectViewerTab::PromptUnPublish() {
  if (!currentProjectMetaData) {
    Errors::DoException(std::runtime_error(unPublishNullText), false);
    return;
  }
  CreateManager::UnPublishLevel(currentProjectMetaData, [this] {
    // Lowered before going to the list, so OnLeave skips CleanUp and the project remains, now
    // unpublished.
    cleanUpProjectOnAbruptLeave = false;
    ProjectSelection::SetProjectsDirty(true);
    if (auto* list = UIHandler::TryGetUIObject<ProjectSelection>()) list->GoTo();
  });
}

// A project entered as anything but EDIT is removed, an existing one with changes is stored, and
// an unchanged one is merely let go. The state is cleared in each case, so a second call does
// nothing.
void ProjectViewerTab::CleanUp() {
  if (currentProjectMetaData && prompt != EnterType::EDIT) {
    // The tutorial copy brought its own files: they go with it, or they
    // would stay on the device with nothing left to reach them by.
    if (prompt == EnterType::NEWBUTEXISTS) {
      Store::RemoveProjectAndProjectMetaData(currentProjectMetaData);
    } else {
      Store::RemoveProjectMetaData(currentProjectMetaData);
    }
  } else if (currentProjectMetaData && hasChanges) {
    ProjectHandler::SaveAndStoreProjectMetaData(currentProjectMetaData);
  }
  currentProjectMetaData.reset();
  hasChanges = false;
}

// Cleans up before the base class reports, so that whoever receives the report finds the project
// already stored or removed and may call Set for another one.
void ProjectViewerTab::ReportBack(State state) {
  cleanUpProjectOnAbruptLeave = false;
  CleanUp();
  UIObject::ReportBack(state);
}

void ProjectViewerTab::OnLeave(UIObject* nextUIObject) {
  UIObject::OnLeave(nextUIObject);
  if (!cleanUpProjectOnAbruptLeave) return;
  // Lowered so that a following OnClear does not clean up again and touch a project chosen in the
  // meantime.
  cleanUpProjectOnAbruptLeave = false;
  CleanUp();
}

void ProjectViewerTab::OnClear() {
  UIObject::OnClear();
  if (!cleanUpProjectOnAbruptLeave) return;
  cleanUpProjectOnAbruptLeave = false;
  CleanUp();
}

// Resets the class-wide state without storing or removing the project; the abrupt-leave flag
// belongs to each page object and is not touched.
void ProjectViewerTab::ResetForTests() {
  currentProjectMetaData.reset();
  hasChanges = false;
  isPublishedProject = false;
  prompt = EnterType::EDIT;
}

}  // namespace TambleEngine::GraphicalInterface::Editor
