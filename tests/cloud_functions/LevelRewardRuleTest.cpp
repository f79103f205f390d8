/*
 * Runs the "level" cause of GrantReward_JS on a cloud embedded in the test and checks what a claim
 * pays, records and refuses. The fixture registers the functions and logs Alice and Bob in, then
 * the tests seed level rows and let Bob claim them with ids made of the level's key, a "#" and the
 * star digits. Call leaves its outcome in lastError, empty after a success, so it has to be read
 * before the next call. Refusals are proved by comparing snapshots of the stored data. The last
 * test checks the star text alone, without a cloud.
 */
#include "cloud_functions/LevelRewardRule.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cloud_functions/CatalogCopy.h"
#include "cloud_functions/LevelFunctions.h"
#include "cloud_functions/PlainValues.h"
#include "cloud_functions/UserFunctions.h"
#include "cloud_functions/support/FunctionCalls.h"
#include "platform/cloud/support/LocalCloudFixture.h"
#include "platform/engine/AtomicFile.h"

namespace {

using CloudFunctions::LevelFunctions;
using CloudFunctions::LevelRewardRule;
using Json = nlohmann::json;
using TestSupport::N;
using TestSupport::S;

class LevelRewardRuleTest : public TestSupport::FunctionCallFixture {
protected:
  void SetUp() override {
    FunctionCallFixture::SetUp();
    LevelFunctions::DeclareTables(*server);
    auto registry = std::make_shared<CloudFunctions::FunctionRegistry>();
    CloudFunctions::UserFunctions::Register(*registry, std::make_shared<CloudFunctions::CatalogCopy>());
    // Here the level rule alone stands behind GrantReward_JS. The test of the shared function
    // replaces this registry with one that holds the other causes too.
    LevelRewardRule::Register(*registry);
    server->SetFunctionHost(registry);
    // The logins need the function host set above, and they come before any claim because User()
    // and the rule's results rest on stored user rows.
    Call(*alice, "UserLogin_JS", {{"utcOffset", "0"}, {"kqVersion", "1.4.2"}});
    Call(*bob, "UserLogin_JS", {{"utcOffset", "0"}, {"kqVersion", "1.4.2"}});
  }

  // Seeds a play for exactly this cause and id before claiming, so a test that expects a refusal
  // is not met by one for want of a play. The outcome is not checked here; callers read lastError.
  Json Claim(Client& client, const std::string& id) {
    SeedPlayFor(client, "level", id);
    return Call(client, "GrantReward_JS", {{"cause", "level"}, {"id", id}});
  }

