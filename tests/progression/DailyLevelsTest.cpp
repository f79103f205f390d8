// The daily levels and the campaign on the client: the groups and their
// handler under the persistent host, the online day read from the cloud's
// record, and the campaign's groups, loads and re-grants, with the login,
// the cloud and the reward granting as recording doubles.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "foundation/ErrorExceptionInterface.h"
#include "platform/engine/Application.h"
#include "progression/CampaignLevelInterface.h"
#include "progression/CampaignManager.h"
#include "progression/DailyLevelGroupHandler.h"
#include "progression/DailyLevelManager.h"
#include "progression/DailyLevelServices.h"
#include "progression/Database/CatalogCheck.h"
#include "progression/RewardServices.h"
#include "progression/support/CatalogFixture.h"

namespace ProgressionTest {
namespace {

using TambleEngine::DailyLevel;
using TambleEngine::DailyLevelGroup;
using TambleEngine::DailyLevelGroupHandler;
using TambleEngine::DailyLevelManager;
using TambleEngine::DailyLevelServices;
using TambleEngine::LevelMetaData;
using TambleEngine::ErrorHandler::ErrorExceptionInterface;
using TambleEngine::GraphicalInterface::CampaignManager;
using TambleEngine::GraphicalInterface::RewardServices;
using Group = DailyLevelGroupHandler::GroupType;
using Json = nlohmann::ordered_json;

// Runs the daily and campaign managers under a persistent host while doubles stand in for the
// login, the cloud and the reward granting. A test plays the cloud: it hands a day's record to
// InitializeLevels, logs in, and then answers the list request through listAnswer, after which the
// group becomes ready within a few frames. List and project answers are held back until the test
// gives them, so the time in between can be checked, while a daily report is answered on the spot.
// The doubles' public fields are the shared state: beaten and reportReply steer the managers, and
// listRequests, reports, projectLoads and grants show what they asked for.
class FakeDailyServices final : public DailyLevelServices {
public:
  bool loggedIn = false;
  std::vector<std::function<void()>> waiting;
  std::vector<std::vector<std::string>> listRequests;
  std::function<void(const Rows&)> listAnswer;
  std::vector<std::string> reports;
  std::optional<Json> reportReply;
  std::map<std::string, Beaten> beaten;
  std::vector<std::string> projectLoads;
  std::function<void(ProjectPtr)> projectAnswer;

