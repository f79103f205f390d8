/*
 * Carries one editing session from Run to LeaveProject or AbandonProject. Initialize has to finish
 * first, because SwitchEditorMode refuses to work until isInit is set. Run takes over the project,
 * chooses the editor type and enters EDIT, which registers a step on the project; once that fires,
 * EditReady fills the instance lists and may start the autosave. PLAY locks the editing tools and
 * lends the project to the play test, whose report restores the earlier mode. Static methods reach
 * the live manager through Instance, which can be null.
 */
#include "editor/workspace/EditorManager.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "editing/Project.h"
#include "editing/ProjectHandler.h"
#include "editing/ProjectMetaData.h"
#include "editing/Scene.h"
#include "editor/workspace/CreateManager.h"
#include "editor/workspace/EditorPlayTest.h"
#include "editor/workspace/EditorProgressionServices.h"
#include "editor/workspace/EditorSortOrder.h"
#include "editor/workspace/ImportantInstanceTracker.h"
#include "editor/workspace/InstanceHandler.h"
#include "editor/workspace/InstanceInfoBar.h"
#include "editor/workspace/InstanceManager.h"
#include "editor/workspace/InstanceWorldSpaceFollow.h"
#include "engine_objects/Creator.h"
#include "engine_objects/Vector2.h"
#include "foundation/Debug.h"
#include "foundation/Diagnostics.h"
#include "foundation/ErrorExceptionInterface.h"
#include "foundation/OnlineServices.h"
#include "foundation/VersionManager.h"
#include "platform/engine/Clock.h"
#include "platform/engine/World.h"
#include "play_screen/AudioManager.h"
#include "play_screen/ThemeManager.h"
#include "editor/workspace/NavigationHandler.h"
#include "platform/render/CameraComponent.h"
#include "play_screen/UICameraManager.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/pages/UIObject.h"
#include "shell/scenes/GraphicalInterfaceManager.h"
#include "shell/scenes/SceneHandler.h"
#include "shell/scenes/ScenePersistent.h"
#include "shell/utility/UtilityCoroutine.h"
#include "widgets/ConfirmScreen.h"
#include "widgets/DialogTemplates.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

using Platform::Engine::Routine;
using SectionType = GraphicalInterfaceManager::SectionType;
using Loading = LoadingScreenManager;

// Narrowed to float because the autosave time points it is added to are floats.
float Now() { return static_cast<float>(Platform::Engine::Clock::Time()); }

// Callers return straight after this, so nothing relies on DoException not coming back.
void Fatal(const std::string& message) {
  ErrorHandler::ErrorExceptionInterface::DoException(std::runtime_error(message), true);
}

void SetWorldCameraShown(bool shown) {
  if (!ScenePersistent::Exists()) return;
  if (auto* camera = UICameraManager::WorldCamera()) camera->GetSceneObject().SetActive(shown);
}

}  // namespace

// --- Class-wide state ---

EditorManager* EditorManager::Instance() {
  // The search runs only while the handle is empty and some manager is alive, and its result is
  // cached. UnInitialize empties the handle, so a later call searches again and can find the same
  // manager if it still stands in the scene.
  if (!instance && liveManagers > 0) instance = Platform::Engine::World::FindComponent<EditorManager>(true);
  return instance.Get();
}

// The pointer is borrowed: Clear, UnInitialize and OnDestroy destroy the project behind it, so
// don't keep it across those calls.
Edit::Project* EditorManager::EditingProject() {
  EditorManager* manager = Instance();
  return manager ? manager->editingProject.get() : nullptr;
}

// Shared, unlike the project pointer, so a caller's copy stays valid after Clear has dropped the
// manager's own.
EditorManager::MetaDataPtr EditorManager::EditingProjectMetaData() {
  EditorManager* manager = Instance();
  return manager ? manager->editingProjectMetadata : nullptr;
}

EditorTypeObject* EditorManager::CurrentEditor() {
  EditorManager* manager = Instance();
  return manager ? manager->currentEditorObject.Get() : nullptr;
}

// NONE is also the answer when there is no manager, so it doesn't prove that a project is being
// left.
EditorManager::EditorMode EditorManager::Mode() {
  EditorManager* manager = Instance();
  return manager ? manager->editorMode : EditorMode::NONE;
}

