// Local notifications over a recording device: one reminder of each kind,
// the set kept across runs, and the tidying at each resume.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "foundation/PlayerPrefs.h"
#include "foundation/support/CapturedLog.h"
#include "platform/device/LocalNotifications.h"
#include "progression/Notifications/LocalNotificationsManager.h"
#include "shell/support/ShellFixture.h"

namespace {

using TambleEngine::LocalNotificationsManager;
using TambleEngine::PlayerPrefs;
using Type = LocalNotificationsManager::NotificationType;
using Device = Platform::Device::RecordingLocalNotifications;
using namespace std::chrono_literals;

// Makes the pause handler callable, so that a test can play the part of the platform and send
// pause and resume itself.
class TestableManager final : public LocalNotificationsManager {
public:
  using LocalNotificationsManager::OnApplicationPause;
};

class LocalNotificationsManagerTest : public ShellTest::ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    // The manager asks this hook for its device service and owns the result. The fixture keeps
    // only a raw pointer to the latest device, which is valid while the manager that received it
    // lives, so tests hold on to the manager they inspect.
    LocalNotificationsManager::makeDeviceService = [this] {
      auto made = std::make_unique<Device>();
      device = made.get();
      return made;
    };
  }
  void TearDown() override {
    // The platform is static and one test changes it, so it is put back for the tests that follow.
    LocalNotificationsManager::runtimePlatform = LocalNotificationsManager::RuntimePlatform::Desktop;
    ShellFixture::TearDown();
  }
  std::unique_ptr<TestableManager> Start() {
    auto manager = std::make_unique<TestableManager>();
    manager->Init();
    return manager;
  }
  // Counts what was saved to the preferences, not what the handler holds in memory, so a change
  // that is never saved shows up as a wrong count.
  std::size_t Stored() const {
    const auto text = PlayerPrefs::GetLocalValue(LocalNotificationsManager::androidKey, "");
    return TambleEngine::Json::parse(text)["pairs"].size();
  }

  // A fixed time, 100000 seconds after the epoch, which keeps the tests independent of the real
  // clock. Only the offsets added to it matter.
  const std::chrono::system_clock::time_point tomorrow = std::chrono::system_clock::time_point(100000s);
  Device* device = nullptr;
};

TEST_F(LocalNotificationsManagerTest, TheChannelIsRegisteredAtStartWithItsFields) {
  const auto manager = Start();
  // The manager registers its channel during Init, so it is there before the first notification
  // names it.
  ASSERT_EQ(device->channels.size(), 1u);
  const auto& channel = device->channels[0];
  EXPECT_EQ(channel.id, "tamble_game");
  EXPECT_EQ(channel.title, "Tamble Game Notification Channel");
  EXPECT_EQ(channel.description, "Generic notifications");
  EXPECT_EQ(channel.importance, 4);
  EXPECT_EQ(channel.lockScreenVisibility, 1);
  EXPECT_FALSE(channel.canBypassDnd || channel.canShowBadge || channel.enableLights || channel.enableVibration);
  EXPECT_EQ(device->trayClears, 1) << "a start also clears the tray";
}

TEST_F(LocalNotificationsManagerTest, OneReminderOfAKindStaysAndCustomOnesAddUp) {
  const auto manager = Start();
  manager->AddNotification(Type::OneDayReminder, "Come back", "Draw a level", tomorrow);
  // A second reminder of the same kind replaces the first: the one with id 100 is cancelled and
  // this one scheduled. The two Custom ones share a kind as well but are both kept.
  manager->AddNotification(Type::OneDayReminder, "Come back", "Draw another", tomorrow + 1h);
  manager->AddNotification(Type::Custom, "News", "One", tomorrow);
  manager->AddNotification(Type::Custom, "News", "Two", tomorrow);
  EXPECT_EQ(device->cancelled, (std::vector<int>{100}));
  // Four were added and one cancelled, which leaves three on the device and three in the stored
  // set. The replacement comes first because the cancelled entry is gone from the list.
  ASSERT_EQ(device->scheduled.size(), 3u);
  EXPECT_EQ(device->scheduled[0].text, "Draw another");
  EXPECT_EQ(device->scheduled[0].channelId, "tamble_game");
  EXPECT_EQ(Stored(), 3u);
}

