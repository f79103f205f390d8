// Level lists through the front door and a recording cloud: equal searches
// share one call and the cache, the device answers recently played levels
// and own levels of a player without any, the filter names what the
// search asks, and bad rows are skipped while the rest arrive.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "foundation/VersionManager.h"
#include "online/GetLevelManager.h"
#include "online/LevelReports.h"
#include "online/NetworkManager.h"
#include "online/support/EngineLogCapture.h"
#include "online/support/OnlineCloudFixture.h"
#include "platform/engine/AtomicFile.h"

namespace {

using TambleEngine::Network::GetLevelManager;
using Json = nlohmann::json;
using OrderBy = GetLevelManager::OrderBy;
using Search = GetLevelManager::Search;

// Answers "GetLevelList_JS" with the next queued answer (rows, or a function error).
class ListHost final : public Platform::Cloud::FunctionHost {
public:
  std::optional<Platform::Cloud::FunctionService::Response> Call(const std::string& name, const std::string& payload,
                                                                 Platform::Cloud::FunctionContext&) override {
    // Recorded before any answer is chosen, so failed calls count too, and so do calls to other
    // functions such as "ReportLevel_JS".
    calls.push_back({name, Json::parse(payload)});
    // With nothing queued the answer is an empty but valid list, so a test queues only the answers
    // it cares about.
    if (answers.empty()) return Platform::Cloud::FunctionService::Response{"", "", "[]"};
    auto answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void Consume(const std::string&, const std::string&, const Platform::Cloud::QueueService::Message&,
               Platform::Cloud::FunctionContext&) override {}
  // The first field of a response is the error text and the last one the payload; Rows fills only
  // the payload and Error only the error.
  void Rows(const Json& rows) { answers.push_back({"", "", rows.dump()}); }
  void Error(const std::string& text) { answers.push_back({text, "", ""}); }

  std::vector<std::pair<std::string, Json>> calls;
  std::deque<Platform::Cloud::FunctionService::Response> answers;
};

// A complete row as the cloud sends it: numbers arrive as text, and the name and description are
// URL-escaped.
Json Row(const std::string& uuid) {
  return {{"uuid", uuid},
          {"name", "My%20Level"},
          {"creator_id", "c1"},
          {"username", "Ann"},
          {"md5", "ABC"},
          {"description", "Go%21"},
          {"likes", "3"},
          {"plays", "7"},
          {"wins", "2"},
          {"version", "1005000"},
          {"type", "Platform_CLASSIC"},
          {"creation_date", "2026-01-02T03:04:05.678Z"},
          {"enabled", "12"}};
}

class GetLevelManagerTest : public TestSupport::OnlineCloudFixture {
protected:
  void SetUp() override {
    OnlineCloudFixture::SetUp();
    GetLevelManager::ClearLevelLists();
    // Blocked levels are read from this file, so one left on disk would hide levels in a later
    // test.
    std::filesystem::remove(Platform::Engine::Application::PersistentDataPath() / "blockedlevels.txt");
    host = std::make_shared<ListHost>();
    cloud.server->SetFunctionHost(host);
    // Both hooks read the fixture's members on each call, so a test can change creations or recent
    // after set-up. They capture the fixture and must be replaced before it goes.
    GetLevelManager::ownCreations = [this] { return creations; };
    GetLevelManager::recentlyPlayed = [this] { return recent; };
    SignIn("alice");
  }
  void TearDown() override {
    GetLevelManager::ClearLevelLists();
    GetLevelManager::ownCreations = savedCreations;
    GetLevelManager::recentlyPlayed = savedRecent;
    std::filesystem::remove(Platform::Engine::Application::PersistentDataPath() / "blockedlevels.txt");
    OnlineCloudFixture::TearDown();
  }
  // Leaves out other functions, so the counts cover list searches only.
  std::vector<Json> Sent() const {
    std::vector<Json> sent;
    for (const auto& [name, payload] : host->calls)
      if (name == "GetLevelList_JS") sent.push_back(payload);
    return sent;
  }