// Advanced is the answer while no editor is chosen, matching the fallback project type in
// SetEditorBounds.
EditorTypeObject::EditorType EditorManager::GetEditorType() {
  EditorTypeObject* editor = CurrentEditor();
  return editor ? editor->GetEditorType() : EditorTypeObject::EditorType::Advanced;
}

bool EditorManager::IsInit() {
  EditorManager* manager = Instance();
  return manager && manager->isInit;
}

// --- Initialisation and tear-down ---

void EditorManager::Initialize(Action finished) {
  EditorManager* manager = Instance();
  // A manager that is already initialised returns here without running finished, so a caller must
  // not wait for it on a second call.
  if (!manager || manager->isInit) return;
  if (manager->initializationCo && manager->initializationCo.IsRunning()) {
    Fatal(
        "Didn't have time to finish initializing before another initialization was started, quitting "
        "application.");
    return;
  }
  manager->initializationCo =
      Utility::Coroutine::SafeStartCoroutine(manager->InitializationIE(std::move(finished)), false);
}

// isInit is set only after the end of the frame, which holds back UpdateCall and SwitchEditorMode
// until then. It is set before finished runs, so finished can go straight on to Run, whose mode
// switch needs it.
Routine EditorManager::InitializationIE(Action finished) {
  InstanceInfoBar::Init();
  InstanceWorldSpaceFollow::Init();
  GetSceneObject().SetActive(true);
  ShowAutosaveIndication(false);
  co_await Platform::Engine::EndOfFrame();
  isInit = true;
  initializationCo = {};
  if (finished) finished();
}

void EditorManager::UnInitialize() {
  EditorManager* manager = Instance();
  if (!manager || !manager->isInit) return;
  if (manager->saveProjectOnUnInitialize && manager->editingProject && manager->editingProject->IsAlive()) {
    // Saving comes before the teardown because it needs the living project. The first argument
    // asks the save to destroy the project too, hence the second IsAlive check below.
    SaveCurrentProject(true, true);
  }
  // The project's engine objects stand in the editor scene: they go back to
  // their pools now, while they still exist, not after the scene's unload
  // has taken them along.
  StopAutoSave();
  if (manager->editingProject && manager->editingProject->IsAlive()) manager->editingProject->Destroy(true);
  manager->editingProject.reset();
  manager->isInit = false;
  instance = nullptr;
}

// Nothing is saved here: that is UnInitialize's part, and after it this method finds no project
// left to destroy.
void EditorManager::OnDestroy() {
  // A manager that goes with its scene must not keep the project alive.
  StopAutoSave();
  if (editingProject && editingProject->IsAlive()) editingProject->Destroy(true);
  editingProject.reset();
  // The shared handle is emptied only if it names this manager, so another manager that has taken
  // its place stays registered.
  if (instance.Get() == this) instance = nullptr;
}

void EditorManager::OnApplicationQuit() {
  // At the program's end the project goes while its engine objects still
  // exist: left to the teardown of the world, its recycled pieces would be
  // kept past the objects they stand for.
  // A play test still running keeps it: the play page holds it until the
  // world goes.
  if (Mode() != EditorMode::EDIT) return;
  StopAutoSave();
  if (editingProject && editingProject->IsAlive()) editingProject->Destroy(true);
  editingProject.reset();
}

// InstanceInfoBar is set up by InitializationIE, so frames before isInit must not update it.
void EditorManager::UpdateCall() {
  if (!IsInit()) return;
  InstanceInfoBar::UpdateCall();
  ImportantInstanceTracker::UpdateCall();
}

// --- Opening ---

void EditorManager::Clear() {
  // Destroy is called explicitly because others may still share the project; the reset alone would
  // only give up this manager's share.
  if (editingProject && editingProject->IsAlive()) editingProject->Destroy(true);
  editingProject.reset();
  editingProjectMetadata.reset();
  StopAutoSave();
}

void EditorManager::ChooseEditorType(bool classic) {
  EditorTypeObject* advanced = advancedEditorObject.Get();
  EditorTypeObject* chosen = classic ? classicEditorObject.Get() : advanced;
  if (classic && !chosen) {
    // A scene built without the classic type: the project still opens.
    Debug::LogError(std::string(className) + ": The scene holds no classic editor type.");
    chosen = advanced;
  }
  // Both types are told their state, so going from a classic to an advanced project also switches
  // the classic type off. For a classic project with both types present, advanced gets false and
  // classic gets true. With neither present the handle stays empty and SwitchEditorMode refuses
  // every mode.
  currentEditorObject = chosen;
  if (chosen) chosen->Init();
  if (advanced) advanced->SetActive(chosen == advanced);
  if (EditorTypeObject* classicType = classicEditorObject.Get()) classicType->SetActive(chosen == classicType);
}

