// What the hub needs of layers it may not include or that come later in the
// build: the currency bar, the editor tutorial's state, the menu music, the
// world camera, the editor's project viewer and project opening, the push
// switch, the tutorial runtime's broadcasts and the account deletion. The program installs its own; the stand-in plays
// the music through the audio manager, wakes the world camera, slides the currency bar of the persistent managers
// and counts the editor tutorial as unfinished.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "editing/ProjectMetaData.h"

namespace TambleEngine::GraphicalInterface::MainMenu {

class HubServices {
public:
  // InstructionStateManager::Value.
  enum class InstructionValue { NONE = 0, STARTED = 1, FINISHED = 2 };

  // Editor::ProjectViewerTab's enter types.
  enum class EnterType { EDIT = 0, NEW = 1, NEWBUTEXISTS = 2 };
  using MetaDataPtr = std::shared_ptr<ProjectMetaData>;

  virtual ~HubServices() = default;

  // CurrencyManager::SetVisible.
  virtual void SetCurrencyBarVisible(bool visible, bool absolute, bool updateDisplay);
  // AudioManager::Play on the music player with the clip list's own volume.
  virtual void PlayMusic(const std::string& clipName, bool unpause);
  // Activates the world camera's object (UICameraManager::WorldCamera).
  virtual void ActivateWorldCamera();
  // InstructionStateManager::GetState (HasEditorTutorial).
  virtual InstructionValue EditorTutorialState() const { return InstructionValue::NONE; }

  // Editor::ProjectViewerTab::Set, then the move to the viewer; `onReport`
  // runs whatever the viewer reports. The stand-in has no viewer.
  virtual void OpenProjectViewer(const MetaDataPtr& metaData, EnterType type, std::function<void()> onReport);
  // The editor's project pages that the Create tab forwards to.
  enum class ProjectPage { FirstProject = 0, Selection = 1 };
  // Goes to the project page. The stand-in has no project pages.
  virtual void GoToProjectPage(ProjectPage) {}
  // Editor::CreateManager::GoToProject. The stand-in opens nothing.
  virtual void GoToProject(const MetaDataPtr& metaData, EnterType type);

  // SocialLinkManager::SetPushNotificationsEnabled. The stand-in keeps nothing.
  virtual void SetPushNotificationsEnabled(bool) {}
  // Broadcasts a named event to every state machine of the tutorial runtime.
  // The stand-in has no state machines.
  virtual void BroadcastStateMachineEvent(const std::string&) {}
  // UserManager::DeleteUser: deletes the cloud user first and wipes the
  // local values and play information only once that succeeded; `done`
  // gets the result. The stand-in deletes nothing and reports failure.
  virtual void DeleteUser(std::function<void(bool success)> done) { done(false); }

  static HubServices& Current();
  // None puts the stand-in back.
  static void Install(std::unique_ptr<HubServices> services);
};

}  // namespace TambleEngine::GraphicalInterface::MainMenu
