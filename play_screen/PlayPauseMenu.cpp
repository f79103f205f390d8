/*
 * Drives the pause menu: Set stores the callbacks, Show switches the object on or off and copies
 * the saved sound settings into the switches, and SetButtons gives the stored callbacks to the
 * buttons. Set and an opening Show both end in SetButtons, so the choice between the two quit
 * buttons is made afresh at each opening. Widget handles are checked before use, so a menu lacking
 * some of them still works.
 */
#include "play_screen/PlayPauseMenu.h"

#include "foundation/PlayerPrefs.h"
#include "play_screen/AudioManager.h"
#include "shell/scenes/GraphicalInterfaceManager.h"
#include "shell/widget_bases/BaseInterface.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/ToggleInterface.h"

namespace TambleEngine::GraphicalInterface {

void PlayPauseMenu::Set(Action resume, Action restart, Action, Action quit, Action skip) {
  Show(false, nullptr);
  const auto closingFirst = [this](Action action) -> Action {
    // Copies the action, so the wrapper stays valid after Set returns. The menu is hidden before
    // the action runs.
    return [this, action] {
      Show(false, nullptr);
      if (action) action();
    };
  };
  if (resume) resumeAction = closingFirst(resume);
  if (restart) restartAction = closingFirst(restart);
  // The checkpoint action is an ignored parameter, so its button is hidden.
  if (ButtonInterface* checkpoint = restartFromLastCheckpointButton.Get()) checkpoint->SetActive(false);
  // Stored unwrapped: quitting does not close the menu first.
  if (quit) quitAction = quit;
  // Replaced even by an empty action, unlike the others, so a level without skip does not inherit
  // the last one's.
  skipAction = skip;
  SetButtons();
}

void PlayPauseMenu::Show(bool active, const std::string* name) {
  isShowing = active;
  GetSceneObject().SetActive(active);
  if (Platform::UI::Label* label = levelName.Get()) label->SetText(name ? *name : std::string());
  BindSwitches();
  // A setting never saved counts as 1, that is, on.
  if (ToggleInterface* music = musicToggle.Get())
    music->SetOn(PlayerPrefs::GetLocalValue(AudioManager::MUSICKEY, 1) == 1);
  if (ToggleInterface* sfx = sfxToggle.Get()) sfx->SetOn(PlayerPrefs::GetLocalValue(AudioManager::SFXKEY, 1) == 1);
  if (!active) return;
  if (BaseInterface* root = graphicAnimateRoot.Get()) root->ToggleVisibilityWithEffect(true, revealTime, {}, true);
  SetButtons();
}

void PlayPauseMenu::BindSwitches() {
  // Once: binding at every Show would stack a handler per opening.
  if (switchesBound) return;
  switchesBound = true;
  if (ToggleInterface* music = musicToggle.Get()) {
    music->Toggle::OnValueChanged().Add([this](bool) { ToggleMusic(); });
  }
  if (ToggleInterface* sfx = sfxToggle.Get()) sfx->Toggle::OnValueChanged().Add([this](bool) { ToggleSFX(); });
}

// Without an action the button stays visible but cannot be pressed; its earlier click handler is
// left in place.
void PlayPauseMenu::Wire(ButtonInterface* button, const Action& action) {
  if (!button) return;
  if (action) {
    button->SetInteractable(true, true, true);
    button->SetOnClick(action);
  } else {
    button->SetInteractable(false, true, true);
  }
}

void PlayPauseMenu::SetButtons() {
  Wire(resumeButton.Get(), resumeAction);
  Wire(restartHardButton.Get(), restartAction);
  Wire(restartFromLastCheckpointButton.Get(), restartFromLastCheckpointAction);
  Wire(quitButton.Get(), quitAction);
  Wire(quitInEditorButton.Get(), quitAction);
  const bool inEditor =
      GraphicalInterfaceManager::CurrentSectionType() == GraphicalInterfaceManager::SectionType::EDITOR;
  if (ButtonInterface* quit = quitButton.Get()) quit->SetActive(!inEditor);
  if (ButtonInterface* quit = quitInEditorButton.Get()) quit->SetActive(inEditor);
  // Skip is hidden when it has no action, where the buttons above are merely disabled.
  if (ButtonInterface* skip = skipButton.Get()) {
    skip->SetActive(static_cast<bool>(skipAction));
    if (skipAction) skip->SetOnClick(skipAction);
  }
}

void PlayPauseMenu::ToggleMusic() {
  AudioManager* audio = AudioManager::Instance();
  const ToggleInterface* music = musicToggle.Get();
  if (audio && music) audio->SetMusicActive(music->IsOn());
}

void PlayPauseMenu::ToggleSFX() {
  AudioManager* audio = AudioManager::Instance();
  const ToggleInterface* sfx = sfxToggle.Get();
  if (audio && sfx) audio->SetSFXActive(sfx->IsOn());
}

}  // namespace TambleEngine::GraphicalInterface
