// The new-item badges: which items are badged, the flags, consuming and
// clearing, and the stored form loaded at start and saved within 5 frames.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/support/LogCapture.h"
#include "front_end/support/RewardFixture.h"
#include "platform/engine/FrameDriver.h"

namespace RewardTest {
namespace {

using Error = TambleEngine::Debug::LogType;
using Stored = RewardPingManager::NewRewards;

std::string Saved() { return TambleEngine::PlayerPrefs::GetLocalValue(RewardPingManager::newRewardsPath, "<none>"); }

class RewardPingManagerTest : public RewardFixture {};

TEST_F(RewardPingManagerTest, OnlyAvatarsAndSkinsAreBadgedOnceAndNeverCurrenciesOrBundles) {
  int added = 0;
  // Counts notifications, to show that the second registration of the same avatar is silent.
  RewardPingManager::OnNewRewardAdded() = [&] { ++added; };
  RewardPingManager::RegisterNewReward(Item("GOLD"));
  RewardPingManager::RegisterNewReward(Item("BUNDLE_PARTY"));
  // Carries the Avatar tag as well, so an empty badge list shows that Bundle overrules it.
  RewardPingManager::RegisterNewReward(Made("BUNDLED_AVATAR", {"Avatar", "Bundle"}));
  // Tags are compared whole: AvatarBorder begins with Avatar but does not count as one.
  RewardPingManager::RegisterNewReward(Made("BORDER", {"AvatarBorder"}));
  EXPECT_TRUE(Badges().empty());
  EXPECT_FALSE(RewardPingManager::HasNewAvatar());

  RewardPingManager::RegisterNewReward(Item("AVATAR_ALIEN"));
  RewardPingManager::RegisterNewReward(Item("AVATAR_ALIEN"));
  EXPECT_EQ(Badges(), (std::vector<std::string>{"AVATAR_ALIEN"}));
  EXPECT_EQ(added, 1);
  EXPECT_TRUE(RewardPingManager::HasNewAvatar());
  EXPECT_FALSE(RewardPingManager::HasNewSkin());

  RewardPingManager::RegisterNewReward(Made("BOTH", {"Avatar", "Skin"}));
  EXPECT_TRUE(RewardPingManager::HasNewSkin()) << "one item with both tags sets both flags";
  // Tags are listed badge by badge without removing repeats: Avatar from the alien, then Avatar
  // and Skin from the second item.
  EXPECT_EQ(RewardPingManager::GetNewRewardTags(), (std::vector<std::string>{"Avatar", "Avatar", "Skin"}));
}

TEST_F(RewardPingManagerTest, DrawingATileConsumesItsBadgeAndTheFlagFollows) {
  RewardPingManager::RegisterNewReward(Item("AVATAR_ALIEN"));
  RewardPingManager::RegisterNewReward(Item("HEAD_BEANIE"));
  // With false the call only looks and the badge stays; with true, as on the next line, it reports
  // the badge and removes it.
  EXPECT_TRUE(RewardPingManager::GetNewReward("AVATAR_ALIEN", false));
  EXPECT_TRUE(RewardPingManager::GetNewReward("AVATAR_ALIEN", true));
  EXPECT_FALSE(RewardPingManager::GetNewReward("AVATAR_ALIEN", false)) << "shown as new once";
  // The alien was the only avatar badge, so its flag falls. The beanie still holds up the skin
  // flag.
  EXPECT_FALSE(RewardPingManager::HasNewAvatar());
  EXPECT_TRUE(RewardPingManager::HasNewSkin());

  // An achievement badges only what the player's inventory holds.
  ::Achievement claimed;
  // The bear is owned, the cat is not, and gold is a currency, so only the bear joins the beanie.
  claimed.rewards = {{"AVATAR_BEAR", 1}, {"AVATAR_CAT", 1}, {"GOLD", 5}};
  RewardPingManager::RegisterNewRewards(claimed);
  EXPECT_EQ(Badges(), (std::vector<std::string>{"HEAD_BEANIE", "AVATAR_BEAR"}));
}

TEST_F(RewardPingManagerTest, ChangesAreStoredWithinFiveFramesAndClearingEverythingStoresEmpty) {
  RewardPingManager::RegisterNewReward(Item("AVATAR_ALIEN"));
  // Registering only marks the change; the write comes some frames later, so several changes can
  // share one save.
  EXPECT_EQ(Saved(), "<none>");
  Frames(5);
  // A record is the key followed by its tags, separated by bars and ended by a star. The closing
  // star is written even for a single record.
  EXPECT_EQ(Saved(), "AVATAR_ALIEN|Avatar*");
  // A null list clears every badge, whereas a list of keys, as used further down, clears just
  // those.
  RewardPingManager::ClearNewRewards(nullptr);
  EXPECT_FALSE(RewardPingManager::HasNewAvatar());
  Frames(5);
  EXPECT_EQ(Saved(), "");

  RewardPingManager::RegisterNewReward(Item("AVATAR_CAT"));
  RewardPingManager::RegisterNewReward(Item("HEAD_BEANIE"));
  const std::vector<std::string> seen{"AVATAR_CAT"};
  RewardPingManager::ClearNewRewards(&seen);
  EXPECT_EQ(Badges(), (std::vector<std::string>{"HEAD_BEANIE"}));
  // Saves directly, without waiting for the frames that the delayed write needs.
  RewardPingManager::Instance()->Save();
  EXPECT_EQ(Saved(), "HEAD_BEANIE|Skin|Head*");
}

TEST_F(RewardPingManagerTest, PausingTheApplicationStoresAtOnce) {
  RewardPingManager::RegisterNewReward(Item("HEAD_CROWN"));
  Platform::Engine::FrameDriver::NotifyApplicationPause(true);
  // No frame has run since the badge was added, so the value can only have been written by the
  // pause.
  EXPECT_EQ(Saved(), "HEAD_CROWN|Skin|Head*");
  Platform::Engine::FrameDriver::NotifyApplicationPause(false);
}

// The stored value the manager finds at start.
struct StoredCase {
  const char* name;
  std::string value;
  // Compared only when overflow is false; for the overflowing case the test checks the record
  // count instead.
  Stored loaded;
  bool overflow;
  // What StoredForm makes of the loaded records. It can differ from value: "a|Skin||x*" loads
  // without the empty tag and comes back as "a|Skin|x*".
  std::string rewritten;
};

// Builds "k0|Avatar*k1|Avatar*" and so on up to k15, enough records to set off the overflow
// message.
std::string SixteenRecords() {
  std::string value;
  for (int i = 0; i < 16; ++i) value += "k" + std::to_string(i) + "|Avatar*";
  return value;
}

class RewardPingLoadTest : public RewardFixture, public ::testing::WithParamInterface<StoredCase> {
protected:
  // The manager loads its records as it starts, so both the stored value and the log capture must
  // be in place before that. The capture is optional so that it can begin here and not at
  // construction.
  void BeforeManagers() override {
    TambleEngine::PlayerPrefs::SetLocalValue(RewardPingManager::newRewardsPath, GetParam().value);
    log.emplace();
  }
  std::optional<TestSupport::LogCapture> log;
};

TEST_P(RewardPingLoadTest, TheStoredFormLoadsAndIsWrittenBackUnchanged) {
  const StoredCase& stored = GetParam();
  const Stored loaded = RewardPingManager::GetNewRewards();
  if (stored.overflow) {
    EXPECT_EQ(loaded.size(), 16u) << "the records are kept";
  } else {
    EXPECT_EQ(loaded, stored.loaded);
  }
  EXPECT_EQ(log->Contains(std::string(RewardPingManager::className) +
                              ": Loading new rewards but the file is overflowing with saved rewards. Maybe they are "
                              "not being cleared properly.",
                          Error::Error),
            stored.overflow);
  EXPECT_EQ(RewardPingManager::StoredForm(loaded), stored.rewritten);
  // Long enough for a pending save to happen. Even "***", which loads as no records at all, must
  // still be stored as it was.
  Frames(5);
  EXPECT_EQ(Saved(), stored.value) << "nothing changed, nothing rewritten";
}

INSTANTIATE_TEST_SUITE_P(
    Values, RewardPingLoadTest,
    ::testing::Values(StoredCase{"TwoRecords",
                                 "a1|Avatar|Common*s7|Skin*",
                                 {{"a1", {"Avatar", "Common"}}, {"s7", {"Skin"}}},
                                 false,
                                 "a1|Avatar|Common*s7|Skin*"},
                      StoredCase{"Empty", "", {}, false, ""}, StoredCase{"OnlyStars", "***", {}, false, ""},
                      StoredCase{"EmptyTagsDropped", "a|Skin||x*", {{"a", {"Skin", "x"}}}, false, "a|Skin|x*"},
                      StoredCase{"Sixteen", SixteenRecords(), {}, true, SixteenRecords()}),
    [](const ::testing::TestParamInfo<StoredCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace RewardTest
