// The login sequence, the player's record built from the login reply, its
// play information in the identity's datasets, the name prompt and the
// account deletion, against the embedded cloud with scripted functions.
#include "online/UserManager.h"

#include <gtest/gtest.h>

#include <optional>

#include "foundation/PlayerPrefs.h"
#include "foundation/support/LogCapture.h"
#include "online/CloudFrontDoor.h"
#include "online/NetworkManager.h"
#include "platform/cloud/local/IdentityCache.h"
#include "platform/engine/Clock.h"
#include "shell/utility/Utility.h"
#include "support/OnlineCloudFixture.h"
#include "support/ScriptedFunctions.h"
#include "support/UserDoubles.h"

namespace {

using TambleEngine::PlayerPrefs;
using TambleEngine::Network::User;
using TambleEngine::Network::UserManager;
using Progress = User::Progress;
using Json = nlohmann::json;
using LevelData = User::PlayInformation::BeatLevels::LevelData;
using LevelType = User::PlayInformation::LevelType;

// Puts scripted functions behind the embedded cloud and recording doubles behind the progression,
// confirm and name dialog services. A test edits the login reply first, logs in, and then reads
// the record, the journal and the doubles.
class UserManagerTest : public TestSupport::OnlineCloudFixture {
protected:
  void SetUp() override {
    OnlineCloudFixture::SetUp();
    TambleEngine::GraphicalInterface::Utility::TryInitialize();
    functions = std::make_shared<TestSupport::ScriptedFunctions>();
    // Shared with the server, so a test can change replies and read the recorded calls while the
    // cloud uses the same object.
    cloud.server->SetFunctionHost(functions);
    auto recording = std::make_unique<TestSupport::RecordingUserProgression>(journal);
    // The raw pointer is taken before the move, because Install takes over the ownership. The two
    // dialogs below follow the same order.
    progression = recording.get();
    progression->AddShippedItems();
    TambleEngine::Network::UserProgression::Install(std::move(recording));
    auto confirm = std::make_unique<TestSupport::RecordingConfirm>();
    confirms = confirm.get();
    TambleEngine::GraphicalInterface::ConfirmDialogService::Install(std::move(confirm));
    auto names = std::make_unique<TestSupport::RecordingNameDialog>();
    nameDialog = names.get();
    TambleEngine::Network::UserNameDialog::Install(std::move(names));
    // The listener holds this fixture's address and is registered in a static event, so TearDown
    // has to clear it before the fixture is gone.
    User::OnProgressChanged().Add([this](Progress flag, bool gained) { changes.emplace_back(flag, gained); });
  }
  void TearDown() override {
    // The cloud goes down first, while the doubles are still installed. Each Install(nullptr)
    // after it ends the life of a double, and the raw pointers below must not be used from then
    // on.
    OnlineCloudFixture::TearDown();
    User::OnProgressChanged().Clear();
    TambleEngine::Network::UserNameDialog::Install(nullptr);
    TambleEngine::GraphicalInterface::ConfirmDialogService::Install(nullptr);
    TambleEngine::Network::UserProgression::Install(nullptr);
  }

  // Start-up's login on a fresh front door, as a new run of the game on the player's data folder.
  void StartLogin(const std::string& player = "carol") {
    // Both static managers are emptied first, so nothing in memory carries over from an earlier
    // login. What a second login still knows must come from the player's data folder, the local
    // settings or the cloud.
    UserManager::Reset();
    NetworkManager::Reset();
    auto& client = Client(player);
    NetworkManager::aws = std::make_unique<TambleEngine::Network::ClientAWSManager>(
        TambleEngine::Network::CloudClients{client.Identity(), client.Sync(), client.Functions(), client.Table(),
                                            cloud.DataFolder(player)},
        std::make_unique<TambleEngine::Network::UserManagerLogin>());
    NetworkManager::aws->LoginToAWS();
  }
  void LogIn(const std::string& player = "carol") {
    StartLogin(player);
    Settle();
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on without a
    // logged-in player.
    ASSERT_TRUE(UserManager::HasLoggedIn());
  }
  // Runs the cloud and the dispatcher until the record exists, with its datasets still on the way.
  void UntilRecordMade() {
    // Takes one small step at a time and stops as soon as the record exists, where Settle would
    // run on until the datasets are there too. The limit of 100 steps turns a login that never
    // makes a record into a failure instead of a hang.
    for (int step = 0; step < 100 && !UserManager::User; ++step) {
      cloud.server->WaitUntilIdle();
      Platform::Engine::MainThreadDispatcher::RunPending();
    }
    ASSERT_TRUE(UserManager::User);
  }
  // Needs an existing record: before the login reply and after a deletion the pointer is empty.
  User& Record() { return *UserManager::User; }
  // Gives "none" both for a missing item and for an item without the attribute. Otherwise it gives
  // the attribute with its type as JSON text, which is why tests compare it with N(...).dump().
  std::string StoredProgress(const std::string& player) {
    const auto item = cloud.StoredItem("KQ_Users", cloud.UserKey(IdOf(player)));
    return item && item->contains("progress") ? item->at("progress").dump() : "none";
  }
  std::string IdOf(const std::string& player) {
    // The identity is read from the player's cache file and dereferenced unchecked, so the player
    // must have logged in before.
    return Platform::Cloud::Local::IdentityCache(cloud.DataFolder(player)).Read()->identityId;
  }

