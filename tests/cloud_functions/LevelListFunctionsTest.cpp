// The cloud's level listing over seeded level rows: only published levels,
// in text rows, ordered and paged; exact and included levels; the blocked
// list, the search text and "by" are the caller's words and are read as data.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "cloud_functions/LevelFunctions.h"
#include "cloud_functions/LevelListFunctions.h"
#include "cloud_functions/support/CatalogZip.h"
#include "platform/cloud/support/LocalCloudFixture.h"

namespace {

using CloudFunctions::LevelFunctions;
using CloudFunctions::LevelListFunctions;
using Platform::Cloud::FunctionService;
using Json = nlohmann::json;
using TestSupport::N;
using TestSupport::S;

// Serves the listing function alone and writes level rows straight into the table. Each test thus
// controls likes, dates, contests and versions exactly, with no moderation involved.
class LevelListFunctionsTest : public TestSupport::LocalCloudFixture {
protected:
  void SetUp() override {
    LocalCloudFixture::SetUp();
    auto registry = std::make_shared<CloudFunctions::FunctionRegistry>();
    LevelListFunctions::Register(*registry, std::make_shared<CloudFunctions::CatalogCopy>());
    server->SetFunctionHost(registry);
    // Publishing is not served in this fixture, so the level tables are declared here, ahead of
    // the rows that Seed writes.
    LevelFunctions::DeclareTables(*server);
  }

  // Gives a well-formed checksum that is unique per level: 32 upper-case hex digits padded with
  // zeros, so 2 becomes thirty-one zeros and a 2.
  static std::string Md5Of(int n) {
    char text[40];
    std::snprintf(text, sizeof text, "%032X", n);
    return text;
  }
  static std::string Key(const std::string& owner, int n) {
    return "levels/" + owner + "/L" + std::to_string(n) + ".lvl";
  }

  // Level n of `owner`, created n minutes after midnight.
  void Seed(const std::string& owner, int n, const std::string& name, int published = 1, int event = 1, int likes = 0,
            const std::string& version = "1005000") {
    // The minute number is split into hours and minutes, so 40 gives 00:40 and 75 would give
    // 01:15. A higher n is therefore always newer, as long as it stays below 1440.
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "2026-01-01T%02d:%02d:00.000Z", n / 60, n % 60);
    SeedItem(LevelFunctions::levelsTable, {{"uuid", S(Key(owner, n))},
                                           {"name", S(name)},
                                           {"description", S("d")},
                                           {"creator_id", S(owner)},
                                           {"username", S("Ann")},
                                           {"md5", S(Md5Of(n))},
                                           {"version", S(version)},
                                           {"type", S("Platform_CLASSIC")},
                                           {"creation_date", S(stamp)},
                                           {"enabled", N(1)},
                                           {"event", N(event)},
                                           {"likes", N(likes)},
                                           {"plays", N(0)},
                                           {"wins", N(0)},
                                           {"published", N(published)}});
  }

  static Json Filter(Json where = Json::object(), const std::string& order = "CREATION_DATE", int page = 0,
                     int eventId = 1) {
    Json base = {{"type", "Platform_CLASSIC"}, {"search", ""},    {"by", ""}, {"exactID", ""},
                 {"include", Json::array()},   {"not", "INVALID"}};
    // The caller's entries replace the defaults key by key. A test that passes {} as the first
    // argument gives a null Json and not an empty object; update would throw on it, hence the
    // check.
    if (where.is_object()) base.update(where);
    return {{"version", "1.5.0"}, {"listpage", page},   {"orderby", order}, {"random", false},
            {"storymode", false}, {"eventID", eventId}, {"where", base}};
  }

  // A refusal by the function does not fail the test here. It is left in lastError, and the rows
  // are then whatever payload came back, or null if there was none.
  Json List(Client& client, const Json& filter) {
    const auto answer = Await<FunctionService::Response>([&](auto reply) {
      client.Functions().Invoke({"GetLevelList_JS", "PROD", filter.dump()}, reply);
    });
    EXPECT_TRUE(answer.Ok()) << answer.error.message;
    lastError = answer.value ? answer.value->functionError : "";
    return answer.value && !answer.value->payload.empty() ? Json::parse(answer.value->payload) : Json();
  }
  static std::vector<std::string> Keys(const Json& rows) {
    std::vector<std::string> keys;
    for (const auto& row : rows) keys.push_back(row.at("uuid").get<std::string>());
    return keys;
  }

