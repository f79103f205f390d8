/*
 * Keeps the scheduled notifications in memory and mirrors them to a JSON file, so that a later run
 * finds the same entries and goes on with fresh ids. The desktop constructor reads the file once;
 * sending, cancelling and clearing the tray change the list first and then write it out in full.
 * Nothing here displays a notification: its status comes from comparing its fire time with the
 * clock. The recording form hands out ids the same way but touches no file.
 */
#include "platform/device/LocalNotifications.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/engine/AtomicFile.h"

namespace Platform::Device {
namespace {

using Json = nlohmann::ordered_json;

// Drops the fraction of a second, so a fire time 10.9 s after the epoch is stored as 10 and comes
// back from Load as 10.
long long Seconds(LocalNotifications::TimePoint time) {
  return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

}  // namespace

DesktopLocalNotifications::DesktopLocalNotifications(std::filesystem::path dataFolder, Clock initialClock)
    : file(std::move(dataFolder) / fileName), clock(std::move(initialClock)) {
  Load();
}

void DesktopLocalNotifications::Load() {
  const auto bytes = Engine::AtomicFile::Read(file);
  if (!bytes) return;
  const Json stored = Json::parse(*bytes, nullptr, false);
  if (!stored.is_object()) return;
  try {
    // Entries collect in a local list, so one with a missing key or a wrong type throws before the
    // member list is touched.
    std::vector<Notification> read;
    for (const auto& entry : stored.value("notifications", Json::array()))
      read.push_back({entry.at("id").get<int>(), entry.at("title").get<std::string>(),
                      entry.at("text").get<std::string>(),
                      TimePoint(std::chrono::seconds(entry.at("fireTime").get<long long>())),
                      entry.at("channel").get<std::string>()});
    notifications = std::move(read);
    nextId = std::max(1, stored.value("nextId", 1));
    // Keeps new ids above each stored one even if the stored counter lags: nextId 3 beside a
    // notification with id 7 gives 8.
    for (const auto& notification : notifications) nextId = std::max(nextId, notification.id + 1);
  } catch (const std::exception&) {
    // Also reached when nextId has the wrong type, after the list was moved in; clearing it makes
    // loading all or nothing.
    notifications.clear();
  }
}

void DesktopLocalNotifications::Save() const {
  Json list = Json::array();
  for (const auto& notification : notifications)
    list.push_back({{"id", notification.id},
                    {"title", notification.title},
                    {"text", notification.text},
                    {"fireTime", Seconds(notification.fireTime)},
                    {"channel", notification.channelId}});
  const std::string text = Json{{"nextId", nextId}, {"notifications", list}}.dump(1);
  std::filesystem::create_directories(file.parent_path());
  Engine::AtomicFile::Write(file, text);
}

// Replaces a channel with the same id. Channels are not part of the saved file, so each run has to
// register its own.
void DesktopLocalNotifications::RegisterChannel(const Channel& channel) { channels[channel.id] = channel; }

int DesktopLocalNotifications::SendNotification(const std::string& title, const std::string& text, TimePoint fireTime,
                                                const std::string& channelId) {
  const int id = nextId++;
  notifications.push_back({id, title, text, fireTime, channelId});
  Save();
  return id;
}

void DesktopLocalNotifications::CancelNotification(int id) {
  std::erase_if(notifications, [id](const Notification& notification) { return notification.id == id; });
  Save();
}

LocalNotifications::Status DesktopLocalNotifications::CheckScheduledNotificationStatus(int id) {
  const auto found = std::find_if(notifications.begin(), notifications.end(),
                                  [id](const Notification& notification) { return notification.id == id; });
  if (found == notifications.end()) return Status::Unknown;
  // A fire time equal to now counts as delivered, the same boundary by which
  // CancelAllDisplayedNotifications removes entries.
  return found->fireTime > Now() ? Status::Scheduled : Status::Delivered;
}

void DesktopLocalNotifications::CancelAllDisplayedNotifications() {
  const TimePoint now = Now();
  std::erase_if(notifications, [now](const Notification& notification) { return notification.fireTime <= now; });
  Save();
}

int RecordingLocalNotifications::SendNotification(const std::string& title, const std::string& text, TimePoint fireTime,
                                                  const std::string& channelId) {
  const int id = nextId++;
  scheduled.push_back({id, title, text, fireTime, channelId});
  return id;
}

void RecordingLocalNotifications::CancelNotification(int id) {
  cancelled.push_back(id);
  std::erase_if(scheduled, [id](const Notification& notification) { return notification.id == id; });
}

LocalNotifications::Status RecordingLocalNotifications::CheckScheduledNotificationStatus(int id) {
  // A status set by the test wins, even for an id that was cancelled or never sent.
  if (const auto found = statuses.find(id); found != statuses.end()) return found->second;
  const bool known = std::any_of(scheduled.begin(), scheduled.end(),
                                 [id](const Notification& notification) { return notification.id == id; });
  return known ? Status::Scheduled : Status::Unknown;
}

}  // namespace Platform::Device