void EditorManager::Run(ProjectPtr project, Action playBackAction, bool saveStateOnPlay, bool loadStateOnQuit,
                        bool saveProjectOnPlay, bool saveProjectOnUnInitialize) {
  EditorManager* manager = Instance();
  if (!manager) return;
  // The former project goes before the new one is checked, so a null project or one without
  // metadata leaves nothing open. For the same reason the project passed in must not be the one
  // already open.
  manager->Clear();
  if (!project) {
    Debug::LogError(std::string(className) + ": You tried editing an empty project.");
    return;
  }
  MetaDataPtr metaData = project->GetProjectMetaData(false);
  if (!metaData) {
    Debug::LogError(std::string(className) + ": Project does not contain project meta data.");
    return;
  }
  InstanceHandler::ClearBlockTags();
  // The type has to be chosen before ResetEditorBounds below, which reads the start bounds of the
  // current editor.
  manager->ChooseEditorType(metaData->projectType == Play::ProjectType::CLASSIC);
  manager->editingProject = std::move(project);
  manager->editingProjectMetadata = metaData;
  // The refusal message is shown once per opened project, so each opening starts afresh.
  manager->saveFailureShown = false;
  metaData->appVersion = VersionManager::CurrentVersionNumber();
  manager->saveStateOnPlay = saveStateOnPlay;
  manager->loadStateOnQuit = loadStateOnQuit;
  manager->saveProjectOnPlay = saveProjectOnPlay;
  manager->saveProjectOnUnInitialize = saveProjectOnUnInitialize;
  manager->playBackButtonDelegate = std::move(playBackAction);
  if (EditorTypeObject* editor = manager->currentEditorObject.Get()) {
    if (ButtonInterface* back = editor->ButtonBackFromEditor()) {
      // A handle rather than the raw pointer, since the click comes later and the button may be
      // gone by then; the prompt then gets no position data.
      const Platform::Engine::Handle<ButtonInterface> button(back);
      back->SetOnClick([button] {
        // Leaving is ignored while an instance action is under way, so the project isn't taken
        // away in the middle of it.
        if (InstanceHandler::IsPerformingAction()) return;
        PromptLeaveProject(button ? std::make_shared<UIElement::UXData>(button->MyRectTransform()) : nullptr);
      });
    }
  }
  EditorProgressionServices::Current().SetCurrencyBarVisible(false, true, true);
  ResetEditorBounds();
  NavigationHandler::Init();
  InstanceManager::Init();
  InstanceHandler::Init();
  ImportantInstanceTracker::Clear();
  // The parameter was moved from above, so the pointer has to come from the manager.
  Edit::Project* opened = manager->editingProject.get();
  ThemeManager::SetCurrentTheme(static_cast<ThemeManager::ThemeType>(opened->GetThemeType()), metaData->projectType,
                                opened, 1.0f);
  // Onboarding neither refreshes the locked assets nor counts as a started creation.
  if (GraphicalInterfaceManager::CurrentSectionType() != SectionType::ONBOARDING) {
    EditorProgressionServices::Current().UpdateLockedAssets();
    OnlineServices::Current().CustomEvent(
        "create_start", {{"level_name_backend", metaData->referenceName}, {"level_name", metaData->name}});
  }
  // Set before the switch to EDIT, which leads to the autosave being started. A project opened at
  // 10 s is first due at 155 s.
  manager->autosaveNextTime = Now() + autosaveTimeInterval;
  SwitchEditorMode(EditorMode::EDIT, false);
  // The exchange empties the hook before it runs, so it runs once, and a hook that registers a
  // successor doesn't have it wiped afterwards.
  if (Action entered = std::exchange(onEnterProject, nullptr)) entered();
  Diagnostics::StartStopwatch(stopwatchName);
}

// --- Modes ---

