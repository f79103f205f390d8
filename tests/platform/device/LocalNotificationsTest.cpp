// The desktop's notifications: kept in the data folder across runs, told
// Scheduled or Delivered by the fire time, the shown ones cleared.
#include "platform/device/LocalNotifications.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

using Platform::Device::DesktopLocalNotifications;
using Status = Platform::Device::LocalNotifications::Status;
using namespace std::chrono_literals;

// Gives each test an empty folder and a clock that moves only when the test changes now.
class DesktopLocalNotificationsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder.
    folder = std::filesystem::temp_directory_path() / ("tamble-notifications-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  // Each call builds a new object over the same folder, which is what a restart of the game
  // amounts to. The clock callback reads now through this, so a later change of now reaches
  // objects that are already open.
  DesktopLocalNotifications Open() {
    return DesktopLocalNotifications(folder, [this] { return now; });
  }

  std::filesystem::path folder;
  std::chrono::system_clock::time_point now = std::chrono::system_clock::time_point(1000000s);
};

TEST_F(DesktopLocalNotificationsTest, TheStatusFollowsTheFireTimeAcrossRuns) {
  int soon = 0, later = 0;
  {
    // The inner scope destroys the first object before the second one opens the folder.
    auto notifications = Open();
    soon = notifications.SendNotification("Back?", "A day passed", now + 1h, "tamble_game");
    later = notifications.SendNotification("Back?", "Two days", now + 48h, "tamble_game");
    EXPECT_NE(soon, later);
    EXPECT_EQ(notifications.CheckScheduledNotificationStatus(soon), Status::Scheduled);
  }
  // Two hours pass the first fire time (1 h) but not the second (48 h).
  now += 2h;
  auto reopened = Open();
  EXPECT_EQ(reopened.CheckScheduledNotificationStatus(soon), Status::Delivered);
  EXPECT_EQ(reopened.CheckScheduledNotificationStatus(later), Status::Scheduled);
  EXPECT_EQ(reopened.CheckScheduledNotificationStatus(999), Status::Unknown);
  reopened.CancelAllDisplayedNotifications();
  EXPECT_EQ(reopened.CheckScheduledNotificationStatus(soon), Status::Unknown) << "cleared from the tray";
  reopened.CancelNotification(later);
  EXPECT_TRUE(Open().Notifications().empty());
  // The list is empty by now, so a larger id is possible only if the last one given out is stored
  // apart from the notifications.
  EXPECT_GT(Open().SendNotification("a", "b", now, "c"), later) << "ids are not reused";
}

TEST_F(DesktopLocalNotificationsTest, AnUnreadableFileStartsEmpty) {
  std::filesystem::create_directories(folder);
  // This is well-formed JSON, but the id is a string where a number belongs.
  std::ofstream(folder / DesktopLocalNotifications::fileName) << "{\"notifications\": [{\"id\": \"x\"}]}";
  auto notifications = Open();
  EXPECT_TRUE(notifications.Notifications().empty());
  // With nothing taken over from the file, numbering starts again at 1.
  EXPECT_EQ(notifications.SendNotification("a", "b", now + 1h, "c"), 1);
}

}  // namespace
