/*
 * Wires the settings controls once in Init, then refreshes them each time SetActive opens the
 * panel. Flipping a switch passes its new value to the service behind it. Account deletion runs as
 * a chain: AskDeleteUser, OnDeleteUser, then DoneDeleteUser when the service answers, and on
 * success a last question that leads to Quit. Meanwhile the UpdateStatus routine animates the
 * status text whenever that text is visible.
 */
#include "front_end/hub/SettingsTab.h"

#include <cmath>
#include <stdexcept>

#include "editing/ProjectHandler.h"
#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "front_end/hub/CreditTab.h"
#include "front_end/hub/HubServices.h"
#include "front_end/hub/MenuChangeEvent.h"
#include "front_end/hub/SettingsManager.h"
#include "online/Analytics.h"
#include "online/NetworkManager.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Preferences.h"
#include "play_screen/AudioManager.h"
#include "play_screen/ShadowMaker/ShadowManager.h"
#include "shell/pages/UIHandler.h"
#include "shell/services/ConfirmDialogService.h"
#include "shell/utility/UtilityApplication.h"
#include "shell/utility/UtilityCoroutine.h"
#include "shell/utility/UtilityURL.h"
#include "widgets/DialogTemplates.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Prefs = Platform::Engine::Preferences;

// A key never saved counts as on, because the default is 1.
bool Stored(const char* key) { return Prefs::GetInt(key, 1) == 1; }

void Show(ButtonInterface* button, bool active) {
  if (button) button->SetActive(active);
}

}  // namespace

void SettingsTab::Init() {
  // A missing control is only logged; the steps below test their own pointers, so an incomplete
  // scene still gets the controls it has.
  if (!resetUserButton || !quitButton || !statusText || !facebookLink || !pushNotificationToggle) {
    Debug::LogError(std::string(fullClassName) + ".OnInit: Button(s) is not assigned.");
  }
  if (pushNotificationToggle) {
    pushNotificationToggle->Toggle::OnValueChanged().Add([this](bool) { TogglePushNotification(); });
    pushNotificationToggle->SetIsOn(Stored(notificationsKey));
  }
  if (lineRendererToggle) {
    lineRendererToggle->Toggle::OnValueChanged().Add([this](bool) { ToggleLineRenderer(); });
    // The shadow manager is then set straight from the toggle, so the stored choice applies from
    // the start and not just after the first flip.
    lineRendererToggle->SetIsOn(Stored(lineRendererKey));
    ::ShadowMaker::ShadowManager::SetEnabled(lineRendererToggle->IsOn());
  }
  // Music and effects get only their listeners here; their stored values are loaded in SetActive,
  // at each opening.
  if (musicToggle) musicToggle->Toggle::OnValueChanged().Add([this](bool) { ToggleMusic(); });
  if (sfxToggle) sfxToggle->Toggle::OnValueChanged().Add([this](bool) { ToggleSFX(); });
  if (quitButton) {
    quitButton->SetOnClick([this] {
      // Sent before closing, and from this button only: GoToCredits closes the panel without it.
      SendClosingEvent();
      SettingsManager::Close();
    });
  }
  if (feedbackButton) feedbackButton->SetOnClick([this] { PromptGiveFeedback(feedbackPageAddress); });
  if (creditsButton) creditsButton->SetOnClick([this] { GoToCredits(); });
  if (deleteAccountButton) deleteAccountButton->SetOnClick([this] { AskDeleteUser(); });
  Show(resetUserButton, false);
  if (statusText) statusText->GetSceneObject().SetActive(false);
}

void SettingsTab::SetActive(bool active) {
  // Stops the earlier routine whether opening or closing. Without this, two openings in a row
  // would leave two loops advancing the same time field, and the dots would run at double speed.
  if (updateRoutineIE) {
    Utility::Coroutine::StopCoroutine(updateRoutineIE, false);
    updateRoutineIE = {};
  }
  GetSceneObject().SetActive(active);
  if (!active) {
    // Goes out at every SetActive(false), including the one the manager makes while setting the
    // panel up at start.
    MainMenu::HubServices::Current().BroadcastStateMachineEvent(closedEvent);
    return;
  }
  Show(facebookLink, false);
  // Only the identity id: the token and every other credential stay out of sight.
  if (userIDText) userIDText->SetText("User ID: " + ::NetworkManager::CognitoID());
  updateRoutineIE = Utility::Coroutine::SafeStartCoroutine(*this, UpdateStatus(), false);
  if (musicToggle) musicToggle->SetIsOn(Stored(musicKey));
  if (sfxToggle) sfxToggle->SetIsOn(Stored(sfxKey));
}

void SettingsTab::TogglePushNotification() {
  // The toggle is used unchecked: Init binds this method only when the toggle is assigned, and any
  // other caller has to make sure of the same.
  const bool on = pushNotificationToggle->IsOn();
  MainMenu::HubServices::Current().SetPushNotificationsEnabled(on);
  // Written as 1 or 0 to match Stored, which takes only 1 as on.
  Prefs::SetInt(notificationsKey, on ? 1 : 0);
}

