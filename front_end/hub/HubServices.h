// What the hub needs of layers it may not include or that come later in the
// build: the currency bar, the editor tutorial's state, the menu music, the
// world camera and the editor's project viewer and project opening. The program installs its own; the stand-in plays
// the music through the audio manager, wakes the world camera, counts the editor tutorial as unfinished and shows no
// currency bar.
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
  // Editor::CreateManager::GoToProject. The stand-in opens nothing.
  virtual void GoToProject(const MetaDataPtr& metaData, EnterType type);

  static HubServices& Current();
  // None puts the stand-in back.
  static void Install(std::unique_ptr<HubServices> services);
};

}  // namespace TambleEngine::GraphicalInterface::MainMenu