  // Runs the callback inside the call once logged in, otherwise keeps it until Login.
  void WaitAsyncLogin(std::function<void()> callback) override {
    if (loggedIn)
      callback();
    else
      waiting.push_back(std::move(callback));
  }
  bool HasLoggedIn() override { return loggedIn; }
  void Login() {
    // Set before the callbacks run, so that one of them calling WaitAsyncLogin again is served at
    // once instead of being queued with nobody left to run it.
    loggedIn = true;
    // The exchange empties the queue before the loop, so a second Login does not run the same
    // callbacks again.
    for (const auto& callback : std::exchange(waiting, {})) callback();
  }
  // Just the latest callback is kept; a second request before the answer would replace the first
  // one's.
  void GetDailyLevelList(const std::vector<std::string>& include, std::function<void(const Rows&)> callback) override {
    listRequests.push_back(include);
    listAnswer = std::move(callback);
  }
  // Answers before it returns, with whatever reportReply holds. An empty reportReply plays a cloud
  // that gave no answer.
  void ReportDaily(const std::string& id, std::function<void(std::optional<Json>)> callback) override {
    reports.push_back(id);
    callback(reportReply);
  }
  // A level counts as beaten by having an entry at all; a missing one gives nullopt, not a Beaten
  // with no stars.
  std::optional<Beaten> GetBeatenLevel(const std::string& uuid) override {
    const auto found = beaten.find(uuid);
    return found == beaten.end() ? std::nullopt : std::optional(found->second);
  }
  void LoadCampaignProject(const std::string& referenceName, std::function<void(ProjectPtr)> callback) override {
    projectLoads.push_back(referenceName);
    projectAnswer = std::move(callback);
  }
};

class RecordingRewards final : public RewardServices {
public:
  std::vector<std::string> grants;
  // Writes each grant as one line of cause, id, flags and items, such as "daily 2026-12-27 GEMx5".
  // The flags show up when set, so an expected line without "screen" also proves that no reward
  // screen was asked for. The Action is not called.
  void AddRewardUnsafe(const std::vector<Reward>& rewards, const std::string& cause, const std::string& id,
                       bool displayRewardScreen, bool ignoreStackable, Action) override {
    std::string items;
    for (const auto& reward : rewards)
      items += " " + reward.inventoryItem->key + "x" + std::to_string(reward.itemAmount);
    grants.push_back(cause + " " + id + (displayRewardScreen ? " screen" : "") +
                     (ignoreStackable ? " no-stackable" : "") + items);
  }
};

std::shared_ptr<LevelMetaData> Row(const std::string& uuid, const std::string& md5) {
  auto row = std::make_shared<LevelMetaData>();
  row->uuid = uuid;
  row->md5 = md5;
  return row;
}

// The default md5 is "M" and the uuid, so Level("A", ...) matches Row("A", "MA"), and a row with
// another md5 counts as changed.
Json Level(const std::string& uuid, bool completed, const std::string& md5 = "") {
  return {{"uuid", uuid}, {"completed", completed}, {"md5", md5.empty() ? "M" + uuid : md5}};
}

// A day that begins with 2 level sets beaten and an unclaimed reward of 5 GEM; tests that complete
// the day expect the count to reach 3.
Json Record(Json levels, bool rewardClaimed = false) {
  return {{"day", "2026-12-27"},         {"levelSetsBeaten", 2},
          {"isLastReward", false},       {"rewardClaimed", rewardClaimed},
          {"levels", std::move(levels)}, {"reward", {{"id", "GEM"}, {"amount", 5}}}};
}

class DailyLevelsTest : public CatalogFixture {
protected:
  void SetUp() override {
    CatalogFixture::SetUp();
    TambleEngine::Items::ItemAssetStore::Reset();  // the shipped item assets
    ASSERT_FALSE(LoadFile(TambleEngine::Database::CatalogCheck::ShippedCatalog()));
    auto fake = std::make_unique<FakeDailyServices>();
    // The raw pointer is taken before the ownership moves into Install. It is good until TearDown
    // installs nullptr.
    services = fake.get();
    DailyLevelServices::Install(std::move(fake));
    auto recording = std::make_unique<RecordingRewards>();
    rewards = recording.get();
    RewardServices::Install(std::move(recording));

    using Platform::Engine::SceneObject;
    SceneObject* host = SceneObject::Create("ScenePersistent");
    host->AddComponent<TambleEngine::GraphicalInterface::ScenePersistent>();
    manager = &SceneObject::Create("DailyLevelManager", host)->AddComponent<DailyLevelManager>();
    SceneObject::Create("DailyLevelGroupHandler", host)->AddComponent<DailyLevelGroupHandler>();
    campaign = &SceneObject::Create("CampaignManager", host)->AddComponent<CampaignManager>();
    // The initialization starts after the managers are in place under the host, and as a coroutine
    // it needs the frames below to get through its steps.
    TambleEngine::GraphicalInterface::Utility::Coroutine::SafeStartCoroutine(
        TambleEngine::GraphicalInterface::ScenePersistent::InitializeIE(), true);
    Frames(5);
  }
  void TearDown() override {
    DailyLevelServices::Install(nullptr);
    RewardServices::Install(nullptr);
    CatalogFixture::TearDown();
  }

  // The login with this record, then the day's rows from the cloud.
  void ArriveDay(const std::optional<Json>& record, const DailyLevelServices::Rows& rows) {
    // The record comes before the login because the list request names the record's levels. A
    // failed ASSERT here leaves this helper but not the calling test, which would go on without a
    // day.
    manager->InitializeLevels(record, {});
    services->Login();
    ASSERT_TRUE(services->listAnswer);
    services->listAnswer(rows);
    Frames(2);
  }
  static std::vector<std::string> Uuids(const std::vector<std::shared_ptr<TambleEngine::BaseMetaData>>& list) {
    std::vector<std::string> uuids;
    for (const auto& record : list) uuids.push_back(record->uuid);
    return uuids;
  }

