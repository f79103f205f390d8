/*
 * Sends experience reports and reward claims through the "rank" cause of GrantReward_JS, and
 * tutorial progress through UpdateAchievementProgress_JS, then compares replies with Bob's stored
 * row. Two kinds of id share the cause: "xp#type#level", with a day added for oldLevel, adds
 * experience, and a bare number claims the reward for leaving that rank. SetUp stores the catalog
 * that holds the ranks, gains and achievements, then logs the players in and seeds a level for
 * each. Bob makes the reports, so Alice's level is one he can win and his own is one he can
 * publish.
 */
#include "cloud_functions/RankRule.h"

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "cloud_functions/AchievementProgressFunctions.h"
#include "cloud_functions/CatalogCopy.h"
#include "cloud_functions/ItemFunctions.h"
#include "cloud_functions/LevelFunctions.h"
#include "cloud_functions/LevelRewardRule.h"
#include "cloud_functions/PlainValues.h"
#include "cloud_functions/UserFunctions.h"
#include "cloud_functions/support/CatalogZip.h"
#include "cloud_functions/support/FunctionCalls.h"

namespace {

using CloudFunctions::LevelFunctions;
using CloudFunctions::LevelRewardRule;
using Platform::Cloud::FunctionService;
using Json = nlohmann::ordered_json;
using TestSupport::N;
using TestSupport::S;

// Builds a catalog record with the common members and then copies the extra ones in, so an extra
// member with the name of a common one would replace it.
Json Record(const std::string& key, const std::string& type, Json members = Json::object()) {
  Json record{{"Key", key}, {"Type", type}, {"Tags", Json::array()}};
  for (auto& [name, value] : members.items()) record[name] = value;
  return record;
}

// Rank rewards name their item under "item", while the achievement rewards built by Gold use "id".
// The two shapes are not interchangeable.
Json Rewards(const std::string& item, long long amount) { return Json::array({{{"item", item}, {"amount", amount}}}); }
Json Gold(long long amount) { return Json::array({{{"id", "GOLD"}, {"amount", amount}}}); }
// Stored maps keep no member order.
nlohmann::json Unordered(const Json& json) { return nlohmann::json::parse(json.dump()); }

// Ranks needing 100, 200 and 300 (the highest is rank 4); leaving rank 1
// pays 10 GOLD, rank 2 a hat, rank 3 an item the catalog lacks.
std::map<std::string, Json> RankCatalog() {
  // The entry at index 0 belongs to rank 1, so three entries describe leaving ranks 1 to 3, and
  // rank 4 is reached with none left. Getting there from nothing takes 100 + 200 + 300 = 600.
  const Json ranks = Json::array({{{"xpToNext", 100}, {"rewards", Rewards("GOLD", 10)}},
                                  {{"xpToNext", 200}, {"rewards", Rewards("HAT", 1)}},
                                  {{"xpToNext", 300}, {"rewards", Rewards("GONE", 1)}}});
  const Json gains = {{"newLevel", {{"XP", 350}, {"info", "New!"}}},
                      {"oldLevel", {{"XP", 10}, {"info", "Again!"}}},
                      {"publishedLevel", {{"XP", 100}, {"info", "Published!"}}}};
  const Json achievements = {
      {"Regular", Json::array({{{"id", 2001}, {"goal", 1}, {"tutorial", true}, {"rewards", Gold(25)}},
                               {{"id", 2002}, {"goal", 3}, {"tutorial", true}, {"rewards", Json::array()}},
                               {{"id", 2110}, {"goal", 1}, {"rewards", Gold(50)}}})}};
  return {
      {"GOLD", Record("GOLD", "CURRENCY")},
      {"HAT", Record("HAT", "INVENTORYITEM")},
      {"RANK_INFO", Record("RANK_INFO", "METADATA", {{"CustomData", {{"ranks", ranks}}}})},
      {"XP_GAIN", Record("XP_GAIN", "METADATA", {{"CustomData", gains}})},
      {"ACHIEVEMENT_LIST", Record("ACHIEVEMENT_LIST", "METADATA", {{"CustomData", achievements}})},
      {"CAMPAIGN_GROUPS",
       Record("CAMPAIGN_GROUPS", "METADATA",
              {{"CustomData",
                {{"groups", Json::array({{{"name", "Intro"},
                                          {"levels", {{{"uuid", "FirstSteps"}, {"name", "First Steps"}}}}}})}}}})},
  };
}

class RankRuleTest : public TestSupport::FunctionCallFixture {
protected:
  void SetUp() override {
    FunctionCallFixture::SetUp();
    LevelFunctions::DeclareTables(*server);
    // Stored before the logins and shared by all functions through the one CatalogCopy below, so
    // they work from the same ranks and gains.
    SeedObject(CloudFunctions::CatalogCopy::objectKey, TestSupport::CatalogZip(RankCatalog()), false);
    auto registry = std::make_shared<CloudFunctions::FunctionRegistry>();
    auto catalog = std::make_shared<CloudFunctions::CatalogCopy>();
    CloudFunctions::UserFunctions::Register(*registry, catalog);
    // The level and rank causes are added to the standard set, which already answers
    // "achievement". The tests use that cause to claim a tutorial reward.
    auto causes = CloudFunctions::ItemFunctions::RewardCauses::Standard();
    LevelRewardRule::AddCause(*causes);
    CloudFunctions::RankRule::AddCause(*causes);
    CloudFunctions::ItemFunctions::Register(*registry, catalog, causes);
    CloudFunctions::AchievementProgressFunctions::Register(*registry, catalog);
    server->SetFunctionHost(registry);
    Call(*alice, "UserLogin_JS", {{"utcOffset", "0"}, {"kqVersion", "1.4.2"}});
    Call(*bob, "UserLogin_JS", {{"utcOffset", "0"}, {"kqVersion", "1.4.2"}});
    // Rows can be seeded only now, after DeclareTables. The keys are kept because the tests build
    // their report ids from them.
    aliceLevel = SeedLevel(aliceId, "Hills");
    bobLevel = SeedLevel(bobId, "Own");
  }

