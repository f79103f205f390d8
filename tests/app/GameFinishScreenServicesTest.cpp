// The finish screens' contest vote as the game gives it: the current
// contest with its phase, and the vote dialog opened for that contest with
// its vote reward.
#include "app/GameFinishScreenServices.h"

#include <gtest/gtest.h>

#include "front_end/contests/ContestTemplates.h"
#include "front_end/rewards/RewardTemplates.h"
#include "progression/Items/InventoryItemClasses.h"
#include "shell/pages/LevelMetaData.h"
#include "shell/utility/UtilityTemplates.h"
#include "widgets/support/DialogFixture.h"

namespace {

namespace GI = TambleEngine::GraphicalInterface;
using GI::Events::EventLevelVoteScreen;
using GI::Events::EventManager;
using namespace std::chrono_literals;

class GameFinishScreenServicesTest : public DialogFixture {
protected:
  void SetUp() override {
    DialogFixture::SetUp();
    GI::RewardTemplates::Register();
    GI::Events::ContestTemplates::Register();
    contest = std::make_shared<EventManager::Event>();
    contest->id = 11;
    contest->scoreTypeNameList = {"Fun", "Looks", "Idea"};
    // One reading of the clock serves all three limits. The contest opened 72 hours ago, closed 24
    // hours ago and is validated for another 24, so its phase is Validation with a full day's
    // margin on both sides.
    const auto now = EventManager::utcNow();
    contest->openAt = now - 72h;
    contest->openUntil = now - 24h;
    contest->validateUntil = now + 24h;
    auto gold = std::make_shared<TambleEngine::Items::AvatarItem>();
    gold->key = "GOLD";
    contest->voteRewardList = {{gold, 5}};
  }
  void TearDown() override {
    // The current contest is static state. It is cleared first, so that the next test starts
    // without one, and the templates are then unregistered in the reverse order of SetUp.
    EventManager::SetCurrentEvent(nullptr);
    GI::Events::ContestTemplates::Unregister();
    GI::RewardTemplates::Unregister();
    DialogFixture::TearDown();
  }
  static std::vector<EventLevelVoteScreen*> Dialogs() {
    return GI::Utility::GetAllObjectsInScene<EventLevelVoteScreen>();
  }

  GI::GameFinishScreenServices services;
  std::shared_ptr<EventManager::Event> contest;
};

TEST_F(GameFinishScreenServicesTest, TheCurrentContestAndItsVoteDialog) {
  // Without a current contest the result is empty, so callers must test it before they read an id
  // or a phase.
  EXPECT_FALSE(services.CurrentContest());
  EventManager::SetCurrentEvent(contest);
  const auto current = services.CurrentContest();
  ASSERT_TRUE(current);
  EXPECT_EQ(current->id, 11);
  EXPECT_EQ(current->phase, GI::FinishScreenServices::ContestPhase::Validation);

  auto level = std::make_shared<TambleEngine::LevelMetaData>();
  level->uuid = "levels/bob/Entry.lvl";
  // Only the id differs here, 12 against the current 11, while the phase is the right one. That
  // shows the id alone is enough to keep the dialog closed.
  services.OpenVoteDialog({12, current->phase}, level, "Event/VoteQuestion", "Event/VoteToGainReward");
  EXPECT_TRUE(Dialogs().empty()) << "not for another contest than the current one";
  services.OpenVoteDialog(*current, level, "Event/VoteQuestion", "Event/VoteToGainReward");
  // The size is asserted before the first dialog is dereferenced; the same holds for the reward
  // list before its display is read.
  ASSERT_EQ(Dialogs().size(), 1u);
  EventLevelVoteScreen& dialog = *Dialogs()[0];
  EXPECT_EQ(dialog.e, contest);
  EXPECT_EQ(dialog.metaData, level);
  ASSERT_EQ(dialog.voteRewardList.size(), 1u);
  EXPECT_TRUE(dialog.rewardDisplays[0]->GetSceneObject().ActiveSelf());
}

}  // namespace
