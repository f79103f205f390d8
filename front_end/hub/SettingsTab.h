// The settings panel: switches for music, sound effects, push notifications
// and the light and shadow lines, the player's identity id (never a token
// or any other credential), the feedback prompt, the credits, and the flow
// that deletes the player's account and quits. A plain scene component,
// opened and closed by the settings manager. Main thread only.
#pragma once

#include <string>

#include "foundation/TypeName.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Label.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/ToggleInterface.h"

namespace TambleEngine::GraphicalInterface {

class SettingsTab : public Platform::Engine::Component {
public:
  static constexpr const char* fullClassName =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::SettingsTab>();
  static constexpr const char* notificationsKey = "NotificationsEnabled";
  static constexpr const char* lineRendererKey = "LineRendererEnabled";
  static constexpr const char* musicKey = "MusicEnabled";
  static constexpr const char* sfxKey = "SFXEnabled";
  static constexpr const char* closedEvent = "SETTINGSTAB_CLOSED";
  static constexpr const char* statusPrefix = "Quitting application.\nResetting User";
  static constexpr const char* deleteQuestion = "Delete your account? Your progress is lost for good.";
  static constexpr const char* removeProjectsQuestion = "Remove local projects?";
  static constexpr const char* resetFailed = "Unable to reset user.";

  ButtonInterface* resetUserButton = nullptr;
  ButtonInterface* quitButton = nullptr;
  ButtonInterface* facebookLink = nullptr;
  ButtonInterface* feedbackButton = nullptr;
  ButtonInterface* creditsButton = nullptr;
  // The control bound to the account deletion; it asks before anything goes.
  ButtonInterface* deleteAccountButton = nullptr;
  ToggleInterface* pushNotificationToggle = nullptr;
  ToggleInterface* lineRendererToggle = nullptr;
  ToggleInterface* musicToggle = nullptr;
  ToggleInterface* sfxToggle = nullptr;
  Platform::UI::Label* statusText = nullptr;
  Platform::UI::Label* userIDText = nullptr;
  // The makers' feedback page: a setting of the scene, never built into the flow.
  std::string feedbackPageAddress = "https://tamblegame.com/feedback";

  float time = 0.0f;

  void Init();
  void SetActive(bool active);
  void TogglePushNotification();
  void ToggleLineRenderer();
  void ToggleMusic();
  void ToggleSFX();
  static void PromptGiveFeedback(const std::string& address);
  void GoToCredits();
  // Asks first; only a confirmed question starts the deletion.
  void AskDeleteUser();
  void OnDeleteUser();
  void DoneDeleteUser(bool success);
  void ToggleUI(bool active);
  static void Quit(bool removeProjects);
  bool StatusRoutineRunning() const { return updateRoutineIE.IsRunning(); }

private:
  void SendClosingEvent() const;
  Platform::Engine::Routine UpdateStatus();

  Platform::Engine::RoutineHandle updateRoutineIE;
};

}  // namespace TambleEngine::GraphicalInterface