  // Seeds a play for every id, bare rank numbers included, so a refusal is about the claim and not
  // about a missing play.
  Json Grant(const std::string& id) {
    SeedPlayFor(*bob, "rank", id);
    return Call(*bob, "GrantReward_JS", {{"cause", "rank"}, {"id", id}});
  }
  Json Progress(const Json& ids, long long change) {
    return Call(*bob, "UpdateAchievementProgress_JS", {{"ids", ids}, {"change", change}});
  }

  std::string SeedLevel(const std::string& creator, const std::string& name, long long published = 1) {
    const std::string key = "levels/" + creator + "/" + name + ".lvl";
    SeedItem(LevelFunctions::levelsTable,
             {{"uuid", S(key)}, {"creator_id", S(creator)}, {"type", S("Platform")}, {"published", N(published)}});
    return key;
  }
  Json User() { return CloudFunctions::ToPlain(*StoredItem(LevelFunctions::usersTable, UserKey(bobId))); }
  // Rewrites the rank of the stored row directly, past the rules, and keeps the other members. The
  // whole rank map is replaced, so grantedRanks is gone and totalXP always starts at 1000.
  void SetRank(long long rank, long long xp) {
    auto item = *StoredItem(LevelFunctions::usersTable, UserKey(bobId));
    item["rank"] = CloudFunctions::ToTyped(Json{{"XP", xp}, {"rank", rank}, {"totalXP", 1000}});
    SeedItem(LevelFunctions::usersTable, item);
  }
  // Reads the fixture's clock at the time of the call, so ids built after a test moves now carry
  // the new day.
  std::string Today() const { return LevelRewardRule::UtcDay(now); }

