// The analytics facade: every event of the game goes through CustomEvent,
// which names it in snake case, drops empty entries, adds the player's
// identity id once the cloud is ready, and sends it to the engine's service
// and to the second service's wrapper. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/device/EngineAnalyticsService.h"

namespace TambleEngine {

class Analytics {
public:
  using Properties = nlohmann::ordered_json;

  // Off in test-automation, editor and development builds; writable.
  static bool AnalyticsActive;
  static bool OnboardingStartTriggered;

  // `properties`: an object, or null for none.
  static void CustomEvent(const std::string& eventName, const Properties& properties = nullptr);
  static void SendFunnelEvent(const std::string& tutorialId, const std::string& eventName, int stepIndex);
  static std::string ConvertStringToValidName(std::string text);

  // Standard events of the engine's service only.
  static void ScreenVisit(const std::string& fromScreen, const std::string& toScreen);
  static void LevelStart(const std::string& levelName);
  static void LevelComplete(const std::string& levelName);
  static void LevelFail(const std::string& levelName);
  static void LevelQuit(const std::string& levelName);
  static void EnabledPushNotifications();
  static void ClickedPushNotification(const std::string& messageId);
  static void AchievementUnlocked(std::int32_t achievementId);
  static void AchievementStep(std::int32_t stepIndex, std::int32_t achievementId);
  static void UserSignup();

  // The engine's service (the JSON-lines stand-in unless set).
  static void SetEngineService(std::unique_ptr<Platform::Device::EngineAnalyticsService> service);

private:
  static void Standard(const std::string& name, Properties data);
};

}  // namespace TambleEngine