  std::shared_ptr<TestSupport::ScriptedFunctions> functions;
  std::vector<std::string> journal;
  // These three point into doubles owned by the installed services.
  TestSupport::RecordingUserProgression* progression = nullptr;
  TestSupport::RecordingConfirm* confirms = nullptr;
  TestSupport::RecordingNameDialog* nameDialog = nullptr;
  // Each reported progress flag in the order of the reports, with whether it was gained.
  std::vector<std::pair<Progress, bool>> changes;
};

TEST_F(UserManagerTest, AReplyWithoutOptionalPartsGivesTheDefaults) {
  LogIn();
  EXPECT_TRUE(Record().GetCreations().empty());
  EXPECT_TRUE(Record().GetLikes().empty());
  EXPECT_EQ(Record().GetProgress(), Progress::NONE);
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(Record().GetUserName(), "You");
  EXPECT_EQ(Record().Inventory().Amount("GOLD"), 100);
  // The progression double writes its calls to the journal as text; the numbers are rank, XP and
  // total XP, as the ranked reply in the next test shows.
  EXPECT_NE(std::find(journal.begin(), journal.end(), "rank 1 0 100"), journal.end());
  EXPECT_EQ(Record().EquippedItems(), (std::vector<std::string>{"AVATAR_FOX", "BORDER_WOOD"})) << "DEFAULT_ITEMS";
  // The defaults are also written to the local settings, as a JSON list in the same order as the
  // record's.
  EXPECT_EQ(PlayerPrefs::GetLocalValue("equipped", ""), R"(["AVATAR_FOX","BORDER_WOOD"])");
  EXPECT_EQ(functions->CallsOf("UserLogin_JS").size(), 1u);
}

TEST_F(UserManagerTest, ProgressFlagsAreReportedInOrderAndOnlyNewOnesAreWritten) {
  // 7 = 1 + 2 + 4, one bit for each of the three flags expected below, reported from the lowest
  // bit up.
  functions->loginReply["userData"]["progress"] = 7;
  functions->loginReply["userData"]["rank"] = {{"rank", 4}, {"XP", 30}, {"totalXP", 400}};
  functions->loginReply["userData"]["achievements"] = {{"2115", {{"progress", 3}, {"completiondate", "2024-01-02"}}}};
  LogIn();
  EXPECT_EQ(changes, (std::vector<std::pair<Progress, bool>>{
                         {Progress::MENU_ACCESS, true}, {Progress::PLAY_ACCESS, true}, {Progress::EDIT_ACCESS, true}}));
  EXPECT_NE(std::find(journal.begin(), journal.end(), "rank 4 30 400"), journal.end());
  EXPECT_NE(std::find(journal.begin(), journal.end(), "achievement 2115 3 2024-01-02"), journal.end());

  // The stored value differs from the record's, so that any write would show.
  cloud.SeedItem("KQ_Users", {{"userID", TestSupport::S(IdOf("carol"))}, {"progress", TestSupport::N(1)}});
  // PLAY_ACCESS is already part of the 7, so neither a report nor a write may follow, and the
  // seeded 1 must stay.
  Record().AddProgress(Progress::PLAY_ACCESS);
  Settle();
  EXPECT_EQ(changes.size(), 3u);
  EXPECT_EQ(StoredProgress("carol"), TestSupport::N(1).dump()) << "a flag already set writes nothing";
  Record().AddProgress(Progress::ALL_TUTORIAL_FINISHED);
  Settle();
  // 7 + 16 = 23: the write carries all flags of the record. Adding the new bit to the stored 1
  // would have given 17.
  EXPECT_EQ(StoredProgress("carol"), TestSupport::N(23).dump());
  EXPECT_EQ(changes.back(), std::make_pair(Progress::ALL_TUTORIAL_FINISHED, true));
  EXPECT_TRUE(fatal->reports.empty());
}

TEST(ProgressUtilityTest, IndividualFlagsShareABitWithTheFlag) {
  // 3 holds the two lowest bits. ALL is listed as well because sharing one bit is enough here,
  // whereas Contains below wants every bit of the flag asked for.
  EXPECT_EQ(User::ProgressUtility::GetIndividualFlags(static_cast<Progress>(3)),
            (std::vector<Progress>{Progress::MENU_ACCESS, Progress::PLAY_ACCESS, Progress::ALL}));
  EXPECT_TRUE(User::ProgressUtility::GetIndividualFlags(Progress::NONE).empty());
  EXPECT_TRUE(User::ProgressUtility::Contains(Progress::ALL, Progress::STORYMODE_ACCESS));
  EXPECT_FALSE(User::ProgressUtility::Contains(Progress::EDIT_ACCESS, Progress::ALL));
}

TEST_F(UserManagerTest, ThePlayerIsLoggedInOnlyWithBothCompletionSetsAndEveryWaiterRunsOnce) {
  StartLogin();
  UserManager::Login({}, true);  // a second login while the first runs
  // The cloud answers on its own thread, so a frame cannot be held open
  // between the record and its sets; each waiter notes whether the player
  // was logged in when it ran instead.
  int waited[3] = {0, 0, 0};
  bool loggedInWhenRun[3] = {false, false, false};
  for (int i = 0; i < 3; ++i) {
    // The lambda keeps references to the two local arrays, so the waiters have to run before the
    // test ends. The index is copied, as the loop variable changes.
    UserManager::WaitAsyncLogin([&waited, &loggedInWhenRun, i] {
      ++waited[i];
      loggedInWhenRun[i] = UserManager::HasLoggedIn();
    });
  }
  UntilRecordMade();
  EXPECT_FALSE(UserManager::HasLoggedIn()) << "the record is there, its completion sets are not";
  Settle();
  EXPECT_TRUE(UserManager::HasLoggedIn());
  // One more frame lets any waiter still outstanding run before the counts are compared.
  Frames(1);
  EXPECT_EQ(std::vector<int>(waited, waited + 3), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(std::vector<bool>(loggedInWhenRun, loggedInWhenRun + 3), (std::vector<bool>{true, true, true}));
  // Further frames would show a waiter that stayed in the list and ran a second time.
  Frames(3);
  EXPECT_EQ(std::vector<int>(waited, waited + 3), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(functions->CallsOf("UserLogin_JS").size(), 1u) << "one sign-in, one login call";
  bool atOnce = false;
  UserManager::WaitAsyncLogin([&] { atOnce = true; });
  // Once the player is logged in, the callback runs inside the call and no frame is needed.
  EXPECT_TRUE(atOnce);
}

TEST_F(UserManagerTest, CompletionRecordsAndVotesSurviveARestartAndEarlyWritesAreKept) {
  StartLogin();
  // Stops between the record and its datasets, the only time in which a write counts as early.
  UntilRecordMade();
  TestSupport::LogCapture log;
  // After the date come the three stars in order, so this level has the first and the third: two
  // stars.
  const LevelData early{"2024-05-01T10:00:00", true, false, true};
  User::PlayInformation::SetBeatenLevel("levels/x/Early.lvl", early, LevelType::USERLEVEL);
  // A vote is kept under the level together with a number, so one level can hold several votes.
  Record().PlayInfo().eventVotes->SetItem("levels/x/Early.lvl", 20, {2, 2, 2});
  // An early read gives nothing, even for the level just written, and reports the problem without
  // asking the game to quit.
  EXPECT_FALSE(User::PlayInformation::GetBeatenLevel("levels/x/Early.lvl")) << "read before the set has arrived";
  EXPECT_EQ(fatal->reports.back().first,
            "Tried to fetch beat levels before they were ready, will yield inaccurate result.");
  EXPECT_FALSE(fatal->quits.back());
  Settle();
  ASSERT_TRUE(UserManager::HasLoggedIn());
  // The early write was held and merged once the set had come, so the same read now finds it.
  EXPECT_TRUE(User::PlayInformation::IsLevelBeaten("levels/x/Early.lvl"));

  const LevelData beaten{"2024-05-02T11:00:00", true, true, false};
  User::PlayInformation::SetBeatenLevel("levels/x/Hills.lvl", beaten, LevelType::USERLEVEL);
  User::PlayInformation::SetBeatenLevel("Story1", {"2024-05-03T12:00:00", true, true, true}, LevelType::CAMPAIGN);
  Record().PlayInfo().eventVotes->SetItem("levels/x/Hills.lvl", 12, {5, 4, 3});
  // Same level, other number: this must stand beside the vote under 12 and not replace it.
  Record().PlayInfo().eventVotes->SetItem("levels/x/Hills.lvl", 13, {1, 2, 3});
  Settle();

  // The managers are reset and built anew, so everything read from here on has come back from the
  // datasets.
  LogIn();  // the next run of the game
  auto& info = Record().PlayInfo();
  const auto hills = User::PlayInformation::GetBeatenLevel("levels/x/Hills.lvl");
  ASSERT_TRUE(hills);
  EXPECT_EQ(hills->completionDate, "2024-05-02T11:00:00");
  EXPECT_TRUE(hills->star2Completed);
  EXPECT_FALSE(hills->star3Completed);
  EXPECT_TRUE(User::PlayInformation::IsLevelBeaten("levels/x/Early.lvl")) << "the early write reached the dataset";
  // Counts user levels and campaign levels together: Early, Hills and Story1.
  EXPECT_EQ(info.GetNrBeatenLevels(), 3);
  // Early has stars 1 and 3, Hills stars 1 and 2, and Story1 all three, which makes 7.
  EXPECT_EQ(info.GetTotalStars(), 2 + 2 + 3);
  EXPECT_EQ(info.eventVotes->Item("levels/x/Hills.lvl", 12), (User::PlayInformation::EventVotes::Scores{5, 4, 3}));
  EXPECT_EQ(info.eventVotes->Item("levels/x/Hills.lvl", 13), (User::PlayInformation::EventVotes::Scores{1, 2, 3}));
  // A number nobody voted under gives an empty result, not a vote of zeros.
  EXPECT_FALSE(info.eventVotes->Item("levels/x/Hills.lvl", 14));
  EXPECT_EQ(info.eventVotes->Item("levels/x/Early.lvl", 20), (User::PlayInformation::EventVotes::Scores{2, 2, 2}))
      << "a vote cast before its dataset arrived";
}

TEST_F(UserManagerTest, FirstPlacesAndTheWholeCampaignAreKeptInTheirDatasets) {
  // The progression decides which levels make up the campaign, so beating all of them writes
  // exactly these two.
  progression->campaignIds = {"Story1", "Story2"};
  LogIn();
  Record().PlayInfo().AddHighscoreLeader();
  Record().PlayInfo().AddHighscoreLeader();
  Record().PlayInfo().SetAllCampaignLevelsBeaten();
  Settle();
  LogIn();
  auto& info = Record().PlayInfo();
  EXPECT_EQ(info.timesAt1, 2);
  EXPECT_EQ(info.beatCampaignLevels->GetCount(), 2);
  // Two campaign levels with all three stars each: 2 * 3 = 6.
  EXPECT_EQ(info.GetTotalStars(), 6);
  const auto story = info.beatCampaignLevels->Item("Story2");
  ASSERT_TRUE(story);
  // Only the shape of the date is checked, 19 characters with a T after the day, because the test
  // cannot know the moment of writing.
  EXPECT_EQ(story->completionDate.size(), std::string("yyyy-MM-ddTHH:mm:ss").size());
  EXPECT_EQ(story->completionDate[10], 'T');
}

TEST_F(UserManagerTest, ACatalogWithoutStoryModeIsLoggedAndThePlayerStillLogsIn) {
  // Removed before the login, since the catalog is looked at while the record is being set up.
  progression->items.erase("STORYMODE");
  TestSupport::LogCapture log;
  LogIn();
  EXPECT_TRUE(log.Contains(
      "TambleEngine.Network.User: The catalog has no \"STORYMODE\" metadata item; story mode is not initialised.",
      TambleEngine::Debug::LogType::Error));
  EXPECT_TRUE(fatal->reports.empty());
}

TEST_F(UserManagerTest, TheAnnouncedCatalogIsDownloadedBeforeTheReplyIsHandedOn) {
  struct Case {
    Json announced;
    std::string cached;
    bool downloads;
  };
  // The version is compared without surrounding quotes and without regard to case, so the first
  // two match the cached one. FFFF differs and downloads; a reply without a version downloads
  // nothing.
  const std::vector<Case> cases = {{"\"0a1b2c3d\"", "0A1B2C3D", false},
                                   {"0a1b2c3d", "0A1B2C3D", false},
                                   {"FFFF", "0A1B2C3D", true},
                                   {nullptr, "0A1B2C3D", false}};
  for (const auto& c : cases) {
    journal.clear();
    progression->cachedVersion = c.cached;
    // A download kept from the case before would otherwise be taken for one of this case, and the
    // reply below is made new for the same reason.
    progression->heldDownload = {};
    functions->loginReply = TestSupport::ScriptedFunctions::NewUserReply();
    if (c.announced.is_null())
      functions->loginReply.erase("catalogVersion");
    else
      functions->loginReply["catalogVersion"] = c.announced;
    // LogIn cannot be used here: it asserts a logged-in player, and in the downloading case the
    // login is still waiting after Settle.
    StartLogin();
    Settle();
    EXPECT_EQ(progression->heldDownload != nullptr, c.downloads) << c.announced.dump();
    EXPECT_EQ(UserManager::User != nullptr, !c.downloads) << "the reply waits for the catalog";
    if (c.downloads) {
      EXPECT_EQ(journal.front(), "download FFFF");
      // Running the held callback ends the download. The record is expected directly after it,
      // with no further frame.
      progression->heldDownload();
      EXPECT_TRUE(UserManager::User);
    }
  }
}

TEST_F(UserManagerTest, RecentlyPlayedKeepsEighteenNewestFirstAndSurvivesInTheSettings) {
  LogIn();
  auto& info = Record().PlayInfo();
  const auto level = [](int i) {
    auto record = std::make_shared<TambleEngine::LevelMetaData>();
    record->uuid = "levels/x/L" + std::to_string(i) + ".lvl";
    record->name = "L" + std::to_string(i);
    return record;
  };
  // Fills the list to its limit with L18 in front. Adding L5 again then moves it to the front
  // without making a second entry, so the size stays at 18.
  for (int i = 1; i <= 18; ++i) info.AddRecentlyPlayed(level(i));
  info.AddRecentlyPlayed(level(5));
  EXPECT_EQ(info.GetRecentlyPlayed().size(), 18u);
  EXPECT_EQ(info.GetRecentlyPlayed().front()->name, "L5");
  // A nineteenth level pushes out the last entry. The list now runs L19, L5, L18 and so on down to
  // L2.
  info.AddRecentlyPlayed(level(19));
  const auto list = info.GetRecentlyPlayed();
  ASSERT_EQ(list.size(), 18u);
  EXPECT_EQ(list[0]->name, "L19");
  EXPECT_EQ(list[1]->name, "L5");
  EXPECT_EQ(list.back()->name, "L2") << "the oldest, L1, was dropped";
  info.RemoveRecentlyPlayed("levels/x/L19.lvl");

  // A new object has only the settings to read from, so 17 entries with L5 in front show that the
  // removal was stored too.
  User::PlayInformation again;
  ASSERT_EQ(again.GetRecentlyPlayed().size(), 17u);
  EXPECT_EQ(again.GetRecentlyPlayed().front()->name, "L5");

  TestSupport::LogCapture log;
  // Valid JSON with a type that is no level: the entry is logged and left out. The broken text
  // further down also ends in an empty list and must not throw.
  PlayerPrefs::SetLocalValue("recentlyPlayedStored", R"([{"typefullname": "Bomb"}])");
  EXPECT_TRUE(User::PlayInformation().GetRecentlyPlayed().empty());
  EXPECT_TRUE(
      log.Contains("BaseMetaData.Deserialize: Unable to cast type (Bomb).", TambleEngine::Debug::LogType::Error));
  PlayerPrefs::SetLocalValue("recentlyPlayedStored", "{broken");
  EXPECT_TRUE(User::PlayInformation().GetRecentlyPlayed().empty());
  Settle();
}

TEST_F(UserManagerTest, EquippingReplacesTheItemOfTheTagAndNeedsAnOwnedItem) {
  // The player owns the cat and the fox but not the golden border, which the refused call below
  // relies on.
  functions->loginReply["userData"]["inventory"] = {{"AVATAR_CAT", 1}, {"AVATAR_FOX", 1}};
  LogIn();
  Record().EquipItem("AVATAR_CAT", "Avatar");
  // The fox leaves because it has the same tag as the cat, and the cat is added at the end. The
  // border has another tag and stays.
  EXPECT_EQ(Record().EquippedItems(), (std::vector<std::string>{"BORDER_WOOD", "AVATAR_CAT"}));
  Record().EquipItem("BORDER_GOLDEN", "AvatarBorder");
  // An item that is not owned is reported and changes nothing, so two items stay equipped.
  EXPECT_EQ(fatal->reports.back(), (TestSupport::Messages{"Couldn't find item to equip.", "Null_EquipItem"}));
  EXPECT_EQ(Record().EquippedItems().size(), 2u);
  // An empty list of tags matches no item, rather than all of them.
  EXPECT_FALSE(Record().GetCurrentlyEquippedItemWithTags({}));

  PlayerPrefs::SetLocalValue("equipped", "[1, 2");
  // The player no longer counts as new, so the login turns to the stored list. That one is cut
  // off, and the warning and the defaults follow from it.
  functions->loginReply["events"]["newUser"] = 0;
  TestSupport::LogCapture log;
  LogIn();
  EXPECT_TRUE(log.Contains("TambleEngine.Network.User: Currently equipped items were corrupt, generating new ones.",
                           TambleEngine::Debug::LogType::Warning));
  EXPECT_EQ(Record().EquippedItems(), (std::vector<std::string>{"AVATAR_FOX", "BORDER_WOOD"}));
}

TEST_F(UserManagerTest, OwnLevelsAreFoundByTheirReferenceNames) {
  functions->loginReply["userData"]["creations"] = {"levels/us-east-2:a/Hills.lvl", "levels/us-east-2:a/Cave.v2.lvl"};
  LogIn();
  // A reference name runs from the last slash to the first dot after it, so "Cave.v2.lvl" gives
  // "Cave" and not "Cave.v2".
  EXPECT_EQ(Record().GetLevelReferenceNameList(), (std::vector<std::string>{"Hills", "Cave"}));
  EXPECT_EQ(Record().GetLevelUUID("Hills"), "levels/us-east-2:a/Hills.lvl");
  EXPECT_EQ(Record().GetLevelUUID("Nope"), "");
  EXPECT_TRUE(User::IsOwnCreation("levels/us-east-2:a/Hills.lvl"));
  // The first call sets the like and the second takes it back, which leaves the list empty.
  Record().ToggleLike("levels/b/Other.lvl");
  Record().ToggleLike("levels/b/Other.lvl");
  EXPECT_TRUE(Record().GetLikes().empty());
}

TEST_F(UserManagerTest, TheNamePromptKeepsTheNameWhenCancelledAndSendsAConfirmedOne) {
  LogIn();
  // The placeholder shown for a player without a name is not accepted as one, so the prompt below
  // has to ask.
  EXPECT_FALSE(UserManager::ValidateNameAsUserName("You"));
  std::vector<bool> answers;
  UserManager::ValidateAndInputUserName([&](bool named) { answers.push_back(named); });
  ASSERT_EQ(nameDialog->requests.size(), 1u);
  EXPECT_EQ(nameDialog->requests[0].infoText, "Enter your <b>name</b> to sign your creations!");
  EXPECT_EQ(nameDialog->requests[0].minLength, 4);
  EXPECT_EQ(nameDialog->requests[0].maxLength, 15);
  EXPECT_TRUE(nameDialog->requests[0].allowCancel);
  EXPECT_EQ(nameDialog->requests[0].startValue, "") << "\"You\" is no name";
  // The dialog double only stores the request. The test plays the player: no value stands for
  // cancelling, and the waiting callback gets false at once.
  nameDialog->answer(std::nullopt);
  EXPECT_EQ(answers, (std::vector<bool>{false}));
  EXPECT_EQ(Record().GetUserName(), "You");

  // Still without a name, the player is asked again. These flags take the cancel button away, and
  // the given text replaces the usual one.
  UserManager::ValidateAndInputUserName([&](bool named) { answers.push_back(named); }, true, true, "Sign it!");
  EXPECT_EQ(nameDialog->requests[1].infoText, "Sign it!");
  EXPECT_FALSE(nameDialog->requests[1].allowCancel);
  nameDialog->answer("Carol");
  // A confirmed name is sent to the cloud first, so the callback's true is only looked for after
  // the cloud has answered.
  Settle();
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  EXPECT_EQ(Record().GetUserName(), "Carol");
  EXPECT_EQ(functions->CallsOf("UpdateUsername_JS"), (std::vector<std::string>{R"({"username":"Carol"})"}));

  UserManager::ValidateAndInputUserName([&](bool named) { answers.push_back(named); });
  EXPECT_EQ(nameDialog->requests.size(), 2u) << "a valid name asks nothing";
  // With these flags the dialog opens although the name is valid, and it starts with the current
  // name.
  UserManager::ValidateAndInputUserName([&](bool named) { answers.push_back(named); }, false, false);
  EXPECT_EQ(nameDialog->requests.back().startValue, "Carol");
}

TEST_F(UserManagerTest, DeletionAsksAboutPublishedLevelsAndAFailureKeepsEverythingLocal) {
  // One published level is enough to make the deletion ask about the online levels first.
  functions->loginReply["userData"]["creations"] = {"levels/x/Hills.lvl"};
  LogIn();
  User::PlayInformation::SetBeatenLevel("levels/x/Hills.lvl", {"2024-05-02T11:00:00", true, true, true},
                                        LevelType::USERLEVEL);
  PlayerPrefs::SetLocalValue("equipped", R"(["AVATAR_FOX"])");
  Settle();

  functions->deleteSucceeds = false;
  std::vector<bool> answers;
  UserManager::DeleteUser([&](bool deleted) { answers.push_back(deleted); });
  EXPECT_EQ(confirms->asked, (std::vector<std::string>{"BasicConfirmScreen: Remove online levels?"}));
  // Confirming means that the levels go too, which the payload below shows as deleteLevels true.
  // The function then fails, so the callback gets false and the local data must stay as it was.
  confirms->confirm();
  Settle();
  EXPECT_EQ(answers, (std::vector<bool>{false}));
  ASSERT_TRUE(UserManager::User) << "the record stays";
  EXPECT_EQ(PlayerPrefs::GetLocalValue("equipped", ""), R"(["AVATAR_FOX"])");
  EXPECT_TRUE(User::PlayInformation::IsLevelBeaten("levels/x/Hills.lvl"));
  // Compared as text built from ordered JSON, so the order of the keys is part of what is checked.
  EXPECT_EQ(functions->CallsOf("DeleteUser").back(),
            nlohmann::ordered_json({{"userID", IdOf("carol")}, {"deleteLevels", true}}).dump());

  functions->deleteSucceeds = true;
  UserManager::DeleteUser([&](bool deleted) { answers.push_back(deleted); });
  // Cancelling answers only the question about the levels: the account is still deleted, with
  // deleteLevels false.
  confirms->cancel();
  Settle();
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  EXPECT_FALSE(UserManager::User);
  EXPECT_FALSE(PlayerPrefs::HasKey("equipped"));
  EXPECT_EQ(Json::parse(functions->CallsOf("DeleteUser").back())["deleteLevels"], false);

  // With the record gone the callback is not called either, so the number of answers stays at two.
  UserManager::DeleteUser([&](bool deleted) { answers.push_back(deleted); });
  Settle();
  EXPECT_EQ(answers.size(), 2u) << "no record: nothing happens";
}

TEST_F(UserManagerTest, WithoutPublishedLevelsDeletionAsksNothing) {
  LogIn();
  // Empty until the callback runs, which tells a missing answer apart from false.
  std::optional<bool> answer;
  UserManager::DeleteUser([&](bool deleted) { answer = deleted; });
  Settle();
  EXPECT_TRUE(confirms->asked.empty());
  EXPECT_EQ(answer, true);
  EXPECT_EQ(Json::parse(functions->CallsOf("DeleteUser").back())["deleteLevels"], false);
}

TEST_F(UserManagerTest, TheProbeAnswersFalseAfterFifteenSecondsOfGameTime) {
  // A probe that neither ends nor fails, so that only the time limit can bring an answer.
  struct Silent final : UserManager::ProbeRequest {
    bool IsDone() const override { return false; }
    bool Failed() const override { return false; }
  };
  UserManager::probeAddress = "http://example.org/";
  // The probe's factory and address are static, so the old factory is put back and the address
  // emptied for the tests that follow.
  const auto previous = UserManager::probeRequests;
  UserManager::probeRequests = [](const std::string&) { return std::make_shared<Silent>(); };
  std::optional<bool> answer;
  const double start = Platform::Engine::Clock::Time();
  double answeredAt = 0;
  UserManager::CheckInternetConnection([&](bool reachable) {
    answer = reachable;
    answeredAt = Platform::Engine::Clock::Time() - start;
  });
  // Ends with the first frame that brings an answer. The limit of 2000 frames keeps a missing
  // timeout from running forever.
  for (int frame = 0; frame < 2000 && !answer; ++frame) Frames(1);
  EXPECT_EQ(answer, false);
  EXPECT_GT(answeredAt, 15.0);
  EXPECT_LT(answeredAt, 15.1) << "in the first frame past 15 s of game time";
  UserManager::probeRequests = previous;
  UserManager::probeAddress.clear();

  UserManager::CheckInternetConnection([&](bool reachable) { answer = reachable; });
  // Clears the false of the first probe. As this comes after the call, the answer counts only if
  // it arrives in the frame below and not inside the call.
  answer.reset();
  Frames(1);
  EXPECT_EQ(answer, false) << "no address: unreachable at once";
}

}  // namespace

// The editor's project pages know the player's published levels by their reference names.
TEST_F(UserManagerTest, TheFrontDoorNamesTheCreationsByTheirReferenceNames) {
  LogIn();
  // The player's own cloud identity is part of the key, as it is for published levels.
  const std::string key = "levels/" + NetworkManager::CognitoID() + "/Hills.lvl";
  Record().AddCreation(key);
  TambleEngine::Network::CloudFrontDoor door;
  EXPECT_EQ(door.GetLevelReferenceNameList(), std::vector<std::string>{"Hills"});
  EXPECT_EQ(door.GetLevelUUID("Hills"), key);
  EXPECT_EQ(door.GetLevelUUID("Valley"), "");
  EXPECT_TRUE(door.IsOwnCreation(key));
  // The door works on the record itself, so the level disappears from the list and from the check
  // for own creations alike.
  door.RemoveCreation(key);
  EXPECT_TRUE(door.GetLevelReferenceNameList().empty());
  EXPECT_FALSE(door.IsOwnCreation(key));
}

// The Create tab's cards take their counts and contests from the player's own published levels.
TEST_F(UserManagerTest, TheFrontDoorHandsOnTheOwnLevelsWithTheirCountsAndContests) {
  LogIn();
  const std::string id = NetworkManager::CognitoID();
  const std::string key = "levels/" + id + "/Hills.lvl";
  Record().AddCreation(key);
  // Answered on the cloud's thread: it reads only its own copies.
  functions->handlers["GetLevelList_JS"] = [key, id](const std::string& payload) {
    // Every own level once, in the list of all levels; no contest entries.
    nlohmann::json rows = nlohmann::json::array();
    // A request for eventID -1 gets an empty list and one for another id gets the level, so the
    // level must come out as one row. A payload without an eventID would throw.
    if (nlohmann::json::parse(payload).at("eventID") != -1) {
      rows.push_back({{"uuid", key},
                      {"name", "Hills"},
                      {"creator_id", id},
                      {"username", "You"},
                      {"md5", "M"},
                      {"description", ""},
                      {"likes", "4"},
                      {"plays", "40"},
                      {"enabled", "12"}});
    }
    Platform::Cloud::FunctionService::Response response;
    response.payload = rows.dump();
    return response;
  };
  TambleEngine::Network::CloudFrontDoor door;
  std::optional<std::vector<TambleEngine::GraphicalInterface::OnlineFrontDoor::OwnLevelRow>> rows;
  // The optional tells a reply that never came from an empty list. The callback writes to a local
  // by reference, so Settle has to run before the test ends.
  door.FetchOwnLevels([&rows](const auto& arrived) { rows = arrived; });
  Settle();
  ASSERT_TRUE(rows.has_value());
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ((*rows)[0].uuid, key);
  // The function sends the numbers as text, "4", "40" and "12", and the rows hold them as
  // integers. The contest id is taken from the field "enabled".
  EXPECT_EQ((*rows)[0].likes, 4);
  EXPECT_EQ((*rows)[0].plays, 40);
  EXPECT_EQ((*rows)[0].contestId, 12);
}
