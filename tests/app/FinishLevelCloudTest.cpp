// A finished run as the game applies it, end to end: the play page's record
// goes through FinishLevelManager::Set with the game's bookkeeping and the
// real reward manager to the game's own cloud functions, and what the cloud
// stored is what the player owns afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameCloud.h"
#include "app/GameFinishLevelServices.h"
#include "cloud_functions/CatalogCopy.h"
#include "cloud_functions/LevelFunctions.h"
#include "cloud_functions/PlainValues.h"
#include "foundation/ErrorExceptionInterface.h"
#include "front_end/support/RewardFixture.h"
#include "online/ClientAWSManager.h"
#include "online/NetworkManager.h"
#include "online/UserManager.h"
#include "online/support/OnlineCloudFixture.h"
#include "platform/engine/AtomicFile.h"
#include "play_screen/FinishLevelManager.h"
#include "play_screen/PlayPageServices.h"
#include "progression/DailyLevelGroupHandler.h"
#include "progression/ProgressionInstall.h"
#include "progression/ProgressionManagers.h"
#include "progression/RankManager.h"

namespace RewardTest {
namespace {

using Json = nlohmann::json;
using Manager = GI::FinishLevelManager;
using FinishData = Manager::FinishData;
using CloudFunctions::LevelFunctions;
using TambleEngine::Network::UserManager;

// The least metadata a finished run needs. The avatar request is answered at once without a
// picture, while the thumbnail request gets no answer, so nothing here may wait for one.
class Level final : public TambleEngine::BaseMetaData {
public:
  void FetchAvatarSprite(AvatarCallback callback) override { callback(nullptr, false); }
  void FetchThumbnail(ThumbnailCallback, bool) override {}
};

// Runs client and cloud in one process. The tests compare three views of a finished run: the
// record that Finish returns, the player's row as the cloud stores it, and the inventory the
// client holds.
class FinishLevelCloudTest : public RewardFixture {
protected:
  // The daily set, the campaign and the contests as the game's persistent host holds them.
  void AddHostManagers(Platform::Engine::SceneObject& host) override { TambleEngine::Progression::AddManagers(host); }
  void SetUp() override {
    RewardFixture::SetUp();
    // The cloud answers the grants now, not the fixture's double, and the
    // signed-in player's own record is what the rewards are counted on.
    manager->grantReward = nullptr;
    GI::RewardOwnership::SetInventorySource(nullptr);
    // These managers are static, so a session left by an earlier test is dropped before the new
    // client is built.
    NetworkManager::Reset();
    UserManager::Reset();
    // The login hands the rank, the achievements and the daily set to the progression as in the game.
    TambleEngine::Progression::Install();
    cloud.SetUp();
    // The functions and the catalog are put in place before the login, so the first call of the
    // client already finds them.
    cloud.server->SetFunctionHost(TambleApp::GameCloudFunctions());
    TambleApp::PrepareGameCloud(*cloud.server, std::filesystem::path(TAMBLE_SOURCE_DIR) / "assets");
    const auto shipped =
        Platform::Engine::AtomicFile::Read(std::filesystem::path(TAMBLE_SOURCE_DIR) / "assets" / "catalog.zip");
    // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
    // without the catalog.
    ASSERT_TRUE(shipped);
    cloud.SeedObject(CloudFunctions::CatalogCopy::objectKey, *shipped, false);
    client = std::make_unique<Platform::Cloud::Local::LocalCloudClient>(cloud.server, cloud.DataFolder("ann"));
    // Built from the services of the client above, so the client has to live until NetworkManager
    // is reset.
    NetworkManager::aws = std::make_unique<TambleEngine::Network::ClientAWSManager>(TambleEngine::Network::CloudClients{
        client->Identity(), client->Sync(), client->Functions(), client->Table(), cloud.DataFolder("ann"),
        &client->Storage(), "tamble-levels", &client->Queue()});
    NetworkManager::aws->LoginToAWS();
    Settle();
    UserManager::Login({}, true);
    // The login takes several rounds of request and answer, so frames are run, settling the cloud
    // in between, until it is done or the limit of 2000 is reached.
    ASSERT_TRUE(FramesUntil(
        [this] {
          Settle();
          return UserManager::HasLoggedIn();
        },
        2000));
    GI::FinishLevelServices::Install(std::make_unique<GI::GameFinishLevelServices>());
    auto recording = std::make_unique<GI::RecordingPlayPageServices>();
    // Remembered before the move, as the installed services own the object afterwards. The pointer
    // is good until TearDown installs null.
    page = recording.get();
    GI::PlayPageServices::Install(std::move(recording));
    // Read after the login, which is what gives the player an identity.
    me = NetworkManager::CognitoID();
  }
  void TearDown() override {
    // Takes down in reverse of the dependencies: outstanding work is finished first, then the
    // managers go, then the client they call, and last the cloud that the client talks to.
    Settle();
    Manager::finishData.reset();
    GI::FinishLevelServices::Install(nullptr);
    GI::PlayPageServices::Install(nullptr);
    UserManager::Reset();
    NetworkManager::Reset();
    client.reset();
    cloud.TearDown();
    RewardFixture::TearDown();
  }