  FakeDailyServices* services = nullptr;
  RecordingRewards* rewards = nullptr;
  DailyLevelManager* manager = nullptr;
  CampaignManager* campaign = nullptr;
};

TEST_F(DailyLevelsTest, OnlyTheRecordsLevelsAsPickedArrivePlayedInTheGroupsCyclicOrder) {
  // Of the six rows three remain: X is not in the record, D has the md5 "changed" where the record
  // says "MD", and the second A is a repeat. A, B and C are left, and A and C are the two
  // completed ones.
  ArriveDay(Record({Level("A", true), Level("B", false), Level("C", true), Level("D", false)}),
            {Row("X", "MX"), Row("A", "MA"), Row("D", "changed"), Row("B", "MB"), Row("C", "MC"), Row("A", "MA")});
  ASSERT_EQ(services->listRequests.size(), 1u);
  EXPECT_EQ(services->listRequests[0], (std::vector<std::string>{"A", "B", "C", "D"}));
  DailyLevelGroupHandler::SetCurrentLevelSet(Group::ONLINE);
  // Without a group named, the current one is meant, hence the switch to ONLINE first. The ASSERT
  // guards the dereference that follows.
  ASSERT_TRUE(DailyLevelGroupHandler::IsReady(std::nullopt, false));
  const auto levels = *DailyLevelGroupHandler::GetDailyLevels(std::nullopt, true);
  ASSERT_EQ(levels.size(), 3u) << "a row outside the record and a changed one are not today's";
  EXPECT_EQ(DailyLevelGroupHandler::GetNumberCompletedDailyLevels(), 2);

  // C is the last of the list and completed, so the order wraps around to A and then B, the
  // completed A included.
  const auto fromC = DailyLevelGroupHandler::GetMetaDataInPlayOrder(levels[2], levels);
  ASSERT_TRUE(fromC);
  EXPECT_EQ(Uuids(*fromC), (std::vector<std::string>{"C", "A", "B"}));
  // B is the one open level. The levels after it in the circle, C and A, are completed and left
  // out, so the order ends with B itself.
  const auto fromB = DailyLevelGroupHandler::GetMetaDataInPlayOrder(levels[1], levels);
  ASSERT_TRUE(fromB);
  EXPECT_EQ(Uuids(*fromB), (std::vector<std::string>{"B"}));
  // A level outside the list gives no order at all, rather than a list that starts somewhere else.
  const auto outsider = std::make_shared<DailyLevel>(Row("Z", "MZ"));
  EXPECT_FALSE(DailyLevelGroupHandler::GetMetaDataInPlayOrder(outsider, levels));
  EXPECT_FALSE(ErrorExceptionInterface::FatalExceptionOccurred()) << "a wrong level shows the error dialog only";
}

TEST_F(DailyLevelsTest, ReadyCallbacksRunOnceInOrderAndAtOnceOnAReadyGroup) {
  std::vector<std::string> calls;
  manager->InitializeLevels(Record({Level("A", false)}), {});
  services->Login();
  // Before the rows arrive the count is -1, which keeps "not known yet" apart from 0 completed
  // levels.
  EXPECT_EQ(DailyLevelGroupHandler::GetNumberCompletedDailyLevels(Group::ONLINE), -1);
  EXPECT_FALSE(ErrorExceptionInterface::FatalExceptionOccurred()) << "the count before the day's list came";
  DailyLevelGroupHandler::AddOnGroupReady(Group::ONLINE, [&](DailyLevelGroup&) { calls.push_back("first"); });
  DailyLevelGroupHandler::AddOnGroupReady(Group::ONLINE, [&](DailyLevelGroup&) { calls.push_back("second"); });
  // Logged in, but the rows are still held back, so frames alone must not make the group ready.
  Frames(3);
  EXPECT_TRUE(calls.empty());
  services->listAnswer({Row("A", "MA")});
  EXPECT_TRUE(FramesUntil([&] { return !calls.empty(); }));
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  // Half a second more, in which a registration that was not removed would run again.
  Frames(5, 0.1);
  EXPECT_EQ(calls.size(), 2u) << "each registration is served once";
  // No frame runs between the registration and the check, so the callback must have run inside the
  // call.
  DailyLevelGroupHandler::AddOnGroupReady(Group::ONLINE, [&](DailyLevelGroup&) { calls.push_back("ready"); });
  EXPECT_EQ(calls.back(), "ready") << "before AddOnGroupReady returns";
}

TEST_F(DailyLevelsTest, AWaitForTheCurrentGroupFollowsASwitchOfTheCurrentGroup) {
  std::vector<std::string> calls;
  manager->InitializeLevels(Record({Level("A", false)}), {});
  DailyLevelGroupHandler::SetCurrentLevelSet(Group::ONLINE);
  // The wait is tied to whichever group is current when it is looked at, not to ONLINE at the time
  // of the call. The callback notes the first level's uuid to tell which group it was given.
  DailyLevelGroupHandler::AddOnCurrentGroupReady(
      [&](DailyLevelGroup& group) { calls.push_back(group.GetDailyLevels(true).front()->MetaData()->uuid); });
  Frames(3, 0.1);
  EXPECT_TRUE(calls.empty()) << "not logged in yet";
  services->Login();  // the introduction group is ready at once, the online one waits for its rows
  Frames(3, 0.1);
  EXPECT_TRUE(calls.empty());
  // The introduction group has been ready since the login, so the switch alone ends the wait,
  // although the online rows never come.
  DailyLevelGroupHandler::SetCurrentLevelSet(Group::INTRODUCTION);
  EXPECT_TRUE(FramesUntil([&] { return !calls.empty(); }));
  EXPECT_EQ(calls, (std::vector<std::string>{"intro_hop"}));
}

TEST_F(DailyLevelsTest, CompletingReportsToTheCloudAndTheLastOpenLevelBeatsASetOfAnySize) {
  ArriveDay(Record({Level("A", false), Level("B", false)}), {Row("A", "MA"), Row("B", "MB")});
  services->reportReply = Record({Level("A", true), Level("B", false)});
  EXPECT_TRUE(DailyLevelGroupHandler::TrySetDailyLevelCompleted("A", Group::ONLINE));
  EXPECT_FALSE(services->HasRewardToClaim());
  // An unknown level is turned down and leaves no report; the list of reports checked below holds
  // just A and B.
  EXPECT_FALSE(DailyLevelGroupHandler::TrySetDailyLevelCompleted("Z", Group::ONLINE));
  // B is completed without a reply, so the count of 3 and the claim come from the client's own
  // bookkeeping: 2 sets from the record and this one.
  services->reportReply.reset();  // the cloud did not answer this one
  EXPECT_TRUE(DailyLevelGroupHandler::TrySetDailyLevelCompleted("B", Group::ONLINE));
  EXPECT_EQ(manager->LevelSetsBeaten(), 3) << "a day of 2 levels counts once both are done";
  EXPECT_TRUE(services->HasRewardToClaim());
  // Cleared by hand so that the replay below would be seen if it raised the flag again.
  services->SetHasRewardToClaim(false);
  EXPECT_TRUE(DailyLevelGroupHandler::TrySetDailyLevelCompleted("B", Group::ONLINE));
  EXPECT_FALSE(services->HasRewardToClaim()) << "a replay of a completed group";
  // A report's id is the day and the level's uuid. The replay of B adds no third entry and does
  // not raise the number of sets.
  EXPECT_EQ(services->reports, (std::vector<std::string>{"2026-12-27#A", "2026-12-27#B"}));
  EXPECT_EQ(manager->LevelSetsBeaten(), 3);

  const auto group = DailyLevelGroupHandler::GetDailyLevelGroup(Group::ONLINE, true);
  // The first claim sends the 5 GEM of the record; the second returns false and sends nothing, so
  // the grants hold one line.
  EXPECT_TRUE(group->TryClaimReward());
  EXPECT_FALSE(group->TryClaimReward()) << "claimed once";
  EXPECT_EQ(rewards->grants, (std::vector<std::string>{"daily 2026-12-27 GEMx5"}));
}

TEST_F(DailyLevelsTest, AnEarnedUnclaimedDayIsOfferedAfterARestartAndAClaimedOneSendsNothing) {
  ArriveDay(Record({Level("A", true), Level("B", true)}), {Row("A", "MA"), Row("B", "MB")});
  EXPECT_TRUE(services->HasRewardToClaim()) << "the screens offer the claim";
  EXPECT_TRUE(rewards->grants.empty()) << "filling the group grants nothing by itself";
  EXPECT_TRUE(DailyLevelGroupHandler::GetDailyLevelGroup(Group::ONLINE, true)->TryClaimReward());

  DailyLevelGroup claimedDay;
  // Lowered first, as the day above raised it; otherwise it would not show whether SetValues did.
  services->SetHasRewardToClaim(false);
  // The last true marks this day as claimed. Its level is completed and it has a reward, so the
  // mark alone is what stops the offer and the grant.
  claimedDay.SetValues({std::make_shared<DailyLevel>(Row("A", "MA"), true)}, DailyLevelGroup::RewardData{"GEM", 5},
                       {"daily", "2026-12-26", true});
  EXPECT_FALSE(services->HasRewardToClaim());
  EXPECT_FALSE(claimedDay.TryClaimReward());
  EXPECT_EQ(rewards->grants, (std::vector<std::string>{"daily 2026-12-27 GEMx5"}));
}

TEST_F(DailyLevelsTest, BadValuesAreSkippedWithErrorsAndNeverQuit) {
  DailyLevelGroup group;
  const auto a = std::make_shared<DailyLevel>(Row("A", "MA"), true);
  // The null entry and the second level with uuid "A" are skipped. The first one stays, which the
  // pointer comparison below confirms, as the md5 differs between the two.
  group.SetValues({a, nullptr, std::make_shared<DailyLevel>(Row("A", "other"), true)}, std::nullopt,
                  {"daily", "d", false});
  EXPECT_EQ(group.GetDailyLevels(true).size(), 1u);
  EXPECT_EQ(group.GetDailyLevel("A"), a);
  EXPECT_FALSE(group.GetCurrentReward());
  EXPECT_FALSE(group.TryClaimReward()) << "a group without a reward refuses its claim";
  DailyLevelGroup emptyKey({a}, DailyLevelGroup::RewardData{"", 5}, {"daily", "d", false});
  EXPECT_FALSE(emptyKey.TryClaimReward());
  EXPECT_FALSE(ErrorExceptionInterface::FatalExceptionOccurred());
  EXPECT_TRUE(rewards->grants.empty());

  // A record whose reward cannot be read keeps the default one.
  Json broken = Record({Level("A", false)});
  // A plain text where an object with id and amount belongs. The reward falls back to 100 GOLD,
  // and the day's level still arrives.
  broken["reward"] = "GEM";
  ArriveDay(broken, {Row("A", "MA")});
  EXPECT_EQ(manager->GetCurrentRewardData(), (DailyLevelManager::RewardData{"GOLD", 100}));
  EXPECT_EQ(manager->GetAllDailyLevels(true).size(), 1u);
}

TEST_F(DailyLevelsTest, TheIntroductionGroupIsTheCampaignsAndClaimsItsGroupReward) {
  // Entered before the login, because the introduction group becomes ready right then and takes
  // its completed levels from here. A default Beaten is enough to count.
  services->beaten["intro_hop"] = {};
  services->Login();
  ASSERT_TRUE(DailyLevelGroupHandler::IsReady(Group::INTRODUCTION, false));
  EXPECT_EQ(DailyLevelGroupHandler::GetCurrentLevelSet(), Group::INTRODUCTION);
  EXPECT_EQ(DailyLevelGroupHandler::GetNumberCompletedDailyLevels(), 1);
  // No group is named, so the completion goes to the current one, which is INTRODUCTION. Together
  // with intro_hop these two make the group complete.
  EXPECT_TRUE(DailyLevelGroupHandler::TrySetDailyLevelCompleted("intro_gap"));
  EXPECT_TRUE(DailyLevelGroupHandler::TrySetDailyLevelCompleted("intro_climb"));
  EXPECT_TRUE(services->HasRewardToClaim());
  EXPECT_TRUE(DailyLevelGroupHandler::GetDailyLevelGroup(std::nullopt, true)->TryClaimReward());
  EXPECT_EQ(rewards->grants, (std::vector<std::string>{"campaign group#INTRODUCTION BORDER_LEAFx1"}));
  // The default of -1 tells a value that was never written apart from the stored 0.
  EXPECT_EQ(TambleEngine::PlayerPrefs::GetLocalValue(CampaignManager::introductionKey, -1), 0);
}

TEST_F(DailyLevelsTest, BeatenCampaignLevelsAreClaimedOfTheCloudAndTheGroupOnlyWhenAllAre) {
  services->beaten["intro_hop"] = {};
  // The three bools are the stars, and the grant's id lists the ones reached: true, true, false
  // becomes "intro_gap#12". The default entry above gives "#1". No group grant is sent while
  // intro_climb is open.
  services->beaten["intro_gap"] = {"", true, true, false};
  CampaignManager::ClaimAllAlreadyCompletedCampaignRewards();
  EXPECT_EQ(rewards->grants, (std::vector<std::string>{"campaign intro_hop#1 no-stackable GEMx2",
                                                       "campaign intro_gap#12 no-stackable GEMx2"}));
  // Emptied so that the next four lines belong to the second call. It sends the first two levels
  // again, so a repeated call relies on the receiver to sort out what was already granted.
  rewards->grants.clear();
  services->beaten["intro_climb"] = {"", true, true, true};
  CampaignManager::ClaimAllAlreadyCompletedCampaignRewards();
  ASSERT_EQ(rewards->grants.size(), 4u);
  EXPECT_EQ(rewards->grants[2], "campaign intro_climb#123 no-stackable HEAD_CAPx1");
  // The group's own reward comes after its levels, once the third one is beaten.
  EXPECT_EQ(rewards->grants[3], "campaign group#INTRODUCTION no-stackable BORDER_LEAFx1");
}

TEST_F(DailyLevelsTest, MissingCampaignFilesEndTheScreenAndFreeTheNextLoad) {
  std::vector<std::string> loaded;
  const auto callback = [&](DailyLevelServices::ProjectPtr project,
                            std::shared_ptr<TambleEngine::CampaignLevelData> data) {
    loaded.push_back((project ? "project " : "none ") + (data ? data->uuid : std::string()));
  };
  CampaignManager::LoadCampaignLevel(CampaignManager::GroupType::FIRSTCAMPAIGN, 1, callback);
  EXPECT_EQ(services->projectLoads, (std::vector<std::string>{"campaign_ridge"}));
  // Asked for while the first load is still open, so it is dropped without reaching the cloud. Its
  // callback is not run later either, as loaded ends up with one entry.
  CampaignManager::LoadCampaignLevel(CampaignManager::GroupType::FIRSTCAMPAIGN, 0, callback);
  EXPECT_EQ(services->projectLoads.size(), 1u) << "one load at a time";
  // Leaves just what the answer below causes in the journal.
  journal.clear();
  // A null project means the files are missing. The callback is still told, with no project but
  // with the level's data, and the loading screen ends, so the player is not left waiting on it.
  services->projectAnswer(nullptr);
  EXPECT_EQ(loaded, (std::vector<std::string>{"none campaign_ridge"}));
  EXPECT_EQ(journal, (std::vector<std::string>{"EndLoading 1"}));
  EXPECT_FALSE(campaign->LoadPending());
  EXPECT_EQ(dialogs_->CreatedCount(), 1) << "the error dialog";
  EXPECT_FALSE(ErrorExceptionInterface::FatalExceptionOccurred());
  CampaignManager::LoadCampaignLevel(CampaignManager::GroupType::FIRSTCAMPAIGN, 0, callback);
  EXPECT_EQ(services->projectLoads.size(), 2u) << "the next load is free";
}

TEST_F(DailyLevelsTest, CampaignIdsAreTheBinaryFilesOfTheProjectDirectory) {
  const auto shipped = CampaignManager::GetAllCampaignIDs();
  // Counts the files shipped with the game, so adding or removing a campaign level changes this
  // number.
  EXPECT_EQ(shipped.size(), 6u);
  const auto folder = dataDir / "assets";
  fs::create_directories(folder / "campaignfiles" / "projectdirectory");
  // Only a name that ends in .binary gives an id: "one" appears once despite its .json, "three"
  // has no .binary, and "four.binary.bak" ends in .bak.
  for (const char* name : {"one.json", "one.binary", "two.binary", "three.json", "four.binary.bak"})
    WriteFile(folder / "campaignfiles" / "projectdirectory" / name, {1});
  const auto previous = Platform::Engine::Application::StreamingAssetsPath();
  Platform::Engine::Application::SetStreamingAssetsPath(folder);
  const auto ids = CampaignManager::GetAllCampaignIDs();
  // The path is shared by the whole process, so it is put back before the check and not after it.
  Platform::Engine::Application::SetStreamingAssetsPath(previous);
  EXPECT_EQ(ids, (std::vector<std::string>{"one", "two"}));
}

}  // namespace
}  // namespace ProgressionTest