  decltype(GetLevelManager::ownCreations) savedCreations = GetLevelManager::ownCreations;
  decltype(GetLevelManager::recentlyPlayed) savedRecent = GetLevelManager::recentlyPlayed;
  std::shared_ptr<ListHost> host;
  // Not empty by default, because a search for own levels without any creations is answered on the
  // device and never reaches the host.
  std::vector<std::string> creations{"levels/x/own.lvl"};
  GetLevelManager::LevelList recent;
};

TEST_F(GetLevelManagerTest, EqualSearchesShareOneCallAndTheCache) {
  host->Rows(Json::array({Row("a"), Row("b")}));
  const Search search(0, OrderBy::CREATION_DATE, "");
  std::vector<std::string> order;
  std::vector<const GetLevelManager::LevelList*> lists;
  // False means that the answer comes later. The equal search that follows joins the pending one,
  // so a single call serves both callbacks in the order they were made.
  EXPECT_FALSE(
      GetLevelManager::GetLevelList(search, [&](const auto& list) { order.push_back("first " + list[0]->uuid); }));
  EXPECT_FALSE(
      GetLevelManager::GetLevelList(search, [&](const auto& list) { order.push_back("second " + list[1]->uuid); }));
  Settle();
  EXPECT_EQ(Sent().size(), 1u);
  EXPECT_EQ(order, (std::vector<std::string>{"first a", "second b"}));

  bool cached = false;
  // True means that the callback already ran, from the cache, before the function returned.
  EXPECT_TRUE(GetLevelManager::GetLevelList(search, [&](const auto& list) { cached = list.size() == 2; }));
  EXPECT_TRUE(cached);
  // The last argument forces a fetch despite the cached list, which brings the count to two.
  EXPECT_FALSE(GetLevelManager::GetLevelList(search, {}, true));
  Settle();
  EXPECT_EQ(Sent().size(), 2u);

  // A stored empty text and no text are two keys.
  Search unset = search;
  // The copy no longer equals the first search, so it misses the cache and makes a third call,
  // although the text sent is empty all the same.
  unset.SetSearchText("");
  EXPECT_FALSE(GetLevelManager::GetLevelList(unset, {}));
  Settle();
  EXPECT_EQ(Sent().size(), 3u);
  EXPECT_EQ(Sent().back()["where"]["search"], "");
}

// Neither kind of search may reach the cloud here. The empty own list is answered at once and is
// cached like a fetched one.
TEST_F(GetLevelManagerTest, OwnLevelsWithoutCreationsAndRecentlyPlayedStayOnTheDevice) {
  creations.clear();
  bool empty = false;
  EXPECT_TRUE(
      GetLevelManager::GetLevelList(Search(0, OrderBy::MINE, ""), [&](const auto& list) { empty = list.empty(); }));
  EXPECT_TRUE(empty);
  EXPECT_TRUE(GetLevelManager::dataDict.count(Search(0, OrderBy::MINE, "")));

  // Forty levels fill one page of 36 and start a second: page 1 holds indexes 36 to 39, hence four
  // levels, and page 2 is empty.
  for (int i = 0; i < 40; ++i) {
    auto level = std::make_shared<TambleEngine::LevelMetaData>();
    level->uuid = "levels/x/" + std::to_string(i) + ".lvl";
    // Each level gets its own checksum, so that the block list can hit exactly one of them.
    level->md5 = "MD5" + std::to_string(i);
    level->appVersion = "1005000";
    recent.push_back(level);
  }
  GetLevelManager::LevelList page;
  EXPECT_TRUE(GetLevelManager::GetLevelList(Search(1, OrderBy::RECENTLYPLAYED, ""), [&](const auto& l) { page = l; }));
  ASSERT_EQ(page.size(), 4u);
  EXPECT_EQ(page[0]->uuid, "levels/x/36.lvl");
  EXPECT_TRUE(GetLevelManager::GetLevelList(Search(2, OrderBy::RECENTLYPLAYED, ""), [&](const auto& l) { page = l; }));
  EXPECT_TRUE(page.empty());

  // A reported level is blocked by its checksum.
  Platform::Engine::AtomicFile::Write(Platform::Engine::Application::PersistentDataPath() / "blockedlevels.txt",
                                      "MD539;");
  // "MD539" blocks the level at index 39, leaving 36, 37 and 38. The added text makes this a
  // different search from the page 1 request above, so that earlier list cannot answer it.
  EXPECT_TRUE(GetLevelManager::GetLevelList(Search(1, OrderBy::RECENTLYPLAYED, "x"), [&](const auto& l) { page = l; }));
  ASSERT_EQ(page.size(), 3u);
  EXPECT_EQ(page.back()->uuid, "levels/x/38.lvl");
  Settle();
  EXPECT_TRUE(Sent().empty());
}

TEST_F(GetLevelManagerTest, TheFilterNamesTheSearchOrTheSharedLevel) {
  Search own(2, OrderBy::MINE, "jump");
  own.IncludeLevels = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"k1"});
  // -1 is passed on unchanged for an ordinary search, in contrast to the shared level below.
  own.EventID = -1;
  GetLevelManager::GetLevelList(own, {});
  Search shared(5, OrderBy::LIKES, "abc");
  // A shared level overrides the rest of the search. Page 5 becomes 0, LIKES becomes HOTNESS,
  // event 14 becomes 1 and the text "abc" is dropped, so that only the exact id decides what is
  // found.
  shared.LevelInfo = std::make_shared<GetLevelManager::SharedLevel>(GetLevelManager::SharedLevel{"levels/y/s.lvl"});
  shared.EventID = 14;
  GetLevelManager::GetLevelList(shared, {});
  Settle();
  const auto sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  // Compared as a whole object, so an added or missing key fails as well. Searching own levels
  // puts the player's id in "by" and "INVALID" in "not"; the other search leaves both empty.
  const Json expectedOwn = {{"version", TambleEngine::VersionManager::CurrentVersionNumber()},
                            {"listpage", 2},
                            {"orderby", "MINE"},
                            {"random", false},
                            {"storymode", false},
                            {"eventID", -1},
                            {"where",
                             {{"type", "Platform_CLASSIC"},
                              {"search", "jump"},
                              {"by", NetworkManager::CognitoID()},
                              {"exactID", ""},
                              {"include", {"k1"}},
                              {"not", "INVALID"}}}};
  EXPECT_EQ(sent[0], expectedOwn);
  EXPECT_EQ(sent[1]["orderby"], "HOTNESS");
  EXPECT_EQ(sent[1]["listpage"], 0);
  EXPECT_EQ(sent[1]["eventID"], 1);
  EXPECT_EQ(sent[1]["where"]["search"], "");
  EXPECT_EQ(sent[1]["where"]["by"], "");
  EXPECT_EQ(sent[1]["where"]["not"], "");
  EXPECT_EQ(sent[1]["where"]["exactID"], "levels/y/s.lvl");
}