  // Waiting once is not enough: an answer delivered on the main thread may send the next request.
  // The loop therefore goes on until a pass finds no callback to run, and returns with both sides
  // quiet.
  void Settle() {
    do {
      cloud.server->WaitUntilIdle();
    } while (Platform::Engine::MainThreadDispatcher::RunPending() > 0);
  }

  // A level row as publishing lists it.
  std::shared_ptr<Level> Published(const std::string& creator, const std::string& name,
                                   const std::string& type = "Platform_ADVANCED") {
    // Creates the level twice under one uuid, as metadata for the client and as a table row for
    // the cloud, so that both mean the same level. "Hills" becomes "levels/", the creator's id and
    // "/Hills.lvl".
    auto level = std::make_shared<Level>();
    level->uuid = "levels/" + creator + "/" + name + ".lvl";
    level->type = type;
    cloud.SeedItem(LevelFunctions::levelsTable, {{"uuid", TestSupport::S(level->uuid)},
                                                 {"creator_id", TestSupport::S(creator)},
                                                 {"type", TestSupport::S(type)},
                                                 {"published", TestSupport::N(1)}});
    return level;
  }

  // Plays one run to its end and returns the record that Set was given, on which the tests read
  // the coins and stars. With 5 collectables a run earns stars 1 and 2, with 10 all three.
  std::shared_ptr<FinishData> Finish(const std::shared_ptr<Level>& level, int collectables,
                                     Manager::SessionType type = Manager::SessionType::USERLEVEL, bool won = true) {
    auto record = std::make_shared<FinishData>(FinishData::Run{won, collectables, 10, 20.0F}, type, level, nullptr,
                                               level->uuid, false, 0);
    // The play page registers every play for keeps with the cloud as it starts.
    NetworkManager::StartPlaySession(level->uuid);
    // Lets the cloud store the start of the play before the result is handed in.
    Settle();
    Manager::Set(record);
    // After this the claim has been answered, so the cloud and the client can be compared without
    // further waiting.
    Settle();
    return record;
  }

  // Reads the row anew at each call, so a value kept from before a run does not change with it.
  // The player's row must exist, as it does after the login.
  Json Stored() { return CloudFunctions::ToPlain(*cloud.StoredItem(LevelFunctions::usersTable, cloud.UserKey(me))); }
  long long Gold() { return Stored()["inventory"].value("GOLD", 0LL); }
  // The grants the cloud remembers that start with `prefix`.
  std::vector<std::string> Grants(const std::string& prefix) {
    // A player without a grants list counts as having no grants, and entries that are not text are
    // passed over.
    std::vector<std::string> found;
    for (const auto& grant : Stored().value("grants", Json::array()))
      if (grant.is_string() && grant.get<std::string>().starts_with(prefix)) found.push_back(grant);
    return found;
  }