TEST_F(LocalNotificationsManagerTest, AfterDeliveryTheNextResumeDropsItAndClearsTheTray) {
  const auto first = Start();
  first->AddNotification(Type::TwoDayReminder, "Come back", "Two days", tomorrow);
  first->AddNotification(Type::Custom, "News", "Later", tomorrow + 24h);
  // The id is read from the device because AddNotification is not asked for it here; the status
  // below must be set under exactly this id.
  const int delivered = device->scheduled[0].id;
  device->statuses[delivered] = Platform::Device::LocalNotifications::Status::Delivered;
  const int clears = device->trayClears;
  first->OnApplicationPause(true);
  // The count is compared with the one taken just before, since the start has already cleared the
  // tray once.
  EXPECT_EQ(device->trayClears, clears) << "pausing tidies nothing";
  first->OnApplicationPause(false);
  EXPECT_EQ(device->trayClears, clears + 1);
  auto* handler = dynamic_cast<LocalNotificationsManager::AndroidPlatformHandler*>(first->PlatformHandler());
  ASSERT_TRUE(handler);
  // Of the two reminders the delivered one is dropped and the later one stays, both in memory and
  // in the preferences.
  EXPECT_EQ(handler->scheduledNotificationIDs.size(), 1u);
  EXPECT_EQ(Stored(), 1u);

  // This start creates a new device and moves the fixture's pointer to it. The stored set still
  // holds one entry, but the new device has no status for its id.
  const auto next = Start();
  auto* reread = dynamic_cast<LocalNotificationsManager::AndroidPlatformHandler*>(next->PlatformHandler());
  EXPECT_EQ(reread->scheduledNotificationIDs.size(), 0u)
      << "the next run's device knows none of them, so the checked set is empty";
}

TEST_F(LocalNotificationsManagerTest, AStoredSetIsReadBackAndAMissingOrBrokenOneStartsEmpty) {
  // The second number of each pair is the id the device is asked about, matching the statuses
  // given below.
  PlayerPrefs::SetLocalValue(LocalNotificationsManager::androidKey, R"({"pairs": [[0, 100], [2, 101]]})");
  // The device must already know both ids as scheduled when the manager starts, because the check
  // at start drops the ones it does not know.
  LocalNotificationsManager::makeDeviceService = [this] {
    auto made = std::make_unique<Device>();
    made->statuses = {{100, Platform::Device::LocalNotifications::Status::Scheduled},
                      {101, Platform::Device::LocalNotifications::Status::Scheduled}};
    device = made.get();
    return made;
  };
  // When called with Start() directly, the temporary manager lives until the end of the full
  // expression, so the returned pointer may be used there but must not be stored.
  auto handler = [](const std::unique_ptr<TestableManager>& manager) {
    return dynamic_cast<LocalNotificationsManager::AndroidPlatformHandler*>(manager->PlatformHandler());
  };
  EXPECT_EQ(handler(Start())->scheduledNotificationIDs.size(), 2u);

  // The stored texts fail at different depths: no JSON at all, a well-formed pair that is not
  // accepted, and a "pairs" member that is not a list. Each must give an empty set and exactly one
  // warning.
  for (const char* stored : {"not json", R"({"pairs": [[9, 1]]})", R"({"pairs": 3})"}) {
    PlayerPrefs::SetLocalValue(LocalNotificationsManager::androidKey, stored);
    TestSupport::CapturedLog log;
    EXPECT_EQ(handler(Start())->scheduledNotificationIDs.size(), 0u) << stored;
    EXPECT_EQ(log.Warnings().size(), 1u) << stored;
    EXPECT_EQ(PlayerPrefs::GetLocalValue(LocalNotificationsManager::androidKey, ""), R"({"pairs":[]})")
        << "rewritten at the next save";
  }
  // With the key gone altogether the start must also give an empty set, which is the state of a
  // first run.
  PlayerPrefs::DeleteLocalValues();
  EXPECT_EQ(handler(Start())->scheduledNotificationIDs.size(), 0u);
}

TEST_F(LocalNotificationsManagerTest, OtherPlatformsHaveTheirOwnOrNoHandler) {
  // The platform is set before Start, because the handler is chosen during Init.
  LocalNotificationsManager::runtimePlatform = LocalNotificationsManager::RuntimePlatform::IOS;
  auto ios = Start();
  EXPECT_NE(dynamic_cast<LocalNotificationsManager::IOSPlatformHandler*>(ios->PlatformHandler()), nullptr);
  ios->AddNotification(Type::Custom, "a", "b", tomorrow);
  // The pointer is still null because no manager in this test has asked the hook for a device.
  EXPECT_EQ(device, nullptr) << "iOS schedules nothing";
  LocalNotificationsManager::runtimePlatform = LocalNotificationsManager::RuntimePlatform::Other;
  TestSupport::CapturedLog log;
  auto other = Start();
  EXPECT_EQ(other->PlatformHandler(), nullptr);
  // Without a handler the call must do nothing and not fail, and the manager still counts as
  // initialized.
  other->AddNotification(Type::Custom, "a", "b", tomorrow);
  EXPECT_TRUE(other->IsInitialized());
  EXPECT_EQ(log.Of(TambleEngine::Debug::LogType::Log),
            (std::vector<std::string>{"Non-compatible runtime platform. Not currently running iOS or Android."}));
}

}  // namespace
