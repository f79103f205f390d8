/*
 * Follows a player's rank from the server's record through gains of XP to the rank-up screen, with
 * the cloud replaced by a recorder. InitializeFromServer sets the rank, the XP in it and the
 * total; AddXP then reports the gain, climbs and grants the reward of each rank left, and the last
 * climb waits until DisplayLastRankUp shows it. RankManager's state is static, so tests that
 * depend on it load a catalog and initialize first. Reports, grants and toasts go into one shared
 * log, which lets the tests check their order as well as their content.
 */
#include "progression/RankManager.h"

#include <gtest/gtest.h>

#include "foundation/support/LogCapture.h"
#include "platform/ui/EventSystem.h"
#include "progression/RankUpConfirmScreen.h"
#include "progression/support/RankFixture.h"
#include "platform/engine/World.h"
#include "platform/ui/Input.h"
#include "shell/utility/UtilityCoroutine.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "shell/widget_bases/NonDrawingGraphic.h"

namespace {

using namespace ProgressionTest;
using TambleEngine::GraphicalInterface::BaseInterface;
using TambleEngine::GraphicalInterface::RankUpConfirmScreen;

class RankManagerTest : public RankFixture {};

TEST_F(RankManagerTest, AGainClimbsThroughTheRanksGrantingEachLeftRankAfterTheReport) {
  LoadRankCatalog();
  // The new level is worth 350 XP: 50 + 350 = 400, less 100 for rank 1 and 200 for rank 2, leaves
  // 100 in rank 3. The total goes from 100 to 450.
  RankManager::InitializeFromServer(1, 50, 100);
  RankManager::AddXP("newLevel", false, false, "levels/a/Hills.lvl");
  const auto& state = RankManager::GetCurrentRankState();
  EXPECT_EQ(state.rank, 3);
  EXPECT_EQ(state.XP, 100);
  EXPECT_EQ(state.nextRankXPRequirement, 300);
  EXPECT_EQ(state.informationText, "New!");
  EXPECT_EQ(RankManager::TotalXP(), 450);
  EXPECT_EQ(log, (std::vector<std::string>{"report xp#newLevel#levels/a/Hills.lvl", "grant rank 1: GOLDx10",
                                           "grant rank 2: GRASSx1"}))
      << "the cloud hears of the gain before the rewards it unlocks";
  // One gain may pass several ranks, but only the state of the last one reached is kept for the
  // screen.
  ASSERT_TRUE(RankManager::LastLevelUpState());
  EXPECT_EQ(RankManager::LastLevelUpState()->rank, 3);

  // The cloud's record replaces the local one.
  rankCloudDouble->pending.front()(Json{{"XP", 120}, {"rank", 3}, {"totalXP", 470}, {"grantedRanks", {1}}});
  EXPECT_EQ(RankManager::GetCurrentRankState().XP, 120);
  EXPECT_EQ(RankManager::TotalXP(), 470);
}

// Writes into the log it is given, so toasts line up with reports and grants. It holds a
// reference, so that vector must outlive it.
class RecordingToasts final : public RankManager::Toasts {
public:
  explicit RecordingToasts(std::vector<std::string>& into) : log(into) {}
  void RegisterExperience(int rank, float progress, const std::string& info, bool showNow) override {
    // The progress is cut to four characters, which turns 0.050000 into 0.05.
    log.push_back("toast " + std::to_string(rank) + " " + std::to_string(progress).substr(0, 4) + " " + info +
                  (showNow ? " now" : ""));
  }
  std::vector<std::string>& log;
};

TEST_F(RankManagerTest, AGainWithANotificationRegistersTheToastAnUnknownTypeSendsNothing) {
  LoadRankCatalog();
  RankManager::SetToasts(std::make_unique<RecordingToasts>(log));
  RankManager::InitializeFromServer(2, 0, 100);
  // Ten XP of the 200 that rank 2 needs give a progress of 0.05. The log then holds two entries,
  // with the toast ahead of the report.
  RankManager::AddXP("oldLevel", true, true, "levels/a/Hills.lvl");
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "toast 2 0.05 Again! now");
  // The progress stays at 0.05 because nothing was gained, and the log grows by the toast alone.
  RankManager::AddXP("somethingElse", false, true, "levels/a/Hills.lvl");
  EXPECT_EQ(log.back(), "toast 2 0.05 You got XP!") << "an unknown type is worth nothing and still says so";
  EXPECT_EQ(log.size(), 3u) << "the cloud cannot check it, so nothing is sent";
}

