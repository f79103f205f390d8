// Local notifications: reminders to come back after a day or two and
// free-form ones, scheduled through the device's notification service by
// a handler per platform, remembered across runs in the settings store and
// tidied whenever the player returns (those that fired or vanished are
// forgotten, the tray is cleared). The desktop runs the full handler over
// its own notification form. Nothing in the game schedules one yet.
// Main thread only.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "foundation/TypeName.h"
#include "platform/device/LocalNotifications.h"
#include "shell/scenes/ScenePersistentObject.h"

namespace TambleEngine {

class LocalNotificationsManager : public GraphicalInterface::ScenePersistentObject {
public:
  static constexpr const char* className = "LocalNotificationsManager";
  static constexpr const char* channelId = "tamble_game";
  static constexpr const char* channelTitle = "Tamble Game Notification Channel";
  static constexpr const char* channelDescription = "Generic notifications";
  static constexpr const char* androidKey = "sched_android_notifs";
  static constexpr const char* iosKey = "sched_ios_notifs";
  using TimePoint = std::chrono::system_clock::time_point;
  enum class RuntimePlatform { Desktop = 0, Android = 1, IOS = 2, Other = 3 };

  class NotificationsPlatformHandler {
  public:
    enum class NotificationType { OneDayReminder = 0, TwoDayReminder = 1, Custom = 2 };
    virtual ~NotificationsPlatformHandler() = default;
    virtual void AddNotification(NotificationType type, const std::string& title, const std::string& text,
                                 TimePoint firetime) = 0;
    virtual void CheckNotifications() = 0;
  };
  using NotificationType = NotificationsPlatformHandler::NotificationType;
  class AndroidPlatformHandler;
  class IOSPlatformHandler;

  // The platform's handler: the full one on Android and the desktop, the
  // iOS one on iOS, none (logged) elsewhere.
  void Init() override;
  void AddNotification(NotificationType type, const std::string& title, const std::string& text, TimePoint firetime);
  NotificationsPlatformHandler* PlatformHandler() const { return platformHandler.get(); }

  // The platform this run is on and the device service the full handler
  // uses; the desktop form in the data folder unless a test sets them.
  static RuntimePlatform runtimePlatform;
  static std::function<std::unique_ptr<Platform::Device::LocalNotifications>()> makeDeviceService;

protected:
  // On resume the handler tidies its notifications.
  void OnApplicationPause(bool pause) override;

private:
  std::unique_ptr<NotificationsPlatformHandler> platformHandler;
};

// The full behaviour over the device's notification service.
class LocalNotificationsManager::AndroidPlatformHandler final : public NotificationsPlatformHandler {
public:
  // Registers the channel, reads the stored set, then checks it.
  explicit AndroidPlatformHandler(std::unique_ptr<Platform::Device::LocalNotifications> service);
  void AddNotification(NotificationType type, const std::string& title, const std::string& text,
                       TimePoint firetime) override;
  void CheckNotifications() override;
  void SaveNotifications() const;

  static Platform::Device::LocalNotifications::Channel GameChannel();

  std::set<std::pair<NotificationType, int>> scheduledNotificationIDs;

private:
  void LoadNotifications();
  std::unique_ptr<Platform::Device::LocalNotifications> device;
};

// Schedules and checks nothing.
class LocalNotificationsManager::IOSPlatformHandler final : public NotificationsPlatformHandler {
public:
  void AddNotification(NotificationType, const std::string&, const std::string&, TimePoint) override {}
  void CheckNotifications() override {}
  void SaveNotifications() const;

  std::set<std::pair<NotificationType, std::string>> scheduledNotificationIDs;
};

}  // namespace TambleEngine