namespace ProgressionTest {
namespace {

using TambleEngine::GraphicalInterface::CampaignLevelInterface;

TEST_F(DailyLevelsTest, ACampaignNodesLooksFollowItsLevelAndItsStars) {
  using Platform::Engine::SceneObject;
  auto& node = SceneObject::Create("Node")->AddComponent<CampaignLevelInterface>();
  node.groupType = CampaignManager::GroupType::FIRSTCAMPAIGN;
  // The index starts at 0: 1 is campaign_ridge in the load test above, and 2 is campaign_summit.
  node.levelIndex = 2;
  node.highlight = SceneObject::Create("Highlight", &node.GetSceneObject());
  node.lockedHighlight = SceneObject::Create("Locked", &node.GetSceneObject());
  for (auto& star : node.starImages)
    star = &SceneObject::Create("Star", &node.GetSceneObject())->AddComponent<Platform::UI::Image>();
  // Two places for a level with one reward, so that the unused second one can be seen to stay
  // hidden.
  node.rewardShower = {SceneObject::Create("Shower1", &node.GetSceneObject()),
                       SceneObject::Create("Shower2", &node.GetSceneObject())};
  EXPECT_EQ(node.LevelUUID(), "campaign_summit");
  EXPECT_FALSE(node.IsBeaten());

  // A locked node hides its stars and cannot be pressed, but still shows what the level would
  // give.
  node.SetLocked();
  EXPECT_FALSE(node.Interactable());
  EXPECT_TRUE(node.lockedHighlight->ActiveSelf());
  EXPECT_FALSE(node.starImages[0]->GetSceneObject().ActiveSelf());
  EXPECT_TRUE(node.rewardShower[0]->ActiveSelf()) << "the level's one reward";
  EXPECT_FALSE(node.rewardShower[1]->ActiveSelf());

  // IsBeaten asks the services at the time of the call, so the new entry counts at once. The
  // node's looks change with SetCompleted below.
  services->beaten["campaign_summit"] = {"", true, false, true};
  EXPECT_TRUE(node.IsBeaten());
  node.SetCompleted();
  EXPECT_TRUE(node.Interactable());
  EXPECT_TRUE(node.highlight->ActiveSelf());
  EXPECT_FALSE(node.lockedHighlight->ActiveSelf());
  EXPECT_FALSE(node.rewardShower[0]->ActiveSelf());
  // A star that was missed is still shown, unlike on a locked node. With true, false, true the
  // middle one is faded to an alpha of 0.3 and the first stays at 1.
  ASSERT_TRUE(node.starImages[1]->GetSceneObject().ActiveSelf());
  EXPECT_EQ(node.starImages[0]->GetColor().a, 1.0f);
  EXPECT_EQ(node.starImages[1]->GetColor().a, 0.3f) << "a star the run did not get is faded";
  EXPECT_EQ(node.starImages[2]->GetColor().r, 1.0f);
}

}  // namespace
}  // namespace ProgressionTest