void EditorManager::SwitchEditorMode(EditorMode mode, bool playLoadingScreen) {
  EditorManager* manager = Instance();
  // Every refusal returns before lastMode is touched, so a rejected switch leaves both modes as
  // they were.
  if (!manager || !manager->isInit) {
    Debug::Log(std::string("You tried switching editor mode before ") + shortClassName +
               " was done initiating, returning.");
    return;
  }
  if (!manager->editingProject) {
    Debug::LogError(std::string("You tried switching editor mode when ") + ProjectHandler::shortClassName +
                    " had no project, returning.");
    return;
  }
  if (!manager->currentEditorObject) {
    Debug::LogError("You tried switching editor mode when editor mode wasn't set.");
    return;
  }
  // The play test's report goes back to this mode: switching from EDIT to PLAY stores EDIT here,
  // and the report later sets EDIT again.
  manager->lastMode = manager->editorMode;
  // The loading screen may call back after the manager has gone, so the callbacks test this handle
  // instead of holding the raw pointer.
  const Platform::Engine::Handle<EditorManager> self(manager);
  switch (mode) {
    case EditorMode::NONE: PingAndSetCurrentEditorMode(EditorMode::NONE); break;
    case EditorMode::PLAY:
      if (playLoadingScreen) {
        Loading::BeginLoading("", Loading::LoadingType::POPUPSCREEN, true, 0.0f, false, [self] {
          if (self) self->PlayTestEntry();
        });
      } else {
        manager->PlayTestEntry();
      }
      break;
    case EditorMode::EDIT: {
      if (GraphicalInterfaceManager::CurrentSectionType() == SectionType::ONBOARDING) {
        if (auto* camera = UICameraManager::FindCamera()) {
          // The target is the camera's own present position and size, not the start view of the
          // editor.
          const auto position = UICameraManager::PositionOf(*camera);
          NavigationHandler::MoveToPosition(position.x, position.y, camera->View().OrthographicSize(), true, true);
        }
      }
      if (playLoadingScreen) {
        Loading::BeginLoading("", Loading::LoadingType::EDITORMANAGER, true, 1.0f, false, [self] {
          if (self) self->EditEntry();
        });
      } else {
        manager->EditEntry();
      }
      // This runs without playLoadingScreen too, so a loading screen already up from an earlier
      // step, such as one shown around Run, is ended as well.
      Loading::EndLoading(Loading::EndLoadingType::DOFINISH);
      break;
    }
  }
}

void EditorManager::PlayTestEntry() {
  // The save comes first so that the stored project is the one from before the play test, and it
  // doesn't destroy the project, which the test is about to use.
  if (saveProjectOnPlay) SaveCurrentProject(false, false);
  StopAutoSave();
  InstanceHandler::UnAttach(false);
  NavigationHandler::Locked(true);
  InstanceHandler::Locked(true);
  SetWorldCameraShown(false);
  EditorPlayTest& playTest = EditorPlayTest::Current();
  // The play test gets a raw pointer while the manager keeps its share, so editingProject has to
  // stay set as long as the test runs.
  playTest.Set(editingProject.get(), saveStateOnPlay, loadStateOnQuit);
  // The manager is looked up when the report arrives instead of being captured, so a report that
  // comes after it or its project has gone does nothing.
  auto report = std::make_shared<ReportCallback>([](ReportCallback::ReportCallbackState) {
    EditorManager* manager = Instance();
    if (!manager || !manager->editingProject) return;
    // This sets the mode and registers the ready step only; EditEntry, with its unlocking and page
    // change, is not run from here.
    PingAndSetCurrentEditorMode(manager->lastMode);
    // The delegate is copied before the call, so if it leads to another Run that replaces the
    // member, the function being executed is not destroyed under it.
    if (Action back = manager->playBackButtonDelegate) back();
  });
  playTest.GoToPlayPage(std::move(report));
  PingAndSetCurrentEditorMode(EditorMode::PLAY);
}

void EditorManager::EditEntry() {
  NavigationHandler::Locked(false);
  InstanceHandler::Locked(false);
  SetWorldCameraShown(true);
  EditorTypeObject* editor = currentEditorObject.Get();
  const EditorBounds start = editor ? editor->StartEditorBounds() : EditorTypeObject::defaultStartEditorBounds;
  // The range starts at the centre and runs the full depth from there: a start centre z of 1 with
  // a z extent of 4 gives 1 and 9.
  EditorSortOrder::Current().Init(editingProject.get(), start.center.z, start.center.z + 2 * start.extents.z);
  if (UIObject* entry = editor ? editor->EntryUIObject() : nullptr) entry->GoTo(false, nullptr, nullptr);
  // Comes last because the ready step it registers updates the sort order's lists, which need the
  // Init above.
  PingAndSetCurrentEditorMode(EditorMode::EDIT);
}