TEST_F(RankManagerTest, TheHighestRankDropsTheRestAndTakesNoMore) {
  LoadRankCatalog();
  // 250 + 350 = 600, of which 300 complete rank 3. The other 300 are dropped at the highest rank,
  // yet the total still counts the full gain: 1000 + 350 = 1350.
  RankManager::InitializeFromServer(3, 250, 1000);
  {
    TestSupport::LogCapture capture;
    RankManager::AddXP("newLevel", false, false, "levels/a/Hills.lvl");
    EXPECT_EQ(RankManager::GetCurrentRankState().rank, RankManager::MaxRank());
    EXPECT_EQ(RankManager::GetCurrentRankState().XP, 0);
    EXPECT_EQ(RankManager::GetCurrentRankState().nextRankXPRequirement, 10000);
    EXPECT_EQ(capture.Count(TambleEngine::Debug::LogType::Error), 0u)
        << "the highest rank's placeholder requirement is no fault";
  }
  // Emptied so that the check below sees only the second gain, which also leaves the total at
  // 1350.
  log.clear();
  RankManager::AddXP("newLevel", false, false, "levels/a/Other.lvl");
  EXPECT_TRUE(log.empty()) << "nothing is sent at the highest rank";
  EXPECT_EQ(RankManager::TotalXP(), 1350);
}

TEST_F(RankManagerTest, ReportsNameWhatTheCloudCanCheck) {
  // A new level is named by its path alone, so it can be reported once per level, while replaying
  // an old one adds the date and so gets a new id each day.
  EXPECT_EQ(RankManager::ReportId("newLevel", "L", "2026-12-27"), "xp#newLevel#L");
  EXPECT_EQ(RankManager::ReportId("oldLevel", "L", "2026-12-27"), "xp#oldLevel#L#2026-12-27");
  // A publish without a key is still reported, under a fixed word, whereas a level gain without a
  // path has no id at all.
  EXPECT_EQ(RankManager::ReportId("publishedLevel", "", "2026-12-27"), "xp#publishedLevel#trial");
  EXPECT_EQ(RankManager::ReportId("publishedLevel", "K", "2026-12-27"), "xp#publishedLevel#K");
  EXPECT_EQ(RankManager::ReportId("newLevel", "", "2026-12-27"), std::nullopt);
  EXPECT_EQ(RankManager::ReportId("unknown", "L", "2026-12-27"), std::nullopt);
}

TEST_F(RankManagerTest, RequirementsRewardsAndTheirFallbacks) {
  LoadRankCatalog();
  // The server's 500 XP are more than the 100 that rank 1 needs. They are cut to 100 and do not
  // cause a climb.
  RankManager::InitializeFromServer(1, 500, 100);
  EXPECT_EQ(RankManager::GetCurrentRankState().XP, 100) << "XP never above the requirement";
  EXPECT_EQ(RankManager::MaxRank(), 4);
  {
    TestSupport::LogCapture capture;
    // A rank beyond the table gets the placeholder of 10000 and an error, unlike the highest rank
    // itself, which gets the same number without one.
    EXPECT_EQ(RankManager::GetXPRequirementOfRank(7), 10000);
    EXPECT_EQ(capture.Count(TambleEngine::Debug::LogType::Error), 1u);
  }
  const auto third = RankManager::GetRankReward(3);
  ASSERT_TRUE(third);
  // The entry for rank 3 names an item that is not in the catalog. It is replaced by 200 GOLD, so
  // the player still gets something for the rank.
  ASSERT_EQ(third->size(), 1u);
  EXPECT_EQ(third->front().inventoryItem->key, "GOLD");
  EXPECT_EQ(third->front().itemAmount, 200) << "a reward the catalog lacks";
  // Rank 4 is the highest and cannot be left, so it has no reward.
  EXPECT_FALSE(RankManager::GetRankReward(4));
}