  // A level row as publishing lists it; `published` 0 is a taken-down or unmoderated one.
  std::string SeedLevel(const std::string& creator, const std::string& name, const std::string& type = "Platform",
                        long long published = 1) {
    // The same key is the row's uuid and the front part of a claim's id, so
    // "levels/<creator>/Hills.lvl" is claimed as "levels/<creator>/Hills.lvl#12".
    const std::string key = "levels/" + creator + "/" + name + ".lvl";
    SeedItem(LevelFunctions::levelsTable,
             {{"uuid", S(key)}, {"creator_id", S(creator)}, {"type", S(type)}, {"published", N(published)}});
    return key;
  }
  // Dereferences the row without a check, so the id must belong to a player who has logged in.
  Json User(const std::string& id) {
    return CloudFunctions::ToPlain(*StoredItem(LevelFunctions::usersTable, UserKey(id)));
  }
  void ExpectRefusedClaim(const std::string& what, const std::string& id) {
    SeedPlayFor(*bob, "level", id);
    // Taken after the play is seeded; otherwise the seeding itself could show up as a change made
    // by the refused claim.
    const auto before = Snapshot();
    Call(*bob, "GrantReward_JS", {{"cause", "level"}, {"id", id}});
    EXPECT_NE(lastError, "") << what;
    EXPECT_EQ(Snapshot(), before) << what;
  }
};

TEST_F(LevelRewardRuleTest, EachStarOfALevelIsPaidOnceWithItsAchievements) {
  const std::string level = SeedLevel(aliceId, "Hills");
  const Json first = Claim(*bob, level + "#12");
  ASSERT_EQ(lastError, "");
  // The inner parentheses keep the macro from splitting the braces at their commas. A braced list
  // of name and value pairs becomes an object, while the three plain strings compared further down
  // become an array.
  EXPECT_EQ(first["granted"], (Json{{"GOLD", 15}})) << "5 for the first win and 5 per new star";
  EXPECT_EQ(first["achievements"].size(), 8u);
  EXPECT_EQ(first["inventory"]["GOLD"], 15);
  EXPECT_EQ(User(bobId)["achievements"]["2110"]["progress"], 1);

  // The id names all three stars, but 1 and 2 were paid by the first claim and the level is
  // already won: 5 for star 3 and nothing for a win, which takes the balance from 15 to 20.
  const Json again = Claim(*bob, level + "#123");
  ASSERT_EQ(lastError, "");
  EXPECT_EQ(again["granted"], (Json{{"GOLD", 5}})) << "only star 3 is new";
  EXPECT_EQ(again["achievements"], (Json{"2120", "2121", "2122"}));
  EXPECT_EQ(User(bobId)["inventory"]["GOLD"], 20);
  EXPECT_EQ(User(bobId)["achievements"]["2110"]["progress"], 1) << "a second win is no first win";
  EXPECT_EQ(User(bobId)["levelStars"][level], "123");
  EXPECT_EQ(User(aliceId)["inventory"], Json::object()) << "the creator gets nothing from this rule";
}

// The game's cloud answers every cause through one "GrantReward_JS".
TEST_F(LevelRewardRuleTest, TheRuleIsACauseOfTheSharedGrantFunction) {
  // The shared function grants only what the catalog holds.
  const auto shipped =
      Platform::Engine::AtomicFile::Read(std::filesystem::path(TAMBLE_SOURCE_DIR) / "assets" / "catalog.zip");
  // Stops the test here if the archive cannot be read, since the next line dereferences the
  // result.
  ASSERT_TRUE(shipped);
  SeedObject(CloudFunctions::CatalogCopy::objectKey, *shipped, false);
  auto registry = std::make_shared<CloudFunctions::FunctionRegistry>();
  auto catalog = std::make_shared<CloudFunctions::CatalogCopy>();
  CloudFunctions::UserFunctions::Register(*registry, catalog);
  // The level cause joins the standard ones in a single set, and the shared function is registered
  // with that set. This is what lets one function answer "level" and "achievement" below.
  auto causes = CloudFunctions::ItemFunctions::RewardCauses::Standard();
  LevelRewardRule::AddCause(*causes);
  CloudFunctions::ItemFunctions::Register(*registry, catalog, causes);
  server->SetFunctionHost(registry);
  const std::string level = SeedLevel(aliceId, "Hills");
  const Json first = Claim(*bob, level + "#12");
  ASSERT_EQ(lastError, "");
  EXPECT_EQ(User(bobId)["inventory"]["GOLD"], 15);
  EXPECT_EQ(User(bobId)["achievements"]["2110"]["progress"], 1);
  // Both stars of this id were paid just above, so nothing new is left to grant.
  ExpectRefusedClaim("a replay through the shared function", level + "#12");
  Call(*bob, "GrantReward_JS", {{"cause", "achievement"}, {"id", "2110"}});
  EXPECT_EQ(lastError, "") << "the first win brought achievement 2110 to its goal; its own cause grants it";
  Call(*bob, "GrantReward_JS", {{"cause", "nothing"}, {"id", "1"}});
  EXPECT_NE(lastError, "");
}

TEST_F(LevelRewardRuleTest, AClassicLevelAdvancesTheClassicAchievementsToo) {
  const Json reply = Claim(*bob, SeedLevel(aliceId, "Old", "Platform_CLASSIC") + "#1");
  ASSERT_EQ(lastError, "");
  EXPECT_EQ(reply["achievements"].size(), 12u);
  // 5 for the first win and 5 for star 1, the same gold as for a level of the other type.
  EXPECT_EQ(reply["granted"], (Json{{"GOLD", 10}}));
}

TEST_F(LevelRewardRuleTest, HostileClaimsAreRefusedWithNothingChanged) {
  const std::string level = SeedLevel(aliceId, "Hills");
  const std::string own = SeedLevel(bobId, "Mine");
  const std::string hidden = SeedLevel(aliceId, "Hidden", "Platform", 0);
  // Star 1 is paid first so that the replayed ids below have something to repeat.
  Claim(*bob, level + "#1");
  ASSERT_EQ(lastError, "");
  // The list is built in full before the loop starts, so the level "Other" seeded inside it is
  // already part of the first snapshot.
  for (const auto& [what, id] : std::vector<std::pair<std::string, std::string>>{
           {"the caller's own level", own + "#1"},
           {"an unpublished level", hidden + "#123"},
           {"a level that does not exist", "levels/" + aliceId + "/None.lvl#1"},
           {"stars without \"1\"", SeedLevel(aliceId, "Other") + "#23"},
           {"a replayed id", level + "#1"},
           {"stars already paid", level + "#1"},
           {"repeated stars", level + "#1122"},
           {"stars out of order", level + "#21"},
           {"no stars", level + "#"},
           {"no separator", level},
           {"a stranger's digit", level + "#14"},
       })
    ExpectRefusedClaim(what, id);

  // One snapshot serves all four payloads, because none of them may change anything: a cause not
  // registered here, a missing id, an id that is a number and a payload that is no object.
  const auto before = Snapshot();
  for (const Json& payload : {Json{{"cause", "rank"}, {"id", level + "#12"}}, Json{{"cause", "level"}},
                              Json{{"cause", "level"}, {"id", 12}}, Json::array()}) {
    Call(*bob, "GrantReward_JS", payload);
    EXPECT_NE(lastError, "") << payload.dump();
  }
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(LevelRewardRuleTest, FirstWinsAreCappedPerUtcDay) {
  // 20000 whole days and one hour after the epoch, that is 01:00 UTC. The fixed start keeps the
  // claims below within one day whenever the test is run.
  now = std::chrono::system_clock::time_point(std::chrono::hours(24 * 20000 + 1));
  for (int index = 0; index < LevelRewardRule::defaultFirstWinsPerDay; ++index) {
    Claim(*bob, SeedLevel(aliceId, "L" + std::to_string(index)) + "#1");
    ASSERT_EQ(lastError, "") << index;
  }
  const std::string late = SeedLevel(aliceId, "Late");
  ExpectRefusedClaim("the 51st first win of a day", late + "#1");

  // A further star of a level already won is no first win and is still paid.
  Claim(*bob, "levels/" + aliceId + "/L0.lvl#12");
  EXPECT_EQ(lastError, "");

  // 01:00 plus 23 hours is exactly midnight, the first moment of the next UTC day. The level
  // refused the day before is still unpaid, so it counts as a first win now and the stored count
  // restarts at 1.
  now += std::chrono::hours(23);
  Claim(*bob, late + "#1");
  EXPECT_EQ(lastError, "") << "a new UTC day";
  EXPECT_EQ(User(bobId)["firstWins"], (Json{{"day", LevelRewardRule::UtcDay(now)}, {"count", 1}}));
}

TEST(LevelRewardRuleStars, StarsTextsAreDigitsOf123InOrder) {
  // These are all seven ways to pick at least one of the three stars in rising order. A text
  // without "1" is well formed here, although a claim for "#23" on a level not yet won is refused.
  for (const char* good : {"1", "12", "123", "13", "2", "23", "3"})
    EXPECT_TRUE(LevelRewardRule::IsStarsText(good)) << good;
  // Covers the empty text, digits outside 1 to 3, a repeated digit, a falling order and a letter
  // after a good start.
  for (const char* bad : {"", "0", "4", "11", "21", "1234", "1a", "321"})
    EXPECT_FALSE(LevelRewardRule::IsStarsText(bad)) << bad;
}

}  // namespace
