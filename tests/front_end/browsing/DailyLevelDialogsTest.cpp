// The daily-level pop-ups on the manual clock: closing by the reward card
// once, the pause held while open, the bar held at the amount from before
// the grant while the reward pop-up is open and the particles bringing it
// up after, the non-currency reward, and the claim of the completed set:
// nothing waiting, a failed claim, a claim after a restart, claimed twice.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/support/LogCapture.h"
#include "front_end/browsing/DailyLevelGraphicsManager.h"
#include "front_end/browsing/DailyLevelModel.h"
#include "front_end/browsing/DailyLevelRewardScreen.h"
#include "front_end/browsing/DailyLevelScreen.h"
#include "front_end/support/StoryFixture.h"
#include "progression/DailyLevelGroup.h"
#include "progression/DailyLevelServices.h"

namespace RewardTest {
namespace {

using GI::DailyLevelGraphicsManager;
using GI::DailyLevelModel;
using GI::DailyLevelRewardScreen;
using GI::DailyLevelScreen;
using TambleEngine::DailyLevel;
using TambleEngine::DailyLevelGroup;

// Neither fetch ever calls back, so cards made from this record get no picture and the tests
// depend on no download.
struct QuietRecord final : TambleEngine::BaseMetaData {
  void FetchThumbnail(ThumbnailCallback, bool) override {}
  void FetchAvatarSprite(AvatarCallback) override {}
};

// The daily model over one real group, as the handler's current group.
struct GroupModel final : DailyLevelModel {
  // The set is fixed to ONLINE and the setter ignores its argument, so the failed-claim log below
  // can expect that name.
  GroupType GetCurrentLevelSet() const override { return GroupType::ONLINE; }
  void SetCurrentLevelSet(GroupType) override {}
  // Runs the callback at once without asking IsReady, so these tests never wait for a group.
  void AddOnCurrentGroupReady(std::function<void()> callback) override { callback(); }
  bool IsReady() const override { return group->IsReady(); }
  bool IsCompleted() const override { return group->IsCompleted(); }
  std::optional<LevelList> GetDailyLevels() const override { return group->GetDailyLevels(false); }
  std::optional<DailyLevelGroup::Reward> GetCurrentReward() const override { return group->GetCurrentReward(); }
  bool TryClaimReward() override { return group->TryClaimReward(); }
  // Null until Login assigns it. The methods above use it without a check, so a test that goes
  // through the model has to call Login first.
  std::shared_ptr<DailyLevelGroup> group;
};

class DailyLevelDialogsTest : public StoryFixture {
protected:
  void SetUp() override {
    StoryFixture::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so this one has to
    // stop by itself before it builds on a half-made fixture.
    if (HasFatalFailure()) return;
    TambleEngine::DailyLevelServices::Install(std::make_unique<TambleEngine::DailyLevelServices>());
    auto installed = std::make_unique<GroupModel>();
    // The raw pointer is taken before ownership moves into Install. It stays usable until TearDown
    // installs null.
    model = installed.get();
    DailyLevelModel::Install(std::move(installed));
  }
  void TearDown() override {
    DailyLevelModel::Install(nullptr);
    TambleEngine::DailyLevelServices::Install(nullptr);
    StoryFixture::TearDown();
  }

  // Makes one level for each flag, numbered from 0: {true, false} gives daily0 completed and
  // daily1 not.
  static std::vector<DailyLevelGroup::LevelPtr> Levels(std::vector<bool> completed) {
    std::vector<DailyLevelGroup::LevelPtr> levels;
    for (std::size_t i = 0; i < completed.size(); ++i) {
      auto record = std::make_shared<QuietRecord>();
      record->uuid = "daily" + std::to_string(i);
      record->name = "Daily " + std::to_string(i);
      levels.push_back(std::make_shared<DailyLevel>(record, completed[i]));
    }
    return levels;
  }
  // The group as the cloud's record builds it at login.
  void Login(std::vector<bool> completed, std::optional<bool> claimed) {
    model->group =
        std::make_shared<DailyLevelGroup>(Levels(std::move(completed)), DailyLevelGroup::RewardData{"GOLD", 100},
                                          DailyLevelGroup::Claim{"daily", "2026-12-27", claimed});
  }
  static DailyLevelGroup::Reward Gold(int amount) { return {Item("GOLD"), amount}; }
  static int State(DailyLevelScreen& screen) { return screen.animHandler->Get().GetInteger("STATE"); }
  // A closed dialog's object lives on for about 0.45 seconds while it closes, so screens already
  // being destroyed are left out.
  static std::vector<DailyLevelRewardScreen*> OpenRewardScreens() {
    std::vector<DailyLevelRewardScreen*> open;
    for (auto* screen : Platform::Engine::World::FindComponents<DailyLevelRewardScreen>(false))
      if (!screen->IsDestroying()) open.push_back(screen);
    return open;
  }