TEST_F(RankManagerTest, ANewPlayerAndTheRetroactivePass) {
  LoadRankCatalog();
  RankManager::InitializeFromServer(1, 0, 100);
  RankManager::RetroactiveAwardRankRewards();
  EXPECT_TRUE(log.empty()) << "at rank 1 nothing was left";
  // At rank 4 the ranks 1, 2 and 3 have been left. With 1 and 3 marked as granted, only rank 2 is
  // owed.
  RankManager::InitializeFromServer(4, 0, 100);
  RankManager::SetGrantedRanks({1, 3});
  RankManager::RetroactiveAwardRankRewards();
  EXPECT_EQ(log, (std::vector<std::string>{"grant rank 2 retro: GRASSx1"})) << "only ranks the cloud has not granted";
  // The first pass has to mark what it granted, or this one would grant rank 2 again.
  RankManager::RetroactiveAwardRankRewards();
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(RankManagerTest, StandardAssetUnlockRank) {
  LoadRankCatalog();
  RankManager::InitializeFromServer(2, 0, 100);
  // The answer is the rank reached, one above the rank whose entry holds the reward: entry 2 gives
  // 3.
  EXPECT_EQ(RankManager::GetStandardAssetUnlockRank("Grass_Left", 15), 3) << "rewarded on leaving the current rank";
  // No rank rewards an item with this asset, which gives -1, the same answer as for one too far
  // ahead.
  EXPECT_EQ(RankManager::GetStandardAssetUnlockRank("Grass_Right", 15), -1);
  // Twenty ranks, the grass on leaving rank 18: more than 15 ranks ahead of rank 2.
  Json ranks = Json::array();
  for (int i = 0; i < 20; ++i)
    ranks.push_back({{"xpToNext", 100}, {"rewards", {RankReward(i == 17 ? "GRASS" : "GOLD", 1)}}});
  LoadRankCatalog(ranks);
  RankManager::InitializeFromServer(2, 0, 100);
  EXPECT_EQ(RankManager::GetStandardAssetUnlockRank("Grass_Left", 15), -1);
  // The wider limit takes in the entry of rank 18, and leaving that rank reaches 19.
  EXPECT_EQ(RankManager::GetStandardAssetUnlockRank("Grass_Left", 17), 19);
}

TEST_F(RankManagerTest, TwoRankUpsShowOneScreenForTheHigherRank) {
  TambleEngine::GraphicalInterface::Utility::TryInitialize();
  // The screen is built from this template, so it has to be registered before a rank-up is
  // displayed.
  RankUpConfirmScreen::RegisterTemplate();
  LoadRankCatalog();
  RankManager::InitializeFromServer(1, 0, 100);
  // 350 XP from zero pass rank 1 (100) and rank 2 (200), leaving 50 in rank 3. These are the two
  // rank-ups for which a single screen showing "3" is expected.
  RankManager::AddXP("newLevel", false, false, "levels/a/One.lvl");
  int done = 0;
  int oneShot = 0;
  // This hook is separate from the callback given to DisplayLastRankUp. Closing the screen must
  // run both, once each.
  RankManager::OnNextRankUpScreenFinished() = [&oneShot] { ++oneShot; };
  RankManager::DisplayLastRankUp([&done] { ++done; });
  auto screens = Platform::Engine::World::FindComponents<RankUpConfirmScreen>(true);
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_EQ(screens[0]->levelText->Text(), "3");
  // Displaying uses up the stored rank-up, which is why the second display further down finds
  // nothing to show.
  EXPECT_FALSE(RankManager::LastLevelUpState());
  // Brought to life as the element machinery does in a loaded scene.
  for (auto* element :
       screens[0]->GetSceneObject().GetComponentsInChildren<TambleEngine::GraphicalInterface::UIElement>(true)) {
    element->StartUp();
    element->Init();
  }
  // 40 frames of 0.02 s are 0.8 s, enough for the opening to finish before the screen is closed.
  Frames(40, 0.02);
  // The raw pointer would dangle once the screen is destroyed. The handle can still be asked
  // whether its object exists.
  const Platform::Engine::Handle<RankUpConfirmScreen> screen(screens[0]);
  // The callbacks run at this call and do not wait for the closing animation, so the waiting flows
  // go on while the screen is still visible.
  EXPECT_TRUE(screens[0]->DestroyInterface());
  EXPECT_FALSE(screens[0]->DestroyInterface()) << "closing twice destroys once";
  EXPECT_EQ(done, 1);
  EXPECT_EQ(oneShot, 1);
  EXPECT_TRUE(screen && screen->GetSceneObject().ActiveSelf()) << "the closing state plays before it goes";
  Frames(40, 0.02);
  EXPECT_TRUE(!BaseInterface::StillExists(screen)) << "gone half a second later";

  RankManager::DisplayLastRankUp([&done] { ++done; });
  EXPECT_EQ(done, 2) << "no rank-up: the callback runs at once";
}

// The pop-up that ends every first publish: its one button takes presses, Enter and Esc.
TEST_F(RankManagerTest, TheRankUpScreenClosesByItsButtonEnterOrEscape) {
  TambleEngine::GraphicalInterface::Utility::TryInitialize();
  // The game's event system, which the pop-up's pointer dispatch reads.
  Platform::Engine::SceneObject::Create("EventSystem")->AddComponent<Platform::UI::EventSystem>();
  RankUpConfirmScreen::RegisterTemplate();
  LoadRankCatalog();
  using Platform::UI::Key;
  for (const Key key : {Key::Return, Key::KeypadEnter, Key::Escape}) {
    SCOPED_TRACE(static_cast<int>(key));
    // Each round goes back to rank 1, since the climb of the round before would otherwise carry
    // over.
    RankManager::InitializeFromServer(1, 0, 100);
    RankManager::AddXP("newLevel", false, false, "levels/a/One.lvl");
    int done = 0;
    // Starts before the screen is created, so that errors logged while it is built and brought to
    // life are caught too.
    TestSupport::LogCapture capture;
    RankManager::DisplayLastRankUp([&done] { ++done; });
    auto screens = Platform::Engine::World::FindComponents<RankUpConfirmScreen>(true);
    ASSERT_EQ(screens.size(), 1u);
    for (auto* element :
         screens[0]->GetSceneObject().GetComponentsInChildren<TambleEngine::GraphicalInterface::UIElement>(true)) {
      element->StartUp();
      element->Init();
    }
    // Keys alone would not show that the button can be pressed, so each button must also have a
    // hit area that accepts the pointer.
    for (auto* button :
         screens[0]->GetSceneObject().GetComponentsInChildren<TambleEngine::GraphicalInterface::ButtonInterface>(
             true)) {
      auto* hitArea = button->GetSceneObject().GetComponent<TambleEngine::GraphicalInterface::NonDrawingGraphic>();
      ASSERT_NE(hitArea, nullptr) << button->GetSceneObject().Name() << " has no hit area";
      EXPECT_TRUE(hitArea->RaycastTarget()) << button->GetSceneObject().Name();
    }
    for (const auto& entry : capture.Entries())
      EXPECT_NE(entry.type, TambleEngine::Debug::LogType::Error) << entry.message;
    Frames(40, 0.02);
    EXPECT_EQ(done, 0) << "shown until answered";
    Platform::UI::InputEvent press;
    press.type = Platform::UI::InputEvent::Type::KeyDown;
    press.key = key;
    // The press and the release are queued together and handled in the two frames below. One key
    // stroke must run the callback exactly once.
    Platform::UI::Input::Queue(press);
    press.type = Platform::UI::InputEvent::Type::KeyUp;
    Platform::UI::Input::Queue(press);
    Frames(2, 0.02);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(screens[0]->IsClosing());
    Frames(40, 0.02);
    // Inactive objects are searched as well, so a screen that was merely hidden would still be
    // found. The next round also relies on there being no screen left.
    EXPECT_TRUE(Platform::Engine::World::FindComponents<RankUpConfirmScreen>(true).empty());
  }
}

TEST_F(RankManagerTest, AFailedRewardLookupStillLetsTheWaitingFlowsGoOn) {
  // Rank 3's entry is broken, so the rewards of the rank-up to 4 cannot be read.
  LoadRankCatalog(Json::array({{{"xpToNext", 100}, {"rewards", {RankReward("GOLD", 1)}}},
                               {{"xpToNext", 100}, {"rewards", {RankReward("GOLD", 1)}}},
                               {{"xpToNext", 100}, {"rewards", "broken"}}}));
  RankManager::InitializeFromServer(2, 0, 100);
  // 350 XP pass rank 2 and the broken rank 3 at 100 each, so a rank-up to 4 is waiting whose
  // reward entry is text instead of a list.
  RankManager::AddXP("newLevel", false, false, "levels/a/One.lvl");
  int done = 0;
  int oneShot = 0;
  RankManager::OnNextRankUpScreenFinished() = [&oneShot] { ++oneShot; };
  RankManager::DisplayLastRankUp([&done] { ++done; });
  // No screen appears that could be closed, so both callbacks have to run during the display call
  // itself; otherwise whatever waits for them would never continue.
  EXPECT_EQ(done, 1);
  EXPECT_EQ(oneShot, 1);
  EXPECT_TRUE(Platform::Engine::World::FindComponents<RankUpConfirmScreen>(true).empty());
}

}  // namespace
