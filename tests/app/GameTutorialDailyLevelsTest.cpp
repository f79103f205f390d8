// The game's tutorial services over the real daily-level handler: a wait
// for the daily levels runs once, when the current group has arrived, and
// readiness and the completed count are the handler's.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/GameTutorialServices.h"
#include "progression/DailyLevelGroupHandler.h"
#include "progression/DailyLevelManager.h"
#include "progression/DailyLevelServices.h"
#include "progression/Database/CatalogCheck.h"
#include "progression/support/CatalogFixture.h"
#include "shell/scenes/ScenePersistent.h"
#include "shell/utility/UtilityCoroutine.h"

namespace {

using namespace TambleEngine;
using Group = DailyLevelGroupHandler::GroupType;
using Json = nlohmann::ordered_json;

// The login and the day's list as the test hands them over.
class HeldDailyServices final : public DailyLevelServices {
public:
  bool loggedIn = false;
  std::vector<std::function<void()>> waiting;
  std::function<void(const Rows&)> listAnswer;

  // Before the login the callback is queued; after it, the callback runs inside this call. Callers
  // must be ready for both.
  void WaitAsyncLogin(std::function<void()> callback) override {
    if (loggedIn)
      callback();
    else
      waiting.push_back(std::move(callback));
  }
  bool HasLoggedIn() override { return loggedIn; }
  // The request is only remembered and never answered here, so a test decides when the day's list
  // arrives by calling listAnswer itself.
  void GetDailyLevelList(const std::vector<std::string>&, std::function<void(const Rows&)> callback) override {
    listAnswer = std::move(callback);
  }
  // No level is reported as beaten, so the completed count can only come from the flags in the
  // group's own data.
  std::optional<Beaten> GetBeatenLevel(const std::string&) override { return std::nullopt; }
  void Login() {
    loggedIn = true;
    // The flag is set before the callbacks run, so one that waits again is served at once. The
    // exchange empties the queue first, which keeps each callback to a single run.
    for (const auto& callback : std::exchange(waiting, {})) callback();
  }
};

// The md5 is M followed by the uuid, so Row("A") carries MA, the same value the group's data gives
// for level A.
std::shared_ptr<LevelMetaData> Row(const std::string& uuid) {
  auto row = std::make_shared<LevelMetaData>();
  row->uuid = uuid;
  row->md5 = "M" + uuid;
  return row;
}

class GameTutorialDailyLevelsTest : public ProgressionTest::CatalogFixture {
protected:
  void SetUp() override {
    CatalogFixture::SetUp();
    ASSERT_FALSE(LoadFile(Database::CatalogCheck::ShippedCatalog()));
    auto held = std::make_unique<HeldDailyServices>();
    daily = held.get();
    DailyLevelServices::Install(std::move(held));
    using Platform::Engine::SceneObject;
    // The manager and the handler are created as children of the persistent host before
    // InitializeIE starts, and a few frames then pass so that the start-up is over when a test
    // begins.
    SceneObject* host = SceneObject::Create("ScenePersistent");
    host->AddComponent<GraphicalInterface::ScenePersistent>();
    manager = &SceneObject::Create("DailyLevelManager", host)->AddComponent<DailyLevelManager>();
    SceneObject::Create("DailyLevelGroupHandler", host)->AddComponent<DailyLevelGroupHandler>();
    GraphicalInterface::Utility::Coroutine::SafeStartCoroutine(GraphicalInterface::ScenePersistent::InitializeIE(),
                                                               true);
    Frames(5);
  }
  void TearDown() override {
    DailyLevelServices::Install(nullptr);
    CatalogFixture::TearDown();
  }

  GraphicalInterface::GameTutorialServices services;
  HeldDailyServices* daily = nullptr;
  DailyLevelManager* manager = nullptr;
};

TEST_F(GameTutorialDailyLevelsTest, AWaitForTheDailyLevelsRunsOnceWhenTheCurrentGroupHasArrived) {
  // One of the two levels is completed, so the completed count at the end is 1 and the group as a
  // whole is not done.
  const Json levels = {{{"uuid", "A"}, {"completed", true}, {"md5", "MA"}},
                       {{"uuid", "B"}, {"completed", false}, {"md5", "MB"}}};
  manager->InitializeLevels(Json{{"day", "2026-12-27"},
                                 {"levelSetsBeaten", 0},
                                 {"isLastReward", false},
                                 {"rewardClaimed", false},
                                 {"levels", levels},
                                 {"reward", {{"id", "GEM"}, {"amount", 5}}}},
                            {});
  DailyLevelGroupHandler::SetCurrentLevelSet(Group::ONLINE);
  int ready = 0;
  services.AddOnDailyLevelsReady([&ready] { ++ready; });
  // The login lets the handler ask for the day's list, but that request stays open, so neither the
  // wait nor the readiness may fire during the next five frames.
  daily->Login();
  Frames(5, 0.1);
  EXPECT_EQ(ready, 0) << "before the day's list came";
  EXPECT_FALSE(services.DailyLevelsReady());

  // Calling an empty std::function throws, so the test first makes sure the list was really
  // requested.
  ASSERT_TRUE(daily->listAnswer);
  daily->listAnswer({Row("A"), Row("B")});
  EXPECT_TRUE(FramesUntil([&] { return ready > 0; }));
  // The further frames give a repeated callback the chance to show itself; without them the count
  // of 1 would only prove that the first call came.
  Frames(5, 0.1);
  EXPECT_EQ(ready, 1);
  EXPECT_TRUE(services.DailyLevelsReady());
  EXPECT_EQ(services.CompletedDailyLevels(), 1);
  EXPECT_FALSE(services.AllDailyLevelsCompleted());
}

}  // namespace