  std::string lastError;
};

TEST_F(LevelListFunctionsTest, NewestFirstInPagesOfTextRowsWithoutUnpublishedLevels) {
  for (int n = 1; n <= 40; ++n) Seed(aliceId, n, "Level%20" + std::to_string(n));
  // This would be the newest row, so it would head the first page if unpublished levels leaked
  // into the list.
  Seed(aliceId, 41, "Hidden", 0);
  const Json first = List(*bob, Filter());
  // A page holds 36 rows. Of 40 published levels, page 0 has numbers 40 down to 5, page 1 the
  // remaining four, and page 2 is empty without being an error.
  ASSERT_EQ(first.size(), 36u);
  EXPECT_EQ(first[0].at("uuid"), Key(aliceId, 40));
  EXPECT_EQ(first[35].at("uuid"), Key(aliceId, 5));
  // Numeric attributes such as likes are stored as numbers but must leave the listing as text.
  for (const auto& [name, value] : first[0].items()) EXPECT_TRUE(value.is_string()) << name;
  EXPECT_EQ(first[0].at("name"), "Level%2040");
  EXPECT_EQ(first[0].at("version"), "1005000");
  EXPECT_EQ(first[0].at("creation_date"), "2026-01-01T00:40:00.000Z");
  EXPECT_EQ(first[0].at("likes"), "0");
  EXPECT_EQ(Keys(List(*bob, Filter({}, "CREATION_DATE", 1))),
            (std::vector<std::string>{Key(aliceId, 4), Key(aliceId, 3), Key(aliceId, 2), Key(aliceId, 1)}));
  EXPECT_TRUE(List(*bob, Filter({}, "CREATION_DATE", 2)).empty());
  EXPECT_TRUE(List(*bob, Filter({{"exactID", Key(aliceId, 41)}})).empty()) << "unpublished stays out";
}

TEST_F(LevelListFunctionsTest, ExactAndIncludedLevelsAreExactlyThose) {
  for (int n = 1; n <= 5; ++n) Seed(aliceId, n, "L");
  EXPECT_EQ(Keys(List(*bob, Filter({{"exactID", Key(aliceId, 3)}}))), (std::vector<std::string>{Key(aliceId, 3)}));
  // The wanted order follows neither date nor key, and all likes are equal. The result must keep
  // the order of the include list even though LIKES is asked for.
  const std::vector<std::string> wanted{Key(aliceId, 2), Key(aliceId, 5), Key(aliceId, 1)};
  EXPECT_EQ(Keys(List(*bob, Filter({{"include", wanted}}, "LIKES"))), wanted);
}

TEST_F(LevelListFunctionsTest, BlockedSearchVersionAndOrderFilters) {
  Seed(aliceId, 1, "Plain%20level", 1, 1, 5);
  Seed(aliceId, 2, "a%25_%20literal", 1, 1, 9);
  Seed(aliceId, 3, "abc", 1, 1, 1);
  // The filter asks as version 1.5.0, which is 1005000, so a level of version 2000000 is left out
  // of every list below.
  Seed(aliceId, 4, "Newer", 1, 1, 0, "2000000");
  EXPECT_EQ(Keys(List(*bob, Filter({}, "LIKES"))),
            (std::vector<std::string>{Key(aliceId, 2), Key(aliceId, 1), Key(aliceId, 3)}))
      << "most liked first; a level of a newer app is left out";

  // Only well-formed checksums count; other tokens are ignored.
  const std::string blocked = Md5Of(2) + ";" + "' OR 1=1 --;" + Md5Of(3).substr(0, 31) + ";";
  EXPECT_EQ(Keys(List(*bob, Filter({{"not", blocked}}))), (std::vector<std::string>{Key(aliceId, 3), Key(aliceId, 1)}));

  // The search is a literal, case-insensitive part of the decoded name.
  EXPECT_EQ(Keys(List(*bob, Filter({{"search", "A%_"}}))), (std::vector<std::string>{Key(aliceId, 2)}));
  EXPECT_EQ(Keys(List(*bob, Filter({{"search", "LEVEL"}}))), (std::vector<std::string>{Key(aliceId, 1)}));
  List(*bob, Filter({{"search", std::string(65, 'a')}}));
  EXPECT_FALSE(lastError.empty()) << "an overlong search is refused";
}