TEST_F(GetLevelManagerTest, UnhandledErrorsAreRetriedThenReportedAndTheEntryDropped) {
  TestSupport::EngineLogCapture log;
  // One first try and three retries use up exactly four answers, so the queue is empty again for
  // the second part of the test.
  for (int i = 0; i < 4; ++i) host->Error("Unhandled: boom");
  bool delivered = false;
  const Search search(0, OrderBy::LIKES, "");
  GetLevelManager::GetLevelList(search, [&](const auto&) { delivered = true; });
  Settle();
  EXPECT_EQ(Sent().size(), 4u);
  // The log counts down before each retry: 3, 2, 1.
  for (int n : {3, 2, 1})
    EXPECT_TRUE(log.Contains("NetworkManager.GetLevelList: Handled error caught, tries left: " + std::to_string(n)));
  EXPECT_FALSE(delivered);
  ASSERT_FALSE(fatal->reports.empty());
  EXPECT_EQ(fatal->reports.back().first, GetLevelManager::failureText);
  // Reported to the player without quitting the game, unlike an error that ends it.
  EXPECT_FALSE(fatal->quits.back());
  // A failed entry left in the cache would keep equal searches waiting on a call that is already
  // over.
  EXPECT_FALSE(GetLevelManager::dataDict.count(search)) << "the next request fetches again";

  // Without the "Unhandled" prefix the error counts as final: one more call, five in all.
  host->Error("Access denied");
  GetLevelManager::GetLevelList(Search(1, OrderBy::LIKES, ""), {});
  Settle();
  EXPECT_EQ(Sent().size(), 5u) << "any other failure is not retried";
}