  GroupModel* model = nullptr;
};

TEST_F(DailyLevelDialogsTest, TheRewardCardClosesEitherDialogOnceAndTheRemovalFollows045sLater) {
  for (const char* name : {DailyLevelScreen::infoTemplate, DailyLevelRewardScreen::rewardTemplate}) {
    SCOPED_TRACE(name);
    DailyLevelScreen& screen = Track(DailyLevelScreen::CreateStandardConfirmScreen(name));
    EXPECT_FALSE(screen.GetSceneObject().ActiveSelf()) << "inactive until set";
    // Two levels are given to a dialog with three cards, so the third card must be hidden. The
    // empty reward text hides its label in the same way.
    screen.Set(Levels({true, false}), Gold(100), DailyLevelScreen::infoTextBeforeCompleted, "", false);
    EXPECT_TRUE(GI::UIHandler::IsUILocked()) << "page changes wait while it is open";
    EXPECT_EQ(screen.infoText->Text(), DailyLevelScreen::infoTextBeforeCompleted);
    EXPECT_EQ(State(screen), DailyLevelScreen::shownState);
    ASSERT_EQ(screen.metaDataInterfaces.size(), 3u);
    EXPECT_TRUE(screen.metaDataInterfaces[1]->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(screen.metaDataInterfaces[2]->GetSceneObject().ActiveSelf()) << "no third level";
    EXPECT_FALSE(screen.rewardInfoText->GetSceneObject().ActiveSelf());

    // The press has to come after the cool-down to count as a real one.
    PastCoolDown();
    // The handle can still be asked whether the object is gone after its removal; a plain
    // reference could not.
    const Platform::Engine::Handle<Platform::Engine::SceneObject> object(&screen.GetSceneObject());
    Press(*screen.rewardInterface);
    EXPECT_EQ(answers, std::vector<std::string>{"destroyed"});
    EXPECT_FALSE(GI::UIHandler::IsUILocked()) << "lifted as closing starts";
    EXPECT_EQ(State(screen), DailyLevelScreen::closingState);
    EXPECT_FALSE(screen.DestroyInterface()) << "a second close does nothing";
    Press(*screen.rewardInterface);
    EXPECT_EQ(answers.size(), 1u);
    // 0.4 seconds is short of the 0.45 second removal and the further 0.06 brings the total to
    // 0.46, so the two waits bracket the moment.
    Wait(0.4);
    EXPECT_FALSE(object.IsDestroyed());
    Wait(0.06);
    EXPECT_TRUE(object.IsDestroyed());
    // The list is shared by both passes, and the second expects exactly one "destroyed" again.
    answers.clear();
  }
}

TEST_F(DailyLevelDialogsTest, TooFewCardsShowTheFirstLevelsWithAnError) {
  TestSupport::LogCapture log;
  DailyLevelScreen* screen = DailyLevelScreen::CreateStandardConfirmScreen(DailyLevelScreen::infoTemplate);
  ASSERT_NE(screen, nullptr);
  // Four levels meet three cards: the first three are shown, the completed fourth is dropped, and
  // one error is logged.
  screen->Set(Levels({false, false, false, true}), Gold(100), "", "", true);
  EXPECT_EQ(log.Count(std::string(DailyLevelScreen::className) + DailyLevelScreen::tooFewInterfaces), 1u);
  for (const auto& card : screen->metaDataInterfaces) EXPECT_TRUE(card->GetSceneObject().ActiveSelf());
}

TEST_F(DailyLevelDialogsTest, AGoldRewardShowsTheAmountBeforeTheGrantUntilClosedThenTheParticlesBringItUp) {
  DailyLevelRewardScreen* screen =
      DailyLevelRewardScreen::CreateStandardConfirmScreen(DailyLevelRewardScreen::rewardTemplate);
  ASSERT_NE(screen, nullptr);
  screen->Set(Levels({true, true, true}), Gold(100), "Your Reward:", "Gold", false);
  // The player's gold of 250 already includes the reward, so the bar has to show 250 - 100 = 150
  // until the pop-up is closed.
  EXPECT_EQ(Shown(CurrencyType::GOLD), 150);
  Wait(0.1);
  EXPECT_EQ(Shown(CurrencyType::GOLD), 150) << "still the amount before the grant a few frames later";
  EXPECT_EQ(Shown(CurrencyType::GEM), 20) << "the other currency is left alone";
  PastCoolDown();
  Press(*screen->rewardInterface);
  // The amount climbs as the particles arrive, so the test polls for up to 600 frames instead of
  // expecting 250 straight after the press.
  EXPECT_TRUE(FramesUntil([] { return Shown(CurrencyType::GOLD) == 250; }, 600)) << Shown(CurrencyType::GOLD);
}

TEST_F(DailyLevelDialogsTest, ANonCurrencyRewardOnlyAsksTheBarToHide) {
  GI::CurrencyManager::SetVisible(true, true, true);
  DailyLevelRewardScreen* screen =
      DailyLevelRewardScreen::CreateStandardConfirmScreen(DailyLevelRewardScreen::rewardTemplate);
  ASSERT_NE(screen, nullptr);
  screen->Set(Levels({true, true, true}), {Item("AVATAR_BEAR"), 1}, "Your Reward:", "Bear", false);
  EXPECT_TRUE(GI::CurrencyManager::GetAbsoluteVisible()) << "the hide request leaves the setting alone";
  // The setting is changed while the pop-up is open. Had opening it stored the earlier true,
  // closing would bring that back and the last visibility check would fail.
  GI::CurrencyManager::SetVisible(false, true, true);
  PastCoolDown();
  Press(*screen->rewardInterface);
  Wait(0.6);
  EXPECT_FALSE(GI::CurrencyManager::GetAbsoluteVisible()) << "nothing was remembered to restore";
  // An avatar is no currency, so nothing is held back and the bar shows the full 250.
  EXPECT_EQ(Shown(CurrencyType::GOLD), 250);
}

TEST_F(DailyLevelDialogsTest, NothingWaitingRunsTheCallerAtOnceAndOpensNothing) {
  // All levels are completed but the record says the reward was already claimed, so the caller
  // runs at once.
  Login({true, true, true}, true);
  DailyLevelGraphicsManager::TryClaimAndDisplayDailyLevelsCompletedScreen(Note("done"));
  EXPECT_EQ(answers, std::vector<std::string>{"done"});
  EXPECT_TRUE(OpenRewardScreens().empty());
  EXPECT_TRUE(grants.empty());
}

TEST_F(DailyLevelDialogsTest, AFailedClaimKeepsTheFlagOpensNothingAndRunsTheCallerAtOnce) {
  TestSupport::LogCapture log;
  // The middle level is unfinished, so the group refuses the claim even though the next line
  // forces the flag on.
  Login({true, false, true}, false);
  DailyLevelGraphicsManager::SetHasRewardToClaim(true);
  DailyLevelGraphicsManager::TryClaimAndDisplayDailyLevelsCompletedScreen(Note("done"));
  EXPECT_EQ(answers, std::vector<std::string>{"done"});
  EXPECT_TRUE(DailyLevelGraphicsManager::HasRewardToClaim()) << "left for a later try";
  EXPECT_TRUE(OpenRewardScreens().empty());
  EXPECT_EQ(
      log.Count(std::string(DailyLevelGraphicsManager::className) + ": Tried claiming reward of: ONLINE. But failed."),
      1u);
}

TEST_F(DailyLevelDialogsTest, ARewardCompletedBeforeARestartIsOfferedAfterItAndGrantedOnce) {
  // The set was completed in the last run, the claim never made; this run
  // starts with a fresh flag and the cloud's record says it is unclaimed.
  ASSERT_FALSE(DailyLevelGraphicsManager::HasRewardToClaim());
  // The flag was checked to be false just before, so it is the unclaimed record that turns it on
  // here.
  Login({true, true, true}, false);
  EXPECT_TRUE(DailyLevelGraphicsManager::HasRewardToClaim()) << "offered again";

  DailyLevelGraphicsManager::TryClaimAndDisplayDailyLevelsCompletedScreen(Note("first"));
  // The grant happens when the claim is made, not when the pop-up closes.
  ASSERT_EQ(grants.size(), 1u);
  EXPECT_EQ(grants[0].cause, "daily");
  EXPECT_FALSE(DailyLevelGraphicsManager::HasRewardToClaim());
  const auto open = OpenRewardScreens();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0]->infoText->Text(), DailyLevelGraphicsManager::claimedInfoText);
  EXPECT_TRUE(answers.empty()) << "the caller waits for the pop-up";

