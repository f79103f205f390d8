// The contest browser's pools: sorting of fetched entries, the chain of
// fetches, dropped answers of an aborted handler, drawing without repeats
// (priority entries first) and the viewer's play order.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "front_end/contests/ContestServices.h"
#include "front_end/contests/EventLevelHandler.h"
#include "front_end/contests/EventLevelViewer.h"

namespace {

namespace GI = TambleEngine::GraphicalInterface;
using GI::Events::ContestServices;
using GI::Events::LevelHandler;
using Type = LevelHandler::LevelType;

class PoolServices final : public ContestServices {
public:
  void FetchLevelList(const TambleEngine::Network::GetLevelManager::Search& search,
                      std::function<void(const LevelList&)> onFetched) override {
    searches.push_back(search);
    answers.push_back(std::move(onFetched));
  }
  bool IsUnvotedAndUnbeaten(const std::string& levelKey, int) override { return !done.contains(levelKey); }
  int RandomIndex(int count) override {
    if (picks.empty()) return next++ % count;
    const int pick = picks.front();
    picks.pop_front();
    return pick;
  }
  std::vector<TambleEngine::Network::GetLevelManager::Search> searches;
  std::vector<std::function<void(const LevelList&)>> answers;
  std::set<std::string> done;
  std::deque<int> picks;
  int next = 0;
};

LevelHandler::LevelList Levels(const std::string& prefix, int count) {
  LevelHandler::LevelList list;
  for (int i = 0; i < count; ++i) {
    auto level = std::make_shared<TambleEngine::LevelMetaData>();
    level->uuid = prefix + std::to_string(i);
    list.push_back(level);
  }
  return list;
}

class EventLevelHandlerTest : public testing::Test {
protected:
  void SetUp() override {
    auto installed = std::make_unique<PoolServices>();
    services = installed.get();
    ContestServices::Install(std::move(installed));
  }
  void TearDown() override { ContestServices::Install(nullptr); }
  PoolServices* services = nullptr;
};

TEST_F(EventLevelHandlerTest, FetchesSortsByVotesAndRunsTheReadyActionOnce) {
  LevelHandler handler(7);
  int ready = 0;
  handler.OnLevelsReady([&ready] { ++ready; });
  EXPECT_EQ(ready, 0);  // no pool yet
  handler.ValidateCurrentLevels();
  ASSERT_EQ(services->searches.size(), 1u);
  EXPECT_EQ(services->searches[0].EventID, 7);
  EXPECT_EQ(services->searches[0].PageNr, 0);
  EXPECT_EQ(services->searches[0].OrderBy, TambleEngine::Network::GetLevelManager::OrderBy::HOTNESS);

  services->done = {"a0", "a1"};
  services->answers[0](Levels("a", 10));
  EXPECT_EQ(handler.GetLevelCount(Type::Prio), 8);
  EXPECT_EQ(handler.GetLevelCount(Type::NonPrio), 2);
  EXPECT_EQ(ready, 1);
  // Ten levels are few: the same page is asked again with one try less.
  ASSERT_EQ(services->searches.size(), 2u);
  services->answers[1](Levels("a", 10));  // the same records again replace, not add
  EXPECT_EQ(handler.GetLevelCount(Type::Prio), 8);
  EXPECT_EQ(ready, 1);

  // A vote moves a level out of the priority pool.
  services->done.insert("a5");
  handler.ValidateCurrentLevels();
  EXPECT_EQ(handler.GetLevelCount(Type::Prio), 7);
  EXPECT_EQ(handler.GetLevelCount(Type::NonPrio), 3);
}

TEST_F(EventLevelHandlerTest, TriesRunOutAndPoolsStopAtFifty) {
  LevelHandler handler(3);
  handler.FetchMoreLevels(2);
  services->answers.back()(Levels("p", 80));
  EXPECT_EQ(handler.GetLevelCount(Type::Prio), LevelHandler::maxListCount);
  // Full pools with 50 priority levels need no further fetch.
  EXPECT_EQ(services->answers.size(), 1u);
  EXPECT_FALSE(handler.ShouldFetch());

  LevelHandler few(3);
  few.FetchMoreLevels(2);
  services->answers.back()(Levels("q", 3));
  EXPECT_EQ(services->answers.size(), 3u);  // few levels: asked again with one try
  services->answers.back()(Levels("q", 3));
  EXPECT_EQ(services->answers.size(), 3u);  // the last try fetches no more
  few.FetchMoreLevels(0);
  EXPECT_EQ(services->answers.size(), 3u);
}

TEST_F(EventLevelHandlerTest, AnswersOfAnAbortedSearchAreDropped) {
  LevelHandler handler(4);
  handler.FetchMoreLevels(1);
  handler.Abort();
  services->answers[0](Levels("x", 5));
  EXPECT_EQ(handler.GetDict(Type::Prio), nullptr);
  // A handler gone before its answer is not reached either.
  auto gone = std::make_unique<LevelHandler>(4);
  gone->FetchMoreLevels(1);
  gone.reset();
  services->answers[1](Levels("x", 5));
}

TEST_F(EventLevelHandlerTest, DrawsPriorityFirstWithoutRepeatsOrExcluded) {
  LevelHandler handler(5);
  handler.SetDict(Type::Prio, Levels("p", 3));
  handler.SetDict(Type::NonPrio, Levels("n", 10));
  const LevelHandler::LevelList exclude = {handler.GetDict(Type::Prio)->at(1)};
  const auto list = handler.GetPlayList(&exclude, 6);
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list[0]->uuid, "p0");
  EXPECT_EQ(list[1]->uuid, "p2");
  std::set<std::string> uuids;
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_TRUE(uuids.insert(list[i]->uuid).second) << list[i]->uuid;
    if (i >= 2) {
      EXPECT_EQ(list[i]->uuid[0], 'n');
    }
  }
  EXPECT_FALSE(uuids.contains("p1"));
}

TEST_F(EventLevelHandlerTest, SixFailedAttemptsEndATry) {
  LevelHandler handler(5);
  handler.SetDict(Type::Prio, Levels("p", 4));
  // The first try takes index 0; the second meets six repeats of it and
  // takes nothing; the third takes index 2.
  services->picks = {0, 0, 0, 0, 0, 0, 0, 2};
  const auto list = handler.TryGetLevelsFromList(Type::Prio, {}, 2, 3);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->uuid, "p0");
  EXPECT_EQ(list[1]->uuid, "p2");
  EXPECT_TRUE(handler.TryGetLevelsFromList(Type::NonPrio, {}, 2, 3).empty());
}

TEST(EventLevelViewerOrder, TheViewedLevelComesFirstAndTheOnesBeforeItGoLast) {
  auto levels = Levels("v", 4);
  const TambleEngine::BaseMetaData::List list(levels.begin(), levels.end());
  const auto rotated = GI::Events::EventLevelViewer::RotatedToFront(list, list[2]);
  ASSERT_EQ(rotated.size(), 4u);
  EXPECT_EQ(rotated[0], list[2]);
  EXPECT_EQ(rotated[1], list[3]);
  EXPECT_EQ(rotated[2], list[0]);
  EXPECT_EQ(rotated[3], list[1]);
}

}  // namespace