  TestSupport::EmbeddedCloud cloud;
  std::unique_ptr<Platform::Cloud::Local::LocalCloudClient> client;
  GI::RecordingPlayPageServices* page = nullptr;
  std::string me;
};

TEST_F(FinishLevelCloudTest, AForeignLevelsStarsArePaidOnceByTheCloudAndOwnedAfterwards) {
  const auto level = Published(cloud.aliceId, "Hills");
  // The gold is compared with this starting amount, so the tests do not depend on what a new
  // player is given.
  const long long before = Gold();

  const auto first = Finish(level, 5);
  // The two new stars bring 10 and the first win 5.
  EXPECT_EQ(first->totalCoinsGained, 15) << "5 for the first win and 5 per new star";
  EXPECT_EQ(Gold(), before + 15) << "the cloud paid the claim";
  // The stars are stored as a string of their digits, so this means stars 1 and 2, not twelve.
  EXPECT_EQ(Stored()["levelStars"][level->uuid], "12");
  EXPECT_EQ(Stored()["achievements"]["2110"]["progress"], 1) << "the first win advanced its achievements";
  EXPECT_EQ(UserManager::User->Inventory().Amount("GOLD"), before + 15) << "the client holds what the cloud stored";
  EXPECT_EQ(Grants("rank:xp#newLevel#" + level->uuid).size(), 1u) << "the experience report names the level";

  // Stars 1 and 2 are already stored, so one new star brings 5 and the total rises from 15 to 20.
  const auto again = Finish(level, 10);
  EXPECT_EQ(again->totalCoinsGained, 5) << "only star 3 is new";
  EXPECT_EQ(Gold(), before + 20);
  EXPECT_EQ(Stored()["levelStars"][level->uuid], "123");
  EXPECT_EQ(UserManager::User->Inventory().Amount("GOLD"), before + 20);

  const auto replay = Finish(level, 10);
  EXPECT_EQ(replay->totalCoinsGained, 0);
  EXPECT_EQ(Gold(), before + 20) << "a beaten level pays nothing again";
  EXPECT_FALSE(TambleEngine::ErrorHandler::ErrorExceptionInterface::FatalExceptionOccurred());
}

TEST_F(FinishLevelCloudTest, TheOwnLevelEarnsNothing) {
  const auto own = Published(me, "Mine");
  // Tells the client that the level is the player's own; the creator in the table row tells the
  // cloud.
  UserManager::User->AddCreation(own->uuid);
  const long long before = Gold();
  const auto record = Finish(own, 10);
  EXPECT_EQ(record->totalCoinsGained, 0);
  EXPECT_EQ(Gold(), before);
  // Asks for the outer member first, as a player who has earned no stars may have no such member
  // at all.
  EXPECT_FALSE(Stored().contains("levelStars") && Stored()["levelStars"].contains(own->uuid));
  EXPECT_EQ(UserManager::User->Inventory().Amount("GOLD"), before);
  EXPECT_TRUE(Grants("rank:").empty()) << "no experience for the own level";
  EXPECT_FALSE(Stored().contains("achievements") && Stored()["achievements"].contains("2110"));
}

TEST_F(FinishLevelCloudTest, APauseMenuExitStoresNothing) {
  const auto level = Published(cloud.aliceId, "Hills");
  // Only the cloud's record of the play changes; the play page is told it was lost.
  const auto withoutPlays = [](auto snapshot) {
    std::erase_if(snapshot["table items"], [](const std::string& row) { return row.starts_with("KQ_PlaySessions"); });
    return snapshot;
  };
  const auto before = withoutPlays(cloud.Snapshot());
  const auto record = Finish(level, 5, Manager::SessionType::USERLEVEL, false);
  // The star is worked out on the record although the run was not won; the unchanged snapshot
  // shows that it was not stored.
  EXPECT_EQ(record->nrNewStars, 1);
  EXPECT_EQ(withoutPlays(cloud.Snapshot()), before);
  EXPECT_EQ(page->playSessions, (std::vector<std::string>{"lost " + level->uuid}));
}

TEST_F(FinishLevelCloudTest, ACampaignLevelIsPaidAsCampaignAndWonAgainGivesNoExperience) {
  std::ifstream file(std::filesystem::path(TAMBLE_SOURCE_DIR) / "assets" / "catalog" / "Metadata" /
                     "CAMPAIGN_GROUPS.json");
  const auto groups = Json::parse(file);
  auto level = std::make_shared<Level>();
  // Takes the first level of the first group from the shipped catalog instead of seeding a row, so
  // the uuid is one that the campaign knows.
  level->uuid = groups.at("CustomData").at("groups").at(0).at("levels").at(0).at("uuid").get<std::string>();
  level->type = "Platform_ADVANCED";
  const long long before = Gold();
  const auto first = Finish(level, 5, Manager::SessionType::CAMPAIGN);
  // The grant's name carries the level and the stars held after the run, so a later win with more
  // stars makes a new grant instead of repeating this one.
  EXPECT_EQ(Grants("campaign:" + level->uuid + "#12").size(), 1u);
  // Compared with the record's own sum, so the test holds whatever the campaign pays; the check
  // below rules out that both are zero.
  EXPECT_EQ(Gold(), before + first->totalCoinsGained);
  EXPECT_GT(first->totalCoinsGained, 0);
  const std::size_t reports = Grants("rank:").size();
  EXPECT_EQ(reports, 1u);

  Finish(level, 10, Manager::SessionType::CAMPAIGN);
  EXPECT_EQ(Grants("campaign:" + level->uuid + "#123").size(), 1u) << "star 3 is claimed";
  // The second win adds a campaign grant for star 3, while the number of experience reports stays
  // at one.
  EXPECT_EQ(Grants("rank:").size(), reports) << "a campaign level won again gives no experience";
}

TEST_F(FinishLevelCloudTest, ADailyLevelWonIsMarkedCompletedInTheCloud) {
  // Past the introduction set, the day's levels are the cloud's.
  TambleEngine::DailyLevelGroupHandler::SetCurrentLevelSet(TambleEngine::DailyLevelGroupHandler::GroupType::ONLINE);
  // The day's levels come from the cloud, so they have to arrive before one can be picked from the
  // stored row.
  ASSERT_TRUE(FramesUntil(
      [this] {
        Settle();
        return TambleEngine::DailyLevelGroupHandler::IsReady(std::nullopt, false);
      },
      2000));
  const Json levels = Stored()["dailyLevels"]["levels"];
  ASSERT_FALSE(levels.empty());
  auto level = std::make_shared<Level>();
  level->uuid = levels[0]["uuid"].get<std::string>();
  level->type = "Platform_ADVANCED";
  // Makes the play page answer that a daily level is being played, which the record is then
  // expected to carry.
  page->dailyLevel = true;
  const auto record = Finish(level, 5);
  EXPECT_TRUE(record->isDailyLevel);
  EXPECT_EQ(record->completedDailyLevels, 1);
  // The level was the first of the stored list, so the completion is looked for at index 0 of the
  // row read anew.
  EXPECT_EQ(Stored()["dailyLevels"]["levels"][0]["completed"], true) << "the cloud holds the completion";
  EXPECT_FALSE(TambleEngine::ErrorHandler::ErrorExceptionInterface::FatalExceptionOccurred());
}

}  // namespace
}  // namespace RewardTest