  DailyLevelGraphicsManager::TryClaimAndDisplayDailyLevelsCompletedScreen(Note("second"));
  // With the flag forced on, the claim is tried again, but the group has already been claimed. No
  // second grant follows and the caller "third" runs at once.
  DailyLevelGraphicsManager::SetHasRewardToClaim(true);  // a stale hint asks once more
  DailyLevelGraphicsManager::TryClaimAndDisplayDailyLevelsCompletedScreen(Note("third"));
  EXPECT_EQ(grants.size(), 1u) << "granted once";
  EXPECT_EQ(answers, (std::vector<std::string>{"second", "third"}));

  PastCoolDown();
  Press(*open[0]->rewardInterface);
  // The first caller was held back by its pop-up, so it runs last, after "second" and "third".
  EXPECT_EQ(answers.back(), "first");
}

}  // namespace
}  // namespace RewardTest

namespace RewardTest {
namespace {

TEST_F(DailyLevelDialogsTest, TheInfoDialogShowsTheDaysLevelsOverTheRewardInTheGamesLook) {
  DailyLevelScreen* screen = DailyLevelScreen::CreateStandardConfirmScreen(DailyLevelScreen::infoTemplate);
  ASSERT_NE(screen, nullptr);
  screen->Set(Levels({true, false, false}), Gold(100), DailyLevelScreen::infoTextBeforeCompleted, "", false);
  // Lets the opening animation finish, so the picture does not catch the dialog halfway.
  Wait(0.6);
  RenderTest::ExpectMatchesReference(UITest::RenderUI(), "daily_level_info_screen",
                                     RenderTest::SourceDir() / "tests/front_end/reference");
}

}  // namespace
}  // namespace RewardTest
