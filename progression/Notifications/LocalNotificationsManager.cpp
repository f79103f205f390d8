/*
 * Schedules device notifications and stores their (type, id) pairs, so that pending ones can still
 * be cancelled after a restart. Init chooses a handler by platform, and the manager passes its
 * calls on to it or does nothing when there is none. The Android handler also serves the desktop:
 * it loads the stored set at construction, drops the pairs that are no longer scheduled, and saves
 * after each addition or check.
 */
#include "progression/Notifications/LocalNotificationsManager.h"

#include <nlohmann/json.hpp>

#include "foundation/Debug.h"
#include "foundation/PlayerPrefs.h"
#include "platform/engine/Application.h"

namespace TambleEngine {
namespace {

using Json = nlohmann::ordered_json;
using Device = Platform::Device::LocalNotifications;

// The stored set: {"pairs": [[type, id], ...]}; the default "{}" is empty.
template <class Id>
std::string SetText(const std::set<std::pair<LocalNotificationsManager::NotificationType, Id>>& set) {
  // A set holding type 2 with id 7 becomes {"pairs":[[2,7]]}. The type is stored as its number, so
  // renumbering the enum would change the meaning of stored sets.
  Json pairs = Json::array();
  for (const auto& [type, id] : set) pairs.push_back(Json::array({static_cast<int>(type), id}));
  return Json{{"pairs", pairs}}.dump();
}

}  // namespace

LocalNotificationsManager::RuntimePlatform LocalNotificationsManager::runtimePlatform =
    LocalNotificationsManager::RuntimePlatform::Desktop;
// Init calls this for Android and Desktop, so a replacement has to be in place before Init.
std::function<std::unique_ptr<Device>()> LocalNotificationsManager::makeDeviceService = [] {
  return std::make_unique<Platform::Device::DesktopLocalNotifications>(
      Platform::Engine::Application::PersistentDataPath());
};

void LocalNotificationsManager::Init() {
  switch (runtimePlatform) {
    case RuntimePlatform::IOS: platformHandler = std::make_unique<IOSPlatformHandler>(); break;
    case RuntimePlatform::Android:
    case RuntimePlatform::Desktop:
      platformHandler = std::make_unique<AndroidPlatformHandler>(makeDeviceService());
      break;
    case RuntimePlatform::Other:
      platformHandler.reset();
      Debug::Log("Non-compatible runtime platform. Not currently running iOS or Android.");
      break;
  }
  ScenePersistentObject::Init();
}

void LocalNotificationsManager::AddNotification(NotificationType type, const std::string& title,
                                                const std::string& text, TimePoint firetime) {
  if (platformHandler) platformHandler->AddNotification(type, title, text, firetime);
}

void LocalNotificationsManager::OnApplicationPause(bool pause) {
  // Only resuming needs a check: reminders may have fired while the application was paused.
  if (!pause && platformHandler) platformHandler->CheckNotifications();
}

Device::Channel LocalNotificationsManager::AndroidPlatformHandler::GameChannel() {
  Device::Channel channel;
  // The same id that AddNotification sends to, so the two must stay equal.
  channel.id = channelId;
  channel.title = channelTitle;
  channel.description = channelDescription;
  channel.importance = 4;
  channel.lockScreenVisibility = 1;
  return channel;
}

LocalNotificationsManager::AndroidPlatformHandler::AndroidPlatformHandler(std::unique_ptr<Device> service)
    : device(std::move(service)) {
  // The order matters: the check saves the set, so running it before the load would overwrite the
  // stored pairs with an empty set.
  device->RegisterChannel(GameChannel());
  LoadNotifications();
  CheckNotifications();
}

void LocalNotificationsManager::AndroidPlatformHandler::LoadNotifications() {
  const std::string text = PlayerPrefs::GetLocalValue(androidKey, "{}");
  // With exceptions off, broken text gives a discarded value, which is not an object and so takes
  // the warning path below.
  const Json stored = Json::parse(text, nullptr, false);
  const auto warn = [] {
    Debug::LogWarning(std::string(className) + ": The stored notifications could not be read; starting with none.");
  };
  if (!stored.is_object()) {
    warn();
    return;
  }
  const auto pairs = stored.find("pairs");
  // The normal state before the first save, so there is no warning.
  if (pairs == stored.end()) return;
  // Collected apart from the member, so one bad pair discards the whole stored set instead of
  // leaving part of it loaded.
  std::set<std::pair<NotificationType, int>> read;
  // A "pairs" that is not an array is swapped for a list holding one null, which fails the test
  // below and so shares its warning.
  for (const auto& pair : pairs->is_array() ? *pairs : Json::array({nullptr})) {
    // Shape and integer tests come before the reads, and the range test before the cast, so only
    // values between 0 and Custom become a type.
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() || !pair[1].is_number_integer() ||
        pair[0].get<int>() < 0 || pair[0].get<int>() > static_cast<int>(NotificationType::Custom)) {
      // The next save writes the set afresh.
      warn();
      return;
    }
    read.emplace(static_cast<NotificationType>(pair[0].get<int>()), pair[1].get<int>());
  }
  scheduledNotificationIDs = std::move(read);
}

void LocalNotificationsManager::AndroidPlatformHandler::SaveNotifications() const {
  PlayerPrefs::SetLocalValue(androidKey, SetText(scheduledNotificationIDs));
}

void LocalNotificationsManager::AndroidPlatformHandler::AddNotification(NotificationType type, const std::string& title,
                                                                        const std::string& text, TimePoint firetime) {
  // Custom notifications skip the cancelling, so several can be pending at once.
  if (type != NotificationType::Custom) {
    // At most one reminder of each reminder type stays scheduled.
    for (auto pair = scheduledNotificationIDs.begin(); pair != scheduledNotificationIDs.end();) {
      if (pair->first != type) {
        ++pair;
        continue;
      }
      device->CancelNotification(pair->second);
      // erase returns the next pair, which is why only the other branch advances the iterator.
      pair = scheduledNotificationIDs.erase(pair);
    }
  }
  const int id = device->SendNotification(title, text, firetime, channelId);
  scheduledNotificationIDs.emplace(type, id);
  // Saved at once: an id lost when the application ends could not be cancelled by a later run.
  SaveNotifications();
}

// Forgets every pair whose status is anything but Scheduled, then clears the notifications already
// on display. Scheduled ones are untouched.
void LocalNotificationsManager::AndroidPlatformHandler::CheckNotifications() {
  std::erase_if(scheduledNotificationIDs, [this](const std::pair<NotificationType, int>& pair) {
    return device->CheckScheduledNotificationStatus(pair.second) != Device::Status::Scheduled;
  });
  device->CancelAllDisplayedNotifications();
  SaveNotifications();
}

// Uses the same pairs form as the Android handler but its own key.
void LocalNotificationsManager::IOSPlatformHandler::SaveNotifications() const {
  PlayerPrefs::SetLocalValue(iosKey, SetText(scheduledNotificationIDs));
}

}  // namespace TambleEngine
