// Story mode: the chapters built once the story list arrives, the one-shot
// ready action, requirements, beaten states, the reward flags and the
// claim, and bad chapter data left out instead of ending the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/ErrorExceptionInterface.h"
#include "foundation/PlayerPrefs.h"
#include "foundation/support/CapturedLog.h"
#include "shell/pages/LevelMetaData.h"
#include "progression/RewardServices.h"
#include "progression/StoryMode/Chapter.h"
#include "progression/StoryMode/StoryModeManager.h"
#include "shell/support/ShellFixture.h"

namespace {

using TambleEngine::PlayerPrefs;
using TambleEngine::StoryModeManager;
using Chapter = StoryModeManager::Chapter;
using Json = StoryModeManager::Json;
using TambleEngine::GraphicalInterface::RewardServices;

// One recorded call for a reward. The failure action is kept so that a test can play the refusal
// later, at the moment it chooses.
struct Claim {
  std::string cause;
  std::string id;
  std::function<void(bool)> failure;
};

// Stands in for the reward service: it grants nothing and answers nothing by itself. The claims
// pointer is borrowed from the fixture and must be set before the first call.
struct RecordingRewards final : RewardServices {
  std::vector<Claim>* claims = nullptr;
  void AddRewardOnceUnsafe(const std::vector<Reward>&, const std::string& cause, const std::string& id, bool, bool,
                           std::function<void(bool)> failure) override {
    claims->push_back({cause, id, std::move(failure)});
  }
};

std::shared_ptr<TambleEngine::LevelMetaData> Level(const std::string& uuid) {
  auto level = std::make_shared<TambleEngine::LevelMetaData>();
  level->uuid = uuid;
  level->name = uuid;
  return level;
}

// Two chapters of three levels, the second needing the first's levels.
Json Story() {
  // Meadow has rewards and no requirement; Caves has a requirement and no rewards, so each case
  // has its counterpart. Level s/5 asks for version 99.0.0, far above the 1.4.2 the fixture
  // reports.
  return Json::parse(R"({"chapters": [
    {"chaptername": "Meadow", "rewards": [{"id": "GOLD", "amount": 100}],
     "levels": [{"uuid": "s/1", "rewards": [{"id": "GOLD", "amount": 10}]}, {"uuid": "s/2"}, {"uuid": "s/3"}]},
    {"chaptername": "Caves", "requirement": {"beatenlevels": ["s/1", "s/2", "s/3"]},
     "levels": [{"uuid": "s/4"}, {"uuid": "s/5", "requirement": {"version": "99.0.0"}}, {"uuid": "s/6"}]}]})");
}

// Replaces what the manager asks of the outside with data held here: the level list, the beaten
// levels, the app version and the reward service.
class StoryModeManagerTest : public ShellTest::ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    StoryModeManager::ResetForTests();
    // The request is stored, not answered, which lets a test look at the state before the list
    // arrives and answer several requests in its own order.
    StoryModeManager::requestLevelList = [this](std::function<void(const StoryModeManager::LevelList&)> answer) {
      requests.push_back(std::move(answer));
    };
    // Reads the set at the time of the call, so a test can change beaten after the chapters are
    // built.
    StoryModeManager::isLevelBeaten = [this](const std::string& uuid) { return beaten.contains(uuid); };
    StoryModeManager::appVersion = [] { return std::string("1.4.2"); };
    auto rewards = std::make_unique<RecordingRewards>();
    // Set before the move, after which the local pointer is empty.
    rewards->claims = &claims;
    RewardServices::Install(std::move(rewards));
  }
  void TearDown() override {
    // The service and the hooks point into this fixture, so they are let go while it still exists.
    RewardServices::Install(nullptr);
    StoryModeManager::ResetForTests();
    ShellFixture::TearDown();
  }

  // Answers the request with the given position, counted from 0 in the order the manager asked. If
  // it never asked, at() throws and the test fails.
  void Answer(std::size_t request = 0) {
    StoryModeManager::LevelList list;
    // The list has seven entries for six levels: s/1 comes twice, so each build also has to cope
    // with a repeated uuid.
    for (const char* uuid : {"s/1", "s/2", "s/3", "s/4", "s/5", "s/6", "s/1"}) list.push_back(Level(uuid));
    requests.at(request)(list);
  }

  std::vector<std::function<void(const StoryModeManager::LevelList&)>> requests;
  std::set<std::string> beaten;
  std::vector<Claim> claims;
};

