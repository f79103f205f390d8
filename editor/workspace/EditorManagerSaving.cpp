// The editor manager's saving: the one entry of every save, the autosave
// routine with its quiet-moment rule, and the save on pause.
#include <stdexcept>
#include <string>

#include "editing/Project.h"
#include "editing/ProjectMetaData.h"
#include "editor/workspace/CreateManager.h"
#include "editor/workspace/EditorManager.h"
#include "editor/workspace/EditorPlayTest.h"
#include "editor/workspace/InstanceHandler.h"
#include "editor/workspace/WorldEditorBase.h"
#include "foundation/Debug.h"
#include "foundation/Device.h"
#include "foundation/ErrorExceptionInterface.h"
#include "platform/engine/Clock.h"
#include "editor/workspace/NavigationHandler.h"
#include "shell/pages/UIObject.h"
#include "shell/scenes/GraphicalInterfaceManager.h"
#include "shell/utility/UtilityCoroutine.h"
#include "widgets/BaseShelf.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

using Platform::Engine::Routine;

// The save time points and the autosave deadline are all taken from this clock, so they can be
// compared with one another. A new time point has to come from here too.
float Now() { return static_cast<float>(Platform::Engine::Clock::Time()); }

}  // namespace

// Only a refused save is reported. A skipped one, with no project open or a run in progress, is
// normal and stays silent.
void EditorManager::SaveCurrentProject(bool destroyProject, bool singleFrameSave) {
  EditorManager* manager = Instance();
  if (manager && manager->StoreProject(destroyProject, singleFrameSave) == SaveOutcome::Refused) {
    manager->ReportSaveFailure(false);
  }
}

// Tells three outcomes apart: Skipped when there is nothing to save or now is the wrong moment,
// Stored, and Refused when the project store said no. Only Stored leaves a new save time behind.
EditorManager::SaveOutcome EditorManager::StoreProject(bool destroyProject, bool singleFrameSave) {
  if (!editingProject || !editingProjectMetadata) return SaveOutcome::Skipped;
  switch (editorMode) {
    // A running test is quit first and the save then goes ahead, so leaving or pausing in the
    // middle of a test still stores the project.
    case EditorMode::PLAY: EditorPlayTest::Current().QuitGameInstant(true); break;
    case EditorMode::NONE: break;
    case EditorMode::EDIT:
      // In EDIT a playing project means a run is starting or has not been cleared yet, so nothing
      // is saved and the save time is left alone.
      if (Play::Project::GetPlayingProject()) return SaveOutcome::Skipped;
      break;
  }
  // Kept so that a refusal can put it back. With a last save at 100 and a refused one at 130 the
  // time returns to 100, and a pause at 131 is measured from 100, not from 130.
  const float previousSave = lastSavedTimePoint;
  lastSavedTimePoint = Now();
  // Keep the project alive through the save even if the save releases it.
  const ProjectPtr project = editingProject;
  if (CreateManager::SaveProject(project.get(), editingProjectMetadata, destroyProject, singleFrameSave)) {
    return SaveOutcome::Stored;
  }
  // Not stored, so not saved: a pause soon after tries again.
  lastSavedTimePoint = previousSave;
  return SaveOutcome::Refused;
}

// Every refusal is logged, but the message to the player comes once unless `always` is set. Three
// refused autosaves in a row give three log lines and one message, so a full store does not
// interrupt the player at every interval.
void EditorManager::ReportSaveFailure(bool always) {
  Debug::LogError(std::string(className) + ".SaveCurrentProject: The project store refused to save the project.");
  if (saveFailureShown && !always) return;
  saveFailureShown = true;
  ErrorHandler::ErrorExceptionInterface::DoException(std::runtime_error(saveFailedText), false);
}

void EditorManager::StopAutoSave() {
  EditorManager* manager = Instance();
  if (!manager) return;
  // The routine hides the indicator only at the top of its loop. Stopped between showing it and
  // getting back there, it would leave the indicator on, so it is hidden here first.
  manager->ShowAutosaveIndication(false);
  if (manager->autosaveCo) {
    Utility::Coroutine::StopCoroutine(manager->autosaveCo, false);
    // Cleared so that a second call finds nothing to stop.
    manager->autosaveCo = {};
  }
}

void EditorManager::ShowAutosaveIndication(bool show) {
  if (auto* indicator = autosavingIndication.Get()) indicator->SetActive(show);
}

// True only in a quiet moment: no editing action under way, the shelf and the page left alone for
// longer than `quietTime`, a world editor as the current page, and no run in progress. The
// autosave routine polls this until it holds, so one failing test delays the save but does not
// cancel it.
bool EditorManager::CanAutoSave() {
  const auto action = InstanceHandler::CurrentActionType();
  if (action != InstanceHandler::ActionType::None && action != InstanceHandler::ActionType::IDLE) return false;
  if (NavigationHandler::IsPerformingAction()) return false;
  if (!(BaseShelf::TimeSinceBeingOnShelf() > quietTime)) return false;
  if (!dynamic_cast<WorldEditorBase*>(UIObject::CurrentUIObject())) return false;
  if (!(UIObject::TimeSinceChangingUIObject() > quietTime)) return false;
  // StoreProject would skip the save in this case. Testing it here keeps the indicator from
  // showing for a save that does not happen.
  if (Play::Project::GetPlayingProject()) return false;
  return Mode() == EditorMode::EDIT;
}

// Each round waits for the due time, then for a quiet moment, then saves. The manager can be
// destroyed during any of the waits, so `self` is tested again after each one before it is used.
Routine EditorManager::AutosaveIE() {
  const Platform::Engine::Handle<EditorManager> self(this);
  while (true) {
    if (self) self->ShowAutosaveIndication(false);
    if (!self || !self->isInit || !self->editingProject) {
      if (self) {
        // The routine gives up its own handle as it ends, so StopAutoSave does not try to stop a
        // finished routine.
        self->autosaveCo = {};
        self->ShowAutosaveIndication(false);
      }
      co_return;
    }
    while (self && Now() < self->autosaveNextTime) co_await Platform::Engine::Seconds(autosavePoll);
    while (self && !CanAutoSave()) co_await Platform::Engine::Seconds(autosavePoll);
    // The two waiting loops also end when the manager is gone, so leaving them does not prove that
    // it still exists.
    if (!self) co_return;
    self->ShowAutosaveIndication(true);
    // Lets the current frame finish with the indicator switched on before the save takes up the
    // thread.
    co_await Platform::Engine::EndOfFrame();
    SaveCurrentProject(false, false);
    TambleEngine::Utility::Device::ClearUnusedMemory();
    if (!self) co_return;
    // Counted from the end of the save, not from when it was due, so a long wait for a quiet
    // moment is not followed by a second save in quick succession. A refused save waits the full
    // interval too.
    self->autosaveNextTime = Now() + autosaveTimeInterval;
    // Keeps the indicator visible for a while; the top of the loop then hides it.
    co_await Platform::Engine::Seconds(quietTime);
  }
}

void EditorManager::OnApplicationPause(bool paused) {
  if (!paused) return;
  if (GraphicalInterfaceManager::CurrentSectionType() == GraphicalInterfaceManager::SectionType::EDITOR &&
      editorMode != EditorMode::NONE && editingProject && editingProject->IsAlive()) {
    editingProject->PostAnalytics(false);
  }
  // The margin prevents a second save right after a recent one. The save is asked to finish within
  // a single frame, because the application may get no further frames once it is paused.
  if (Now() > lastSavedTimePoint + pauseSaveMargin) SaveCurrentProject(false, true);
}

}  // namespace TambleEngine::GraphicalInterface::Editor