// Converts rows directly, without the cloud fixture, to show which values are filled in and which
// make a row unusable.
TEST(LevelRowConversion, DefaultsAndBadRows) {
  using Row = GetLevelManager::Row;
  const Row bare{{"uuid", "u"},       {"name", "A%20B"}, {"creator_id", "c"},
                 {"username", "<b>"}, {"md5", "M"},      {"description", "d"}};
  // Taken before the conversion, because a row without a date gets the current time.
  const auto before = std::chrono::system_clock::now();
  const auto level = GetLevelManager::ConvertRow(bare);
  ASSERT_TRUE(level);
  EXPECT_EQ(level->name, "A B");
  EXPECT_EQ(level->Likes(), 0);
  EXPECT_EQ(level->plays, 0);
  EXPECT_EQ(level->wins, 0);
  EXPECT_EQ(level->appVersion, TambleEngine::VersionManager::CurrentVersionNumber());
  EXPECT_EQ(level->type, "Platform_CLASSIC");
  EXPECT_EQ(level->enabled, 1);
  // The level stores its date in coarser ticks, so the earlier time is cut to the same unit;
  // otherwise a conversion within the same tick could look earlier.
  EXPECT_GE(level->creationDate, std::chrono::time_point_cast<TambleEngine::LevelMetaData::Ticks>(before));

  Row withEvent = bare;
  // An "eventID" takes the place of the default 1 in enabled, unless the second argument turns
  // that off.
  withEvent["eventID"] = "15";
  EXPECT_EQ(GetLevelManager::ConvertRow(withEvent)->enabled, 15);
  EXPECT_EQ(GetLevelManager::ConvertRow(withEvent, false)->enabled, 1) << "the contest end data ignores eventID";

  Row dated = bare;
  // The offset is taken into account: 03:04:05.678 at +01:00 is 02:04:05.678 in UTC.
  dated["creation_date"] = "2026-01-02T03:04:05.678+01:00";
  EXPECT_EQ(GetLevelManager::ConvertRow(dated)->creationDate,
            *GetLevelManager::ParseCreationDate("2026-01-02T02:04:05.678Z"));

  Row badAverage = bare;
  // A decimal comma is not accepted as a number, and a single bad field drops the whole row.
  badAverage["event_score_1_average"] = "1,5";
  Row missing = bare;
  missing.erase("md5");
  Row good = bare;
  good["event_score_total_average"] = "2.5";
  TestSupport::EngineLogCapture log;
  // Three rows go in and one comes out. The bad ones do not stop the conversion, and the log names
  // the field at fault in each: the average and the absent "md5".
  const auto list = GetLevelManager::ConvertRows({good, badAverage, missing});
  ASSERT_EQ(list.size(), 1u);
  EXPECT_FLOAT_EQ(list[0]->eventScoreTotalAverage, 2.5f);
  EXPECT_TRUE(log.Contains("event_score_1_average"));
  EXPECT_TRUE(log.Contains("\"md5\""));
  // A space in place of the T and no zone gives no date at all, rather than a guess.
  EXPECT_FALSE(GetLevelManager::ParseCreationDate("2026-01-02 03:04:05"));
}

}  // namespace

namespace {

TEST_F(GetLevelManagerTest, AReportIsSentAndOnlyAWellFormedChecksumIsBlocked) {
  TambleEngine::LevelMetaData level;
  level.uuid = "levels/x/r.lvl";
  level.name = "Rude";
  level.creatorID = "x";
  level.creatorUsername = "Xa";
  // 32 hex digits in mixed case; both cases are accepted, and the file keeps them as given.
  level.md5 = "0123456789ABCDEF0123456789abcdef";
  TambleEngine::Network::LevelReports::Report(level, "spam");
  Settle();
  ASSERT_EQ(host->calls.size(), 1u);
  EXPECT_EQ(host->calls[0].first, "ReportLevel_JS");
  const Json& sent = host->calls[0].second;
  EXPECT_EQ(sent["levelID"], "levels/x/r.lvl");
  EXPECT_EQ(sent["reason"], "spam");
  EXPECT_EQ(sent["status"], "Unresolved");
  EXPECT_EQ(sent["reporterID"], NetworkManager::CognitoID());
  const auto blocked = Platform::Engine::Application::PersistentDataPath() / "blockedlevels.txt";
  // Reporting also blocks the level on this device: the checksum is stored with a closing ";",
  // which separates the entries.
  EXPECT_EQ(Platform::Engine::AtomicFile::Read(blocked), level.md5 + ";");
  // In turn: empty, containing the separator, 32 characters with a G that is not a hex digit, and
  // 33 digits. A stored ";" would split one entry into two.
  for (const char* bad : {"", "ABC;DEF", "0123456789ABCDEF0123456789ABCDEG", "0123456789ABCDEF0123456789ABCDEF0"})
    EXPECT_FALSE(TambleEngine::Network::LevelReports::BlockLevel(bad)) << bad;
  // The rejected values must leave the file exactly as the report wrote it.
  EXPECT_EQ(Platform::Engine::AtomicFile::Read(blocked), level.md5 + ";");
}

}  // namespace