TEST_F(StoryModeManagerTest, TheReadyActionRunsOnceWhenBuiltAndAtOnceAfterwards) {
  std::vector<std::string> calls;
  StoryModeManager::Init(Story());
  // There is room for one waiting action, so the next call replaces this one and it never runs.
  StoryModeManager::OnReady([&] { calls.push_back("first"); });
  StoryModeManager::OnReady([&] { calls.push_back("second"); });
  EXPECT_TRUE(calls.empty());
  Answer();
  EXPECT_EQ(calls, (std::vector<std::string>{"second"})) << "setting twice before readiness keeps the second";
  // The action was used up by the answer, so a further try finds nothing to run.
  StoryModeManager::TryInvokeOnReady();
  EXPECT_EQ(calls.size(), 1u);
  // With the chapters already built there is nothing to wait for, and the action runs inside this
  // call.
  StoryModeManager::OnReady([&] { calls.push_back("late"); });
  EXPECT_EQ(calls.back(), "late");
  EXPECT_EQ(StoryModeManager::GetChapterCount(), 2);
}

TEST_F(StoryModeManagerTest, ChaptersHoldTheirLevelsRewardsAndRequirements) {
  StoryModeManager::Init(Story());
  Answer();
  const auto meadow = StoryModeManager::GetChapterByIndex(0);
  const auto caves = StoryModeManager::GetChapterByIndex(1);
  ASSERT_TRUE(meadow && caves);
  EXPECT_EQ(meadow->name, "Meadow");
  ASSERT_EQ(meadow->levels.size(), 3u);
  EXPECT_EQ(meadow->levels[0].metaData->uuid, "s/1");
  // A level's reward from the story data is reached through the level's metadata, not through the
  // chapter.
  const auto levelReward = meadow->levels[0].metaData->LevelReward()->Rewards();
  ASSERT_EQ(levelReward.size(), 1u);
  EXPECT_EQ(levelReward[0].amount, 10);
  EXPECT_TRUE(meadow->HasReward());
  EXPECT_FALSE(caves->HasReward());

  // A chapter without a requirement entry counts as met from the start.
  EXPECT_TRUE(meadow->requirement.IsRequirementsMet());
  EXPECT_FALSE(caves->requirement.IsRequirementsMet());
  EXPECT_FALSE(meadow->IsBeaten());
  // The chapters are not rebuilt after this line. The same objects give new answers, so beaten
  // states and requirements are worked out on each call and not stored at build time.
  beaten = {"s/1", "s/2", "s/3"};
  EXPECT_TRUE(meadow->IsBeaten());
  EXPECT_TRUE(caves->requirement.IsRequirementsMet());
  EXPECT_TRUE(caves->levels[0].requirement.IsRequirementsMet());
  EXPECT_FALSE(caves->levels[1].requirement.IsRequirementsMet()) << "a version above the app's is not met";
  // Exactly the required version is enough; the comparison is not strict.
  StoryModeManager::appVersion = [] { return std::string("99.0.0"); };
  EXPECT_TRUE(caves->levels[1].requirement.IsRequirementsMet());
}

TEST_F(StoryModeManagerTest, TheRewardFlagLivesUnderTheChaptersName) {
  Json story = Story();
  // Without a name the chapter takes a fallback text, and that text then becomes part of the key
  // its flag is stored under.
  story["chapters"][0].erase("chaptername");
  StoryModeManager::Init(story);
  Answer();
  const auto unnamed = StoryModeManager::GetChapterByIndex(0);
  EXPECT_EQ(unnamed->name, "INVALID CHAPTER DATA");
  EXPECT_FALSE(unnamed->HasRewardToClaim());
  unnamed->SetHasRewardToClaim(true);
  // The key is the name followed by _HasClaimableReward, and true is stored as 1. A chapter whose
  // name changes therefore reads a different key.
  EXPECT_EQ(PlayerPrefs::GetLocalValue("INVALID CHAPTER DATA_HasClaimableReward", 0), 1);
  EXPECT_TRUE(unnamed->HasRewardToClaim());
  EXPECT_FALSE(unnamed->CanClaimReward()) << "not beaten yet";
  // All six levels, so that Caves below is beaten too and its missing reward is the only thing
  // left to refuse the claim. A claim needs the flag, a beaten chapter and a reward.
  beaten = {"s/1", "s/2", "s/3", "s/4", "s/5", "s/6"};
  EXPECT_TRUE(unnamed->CanClaimReward());
  const auto caves = StoryModeManager::GetChapterByIndex(1);
  caves->SetHasRewardToClaim(true);
  EXPECT_FALSE(caves->CanClaimReward()) << "a beaten chapter without rewards has nothing to claim";
}