TEST_F(LevelListFunctionsTest, OwnLevelsOnlyForTheCallerAndContestsByTheirId) {
  Seed(aliceId, 1, "A");
  Seed(aliceId, 2, "B", 1, 12);
  Seed(aliceId, 3, "C", 1, 14);
  Seed(bobId, 4, "D", 1, 12);
  List(*bob, Filter({{"by", aliceId}}, "MINE", 0, 0));
  EXPECT_FALSE(lastError.empty()) << "another player's levels by \"by\" are refused";
  EXPECT_EQ(Keys(List(*alice, Filter({{"by", aliceId}}, "MINE", 0, 0))),
            (std::vector<std::string>{Key(aliceId, 3), Key(aliceId, 2), Key(aliceId, 1)}));
  // With MINE, contest 0 means all of the caller's levels, while -1 leaves out level 1, whose
  // event is 1, and keeps those in contests 12 and 14.
  EXPECT_EQ(Keys(List(*alice, Filter({{"by", aliceId}}, "MINE", 0, -1))),
            (std::vector<std::string>{Key(aliceId, 3), Key(aliceId, 2)}));
  // A contest's list spans all creators, newest first. Contest 0 without "by" puts no limit on the
  // contest and returns all four rows.
  EXPECT_EQ(Keys(List(*alice, Filter({}, "CREATION_DATE", 0, 12))),
            (std::vector<std::string>{Key(bobId, 4), Key(aliceId, 2)}));
  EXPECT_EQ(List(*alice, Filter({}, "CREATION_DATE", 0, 0)).size(), 4u);
}

TEST(LevelListHotness, RecentActivityOutweighsOldActivity) {
  // Only the ranking is fixed, not the scores: for equal counts a smaller third argument wins, and
  // at the same third argument the first count weighs more than the second.
  EXPECT_GT(LevelListFunctions::Hotness(10, 10, 1), LevelListFunctions::Hotness(10, 10, 48));
  EXPECT_GT(LevelListFunctions::Hotness(10, 0, 5), LevelListFunctions::Hotness(0, 10, 5));
}

TEST_F(LevelListFunctionsTest, TheStoryListHoldsTheCatalogsChapterLevelsInChapterOrder) {
  for (int n = 1; n <= 4; ++n) Seed(bobId, n, "Story%20" + std::to_string(n));
  Json storyFilter = Filter();
  storyFilter["storymode"] = true;
  EXPECT_TRUE(List(*alice, storyFilter).empty()) << "no catalog copy: no story levels";

  // The JSON library turns a braced list made up of string-keyed pairs into an object. The
  // additional braces around each chapter and each level are what keep "chapters" and "levels"
  // arrays.
  const Json story = {
      {"Key", "STORYMODE"},
      {"Type", "METADATA"},
      {"CustomData",
       {{"chapters",
         {{{"chaptername", "One"}, {"levels", {{{"uuid", Key(bobId, 3)}}, {{"uuid", Key(bobId, 1)}}}}},
          {{"chaptername", "Two"}, {"levels", {{{"uuid", Key(bobId, 4)}}, {{"uuid", "levels/nobody/gone.lvl"}}}}}}}}}};
  // The catalog arrives after a request that found none, on the same running server. The next
  // request must see it, so an absent catalog may not be remembered.
  SeedObject(CloudFunctions::CatalogCopy::objectKey,
             TestSupport::CatalogZip(std::map<std::string, Json>{{"STORYMODE", story}}), false);
  // Order comes from the chapters, 3 and 1 and then 4, not from the dates. The key without a row
  // is skipped, and level 2 is in no chapter.
  EXPECT_EQ(Keys(List(*alice, storyFilter)), (std::vector<std::string>{Key(bobId, 3), Key(bobId, 1), Key(bobId, 4)}));
  EXPECT_EQ(Keys(List(*alice, Filter())).size(), 4u) << "the other lists are unchanged";

  // Level 1 belongs to a chapter and level 2 does not, so an include list narrows the story list
  // and cannot widen it.
  Json named = Filter({{"include", {Key(bobId, 1), Key(bobId, 2)}}});
  named["storymode"] = true;
  EXPECT_EQ(Keys(List(*alice, named)), (std::vector<std::string>{Key(bobId, 1)})) << "only story levels";
}

}  // namespace
