// The editor scene's manager. It owns the project being edited from the
// moment the project flow hands it over until the player leaves, chooses
// the editor type that drives the pages (classic or advanced), keeps the
// editor mode (EDIT, PLAY for a play test, NONE while leaving) and the
// editor bounds, saves (on leaving, at tear-down, every 145 s of quiet
// editing and when the application is paused) and hands the player back to
// the main menu's Create tab. One component in the editor scene; its
// operations are class-wide and act on that one. Main thread only.
//
// A save the project store refuses is never taken for done: it is logged,
// shown once per opened project (always when the player asked to leave),
// and the project stays open.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "editor/workspace/CreateManager.h"
#include "editor/workspace/EditorBounds.h"
#include "editor/workspace/EditorTypeObject.h"
#include "level/TagItem.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Color.h"
#include "platform/ui/Vector.h"
#include "play_screen/FinishLevelManager.h"
#include "shell/pages/ReportCallback.h"
#include "shell/pages/UIElement.h"

namespace TambleEngine {
class ProjectMetaData;
namespace Edit {
class Project;
}  // namespace Edit
}  // namespace TambleEngine

namespace TambleEngine::GraphicalInterface::Editor {

class EditorManager final : public Platform::Engine::Component {
public:
  EditorManager() { ++liveManagers; }
  ~EditorManager() override { --liveManagers; }
  EditorManager(const EditorManager&) = delete;
  EditorManager& operator=(const EditorManager&) = delete;

  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.EditorManager";
  static constexpr const char* shortClassName = "EditorManager";
  static constexpr float autosaveTimeInterval = 145.0f;
  // Seconds a touch of a shelf or a page change keeps the autosave away.
  static constexpr float quietTime = 2.0f;
  static constexpr float autosavePoll = 0.5f;
  // A pause this soon after a save does not save again.
  static constexpr float pauseSaveMargin = 4.0f;
  static constexpr const char* stopwatchName = "Editor";
  static constexpr const char* leavePromptText = "Do you want to quit your project?";
  static constexpr const char* saveFailedText =
      "EditorManager: Your project couldn't be saved. Check that your device has free storage, then try again.";

  static constexpr const char* brokenPublishText = "Failed publishing, Empty or broken project.";
  static constexpr const char* invalidNameText = "Invalid project name";
  static constexpr const char* publishingText = "Publishing project, hold on...";
  static constexpr const char* preparingPublishText = "Preparing publish...";
  static constexpr const char* toPublishKey = "toPublish";
  static constexpr const char* selectEventTerm = "Event/PromptSelectEventPublish";
  static constexpr int publishPageEndDelayFrames = 5;

  enum class EditorMode { EDIT = 0, PLAY = 1, NONE = 2 };
  using ProjectPtr = std::shared_ptr<Edit::Project>;
  using MetaDataPtr = std::shared_ptr<ProjectMetaData>;
  using Action = std::function<void()>;
  using NameAction = std::function<void(const std::string&)>;
  using Color = Platform::UI::Color;
  using Vector2 = Platform::UI::Vector2;
  using TAG = Play::TagItem::TAG;

  // --- Authored data ---
  Color mapColor = Color::White();
  Color contentColor = Color::White();
  Color allColor = Color::White();
  Color worldEditorColor = Color::White();
  Platform::Engine::Handle<Platform::Engine::SceneObject> autosavingIndication;
  Platform::Engine::Handle<EditorTypeObject> classicEditorObject;
  Platform::Engine::Handle<EditorTypeObject> advancedEditorObject;

  // --- Class-wide state ---
  // The cached manager, else the first in the loaded scene; none silently.
  static EditorManager* Instance();
  static Edit::Project* EditingProject();
  static MetaDataPtr EditingProjectMetaData();
  static EditorTypeObject* CurrentEditor();
  static EditorMode Mode();
  static EditorTypeObject::EditorType GetEditorType();
  static bool IsInit();

  // --- Opening, modes and leaving ---
  static void Run(ProjectPtr project, Action playBackAction, bool saveStateOnPlay, bool loadStateOnQuit,
                  bool saveProjectOnPlay, bool saveProjectOnUnInitialize);
  static void Initialize(Action finished);
  static void UnInitialize();
  static void UpdateCall();
  static void SwitchEditorMode(EditorMode mode, bool playLoadingScreen);
  static void PingAndSetCurrentEditorMode(EditorMode mode);
  static void LeaveProject();
  // Leaves without saving (after a level error: the stored files stay as
  // they are); the caller goes on to the next page.
  static void AbandonProject();
  static void PromptLeaveProject(std::shared_ptr<UIElement::UXData> uxData);
  static void PromptDestroyCurrentProject(Action onDestroyed);
  static void SetCurrentProjectName(const std::string& newName);
  static bool HasValidProjectName(const ProjectMetaData& metaData);
  static void UpdateFromProject();

