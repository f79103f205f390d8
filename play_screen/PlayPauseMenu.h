// The pause menu over a paused level: the level's name, switches for the
// music and the sound effects (mirroring "MusicEnabled" and "SFXEnabled"),
// and resume, restart, quit and skip buttons whose actions the play page
// installs at every begin of a play. Main thread only.
#pragma once

#include <string>

#include "platform/engine/Object.h"
#include "platform/ui/Label.h"
#include "shell/pages/UIElement.h"
#include "shell/utility/Utility.h"

namespace TambleEngine::GraphicalInterface {

class BaseInterface;
class ButtonInterface;
class ToggleInterface;

class PlayPauseMenu final : public UIElement {
public:
  using Action = Utility::ActionDelegate;
  static constexpr float revealTime = 0.4f;

  // Hides the menu and installs the actions; resume and restart close the
  // menu first. A missing resume or restart action keeps the stored one.
  void Set(Action resume, Action restart, Action restartFromLastCheckpoint, Action quit, Action skip);
  void Show(bool active, const std::string* levelName);
  void SetButtons();
  void ToggleMusic();
  void ToggleSFX();
  bool IsShowing() const { return isShowing; }

  // --- Authored data ---
  Platform::Engine::Handle<BaseInterface> graphicAnimateRoot;
  Platform::Engine::Handle<ButtonInterface> resumeButton;
  Platform::Engine::Handle<ButtonInterface> restartHardButton;
  Platform::Engine::Handle<ButtonInterface> restartFromLastCheckpointButton;
  Platform::Engine::Handle<ButtonInterface> quitButton;
  Platform::Engine::Handle<ButtonInterface> skipButton;
  Platform::Engine::Handle<ButtonInterface> quitInEditorButton;
  Platform::Engine::Handle<ToggleInterface> musicToggle;
  Platform::Engine::Handle<ToggleInterface> sfxToggle;
  Platform::Engine::Handle<Platform::UI::Label> levelName;

private:
  void BindSwitches();
  static void Wire(ButtonInterface* button, const Action& action);

  Action resumeAction;
  Action restartAction;
  // Never assigned: the checkpoint button stays hidden.
  Action restartFromLastCheckpointAction;
  Action quitAction;
  Action skipAction;
  bool isShowing = false;
  bool switchesBound = false;
};

}  // namespace TambleEngine::GraphicalInterface
