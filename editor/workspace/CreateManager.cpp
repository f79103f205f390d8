/*
 * Opens, saves, renames and removes projects through static functions. Opening runs as a chain of
 * callbacks from GoToProject over the scene change and the project load to OnProjectReady, which
 * hands the project to EditorManager, or to ReportProjectMissing, which leads back to the main
 * menu; both clear the opening flag. Saving first brings the metadata up to date with thumbnail
 * and camera, then stores, and destroys the project only after that.
 */
#include "editor/workspace/CreateManager.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "editing/Project.h"
#include "editing/ProjectHandler.h"
#include "editing/ProjectMetaData.h"
#include "editor/workspace/EditorManager.h"
#include "editor/workspace/EditorPlayTest.h"
#include "editor/workspace/EditorProgressionServices.h"
#include "editor/workspace/ProjectScreen.h"
#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "foundation/OnlineServices.h"
#include "level/Instance.h"
#include "platform/render/CameraComponent.h"
#include "play_screen/UICameraManager.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/scenes/SceneHandler.h"
#include "shell/scenes/ScenePersistent.h"
#include "shell/services/MenuSoundPlayer.h"
#include "shell/utility/UtilityCoroutine.h"
#include "widgets/ConfirmScreen.h"
#include "widgets/DialogTemplates.h"
#include "widgets/InputProjectNameScreen.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

using Loading = LoadingScreenManager;
using Platform::Engine::Routine;
using Progression = EditorProgressionServices;

// The classic editor's map object: the placed instance tagged MapObject.
bool HasMapObject(const Edit::Project& project) {
  // A single tagged instance is enough, so the search stops at the first hit.
  for (const Play::Instance* instance : project.GetInstances(nullptr)) {
    if (Play::TagItem::Contains(instance->GetTag(), Play::TagItem::TAG::MapObject)) return true;
  }
  return false;
}

// The result is written through a reference, so the caller's variable must outlive the routine.
// The save function comes in as a pointer because SaveProjectIE is private and this helper is not
// a member.
Routine SaveStep(bool& stored, Edit::Project* project, CreateManager::MetaDataPtr metaData, bool destroyProject,
                 bool (*save)(Edit::Project*, const CreateManager::MetaDataPtr&, bool)) {
  stored = save(project, metaData, destroyProject);
  co_return;
}

}  // namespace

// Members are initialised in declaration order, and Thumbnail is declared before ProjectMetaData.
// It therefore reads metaData before the pointer is moved away; swapping the two declarations
// would leave the thumbnail null.
CreateManager::PublishInfo::PublishInfo(MetaDataPtr metaData, PublishType type, std::string key, std::string name,
                                        std::string url)
    : publishType(type),
      levelKey(std::move(key)),
      levelName(std::move(name)),
      thumbnailURL(std::move(url)),
      Thumbnail(metaData ? metaData->publishedThumbnail : nullptr),
      ProjectMetaData(std::move(metaData)) {}

// --- Slots ---

int CreateManager::Slot::GetCurrentOwnedSlots() { return Progression::Current().ProjectSlotItem().amount; }

int CreateManager::Slot::GetMaxSlots() { return Progression::Current().ProjectSlotItem().maxAmount; }

// Strictly fewer than the maximum: with 5 of 5 slots owned the answer is false.
bool CreateManager::Slot::CanBuyMoreSlots() { return GetCurrentOwnedSlots() < GetMaxSlots(); }

bool CreateManager::Slot::CanCreateNewProject() {
  const auto projects =
      ProjectHandler::UserOwned::GetSortedProjectMetaDataList(false, ProjectMetaData::KeywordFlag::None, false);
  // With 3 owned slots, 2 listed projects leave room for one more and 3 do not. The size is cast
  // so that both sides of the comparison are signed.
  return static_cast<int>(projects.size()) < GetCurrentOwnedSlots();
}

// --- Opening ---

void CreateManager::GoToProject(MetaDataPtr metaData, EnterProjectType type) {
  // Set before the loading screen starts, so IsOpeningProject is already true while the later
  // steps are pending.
  openingProject = true;
  Loading::BeginLoading("", Loading::LoadingType::EDITORMANAGER, true, 1.0f, false,
                        [metaData, type] { GoToEditProjectScene(metaData, type); });
}