TEST_F(StoryModeManagerTest, AClaimIsTheChapterCauseAndARefusalOfAGrantedOneClearsTheFlag) {
  StoryModeManager::Init(Story());
  Answer();
  const auto meadow = StoryModeManager::GetChapterByIndex(0);
  meadow->SetHasRewardToClaim(true);
  meadow->ClaimReward(true);
  ASSERT_EQ(claims.size(), 1u);
  EXPECT_EQ(claims[0].cause, "chapter");
  EXPECT_EQ(claims[0].id, "Meadow");
  // Cleared as soon as the claim is sent, before any answer, so the same reward does not stay on
  // offer meanwhile.
  EXPECT_FALSE(meadow->HasRewardToClaim());
  // The argument tells whether the reward had been granted before. False brings the flag back;
  // true leaves it cleared.
  claims[0].failure(false);
  EXPECT_TRUE(meadow->HasRewardToClaim()) << "a failed grant can be tried again";
  meadow->ClaimReward(true);
  claims[1].failure(true);
  EXPECT_FALSE(meadow->HasRewardToClaim()) << "granted before: nothing waits";
}

TEST_F(StoryModeManagerTest, IndicesOutsideTheListGiveNoneAndTheCountLogs) {
  StoryModeManager::Init(Story());
  Answer();
  // Opened after the build, so only messages from the two lookups are caught.
  TestSupport::CapturedLog log;
  EXPECT_EQ(StoryModeManager::GetChapterByIndex(2), nullptr);
  EXPECT_EQ(StoryModeManager::GetChapterByIndex(-1), nullptr);
  const auto infos = log.Of(TambleEngine::Debug::LogType::Log);
  // The whole list is compared: index 2, the first past two chapters, logs one line, and index -1
  // adds none at this level.
  EXPECT_EQ(infos, (std::vector<std::string>{"Tried to retrieve Story Mode chapter with index 2. Index too high."}));
}

TEST_F(StoryModeManagerTest, ASecondLoginBuildsTheChaptersOnce) {
  StoryModeManager::Init(Story());
  Answer(0);
  StoryModeManager::Init(Story());
  // Two logins are now waiting, as requests 1 and 2, and only the later one counts.
  StoryModeManager::Init(Story());
  Answer(1);
  EXPECT_EQ(StoryModeManager::GetChapterCount(), 2) << "an answer to an earlier login is dropped";
  Answer(2);
  // Chapters added to the old ones instead of replacing them would make this 4.
  EXPECT_EQ(StoryModeManager::GetChapterCount(), 2);
}

TEST_F(StoryModeManagerTest, BadChapterDataIsLeftOutAndStoryModeStaysReady) {
  TestSupport::CapturedLog log;
  int ready = 0;
  // Set before Init this time; the action is kept until the first build is done.
  StoryModeManager::OnReady([&] { ++ready; });
  StoryModeManager::Init(Json::parse(R"({"chapters": []})"));
  Answer();
  // An empty chapter list is logged as an error but still ends in readiness, so whoever waits for
  // story mode goes on.
  EXPECT_EQ(ready, 1);
  EXPECT_EQ(StoryModeManager::GetChapterCount(), 0);
  EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Story Mode Chapters are invalid"}));

  Json story = Story();
  // Three different faults in one story: a chapter without levels, a level whose uuid is not in
  // the list, and an entry that is a number. The first and last lose their whole entry, so one
  // chapter of three remains.
  story["chapters"][0].erase("levels");
  story["chapters"][1]["levels"][0]["uuid"] = "s/missing";
  story["chapters"].push_back(7);
  StoryModeManager::Init(story);
  Answer(1);
  ASSERT_EQ(StoryModeManager::GetChapterCount(), 1);
  EXPECT_EQ(StoryModeManager::GetChapterByIndex(0)->name, "Caves");
  // An unknown level keeps its place with null metadata, so code that walks the levels must check
  // for it.
  EXPECT_EQ(StoryModeManager::GetChapterByIndex(0)->levels[0].metaData, nullptr);
  const auto errors = log.Errors();
  // Searched for instead of compared, because the log still holds the error of the empty list
  // above.
  EXPECT_NE(std::find(errors.begin(), errors.end(), "Invalid levels array in chapter with name Meadow"), errors.end());
  const auto infos = log.Of(TambleEngine::Debug::LogType::Log);
  EXPECT_NE(std::find(infos.begin(), infos.end(),
                      "Invalid format of a chapter level or level does not exist in level database."),
            infos.end());
  EXPECT_FALSE(TambleEngine::ErrorHandler::ErrorExceptionInterface::FatalExceptionOccurred());
}

}  // namespace
