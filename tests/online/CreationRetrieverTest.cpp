// The own-creations retriever over a recording cloud: requests made during
// one refresh share its two searches and run once in order, a new refresh
// ignores the old replies, and contest entries come first and once.
#include <gtest/gtest.h>

#include <deque>
#include <nlohmann/json.hpp>

#include "online/CreationRetriever.h"
#include "online/NetworkManager.h"
#include "online/support/OnlineCloudFixture.h"

namespace {

using TambleEngine::Network::CreationRetriever;
using TambleEngine::Network::GetLevelManager;
using Json = nlohmann::json;

// Answers own-level searches by their "eventID" from the two lists it holds.
class OwnLevelsHost final : public Platform::Cloud::FunctionHost {
public:
  // Runs on the cloud's thread, so a test reads eventIds only after Settle.
  std::optional<Platform::Cloud::FunctionService::Response> Call(const std::string& name, const std::string& payload,
                                                                 Platform::Cloud::FunctionContext&) override {
    if (name != "GetLevelList_JS") return std::nullopt;
    const Json filter = Json::parse(payload);
    // Keeps the order of the searches as well as their number, which shows whether requests shared
    // a refresh.
    eventIds.push_back(filter.at("eventID").get<int>());
    // An event id of -1 asks for contest entries across all contests; any other id gets the full
    // list.
    return Platform::Cloud::FunctionService::Response{"", "", (filter.at("eventID") == -1 ? entries : all).dump()};
  }
  void Consume(const std::string&, const std::string&, const Platform::Cloud::QueueService::Message&,
               Platform::Cloud::FunctionContext&) override {}
  std::vector<int> eventIds;
  Json all = Json::array();
  Json entries = Json::array();
};

// The contest number travels as text in "enabled", the field from which a level's contest is read.
Json Row(const std::string& uuid, const std::string& name, int contest) {
  return {{"uuid", uuid},
          {"name", name},
          {"creator_id", "me"},
          {"username", "Me"},
          {"md5", "M"},
          {"description", ""},
          {"enabled", std::to_string(contest)}};
}

class CreationRetrieverTest : public TestSupport::OnlineCloudFixture {
protected:
  void SetUp() override {
    OnlineCloudFixture::SetUp();
    // The list cache is static; without clearing it, a search could be answered from an earlier
    // test and never reach the host.
    GetLevelManager::ClearLevelLists();
    host = std::make_shared<OwnLevelsHost>();
    cloud.server->SetFunctionHost(host);
    GetLevelManager::ownCreations = [] { return std::vector<std::string>{"a", "b", "c"}; };
    // Stands in for waiting on login by running the continuation at once.
    CreationRetriever::waitForLogin = [](std::function<void()> then) { then(); };
    // Level b is in both lists under different names, so a test can tell which copy survived.
    // "stranger" is not among the own creations a, b and c, and must not appear in any result.
    host->all = Json::array({Row("a", "A", 1), Row("b", "B-plain", 1), Row("stranger", "S", 1)});
    host->entries = Json::array({Row("b", "B-entry", 12), Row("c", "C", 14)});
    SignIn("alice");
  }
  void TearDown() override {
    GetLevelManager::ClearLevelLists();
    GetLevelManager::ownCreations = savedCreations;
    CreationRetriever::waitForLogin = savedWait;
    OnlineCloudFixture::TearDown();
  }
  static std::vector<std::string> Names(const GetLevelManager::LevelList& list) {
    std::vector<std::string> names;
    for (const auto& level : list) names.push_back(level->name);
    return names;
  }

  // These initialisers run when the fixture is constructed, before SetUp replaces the hooks, so
  // they hold the originals that TearDown puts back.
  decltype(GetLevelManager::ownCreations) savedCreations = GetLevelManager::ownCreations;
  decltype(CreationRetriever::waitForLogin) savedWait = CreationRetriever::waitForLogin;
  std::shared_ptr<OwnLevelsHost> host;
  CreationRetriever retriever;
};

// Both requests wait for the running refresh, so nothing has run before Settle. The host then sees
// one full search (0) and one entry search (-1), and each callback gets three levels: b and c from
// the entries plus a from the full list.
TEST_F(CreationRetrieverTest, RequestsOfOneRefreshShareItsSearchesAndRunInOrder) {
  std::vector<std::string> ran;
  retriever.Update();
  retriever.FetchAll([&](const auto& list) { ran.push_back("first " + std::to_string(list.size())); }, false);
  retriever.FetchAll([&](const auto& list) { ran.push_back("second " + std::to_string(list.size())); }, false);
  EXPECT_TRUE(ran.empty());
  Settle();
  EXPECT_EQ(host->eventIds, (std::vector<int>{0, -1}));
  EXPECT_EQ(ran, (std::vector<std::string>{"first 3", "second 3"}));

  GetLevelManager::LevelList all;
  // The refresh is complete, so this callback runs during the call and needs no Settle.
  retriever.FetchAll([&](const auto& list) { all = list; }, false);
  EXPECT_EQ(Names(all), (std::vector<std::string>{"B-entry", "C", "A"})) << "entries first, each level once";
}

TEST_F(CreationRetrieverTest, ANewRefreshIgnoresTheOldReplies) {
  retriever.Update();
  // The host answers on the cloud's thread: its lists change there, after the first refresh's searches.
  cloud.server->RunOnCloudThread([&] { host->all = Json::array({Row("a", "A-new", 1)}); });
  // Starts again while the first refresh is still unanswered. Four searches reach the host, two
  // for each refresh, but only the second pair may fill the lists, which "A-new" proves.
  retriever.Update();
  GetLevelManager::LevelList all;
  retriever.FetchAll([&](const auto& list) { all = list; }, false);
  Settle();
  EXPECT_EQ(host->eventIds.size(), 4u);
  EXPECT_EQ(Names(all), (std::vector<std::string>{"B-entry", "C", "A-new"}));
  EXPECT_FALSE(retriever.IsUpdating());
}

TEST_F(CreationRetrieverTest, ContestEntriesByContestOrAll) {
  GetLevelManager::LevelList entries;
  // Update was never called: unlike FetchAll, this request starts the refresh itself. Contest 12
  // then matches only b.
  retriever.FetchInEvent([&](const auto& list) { entries = list; }, false, 12);
  Settle();
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"B-entry"})) << "a never refreshed retriever refreshes first";
  // -1 selects entries of all contests, here 12 and 14, and is answered from the lists already
  // held.
  retriever.FetchInEvent([&](const auto& list) { entries = list; }, false, -1);
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"B-entry", "C"}));
}

// FetchAll does not start a refresh by itself, so calling it first is treated as a programming
// error that reports and quits.
TEST_F(CreationRetrieverTest, ReadingListsBeforeAnyRefreshIsFatal) {
  retriever.FetchAll({}, false);
  ASSERT_FALSE(fatal->reports.empty());
  EXPECT_EQ(fatal->reports.back().first,
            "Failed fetching own creations with type: MINEINEVENT. Quitting application...");
  EXPECT_TRUE(fatal->quits.back());
}

}  // namespace