void CreateManager::GoToEditProjectScene(MetaDataPtr metaData, EnterProjectType type) {
  // In the editor scene already, the project is opened directly with no scene change.
  if (SceneHandler::CurrentSceneIndex() == SceneHandler::SceneIndex::EDIT) {
    GoToEditProject(std::move(metaData), type);
    return;
  }
  SceneHandler::GoToScene(
      SceneHandler::SceneIndex::EDIT, [metaData, type] { GoToEditProject(metaData, type); }, {},
      Loading::LoadingType::ILLUSTRATEDRAWING1, true);
}

void CreateManager::GoToEditProject(MetaDataPtr metaData, EnterProjectType type) {
  // Both the new and the load path deliver their project here, and a null project counts as
  // missing.
  const auto ready = [](ProjectHandler::ProjectPtr project) {
    if (!project) {
      ReportProjectMissing();
      return;
    }
    OnProjectReady(std::move(project));
  };
  if (!metaData) {
    ReportProjectMissing();
    return;
  }
  // Only NEW creates a project; EDIT and NEWBUTEXISTS both load the stored one by its reference
  // name.
  if (type == EnterProjectType::NEW) {
    ProjectHandler::ProjectPtr project;
    ProjectHandler::UserOwned::NewProject(project, metaData, Play::ProjectType::CLASSIC, ready);
    return;
  }
  ProjectHandler::ProjectPtr project;
  // The loaded project arrives through the ready callback, so the local pointer is not read
  // afterwards; a false return is reported as missing.
  if (!ProjectHandler::FetchAndLoadProject(project, metaData->referenceName, true, ready,
                                           ProjectHandler::PathType::PERSISTENT, projectDirectory)) {
    ReportProjectMissing();
  }
}

void CreateManager::ReportProjectMissing() {
  // Not fatal: the player goes back to their projects, whose files stay as
  // they are.
  openingProject = false;
  Loading::EndLoading(Loading::EndLoadingType::INSTANT);
  ErrorHandler::ErrorExceptionInterface::DoException(std::runtime_error(projectMissingText), false, [] {
    // The tab is chosen before the scene change, so the choice is in place when the menu loads.
    Progression::Current().SetNextMainMenuTab(Progression::TabType::Create);
    SceneHandler::GoToScene(SceneHandler::SceneIndex::MAINMENU, {}, {}, Loading::LoadingType::ILLUSTRATEDRAWING1, true);
  });
}

void CreateManager::OnProjectReady(ProjectPtr project) {
  // The project has arrived, so opening counts as finished before the editor starts running it.
  openingProject = false;
  EditorPlayTest::Current().SetLevelHandling(EditorPlayTest::USE_QUIT | EditorPlayTest::USE_DEATHCOUNT |
                                             EditorPlayTest::USE_COLLECTABLECOUNT);
  EditorManager::Run(
      std::move(project), [] { EditorManager::SwitchEditorMode(EditorManager::EditorMode::EDIT, false); }, true, true,
      false, true);
  EditorManager::UpdateFromProject();
  // The loading screen ends last, after the editor has been started and updated from the project.
  Loading::EndLoading(Loading::EndLoadingType::INSTANT);
}

// --- Saving ---

bool CreateManager::SaveProject(Edit::Project* project, const MetaDataPtr& metaData, bool destroyProject,
                                bool singleFrameSave) {
  // Checked before the routine is built, since SaveProjectIE uses the pointer without a null
  // check.
  if (!project || !project->IsAlive()) {
    Debug::LogError(std::string(className) + ".SaveProject: Project is destroyed.");
    return false;
  }
  // Stays false unless SaveProjectIE reports success. Both branches below fill it before the
  // return, which is also why a reference to this local may be handed to the routine.
  bool stored = false;
  Routine step = SaveStep(stored, project, metaData, destroyProject, &SaveProjectIE);
  if (singleFrameSave) {
    Utility::Coroutine::ExecuteIEnumeratorSingleFrame(std::move(step));
  } else {
    // Its one step runs as it starts, so the project is stored on return.
    Utility::Coroutine::SafeStartCoroutine(std::move(step), true);
  }
  return stored;
}

