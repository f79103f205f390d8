// The contest browser's pools: sorting of fetched entries, the chain of
// fetches over the list's pages, the caps and refills of a large contest,
// dropped answers of an aborted handler, drawing without repeats (priority
// entries first), a contest without entries and the viewer's play order.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "front_end/contests/ContestServices.h"
#include "front_end/contests/EventLevelHandler.h"
#include "front_end/contests/EventLevelViewer.h"
#include "foundation/support/LogCapture.h"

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
  std::size_t answered = 0;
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
  // Answers the open fetches, and those they start, as the cloud pages a
  // contest's list: 36 entries a page, an empty page past the end.
  std::vector<int> AnswerPaged(const LevelHandler::LevelList& entries) {
    std::vector<int> pages;
    const int pageSize = TambleEngine::Network::GetLevelManager::pageSize;
    while (services->answered < services->answers.size()) {
      const std::size_t i = services->answered++;
      const int page = services->searches[i].PageNr;
      pages.push_back(page);
      const auto first = std::min(entries.size(), static_cast<std::size_t>(page * pageSize));
      const auto last = std::min(entries.size(), first + static_cast<std::size_t>(pageSize));
      services->answers[i](LevelHandler::LevelList(entries.begin() + static_cast<std::ptrdiff_t>(first),
                                                   entries.begin() + static_cast<std::ptrdiff_t>(last)));
    }
    return pages;
  }
  void Vote(const LevelHandler::LevelList& entries, int from, int to) {
    for (int i = from; i < to; ++i) services->done.insert(entries[static_cast<std::size_t>(i)]->uuid);
  }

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
  // Ten levels are few: the next page is asked with one try less.
  ASSERT_EQ(services->searches.size(), 2u);
  EXPECT_EQ(services->searches[1].PageNr, 1);
  services->answers[1](Levels("a", 10));  // the same records again replace, not add
  EXPECT_EQ(handler.GetLevelCount(Type::Prio), 8);
  EXPECT_EQ(ready, 1);

  // A vote moves a level out of the priority pool.
  services->done.insert("a5");
  handler.ValidateCurrentLevels();
  EXPECT_EQ(handler.GetLevelCount(Type::Prio), 7);
  EXPECT_EQ(handler.GetLevelCount(Type::NonPrio), 3);
}

TEST_F(EventLevelHandlerTest, AContestWithoutEntriesIsReadyOnceItsLastFetchAnswersNothing) {
  LevelHandler handler(7);
  int ready = 0;
  handler.OnLevelsReady([&ready] { ++ready; });
  handler.ValidateCurrentLevels();
  services->answers[0]({});
  services->answered = 1;
  EXPECT_EQ(ready, 0) << "more fetches of the round are still out";
  AnswerPaged({});
  EXPECT_EQ(services->answers.size(), 3u);
  EXPECT_EQ(ready, 1) << "the browser hears that there is nothing to show";
  // A new round waits for its own answer, which now brings entries.
  handler.ValidateCurrentLevels();
  handler.OnLevelsReady([&ready] { ++ready; });
  EXPECT_EQ(ready, 1);
  AnswerPaged(Levels("e", 2));
  EXPECT_EQ(ready, 2);
  EXPECT_EQ(handler.GetLevelCount(Type::Prio), 2);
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

// A contest of 100 entries over three pages of the cloud's list: a refill
// walks the pages until the pools are full enough, neither pool grows past
// 50, and votes that leave fewer than 25 unvoted entries start a refill.
TEST_F(EventLevelHandlerTest, AHundredEntriesFillBothPoolsToFiftyAcrossPagesAndRefillBelowTwentyFive) {
  const LevelHandler::LevelList entries = Levels("e", 100);
  LevelHandler handler(9);
  handler.ValidateCurrentLevels();
  EXPECT_EQ(AnswerPaged(entries), (std::vector<int>{0, 1}));
  EXPECT_EQ(handler.GetLevelCount(Type::Prio), LevelHandler::maxListCount);
  EXPECT_EQ(handler.GetLevelCount(Type::NonPrio), 0);
  EXPECT_FALSE(handler.ShouldFetch());

  // 25 left unvoted: nothing to fetch yet.
  Vote(entries, 0, 25);
  handler.ValidateCurrentLevels();
  EXPECT_EQ(handler.GetLevelCount(Type::Prio), 25);
  EXPECT_EQ(handler.GetLevelCount(Type::NonPrio), 25);
  EXPECT_TRUE(AnswerPaged(entries).empty());

  // One vote more and the priority pool is refilled from the first page on.
  Vote(entries, 25, 26);
  handler.ValidateCurrentLevels();
  EXPECT_EQ(handler.GetLevelCount(Type::Prio), 24);
  EXPECT_EQ(AnswerPaged(entries), (std::vector<int>{0, 1}));
  EXPECT_EQ(handler.GetLevelCount(Type::Prio), 46);  // entries 26 to 71
  EXPECT_EQ(handler.GetLevelCount(Type::NonPrio), 26);

  // Every entry of the first two pages voted: the other pool stops at 50
  // and the refill reaches the third page for new unvoted entries.
  Vote(entries, 26, 72);
  handler.ValidateCurrentLevels();
  EXPECT_EQ(handler.GetLevelCount(Type::Prio), 0);
  EXPECT_EQ(handler.GetLevelCount(Type::NonPrio), LevelHandler::maxListCount);
  EXPECT_EQ(AnswerPaged(entries), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(handler.GetLevelCount(Type::Prio), 28);  // entries 72 to 99
  EXPECT_EQ(handler.GetLevelCount(Type::NonPrio), LevelHandler::maxListCount);
  for (const auto& level : *handler.GetDict(Type::Prio)) EXPECT_FALSE(services->done.contains(level->uuid));
}

// A contest smaller than a page: the empty page after it sends the next
// fetch back to the first.
TEST_F(EventLevelHandlerTest, AnEmptyPageSendsTheNextFetchOfTheRefillBackToTheFirst) {
  const LevelHandler::LevelList entries = Levels("s", 10);
  LevelHandler handler(9);
  int ready = 0;
  handler.OnLevelsReady([&ready] { ++ready; });
  handler.ValidateCurrentLevels();
  EXPECT_EQ(AnswerPaged(entries), (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(handler.GetLevelCount(Type::Prio), 10);
  EXPECT_EQ(ready, 1);
  // The next refill starts at the first page again.
  handler.ValidateCurrentLevels();
  EXPECT_EQ(AnswerPaged(entries), (std::vector<int>{0, 1, 0}));
}

TEST_F(EventLevelHandlerTest, AnswersOfAnAbortedSearchAreDropped) {
  LevelHandler handler(4);
  handler.FetchMoreLevels(1);
  handler.Abort();
  TestSupport::LogCapture log;
  services->answers[0](Levels("x", 5));
  EXPECT_EQ(handler.GetDict(Type::Prio), nullptr);
  EXPECT_EQ(log.Count(std::string(LevelHandler::className) + ": Aborted search."), 1u);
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
