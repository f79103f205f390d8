// The device's local notifications: channels, notifications scheduled for
// a fire time, their status, and the tray of those already shown. The
// desktop form keeps what it scheduled in a file of the data folder and
// tells Scheduled or Delivered by the fire time against its clock; the
// recording form only remembers, for tests. Main thread only.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Platform::Device {

class LocalNotifications {
public:
  using TimePoint = std::chrono::system_clock::time_point;
  enum class Status { Unavailable = -1, Unknown = 0, Scheduled = 1, Delivered = 2 };

  struct Channel {
    std::string id;
    std::string title;
    std::string description;
    int importance = 0;
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    int lockScreenVisibility = 0;
    std::vector<long long> vibrationPattern;
  };

  struct Notification {
    int id = 0;
    std::string title;
    std::string text;
    TimePoint fireTime;
    std::string channelId;
  };

  virtual ~LocalNotifications() = default;
  virtual void RegisterChannel(const Channel& channel) = 0;
  // Schedules the notification on the channel; gives its id.
  virtual int SendNotification(const std::string& title, const std::string& text, TimePoint fireTime,
                               const std::string& channelId) = 0;
  virtual void CancelNotification(int id) = 0;
  virtual Status CheckScheduledNotificationStatus(int id) = 0;
  // Removes the app's notifications already shown from the tray.
  virtual void CancelAllDisplayedNotifications() = 0;
};

// The desktop's notifications: kept in one JSON file, written whole after
// each change; a missing or unreadable file starts empty.
class DesktopLocalNotifications final : public LocalNotifications {
public:
  static constexpr const char* fileName = "local_notifications.json";
  using Clock = std::function<TimePoint()>;

  explicit DesktopLocalNotifications(std::filesystem::path dataFolder, Clock clock = {});

  void RegisterChannel(const Channel& channel) override;
  int SendNotification(const std::string& title, const std::string& text, TimePoint fireTime,
                       const std::string& channelId) override;
  void CancelNotification(int id) override;
  Status CheckScheduledNotificationStatus(int id) override;
  void CancelAllDisplayedNotifications() override;

  const std::vector<Notification>& Notifications() const { return notifications; }
  const std::map<std::string, Channel>& Channels() const { return channels; }

private:
  void Load();
  void Save() const;
  TimePoint Now() const { return clock ? clock() : std::chrono::system_clock::now(); }

  std::filesystem::path file;
  Clock clock;
  int nextId = 1;
  std::vector<Notification> notifications;
  std::map<std::string, Channel> channels;
};

// Remembers every request; a test sets statuses and reads the calls.
class RecordingLocalNotifications final : public LocalNotifications {
public:
  void RegisterChannel(const Channel& channel) override { channels.push_back(channel); }
  int SendNotification(const std::string& title, const std::string& text, TimePoint fireTime,
                       const std::string& channelId) override;
  void CancelNotification(int id) override;
  Status CheckScheduledNotificationStatus(int id) override;
  void CancelAllDisplayedNotifications() override { ++trayClears; }

  std::vector<Channel> channels;
  std::vector<Notification> scheduled;
  std::vector<int> cancelled;
  // Statuses set by the test; Scheduled for a scheduled id otherwise, Unknown for the rest.
  std::map<int, Status> statuses;
  int trayClears = 0;
  int nextId = 100;
};

}  // namespace Platform::Device