  std::string aliceLevel;
  std::string bobLevel;
};

TEST_F(RankRuleTest, ExperienceClimbsThroughTheRanksAndEachLeftRankPaysOnce) {
  SetRank(1, 50);
  // 50 + 350 makes 400. Leaving rank 1 takes 100 and leaving rank 2 takes 200, and the remaining
  // 100 is short of the 300 for rank 3. totalXP counts the full gain, 1000 + 350.
  const Json reply = Grant("xp#newLevel#" + aliceLevel);
  ASSERT_EQ(lastError, "");
  EXPECT_EQ(reply["rank"]["rank"], 3);
  EXPECT_EQ(reply["rank"]["XP"], 100) << "50 to leave rank 1, 200 to leave rank 2, 100 left";
  EXPECT_EQ(reply["rank"]["totalXP"], 1350);
  EXPECT_EQ(Unordered(User()["rank"]), Unordered(reply["rank"]));

  // Climbing does not pay by itself; each rank left is claimed with its own number, and
  // grantedRanks records it so that it cannot be claimed again.
  EXPECT_EQ(Unordered(Grant("1")["granted"]), Unordered(Json::array({{{"key", "GOLD"}, {"amount", 10}}})));
  EXPECT_EQ(Unordered(Grant("2")["granted"]), Unordered(Json::array({{{"key", "HAT"}, {"amount", 1}}})));
  EXPECT_EQ(User()["rank"]["grantedRanks"], Json::array({1, 2}));
  EXPECT_EQ(User()["inventory"]["HAT"], 1);
}

TEST_F(RankRuleTest, TheHighestRankDropsWhatIsLeftAndTakesNoMore) {
  SetRank(3, 250);
  // 250 + 100 makes 350, of which 300 leave rank 3. The highest rank has no next one to save for,
  // so its XP is stored as 0.
  const Json reply = Grant("xp#publishedLevel#" + bobLevel);
  ASSERT_EQ(lastError, "");
  EXPECT_EQ(reply["rank"]["rank"], 4);
  EXPECT_EQ(reply["rank"]["XP"], 0) << "the 50 past rank 4 are dropped";
  const auto before = Snapshot();
  Grant("xp#publishedLevel#" + bobLevel);
  EXPECT_NE(lastError, "");
  EXPECT_EQ(Snapshot(), before);
  // Rank 3 offers the item "GONE", which the catalog has no record of. GOLD has no Initial here
  // and no other reward was claimed, so the 200 is the replacement alone.
  Grant("3");
  ASSERT_EQ(lastError, "");
  EXPECT_EQ(User()["inventory"]["GOLD"], 200) << "a reward item the catalog lacks is paid as 200 GOLD";
}

TEST_F(RankRuleTest, ReportsThatAreEarnedAreWorthTheirGain) {
  Grant("xp#newLevel#" + aliceLevel);
  ASSERT_EQ(lastError, "");
  Grant("xp#oldLevel#" + aliceLevel + "#" + Today());
  EXPECT_EQ(lastError, "");
  // A day later the same level may be reported as oldLevel again, because the day is part of the
  // id and so makes it a new one.
  now += std::chrono::hours(24);
  Grant("xp#oldLevel#" + aliceLevel + "#" + Today());
  EXPECT_EQ(lastError, "") << "once per level and day";
  Grant("xp#publishedLevel#" + bobLevel);
  EXPECT_EQ(lastError, "");
  Grant("xp#publishedLevel#trial");
  EXPECT_NE(lastError, "") << "a trial publish leaves nothing the cloud could check";
  Grant("xp#newLevel#FirstSteps");
  EXPECT_EQ(lastError, "") << "a campaign level has no row";
  // A fresh player starts with a totalXP of 100, and the refused trial adds nothing. The campaign
  // level comes last on purpose of the sum: before it the gains are 470, short of the 600 for rank
  // 4, where no more experience is taken.
  EXPECT_EQ(User()["rank"]["totalXP"], 100 + 350 + 10 + 10 + 100 + 350);
  EXPECT_EQ(User()["rank"]["rank"], 4);
}

TEST_F(RankRuleTest, TutorialProgressMovesOnlyWhitelistedIdsUpToTheirGoal) {
  // 2001 is listed twice with a goal of 1, so a plain sum would give 2. 2110 exists in the catalog
  // but has no tutorial flag, so it is left out of the reply without failing the call.
  const Json reply = Progress({2001, 2001, 2002, 2110}, 1);
  ASSERT_EQ(lastError, "");
  EXPECT_EQ(reply["2001"]["progress"], 1) << "at most the goal";
  EXPECT_EQ(reply["2002"]["progress"], 1);
  EXPECT_FALSE(reply.contains("2110")) << "other ids are the cloud's own rules'";
  EXPECT_EQ(Unordered(User()["achievements"]), Unordered(reply));
  Call(*bob, "GrantReward_JS", {{"cause", "achievement"}, {"id", "2001"}});
  ASSERT_EQ(lastError, "");
  EXPECT_EQ(User()["inventory"]["GOLD"], 25);
  const auto claimed = Snapshot();
  Progress({2001}, 1);
  // Only the stored data is compared; whether the call itself reports an error is left open.
  EXPECT_EQ(Snapshot(), claimed) << "a claimed achievement moves no more";
}

TEST_F(RankRuleTest, HostileReportsAreRefusedWithNothingChanged) {
  // These two grants prepare the repeats below. 350 XP is enough to leave ranks 1 and 2 but not 3,
  // so claiming "1" works once and "3" stays out of reach.
  Grant("xp#newLevel#" + aliceLevel);
  ASSERT_EQ(lastError, "");
  Grant("1");
  ASSERT_EQ(lastError, "");
  const std::string yesterday = LevelRewardRule::UtcDay(now - std::chrono::hours(24));
  const std::string hidden = SeedLevel(aliceId, "Hidden", 0);
  // The text is a plain literal, but id must own its string because most ids are joined from keys
  // and dates at run time.
  const struct {
    const char* what;
    std::string id;
  } refused[] = {
      {"XP for the caller's own level", "xp#newLevel#" + bobLevel},
      {"a second newLevel for one level", "xp#newLevel#" + aliceLevel},
      {"an oldLevel with yesterday's date", "xp#oldLevel#" + aliceLevel + "#" + yesterday},
      {"an oldLevel of a level never won", "xp#oldLevel#" + hidden + "#" + Today()},
      {"an oldLevel of a campaign level", "xp#oldLevel#FirstSteps#" + Today()},
      {"an unpublished level", "xp#newLevel#" + hidden},
      {"a level that does not exist", "xp#newLevel#levels/x/none.lvl"},
      {"publishing another player's level", "xp#publishedLevel#" + aliceLevel},
      {"an unknown experience type", "xp#cheat#1"},
      {"a rank reward above the cloud rank", "3"},
      {"a second claim of one rank", "1"},
      {"a rank that is no number", "-1"},
  };
  for (const auto& request : refused) {
    SeedPlayFor(*bob, "rank", request.id);
    // Taken anew for each request and after its play is seeded, so that only the refused call
    // itself could make a difference.
    const auto before = Snapshot();
    Call(*bob, "GrantReward_JS", {{"cause", "rank"}, {"id", request.id}});
    EXPECT_NE(lastError, "") << request.what;
    EXPECT_EQ(Snapshot(), before) << request.what;
  }
  const auto before = Snapshot();
  Progress({2110}, 1);
  EXPECT_EQ(Snapshot(), before) << "progress for a non-tutorial id";
  // The id 2001 is a valid tutorial one, so the refusals come from the change, negative or far too
  // large, or from ids being a text instead of a list. One snapshot serves all three.
  for (const Json& payload : {Json{{"ids", {2001}}, {"change", -5}}, Json{{"ids", {2001}}, {"change", 100000}},
                              Json{{"ids", "2001"}, {"change", 1}}}) {
    Call(*bob, "UpdateAchievementProgress_JS", payload);
    EXPECT_NE(lastError, "") << payload.dump();
    EXPECT_EQ(Snapshot(), before) << payload.dump();
  }
}

}  // namespace