void EditorManager::PingAndSetCurrentEditorMode(EditorMode mode) {
  EditorManager* manager = Instance();
  if (!manager) return;
  // Every mode change stops the autosave; within EDIT it comes back only through EditReady, once
  // the project is loaded.
  StopAutoSave();
  if (mode == EditorMode::EDIT && manager->editingProject) {
    if (AudioManager* audio = AudioManager::Instance()) audio->SetMusicPaused(true, false);
    const Platform::Engine::Handle<EditorManager> self(manager);
    // The project stores the callback, so a shared pointer in it would let the project keep itself
    // alive.
    const std::weak_ptr<Edit::Project> project = manager->editingProject;
    manager->editingProject->RegisterOnLoadedAndPlayable([self, project] {
      if (self) self->EditReady(project);
    });
  }
  manager->editorMode = mode;
}

void EditorManager::EditReady(const std::weak_ptr<Edit::Project>& project) {
  // The project may have been left, or another opened, since the step was registered.
  const ProjectPtr registered = project.lock();
  // If project A registered the step and B is open by the time it fires, A differs from B and
  // nothing is done for B on A's behalf.
  if (registered && registered != editingProject) return;
  if (!editingProject) {
    Fatal("Error!\nProject was null. Quitting application.");
    return;
  }
  if (Edit::Scene* scene = ProjectHandler::GetMainScene(editingProject.get())) scene->SetActive(true);
  UpdateFromProject();
  // The hook runs after the scene is active and the instance lists are filled, so it can rely on
  // both.
  if (Action entered = std::exchange(onEnterEditor, nullptr)) entered();
  // Entering EDIT twice before the project is ready registers two steps, and both end here;
  // stopping first keeps a single autosave routine. It is started in the EDITOR section only, so
  // onboarding has none.
  StopAutoSave();
  if (GraphicalInterfaceManager::CurrentSectionType() == SectionType::EDITOR) {
    autosaveCo = Utility::Coroutine::SafeStartCoroutine(AutosaveIE(), false);
  }
}

void EditorManager::UpdateFromProject() {
  ImportantInstanceTracker::Init();
  EditorSortOrder::Current().UpdateInstanceLists(true);
}

// --- Leaving ---

void EditorManager::LeaveProject() {
  EditorManager* manager = Instance();
  if (!manager) return;
  InstanceHandler::ClearBlockTags();
  // Going to NONE first stops the autosave, so it can't run into the final save below.
  SwitchEditorMode(EditorMode::NONE, false);
  if (manager->editingProject) manager->editingProject->PostAnalytics(false);
  // Read before the coroutines are stopped, since stopping them ends the loading this asks about.
  // A project still loading is not stored, because its incomplete content would replace the
  // complete files.
  const bool loading = ProjectHandler::LoadingProject();
  ProjectHandler::StopAllProjectCoroutines();
  if (!loading && manager->editingProject && manager->editingProjectMetadata) {
    // Only a refusal keeps the player here; a skipped save goes on to leave just as a stored one
    // does.
    if (manager->StoreProject(true, false) == SaveOutcome::Refused) {
      // The player keeps their level: back to editing instead of leaving.
      manager->ReportSaveFailure(true);
      SwitchEditorMode(EditorMode::EDIT, false);
      return;
    }
  }
  // Run gave the theme manager a pointer to this project, so it is moved to no project before
  // Clear destroys it.
  ThemeManager::SetCurrentTheme(ThemeManager::ThemeType::NONE, Play::ProjectType::CLASSIC, nullptr, 1.0f);
  // A hook that never got to run belongs to this project and must not fire for the next one
  // opened.
  onEnterEditor = nullptr;
  manager->Clear();
  // The tab has to be chosen before the scene change that brings the main menu up.
  EditorProgressionServices::Current().SetNextMainMenuTab(EditorProgressionServices::TabType::Create);
  SceneHandler::GoToScene(
      SceneHandler::SceneIndex::MAINMENU, [] { CreateManager::TryDisplayFinishedPublishing(); }, {},
      Loading::LoadingType::ILLUSTRATEDRAWING1, true);
}

