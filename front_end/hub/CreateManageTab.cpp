/*
 * Chooses the page behind the Create tab and starts new projects, with the editor tutorial's state
 * deciding between two paths. While it is unfinished a project comes from CopyTutorial, afterwards
 * from fresh metadata. The result goes either to the project viewer, with a callback that leads
 * back to the right page, or straight to the project. The class holds no state and asks
 * HubServices anew each time; when no project could be made, the operation ends without changing
 * the page.
 */
#include "front_end/hub/CreateManageTab.h"

#include <string>

#include "editing/ProjectHandler.h"
#include "foundation/Debug.h"
#include "front_end/hub/HubServices.h"

namespace TambleEngine::GraphicalInterface::MainMenu {
namespace {

using Store = Editor::ProjectHandler;
using EnterType = HubServices::EnterType;

void GoToPage(HubServices::ProjectPage page) { HubServices::Current().GoToProjectPage(page); }

}  // namespace

bool CreateManageTab::TutorialFinished() {
  return HubServices::Current().EditorTutorialState() == HubServices::InstructionValue::FINISHED;
}

void CreateManageTab::OnEnter() {
  UIObject::OnEnter();
  const bool finished = TutorialFinished();
  // Until the tutorial is finished the query asks for the tutorial keyword, afterwards for none.
  // Only an empty answer in the unfinished case leads to the first-project page; a player who has
  // finished goes to the selection even with zero projects.
  const auto projects = Store::UserOwned::GetSortedProjectMetaDataList(
      false, finished ? ProjectMetaData::KeywordFlag::None : projectTutorialKeywordFlag, false);
  if (projects.empty() && !finished) {
    GoToPage(HubServices::ProjectPage::FirstProject);
  } else {
    GoToPage(HubServices::ProjectPage::Selection);
  }
}

void CreateManageTab::ReturnFromViewer(bool isFirstProject) {
  if (isFirstProject) {
    GoToPage(HubServices::ProjectPage::FirstProject);
  } else {
    GoToPage(HubServices::ProjectPage::Selection);
  }
}

void CreateManageTab::NewProject(bool isFirstProject, std::shared_ptr<UXData> uxData) {
  if (TutorialFinished()) {
    CreateProject(isFirstProject, std::move(uxData));
  } else {
    CreateTutorialProject(isFirstProject, projectTutorialReference, projectTutorialKeywordFlag, std::move(uxData));
  }
}

void CreateManageTab::CreateProject(bool isFirstProject, std::shared_ptr<UXData>) {
  auto metaData = Store::UserOwned::NewProjectMetaData();
  if (!metaData) return;
  // The callback holds just the flag, by value, and calls a static method, so it does not depend
  // on a tab object still existing when the viewer closes.
  HubServices::Current().OpenProjectViewer(metaData, EnterType::NEW,
                                           [isFirstProject] { ReturnFromViewer(isFirstProject); });
}

std::shared_ptr<ProjectMetaData> CreateManageTab::CopyTutorial(const std::string& referenceName,
                                                               ProjectMetaData::KeywordFlag keyword) {
  Store::MetaDataPtr copy;
  // Reported success with an empty pointer counts as failure too, so callers need to test only for
  // null.
  if (!Store::CopyProjectAndProjectMetaData(copy, keyword, referenceName, Store::PathType::STREAMING,
                                            tutorialDirectory) ||
      !copy) {
    Debug::LogError(std::string(fullClassName) + ": Tried creating tutorial project but didn't succeed.");
    return nullptr;
  }
  return copy;
}

void CreateManageTab::CreateTutorialProject(bool isFirstProject, const std::string& referenceName,
                                            ProjectMetaData::KeywordFlag keyword, std::shared_ptr<UXData>) {
  auto copy = CopyTutorial(referenceName, keyword);
  if (!copy) return;
  // NEWBUTEXISTS goes with a copied project and NEW with fresh metadata, here as in
  // EnterEditorWithNewProject.
  HubServices::Current().OpenProjectViewer(copy, EnterType::NEWBUTEXISTS,
                                           [isFirstProject] { ReturnFromViewer(isFirstProject); });
}

// The event id is set only on fresh metadata, before the project is opened; a tutorial copy is
// opened without it.
void CreateManageTab::EnterEditorWithNewProject(std::int32_t eventId) {
  if (!TutorialFinished()) {
    auto copy = CopyTutorial(projectTutorialReference, projectTutorialKeywordFlag);
    if (!copy) return;
    HubServices::Current().GoToProject(copy, EnterType::NEWBUTEXISTS);
    return;
  }
  auto metaData = Store::UserOwned::NewProjectMetaData();
  if (!metaData) return;
  metaData->eventID = eventId;
  HubServices::Current().GoToProject(metaData, EnterType::NEW);
}

}  // namespace TambleEngine::GraphicalInterface::MainMenu