bool CreateManager::SaveProjectIE(Edit::Project* project, const MetaDataPtr& metaData, bool destroyProject) {
  // The metadata is attached first; the thumbnail and camera values written below go into the same
  // shared record, so they are part of what gets stored.
  project->SetProjectMetaData(metaData);
  // A new thumbnail needs metadata, the classic editor, a placed map object and the persistent
  // scene. If one is lacking, or the screenshot yields nothing, the previous local thumbnail
  // stays.
  if (metaData && EditorManager::GetEditorType() == EditorTypeObject::EditorType::Classic && HasMapObject(*project) &&
      ScenePersistent::Exists()) {
    if (auto thumbnail = UICameraManager::ScreenshotWorld(thumbnailWidth, thumbnailHeight, 1.0f)) {
      thumbnail->SetName("Thumbnail (" + metaData->name + ")");
      metaData->localThumbnail = std::move(thumbnail);
    }
  }
  // The camera is saved for every editor type, independent of the thumbnail conditions above.
  if (metaData && ScenePersistent::Exists()) {
    if (auto* camera = UICameraManager::WorldCamera()) {
      const auto position = UICameraManager::PositionOf(*camera);
      auto& saved = metaData->EditorCameraData();
      saved.CameraPos({position.x, position.y, position.z});
      saved.OrthographicSize(camera->View().OrthographicSize());
    }
  }
  // Tested again right before storing, because the steps above ran after SaveProject's own check.
  if (!project->IsAlive()) {
    Debug::LogError(std::string(EditorManager::className) + ".SaveProjectCo: Project is destroyed.");
    return false;
  }
  if (!ProjectHandler::SaveAndStoreProject(project)) return false;
  // Only a stored project is released: the player's work is never dropped.
  if (destroyProject) project->Destroy(true);
  return true;
}

// --- Names and removal ---

void CreateManager::ChangeProjectName(MetaDataPtr metaData, NameAction finished, Action failed, bool confirmIfValid) {
  InputProjectNameScreen* dialog = InputProjectNameScreen::CreateProjectNameInputScreen();
  // Nothing happens without a dialog or a record, and neither callback is called.
  if (!dialog || !metaData) return;
  ProjectMetaData* record = metaData.get();
  dialog->Set(
      ProjectNameMetaData{record->name, record->referenceName}, renameText, minNameLength, maxNameLength,
      [metaData, finished, failed](const std::optional<std::string>& name) {
        // A missing or empty name counts as a failure. Otherwise the record is renamed before
        // finished runs, so that callback already sees the new name in the metadata.
        if (name && !name->empty()) {
          SetProjectName(metaData.get(), *name);
          if (finished) finished(*name);
        } else if (failed) {
          failed();
        }
      },
      InputScreen::ContentType::Standard, InputScreen::KeyboardType::ASCIICapable);
  std::string error;
  // With confirmIfValid set, a current name that passes the dialog's check is confirmed at once,
  // without waiting for the player.
  if (confirmIfValid && dialog->IsValidInput(error)) dialog->Confirm();
}

void CreateManager::SetProjectName(ProjectMetaData* metaData, const std::string& newName) {
  if (!metaData || newName.empty()) {
    Debug::LogError(std::string(className) + ": Tried to set invalid name, returning...");
    return;
  }
  // The event is sent before the assignment below, while the record still holds the old name. The
  // change is made in memory only; storing it is left to the caller, as ChecklistTab does in its
  // callback.
  OnlineServices::Current().CustomEvent("edit_project_name_change",
                                        {{"old_project_name", metaData->name}, {"new_project_name", newName}});
  metaData->name = newName;
}

void CreateManager::PromptDestroyProject(MetaDataPtr metaData, Action destroyed) {
  ConfirmScreen* dialog = ConfirmScreen::CreateStandardConfirmScreen(DialogTemplates::importantConfirmScreen);
  if (!dialog || !metaData) return;
  // The closure shares ownership of the metadata, so the record is still there when the player
  // confirms later.
  dialog->Set(destroyText, true, [metaData, destroyed] {
    OnlineServices::Current().CustomEvent("edit_project_remove", {{"removed_project", metaData->name}});
    // The destroyed screen receives the record before the project is removed, and a missing screen
    // does not stop the removal.
    if (ProjectScreen* shown = ProjectScreen::CreateStandardConfirmScreen(ProjectScreen::destroyedTemplate)) {
      shown->Set(metaData, "", Action{}, Action{});
    }
    MenuSoundPlayer::PlayIfNamed("UI_Project_Delete");
    ProjectHandler::UserOwned::RemoveProjectAndProjectMetaData(metaData);
    if (destroyed) destroyed();
  });
}

}  // namespace TambleEngine::GraphicalInterface::Editor