  // --- Publishing ---
  using FailureAction = std::function<void(const std::exception&)>;
  // From the finish screen's publish button: the contest, then the publish
  // page behind "Preparing publish...". A record that may not be published
  // is refused with a logged error.
  static void ToPublishTab(const FinishLevelManager::FinishData& finishData);
  // From the publish page: the name when it is a placeholder, then the
  // project flow's publish behind "Publishing project, hold on...".
  static void TryPublishCurrentProject(Action success, FailureAction failure, CreateManager::PublishType type,
                                       bool endLoadingScreen);
  static void ChangeProjectNameIfNeeded(const MetaDataPtr& metaData, Action finished, FailureAction failure);
  static void PublishTabReportBack(ReportCallback::ReportCallbackState state);

  // --- Hooks ---
  // Run once when EDIT mode is next ready; set while editing, at once.
  static void OnEnterEditor(Action action);
  static bool HasOnEnterEditor();
  // Run once at the end of the next Run.
  static void OnEnterProject(Action action);
  // The multicast list of name changes; the number names the member.
  static std::uint64_t AddOnEditingProjectMetaDataNameChange(NameAction action);
  static void RemoveOnEditingProjectMetaDataNameChange(std::uint64_t member);

  // --- Bounds and colours ---
  static Color GetTagColor(TAG tag);
  static bool IsInsideEditorBounds(Vector2 position);
  static Vector2 GetClosestPointEditorBounds(Vector2 position);
  // Keeps the current z centre and z extent.
  static void SetEditorBounds(const EditorBounds& bounds);
  static EditorBounds GetEditorBounds();
  static EditorBounds GetStartEditorBounds();
  static void ResetEditorBounds();
  // The content's box with the project's half sizes as its size.
  static EditorBounds GetProjectBounds();

  // --- Saving ---
  static void SaveCurrentProject(bool destroyProject, bool singleFrameSave);
  static void StopAutoSave();
  static bool CanAutoSave();
  float AutosaveNextTime() const { return autosaveNextTime; }
  float LastSavedTimePoint() const { return lastSavedTimePoint; }
  bool IsAutosaving() const { return static_cast<bool>(autosaveCo) && autosaveCo.IsRunning(); }

  // --- Scene controls ---
  void ToggleRunGame(bool run);
  void Back();
  void BackToPrevious();
  void ReportBack(bool success);

  // Everything class-wide back to its start (tests).
  static void ResetForTests();

protected:
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

private:
  Platform::Engine::Routine InitializationIE(Action finished);
  Platform::Engine::Routine AutosaveIE();
  // Destroys an open project and stops the autosave.
  void Clear();
  void ChooseEditorType(bool classic);
  void PlayTestEntry();
  void EditEntry();
  void EditReady(const std::weak_ptr<Edit::Project>& project);
  void ShowAutosaveIndication(bool show);
  enum class SaveOutcome { Skipped, Stored, Refused };
  // SaveCurrentProject without telling the player about a refusal.
  SaveOutcome StoreProject(bool destroyProject, bool singleFrameSave);
  // Logs the refusal and shows it: once per opened project unless always.
  void ReportSaveFailure(bool always);

  EditorBounds currentEditorBounds = EditorTypeObject::defaultStartEditorBounds;
  EditorMode editorMode = EditorMode::NONE;
  EditorMode lastMode = EditorMode::NONE;
  ProjectPtr editingProject;
  MetaDataPtr editingProjectMetadata;
  bool isInit = false;
  bool saveStateOnPlay = false;
  bool loadStateOnQuit = false;
  bool saveProjectOnPlay = false;
  bool saveProjectOnUnInitialize = false;
  bool saveFailureShown = false;
  Platform::Engine::RoutineHandle initializationCo;
  Platform::Engine::RoutineHandle autosaveCo;
  float autosaveNextTime = 0;
  float lastSavedTimePoint = 0;
  Action playBackButtonDelegate;
  Platform::Engine::Handle<EditorTypeObject> currentEditorObject;

  static inline Platform::Engine::Handle<EditorManager> instance;
  // Every frame asks for the manager, and outside the editor there is none:
  // the count spares those frames a walk through every loaded object.
  static inline int liveManagers = 0;
  static inline Action onEnterEditor;
  static inline Action onEnterProject;
  static inline std::map<std::uint64_t, NameAction> onEditingProjectMetaDataNameChange;
  static inline std::uint64_t nextNameChangeMember = 1;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
