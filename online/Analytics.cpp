/*
 * Turns game events into calls on the analytics services. A custom event reaches both the engine's
 * service and QZAnalytics, under one converted name and with the same filtered properties. A
 * standard event goes to the engine's service alone, with its name and data passed on unchanged.
 * AnalyticsActive gates both paths, and funnel events are custom events with two fixed properties.
 */
#include "online/Analytics.h"

#include <cctype>

#include "foundation/Device.h"
#include "online/NetworkManager.h"
#include "online/QZAnalytics.h"

namespace TambleEngine {
namespace {

using Utility::Device;

// Built on first use, and returned by reference so that SetEngineService can swap the service in
// place.
std::unique_ptr<Platform::Device::EngineAnalyticsService>& EngineService() {
  static std::unique_ptr<Platform::Device::EngineAnalyticsService> service =
      std::make_unique<Platform::Device::JsonLinesEngineAnalytics>();
  return service;
}

// Zero, false and empty arrays or objects are kept; only null, an empty string or an empty key
// drops the entry.
bool Dropped(const std::string& key, const nlohmann::ordered_json& value) {
  return key.empty() || value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty());
}

}  // namespace

bool Analytics::AnalyticsActive = !Device::TEST_AUTOMATION && !Device::NATIVE_EDITOR && !Device::DEVELOPMENT_BUILD;
bool Analytics::OnboardingStartTriggered = false;

// Null brings back the JSON-lines service, so the senders can use the pointer without a check.
void Analytics::SetEngineService(std::unique_ptr<Platform::Device::EngineAnalyticsService> service) {
  EngineService() = service ? std::move(service) : std::make_unique<Platform::Device::JsonLinesEngineAnalytics>();
}

std::string Analytics::ConvertStringToValidName(std::string text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (!std::isupper(c)) continue;
    text[i] = static_cast<char>(std::tolower(c));
    // No underscore goes before the first or the last character: "LevelStart" becomes
    // "level_start", and "userID" becomes "user_id" because its final D is only lowered.
    if (i != 0 && i != text.size() - 1) {
      text.insert(i, 1, '_');
      // Steps over the letter just moved one place right by the insertion.
      ++i;
    }
  }
  return text;
}

void Analytics::CustomEvent(const std::string& eventName, const Properties& properties) {
  if (!AnalyticsActive) return;
  // A value that is not an object counts as no properties. A caller's own "cognito_id", looked up
  // here before conversion, keeps the player's id from being added.
  const Properties given = properties.is_object() ? properties : Properties::object();
  Properties kept = Properties::object();
  // Two keys that convert to the same name share one entry and the later wins, as with
  // "level_name" followed by "levelName".
  for (const auto& [key, value] : given.items())
    if (!Dropped(key, value)) kept[ConvertStringToValidName(key)] = value;
  // Added after the empty entries are dropped: a player without an id still
  // sends an empty "cognito_id".
  if (!given.contains("cognito_id") && NetworkManager::IsInitialized) kept["cognito_id"] = NetworkManager::CognitoID();
  const std::string name = ConvertStringToValidName(eventName);
  EngineService()->CustomEvent(name, kept);
  QZAnalytics::Track(name, kept);
}

void Analytics::SendFunnelEvent(const std::string& tutorialId, const std::string& eventName, int stepIndex) {
  if (!AnalyticsActive) return;
  CustomEvent(eventName, {{"tutorial_id", tutorialId}, {"step_index", stepIndex}});
}

void Analytics::Standard(const std::string& name, Properties data) {
  if (!AnalyticsActive) return;
  EngineService()->StandardEvent(name, data);
}

void Analytics::ScreenVisit(const std::string& fromScreen, const std::string& toScreen) {
  Standard("screen_visit", {{"screen_name", toScreen}, {"from_screen", fromScreen}});
}
void Analytics::LevelStart(const std::string& levelName) { Standard("level_start", {{"level_name", levelName}}); }
void Analytics::LevelComplete(const std::string& levelName) { Standard("level_complete", {{"level_name", levelName}}); }
void Analytics::LevelFail(const std::string& levelName) { Standard("level_fail", {{"level_name", levelName}}); }
void Analytics::LevelQuit(const std::string& levelName) { Standard("level_quit", {{"level_name", levelName}}); }
void Analytics::EnabledPushNotifications() { Standard("push_notification_enable", Properties::object()); }
void Analytics::ClickedPushNotification(const std::string& messageId) {
  Standard("push_notification_click", {{"message_id", messageId}});
}
void Analytics::AchievementUnlocked(std::int32_t achievementId) {
  Standard("achievement_unlocked", {{"achievement_id", std::to_string(achievementId)}});
}
// The achievement id is sent as text, the step index as a number.
void Analytics::AchievementStep(std::int32_t stepIndex, std::int32_t achievementId) {
  Standard("achievement_step", {{"step_index", stepIndex}, {"achievement_id", std::to_string(achievementId)}});
}
void Analytics::UserSignup() { Standard("user_signup", {{"authorization_network", "facebook"}}); }

}  // namespace TambleEngine
