// The finish of a run with the game's own bookkeeping: the level reward is
// claimed from the cloud under its cause and id, the experience report names
// the level, and a daily group that never came ends the run without a fatal
// error.
#include "app/GameFinishLevelServices.h"

#include <gtest/gtest.h>

#include "foundation/ErrorExceptionInterface.h"
#include "play_screen/FinishLevelManager.h"
#include "play_screen/PlayPageServices.h"
#include "progression/support/RankFixture.h"

namespace {

using namespace ProgressionTest;
namespace GI = TambleEngine::GraphicalInterface;
using Manager = GI::FinishLevelManager;
using FinishData = Manager::FinishData;

// A level whose pictures never arrive: the avatar request is answered inside the call with a null
// sprite and false, and the thumbnail callback is dropped. The finish has to produce its totals
// and claims without either.
class Level final : public TambleEngine::BaseMetaData {
public:
  void FetchAvatarSprite(AvatarCallback callback) override { callback(nullptr, false); }
  void FetchThumbnail(ThumbnailCallback, bool) override {}
};

class GameFinishLevelServicesTest : public RankFixture {
protected:
  void SetUp() override {
    RankFixture::SetUp();
    LoadRankCatalog();
    RankManager::InitializeFromServer(1, 0, 100);
    GI::FinishLevelServices::Install(std::make_unique<GI::GameFinishLevelServices>());
    auto recording = std::make_unique<GI::RecordingPlayPageServices>();
    // The raw pointer is taken before the move, because Install receives the ownership. It lets a
    // test change the installed page afterwards, and it is valid only until TearDown installs
    // null.
    page = recording.get();
    GI::PlayPageServices::Install(std::move(recording));
    level->uuid = "levels/other/hop.lvl";
    level->type = "Platform_ADVANCED";
  }
  void TearDown() override {
    // The finish record is static and outlives the fixture object, so it is dropped here;
    // otherwise the next test would start with this run's record still set.
    Manager::finishData.reset();
    GI::FinishLevelServices::Install(nullptr);
    GI::PlayPageServices::Install(nullptr);
    RankFixture::TearDown();
  }
  // The callers read the totals and the log straight after this returns, so the bookkeeping has to
  // happen within Set, without any frames in between.
  std::shared_ptr<FinishData> Finish(Manager::SessionType type) {
    auto record =
        std::make_shared<FinishData>(FinishData::Run{true, 5, 10, 20.0F}, type, level, nullptr, "Hop", false, 0);
    Manager::Set(record);
    return record;
  }

  std::shared_ptr<Level> level = std::make_shared<Level>();
  GI::RecordingPlayPageServices* page = nullptr;
};

TEST_F(GameFinishLevelServicesTest, AWonLevelIsClaimedUnderItsCauseAndReportedWithItsKey) {
  const std::shared_ptr<FinishData> record = Finish(Manager::SessionType::USERLEVEL);
  EXPECT_EQ(record->totalCoinsGained, 15);
  // The id is the level's key, then # and the digits of the reached stars: 12 means stars 1 and 2,
  // which together pay the 15 GOLD that the record also counts.
  EXPECT_NE(std::find(log.begin(), log.end(), "grant level levels/other/hop.lvl#12: GOLDx15"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "report xp#newLevel#levels/other/hop.lvl"), log.end());
  EXPECT_FALSE(TambleEngine::ErrorHandler::ErrorExceptionInterface::FatalExceptionOccurred());
}

TEST_F(GameFinishLevelServicesTest, ACampaignLevelClaimsAsCampaign) {
  Finish(Manager::SessionType::CAMPAIGN);
  EXPECT_NE(std::find(log.begin(), log.end(), "grant campaign levels/other/hop.lvl#12: GOLDx15"), log.end());
}

TEST_F(GameFinishLevelServicesTest, ADailyGroupThatNeverCameEndsTheRunWithoutAFatalError) {
  page->dailyLevel = true;
  const std::shared_ptr<FinishData> record = Finish(Manager::SessionType::USERLEVEL);
  EXPECT_TRUE(record->isDailyLevel);
  // Both counts stay at -1, which tells an unknown number of completed levels apart from a real 0.
  EXPECT_EQ(record->prevCompletedDailyLevels, -1);
  EXPECT_EQ(record->completedDailyLevels, -1);
  EXPECT_FALSE(TambleEngine::ErrorHandler::ErrorExceptionInterface::FatalExceptionOccurred());
}

}  // namespace