void EditorManager::AbandonProject() {
  EditorManager* manager = Instance();
  if (!manager) return;
  // Keeps a later UnInitialize of this manager from saving what was meant to be given up.
  manager->saveProjectOnUnInitialize = false;
  StopAutoSave();
  InstanceHandler::ClearBlockTags();
  // Stopped before Clear so that no project coroutine goes on working with a destroyed project.
  ProjectHandler::StopAllProjectCoroutines();
  ThemeManager::SetCurrentTheme(ThemeManager::ThemeType::NONE, Play::ProjectType::CLASSIC, nullptr, 1.0f);
  onEnterEditor = nullptr;
  manager->Clear();
}

// The project is left only through the dialog's confirmation; if no dialog could be made, it stays
// open.
void EditorManager::PromptLeaveProject(std::shared_ptr<UIElement::UXData> uxData) {
  ConfirmScreen* dialog = ConfirmScreen::CreateStandardConfirmScreen(DialogTemplates::basicConfirmScreen, uxData);
  if (dialog) dialog->Set(leavePromptText, true, [] { LeaveProject(); });
}

void EditorManager::PromptDestroyCurrentProject(Action onDestroyed) {
  CreateManager::PromptDestroyProject(EditingProjectMetaData(), std::move(onDestroyed));
}

void EditorManager::SetCurrentProjectName(const std::string& newName) {
  const MetaDataPtr metaData = EditingProjectMetaData();
  CreateManager::SetProjectName(metaData.get(), newName);
  // The loop runs over a copy because a member may add or remove members while it is called, which
  // could invalidate the iteration. A member removed during the loop is still called this one
  // time.
  const auto members = onEditingProjectMetaDataNameChange;
  for (const auto& [number, action] : members) {
    if (action) action(newName);
  }
}

bool EditorManager::HasValidProjectName(const ProjectMetaData& metaData) {
  return ProjectMetaData::IsValidProjectName(metaData.name);
}

// --- Hooks ---

void EditorManager::OnEnterEditor(Action action) {
  onEnterEditor = std::move(action);
  // With a project open in EDIT the action runs now and the slot is emptied, so EditReady can't
  // run it a second time. An empty action just drops a waiting one.
  if (onEnterEditor && EditingProject() && Mode() == EditorMode::EDIT) std::exchange(onEnterEditor, nullptr)();
}

bool EditorManager::HasOnEnterEditor() { return static_cast<bool>(onEnterEditor); }

// There is a single slot: a second call before the next Run replaces the first action.
void EditorManager::OnEnterProject(Action action) { onEnterProject = std::move(action); }

std::uint64_t EditorManager::AddOnEditingProjectMetaDataNameChange(NameAction action) {
  // Numbers start at 1 and are not reused after a removal, so 0 names no member and an old number
  // can't remove a newer one.
  const std::uint64_t member = nextNameChangeMember++;
  onEditingProjectMetaDataNameChange.emplace(member, std::move(action));
  return member;
}

void EditorManager::RemoveOnEditingProjectMetaDataNameChange(std::uint64_t member) {
  // An unknown or already removed number is ignored.
  onEditingProjectMetaDataNameChange.erase(member);
}

// --- Bounds and colours ---

EditorManager::Color EditorManager::GetTagColor(TAG tag) {
  EditorManager* manager = Instance();
  if (!manager) return Color::White();
  const bool map = Play::TagItem::Contains(tag, TAG::MapObject);
  const bool content = Play::TagItem::Contains(tag, TAG::ContentObject);
  // The tag can carry both flags, so the pair is tested before the single ones; otherwise a tag
  // with both would get mapColor and allColor would never be used.
  if (map && content) return manager->allColor;
  if (map) return manager->mapColor;
  if (content) return manager->contentColor;
  return Color::White();
}

bool EditorManager::IsInsideEditorBounds(Vector2 position) {
  EditorManager* manager = Instance();
  if (!manager) {
    Debug::LogError(std::string(className) +
                    ": Tried checking if an position was inside editor bounds, but the singleton is null.");
    return false;
  }
  // The test is three-dimensional at z 0, so the box has to span that plane for a point to count
  // as inside. SetEditorBounds leaves the z range alone and so can't upset this.
  return manager->currentEditorBounds.Contains({position.x, position.y, 0});
}