void SettingsTab::ToggleLineRenderer() {
  const bool on = lineRendererToggle->IsOn();
  ::ShadowMaker::ShadowManager::SetEnabled(on);
  Prefs::SetInt(lineRendererKey, on ? 1 : 0);
}

void SettingsTab::ToggleMusic() {
  // Passes the value to the audio manager and saves no preference here, unlike the notification
  // and line switches.
  if (AudioManager* audio = AudioManager::Instance()) audio->SetMusicActive(musicToggle->IsOn());
}

void SettingsTab::ToggleSFX() {
  if (AudioManager* audio = AudioManager::Instance()) audio->SetSFXActive(sfxToggle->IsOn());
}

void SettingsTab::SendClosingEvent() const {
  using Menu = MainMenu::MenuChangeEvent;
  // An unassigned toggle is reported as false, the same as one switched off.
  Menu::Send(Menu::changedFrom, "SettingsTab",
             {{"music", musicToggle && musicToggle->IsOn()},
              {"sfx", sfxToggle && sfxToggle->IsOn()},
              {"push_notifications", pushNotificationToggle && pushNotificationToggle->IsOn()}});
}

void SettingsTab::PromptGiveFeedback(const std::string& address) {
  Analytics::CustomEvent("feedback_button");
  // The address is captured by value because the answer can come after this call has returned,
  // when the caller's string may be gone.
  ConfirmDialogService::Current().Show(
      DialogTemplates::feedbackConfirmScreen, "What would make <b>Tamble</b> a 5-star game for you?",
      [address] { Utility::URL::TryOpenURL(address, true, 1.0f); }, [] {});
}

void SettingsTab::GoToCredits() {
  // Closes before looking for the credits, so the close callbacks run first and the panel is gone
  // even if the credits tab is not found.
  SettingsManager::Close();
  auto* credits = UIHandler::TryGetUIObject<MainMenu::CreditTab>();
  if (!credits) {
    Debug::LogError(std::string(fullClassName) + ": Couldn't find credit tab.");
    return;
  }
  credits->GoTo();
}

void SettingsTab::AskDeleteUser() {
  ConfirmDialogService::Current().Show(
      DialogTemplates::importantConfirmScreen, deleteQuestion, [this] { OnDeleteUser(); }, [] {});
}

void SettingsTab::OnDeleteUser() {
  // Making the text visible is what sets UpdateStatus animating. The buttons are hidden alongside
  // it, so the player can't leave or ask for a second deletion while the request is open.
  if (statusText) statusText->GetSceneObject().SetActive(true);
  ToggleUI(false);
  // The answer may arrive after the tab is destroyed; the handle then gives null and the result is
  // dropped.
  MainMenu::HubServices::Current().DeleteUser([handle = Platform::Engine::Handle<SettingsTab>(this)](bool success) {
    if (SettingsTab* tab = handle.Get()) tab->DoneDeleteUser(success);
  });
}

void SettingsTab::DoneDeleteUser(bool success) {
  if (statusText) statusText->GetSceneObject().SetActive(false);
  ToggleUI(true);
  if (!success) {
    // Nothing was deleted: the player stays, with every local value and project.
    ErrorHandler::ErrorExceptionInterface::DoException(std::runtime_error(resetFailed), false);
    return;
  }
  // Either answer quits the application; they differ only in whether the local projects are
  // removed first.
  ConfirmDialogService::Current().Show(
      DialogTemplates::basicConfirmScreen, removeProjectsQuestion, [] { Quit(true); }, [] { Quit(false); });
}

void SettingsTab::ToggleUI(bool active) {
  Show(quitButton, active);
  Show(resetUserButton, active);
  Show(creditsButton, active);
  Show(deleteAccountButton, active);
  // Hidden for both values of active, so bringing the other buttons back doesn't reveal it.
  Show(facebookLink, false);
}

void SettingsTab::Quit(bool removeProjects) {
  // The files are cleared before quitting, as nothing placed after the quit call can be counted on
  // to run.
  if (removeProjects) Editor::ProjectHandler::ClearAllSaveFiles();
  Utility::Application::Quit();
}

Platform::Engine::Routine SettingsTab::UpdateStatus() {
  while (true) {
    // While the text is hidden the loop checks once a second instead of every frame, so the dots
    // can start up to a second after the text appears.
    if (!statusText || !statusText->GetSceneObject().ActiveInHierarchy() || !statusText->Enabled()) {
      co_await Platform::Engine::Seconds(1.0);
      continue;
    }
    // Time advances by 2 per second, so the dots change every half second: at 2.6 the floor is 2
    // and two dots show. Just past 4 the remainder gives none again, and the reset below starts
    // the next cycle of about two seconds.
    time += 2.0f * static_cast<float>(Platform::Engine::Clock::DeltaTime());
    const int dots = static_cast<int>(std::floor(time)) % 4;
    statusText->SetText(std::string(statusPrefix) + std::string(static_cast<std::size_t>(dots), '.'));
    if (time > 4.0f) time = 0.0f;
    co_await Platform::Engine::NextFrame();
  }
}

}  // namespace TambleEngine::GraphicalInterface