EditorManager::Vector2 EditorManager::GetClosestPointEditorBounds(Vector2 position) {
  EditorManager* manager = Instance();
  if (!manager) {
    Debug::LogError(std::string(className) +
                    ": Tried getting position closest to editor bounds, but the singleton is null.");
    return {0, 0};
  }
  const EditorBounds& bounds = manager->currentEditorBounds;
  // Using the box's own centre z leaves only x and y to be clamped. With x from -10 to 10 and y
  // from -5 to 5, (14, 2) becomes (10, 2), and a point inside comes back unchanged.
  const auto closest = bounds.ClosestPoint({position.x, position.y, bounds.center.z});
  return {closest.x, closest.y};
}

void EditorManager::SetEditorBounds(const EditorBounds& bounds) {
  EditorManager* manager = Instance();
  if (!manager) return;
  EditorBounds& current = manager->currentEditorBounds;
  // The manager's bounds change even with no project open; the steps below then pass them on to
  // the project if there is one.
  current = {{bounds.center.x, bounds.center.y, current.center.z},
             {bounds.extents.x, bounds.extents.y, current.extents.z}};
  Edit::Project* project = manager->editingProject.get();
  if (!project) return;
  const auto low = current.Min();
  const auto high = current.Max();
  // The project keeps corners where the editor keeps centre and extents: centre (2, 0) with
  // extents (10, 5) is stored as (-8, -5) and (12, 5).
  project->SetBoundsMin(low.x, low.y);
  project->SetBoundsMax(high.x, high.y);
  const auto center = DataType::Creator::Vector2(bounds.center.x, bounds.center.y);
  const auto extents = DataType::Creator::Vector2(bounds.extents.x, bounds.extents.y);
  const auto type =
      manager->editingProjectMetadata ? manager->editingProjectMetadata->projectType : Play::ProjectType::ADVANCED;
  project->UpdateFrameBounds(*center, *extents, type);
}

EditorBounds EditorManager::GetEditorBounds() {
  EditorManager* manager = Instance();
  return manager ? manager->currentEditorBounds : EditorTypeObject::defaultStartEditorBounds;
}

EditorBounds EditorManager::GetStartEditorBounds() {
  EditorTypeObject* editor = CurrentEditor();
  return editor ? editor->StartEditorBounds() : EditorTypeObject::defaultStartEditorBounds;
}

void EditorManager::ResetEditorBounds() {
  // Unlike SetEditorBounds this replaces the z range too and doesn't touch the bounds stored in
  // the project.
  if (EditorManager* manager = Instance()) manager->currentEditorBounds = GetStartEditorBounds();
}

EditorBounds EditorManager::GetProjectBounds() {
  EditorManager* manager = Instance();
  // The fallback is the editor's box at its full size, not halved like the result below.
  if (!manager || !manager->editingProject || !manager->editingProjectMetadata) return GetEditorBounds();
  const auto [center, halfSize] =
      manager->editingProject->GetProjectBounds(manager->editingProjectMetadata->projectType);
  // Its size is the half sizes: callers that want the whole box double it.
  return EditorBounds::FromCenterAndSize({center->X(), center->Y(), 0}, {halfSize->X(), halfSize->Y(), 0});
}

// --- Scene controls ---

void EditorManager::ToggleRunGame(bool run) { SwitchEditorMode(run ? EditorMode::PLAY : EditorMode::EDIT, true); }

// Acts on whichever page is current, and does nothing when there is none.
void EditorManager::Back() {
  if (UIObject* page = UIObject::CurrentUIObject()) page->Back();
}

void EditorManager::BackToPrevious() {
  if (UIObject* page = UIObject::CurrentUIObject()) page->BackToPrevious();
}

void EditorManager::ReportBack(bool success) {
  if (UIObject* page = UIObject::CurrentUIObject()) page->ReportBack(success);
}

// liveManagers is left alone because constructors and destructors keep it in step with the
// managers that exist. The member counter also runs on, so numbers from an earlier test can't
// match new members.
void EditorManager::ResetForTests() {
  instance = nullptr;
  onEnterEditor = nullptr;
  onEnterProject = nullptr;
  onEditingProjectMetaDataNameChange.clear();
}

}  // namespace TambleEngine::GraphicalInterface::Editor
