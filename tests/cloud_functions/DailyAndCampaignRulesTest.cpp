// The daily levels and the campaign rewards as the cloud decides them: the
// day's record answered by the login, the "daily" and "campaign" causes of
// the shared grant function, and what a hostile client cannot make them do.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "cloud_functions/CampaignRewardRule.h"
#include "cloud_functions/CatalogCopy.h"
#include "cloud_functions/DailyLevelRecord.h"
#include "cloud_functions/DailyRewardRule.h"
#include "cloud_functions/LevelFunctions.h"
#include "cloud_functions/LevelRewardRule.h"
#include "cloud_functions/PlainValues.h"
#include "cloud_functions/UserFunctions.h"
#include "cloud_functions/support/FunctionCalls.h"
#include "platform/cloud/support/LocalCloudFixture.h"
#include "platform/engine/AtomicFile.h"

namespace {

using CloudFunctions::LevelFunctions;
using Platform::Cloud::FunctionService;
// Compared whatever the order of members: the table keeps its own.
using Json = nlohmann::json;
using TestSupport::N;
using TestSupport::S;

// Runs the login and the shared grant function against the local cloud. A test seeds levels, logs
// in with Login, sends completions and claims with Grant, and then reads the player's row back
// with User, so that what was answered can be held against what was kept. The day comes from the
// fixture's clock, which a test may move forward.
class DailyAndCampaignRulesTest : public TestSupport::FunctionCallFixture {
protected:
  // The base set-up goes first because the steps after it work on its server. The tables are
  // declared before a test seeds rows into them.
  void SetUp() override {
    LocalCloudFixture::SetUp();
    LevelFunctions::DeclareTables(*server);
    // The tests run on the catalog.zip of the source tree and not on a small made-up one. Changing
    // a reward or a campaign level there can therefore change what is expected below.
    const auto shipped =
        Platform::Engine::AtomicFile::Read(std::filesystem::path(TAMBLE_SOURCE_DIR) / "assets" / "catalog.zip");
    // A fatal failure here keeps the test body from running, so a missing catalog shows up as such
    // and not as a row of failed grants.
    ASSERT_TRUE(shipped);
    SeedObject(CloudFunctions::CatalogCopy::objectKey, *shipped, false);
    auto registry = std::make_shared<CloudFunctions::FunctionRegistry>();
    // One catalog copy is shared by the user and the item functions, so the login and the grants
    // go by the same items.
    auto catalog = std::make_shared<CloudFunctions::CatalogCopy>();
    CloudFunctions::UserFunctions::Register(*registry, catalog);
    // The level, daily and campaign rules join the standard causes before the set is handed to
    // Register.
    auto causes = CloudFunctions::ItemFunctions::RewardCauses::Standard();
    CloudFunctions::LevelRewardRule::AddCause(*causes);
    CloudFunctions::DailyRewardRule::AddCause(*causes);
    CloudFunctions::CampaignRewardRule::AddCause(*causes);
    CloudFunctions::ItemFunctions::Register(*registry, catalog, causes);
    server->SetFunctionHost(registry);
  }

  // The login's day record.
  Json Login(Client& client) {
    const Json reply = Call(client, "UserLogin_JS", {{"utcOffset", "0"}, {"kqVersion", "1.4.2"}});
    EXPECT_EQ(lastError, "");
    return reply["events"]["dailyLevels"];
  }
  // Leaves lastError for the test to check, since a refusal is not reported here. The play is
  // seeded first, so that the claim is judged together with a play that belongs to it.
  Json Grant(Client& client, const std::string& cause, const std::string& id) {
    SeedPlayFor(client, cause, id);
    return Call(client, "GrantReward_JS", {{"cause", cause}, {"id", id}});
  }

  // A published level whose hotness falls with n (fewer likes, same age).
  std::string SeedLevel(const std::string& creator, int n, const std::string& md5 = "", long long event = 1) {
    // The key is built from the creator and n alone. Seeding the same pair again therefore writes
    // to the same uuid, which is how a test gives an already picked level a new md5.
    const std::string key = "levels/" + creator + "/L" + std::to_string(n) + ".lvl";
    // Date and plays are equal for all rows, so the likes decide the order: n = 1 gets 99 likes
    // and n = 5 gets 95.
    SeedItem(LevelFunctions::levelsTable, {{"uuid", S(key)},
                                           {"name", S("L")},
                                           {"creator_id", S(creator)},
                                           {"md5", S(md5.empty() ? Md5(n) : md5)},
                                           {"version", S("1004002")},
                                           {"type", S("Platform_CLASSIC")},
                                           {"creation_date", S("2023-11-14T00:00:00.000Z")},
                                           {"event", N(event)},
                                           {"likes", N(100 - n)},
                                           {"plays", N(0)},
                                           {"published", N(1)}});
    return key;
  }
  // Pads the number with 'A' to 32 characters, the length of an MD5 in hex: 2 becomes 31 times 'A'
  // and then "2". Different n give different sums.
  static std::string Md5(int n) {
    std::string text = std::to_string(n);
    return std::string(32 - text.size(), 'A') + text;
  }
  // Needs a stored row, so the player logs in first. The trip through text turns the plain values
  // into the Json type that compares without regard to member order.
  Json User(const std::string& id) {
    return Json::parse(CloudFunctions::ToPlain(*StoredItem(LevelFunctions::usersTable, UserKey(id))).dump());
  }
  // Keeps the order of the record, so a comparison checks the ranking as well as the choice.
  static std::vector<std::string> Uuids(const Json& record) {
    std::vector<std::string> uuids;
    for (const auto& level : record["levels"]) uuids.push_back(level["uuid"].get<std::string>());
    return uuids;
  }
  // A player without the item counts as having 0.
  long long Gold(const std::string& id) { return User(id)["inventory"].value("GOLD", 0LL); }
  // Stores the record as the cloud would have kept it (a test of what a later login does with it).
  void StoreRecord(const std::string& id, const Json& record) {
    // The row is seeded whole, so everything else the login stored is read back and carried along
    // with the replaced record.
    auto user = nlohmann::ordered_json::parse(User(id).dump());
    user[CloudFunctions::DailyLevelRecord::attribute] = nlohmann::ordered_json::parse(record.dump());
    Item item;
    for (const auto& [name, value] : user.items()) item[name] = CloudFunctions::ToTyped(value);
    SeedItem(LevelFunctions::usersTable, item);
  }
  // A refusal has to do two things: answer an error and leave the cloud as it was. The play is
  // seeded before the snapshot, because otherwise the seeding itself would look like a write of
  // the refused call.
  void ExpectRefused(const std::string& what, Client& client, const std::string& cause, const std::string& id) {
    SeedPlayFor(client, cause, id);
    const auto before = Snapshot();
    Call(client, "GrantReward_JS", {{"cause", cause}, {"id", id}});
    EXPECT_NE(lastError, "") << what;
    EXPECT_EQ(Snapshot(), before) << what;
  }
  // Follows the fixture's clock. A test that moves now forward and still needs the old day has to
  // save it beforehand.
  std::string Today() const { return CloudFunctions::LevelRewardRule::UtcDay(now); }
  // Counts in whole days from now: -1 is yesterday and 1 is tomorrow.
  std::string Day(int offset) const {
    return CloudFunctions::LevelRewardRule::UtcDay(now + std::chrono::hours(24 * offset));
  }
};

// The likes run from 100 for L0 down to 95 for L5. L0 is left out for its event 12 and L1 because
// it is bob's own, so L2, L3 and L4 make up the day and L5 stays in reserve.
TEST_F(DailyAndCampaignRulesTest, AFirstLoginPicksTheThreeHottestLevelsOfOthers) {
  std::vector<std::string> keys;
  keys.push_back(SeedLevel(bobId, 1));  // the hottest is bob's own
  for (int n = 2; n <= 5; ++n) keys.push_back(SeedLevel(aliceId, n));
  SeedLevel(aliceId, 0, "", 12);  // hotter still, but in a contest
  const Json record = Login(*bob);
  EXPECT_EQ(record["day"], Today());
  EXPECT_EQ(Uuids(record), (std::vector<std::string>{keys[1], keys[2], keys[3]}));
  // The md5 is kept with the pick, so that a later login can tell whether the level has changed
  // since.
  EXPECT_EQ(record["levels"][0]["md5"], Md5(2));
  EXPECT_EQ(record["levels"][0]["completed"], false);
  // This is the reward with no set beaten yet. After one beaten set the next day offers 150
  // instead.
  EXPECT_EQ(record["reward"], (Json{{"id", "GOLD"}, {"amount", 100}}));
  EXPECT_EQ(record["levelSetsBeaten"], 0);
  EXPECT_EQ(record["isLastReward"], false);
  EXPECT_EQ(record["rewardClaimed"], false);
  EXPECT_EQ(User(bobId)["dailyLevels"], record) << "one stored record, the one answered";

  // Comparing the whole snapshot shows that the repeated login writes nothing, not just that it
  // answers the same.
  const auto before = Snapshot();
  EXPECT_EQ(Login(*bob), record) << "a second login of the day keeps the day";
  EXPECT_EQ(Snapshot(), before);
}

// The day starts as L1, L2, L3. With L1 completed and L2 changed it becomes L1, L3, L4: the open
// levels move up and the new one joins at the end. Once L3 is taken down it becomes L1, L4, L5. L2
// does not come back, although it is still published and has more likes than those two.
TEST_F(DailyAndCampaignRulesTest, AChangedOrUnpublishedOpenLevelIsReplacedByTheNextRow) {
  std::vector<std::string> keys;
  for (int n = 1; n <= 5; ++n) keys.push_back(SeedLevel(aliceId, n));
  Login(*bob);
  Grant(*bob, "daily", Today() + "#" + keys[0]);
  ASSERT_EQ(lastError, "");
  SeedLevel(aliceId, 1, "B0000000000000000000000000000001");  // completed: it stays though changed
  SeedLevel(aliceId, 2, "B0000000000000000000000000000002");  // open and changed: replaced
  const Json record = Login(*bob);
  EXPECT_EQ(Uuids(record), (std::vector<std::string>{keys[0], keys[2], keys[3]}));
  // The full row is read and put back with one attribute altered, so that being unpublished is the
  // sole difference.
  auto row = *StoredItem(LevelFunctions::levelsTable, {{"uuid", S(keys[2])}});
  row["published"] = N(0);  // taken down: replaced by the next row
  SeedItem(LevelFunctions::levelsTable, row);
  EXPECT_EQ(Uuids(Login(*bob)), (std::vector<std::string>{keys[0], keys[3], keys[4]}));
  // This looks at the answer of the earlier login, from when L1 already had its new md5 in the
  // table.
  EXPECT_EQ(record["levels"][0]["completed"], true);
  EXPECT_EQ(record["levels"][0]["md5"], Md5(1)) << "the record keeps what it picked";
}

// The id selects the step: the day, "#" and a uuid completes a level, while the day alone claims
// the reward. With two levels published the day holds two, and the count of beaten sets moves on
// the second completion, not on the claim.
TEST_F(DailyAndCampaignRulesTest, CompletingTheWholeSetCountsItOnceAndTheClaimGrantsOnce) {
  const std::string a = SeedLevel(aliceId, 1);
  const std::string b = SeedLevel(aliceId, 2);
  Login(*bob);
  ExpectRefused("a claim with an open level", *bob, "daily", Today());
  const Json first = Grant(*bob, "daily", Today() + "#" + a);
  ASSERT_EQ(lastError, "");
  EXPECT_EQ(first["granted"], Json::array()) << "a completion grants nothing";
  EXPECT_EQ(first["dailyLevels"]["levels"][0]["completed"], true);
  EXPECT_EQ(first["dailyLevels"]["levelSetsBeaten"], 0);
  ExpectRefused("a second completion of the same level", *bob, "daily", Today() + "#" + a);
  const Json second = Grant(*bob, "daily", Today() + "#" + b);
  ASSERT_EQ(lastError, "");
  EXPECT_EQ(second["dailyLevels"]["levelSetsBeaten"], 1) << "a day of 2 levels counts when both are done";

  // Read after both completions, so the 100 GOLD below can have come from the claim alone.
  const long long gold = Gold(bobId);
  const Json claim = Grant(*bob, "daily", Today());
  ASSERT_EQ(lastError, "");
  EXPECT_EQ(claim["granted"], (Json::array({{{"key", "GOLD"}, {"amount", 100}}})));
  EXPECT_EQ(claim["dailyLevels"]["rewardClaimed"], true);
  EXPECT_EQ(Gold(bobId), gold + 100);
  ExpectRefused("a second claim of the day", *bob, "daily", Today());
}

TEST_F(DailyAndCampaignRulesTest, TheLastRewardKeepsTheCountOfBeatenSets) {
  const std::string a = SeedLevel(aliceId, 1);
  Login(*bob);
  // The first login makes the row that this replaces. Dating the record yesterday makes the next
  // login pick a new day, carrying over the seven beaten sets.
  StoreRecord(bobId, {{"day", Day(-1)}, {"levelSetsBeaten", 7}, {"levels", Json::array()}});
  const Json record = Login(*bob);
  EXPECT_EQ(record["reward"], (Json{{"id", "GEM"}, {"amount", 10}})) << "past the table, its last entry";
  EXPECT_EQ(record["isLastReward"], true);
  const Json done = Grant(*bob, "daily", Today() + "#" + a);
  ASSERT_EQ(lastError, "");
  // On an ordinary day completing the whole set would make this 8. While the last reward is
  // offered it stays at 7.
  EXPECT_EQ(done["dailyLevels"]["levelSetsBeaten"], 7);
}

// Completing and claiming are separate calls, so the stored record has to carry the state between
// them. A login in between neither pays the reward nor drops it.
TEST_F(DailyAndCampaignRulesTest, ARestartBetweenCompletionAndClaimStillOffersTheClaimOnce) {
  const std::string a = SeedLevel(aliceId, 1);
  Login(*bob);
  Grant(*bob, "daily", Today() + "#" + a);
  const Json again = Login(*bob);  // the game was closed before the claim
  EXPECT_EQ(again["rewardClaimed"], false);
  EXPECT_EQ(again["levels"][0]["completed"], true);
  const long long gold = Gold(bobId);
  Grant(*bob, "daily", Today());
  ASSERT_EQ(lastError, "");
  EXPECT_EQ(Gold(bobId), gold + 100);
  EXPECT_EQ(Login(*bob)["rewardClaimed"], true);
  ExpectRefused("a claim after the restart", *bob, "daily", Today());
}

TEST_F(DailyAndCampaignRulesTest, TheNextDaysLoginGrantsAnEarnedUnclaimedRewardBeforeTheNewPick) {
  const std::string a = SeedLevel(aliceId, 1);
  // Saved now because Today() gives the new day once the clock has moved.
  const std::string yesterday = Today();
  Login(*bob);
  Grant(*bob, "daily", yesterday + "#" + a);
  // The set is complete but unclaimed at this point, so the growth measured below is what the next
  // login pays.
  const long long gold = Gold(bobId);
  now += std::chrono::hours(24);
  const std::string b = SeedLevel(aliceId, 2);
  const Json record = Login(*bob);
  EXPECT_EQ(Gold(bobId), gold + 100) << "yesterday's earned reward";
  EXPECT_EQ(record["day"], Today());
  EXPECT_EQ(record["levelSetsBeaten"], 1);
  EXPECT_EQ(record["reward"], (Json{{"id", "GOLD"}, {"amount", 150}})) << "the reward after one beaten set";
  // L1 was completed yesterday and is picked again as an open level: completion belongs to the
  // day's record and not to the level.
  EXPECT_EQ(Uuids(record), (std::vector<std::string>{a, b})) << "a new pick; nothing is completed";
  EXPECT_EQ(record["levels"][0]["completed"], false);
  ExpectRefused("claiming yesterday again", *bob, "daily", yesterday);
  ExpectRefused("today's open day", *bob, "daily", Today());
  // A further login on the new day must not find yesterday's reward still waiting.
  const Json later = Login(*bob);
  EXPECT_EQ(Gold(bobId), gold + 100) << "granted once";
  EXPECT_EQ(later, record);
}

TEST_F(DailyAndCampaignRulesTest, AnUnclaimedRewardTheCatalogNoLongerHoldsDoesNotStopTheLogin) {
  Login(*bob);
  // A finished but unclaimed day from yesterday, which the next login would pay out. Its item is
  // not in the catalog, so the login has to skip the payment and still start the new day.
  StoreRecord(bobId, {{"day", Day(-1)},
                      {"levelSetsBeaten", 1},
                      {"levels", Json::array({{{"uuid", "levels/x/y.lvl"}, {"md5", Md5(1)}, {"completed", true}}})},
                      {"reward", {{"id", "NO_SUCH_ITEM"}, {"amount", 5}}},
                      {"rewardClaimed", false}});
  const Json inventory = User(bobId)["inventory"];
  const Json record = Login(*bob);
  EXPECT_EQ(record["day"], Today());
  EXPECT_EQ(User(bobId)["inventory"], inventory);
}

TEST_F(DailyAndCampaignRulesTest, AHostileClientCannotCompleteOrClaimWhatIsNotItsOwn) {
  // Own levels are not picked, so bob's day holds alice's level and alice's day holds bob's. That
  // makes the level called own valid for her and foreign to him.
  const std::string a = SeedLevel(aliceId, 1);
  const std::string own = SeedLevel(bobId, 2);
  Login(*alice);
  Login(*bob);
  // The level is one bob may complete today, so the day in the id is what has to cause the refusal
  // here and in the next case.
  ExpectRefused("another day's level", *bob, "daily", Day(-1) + "#" + a);
  ExpectRefused("a day ahead", *bob, "daily", Day(1) + "#" + a);
  ExpectRefused("a level outside the record (another player's pick)", *bob, "daily", Today() + "#" + own);
  ExpectRefused("an open day", *bob, "daily", Today());
  ExpectRefused("another day's claim", *bob, "daily", Day(-1));
  ExpectRefused("an empty level", *bob, "daily", Today() + "#");

  Grant(*alice, "daily", Today() + "#" + own);
  ASSERT_EQ(lastError, "");
  EXPECT_EQ(User(bobId)["dailyLevels"]["levels"][0]["completed"], false) << "alice's completion is hers alone";
}

// The digits after "#" are the stars reached. Those already in levelStars are not paid again: "1"
// pays star 1 and the level's own 2 GEM, and "123" afterwards pays 10 GOLD for stars 2 and 3.
TEST_F(DailyAndCampaignRulesTest, CampaignStarsArePaidOnceEachWithTheLevelRewardsOnFirstWin) {
  Login(*bob);
  // The login has already given the player a first stock, so the totals below are checked as
  // differences: 20 GOLD and 2 GEM more.
  const Json start = User(bobId)["inventory"];
  const Json first = Grant(*bob, "campaign", "intro_hop#1");
  ASSERT_EQ(lastError, "");
  EXPECT_EQ(first["granted"], (Json::array({{{"key", "GOLD"}, {"amount", 10}}, {{"key", "GEM"}, {"amount", 2}}})));
  const Json more = Grant(*bob, "campaign", "intro_hop#123");
  ASSERT_EQ(lastError, "");
  EXPECT_EQ(more["granted"], (Json::array({{{"key", "GOLD"}, {"amount", 10}}}))) << "stars 2 and 3, no level reward";
  EXPECT_EQ(User(bobId)["levelStars"]["intro_hop"], "123");
  EXPECT_EQ(User(bobId)["inventory"]["GOLD"], start.value("GOLD", 0) + 20);
  EXPECT_EQ(User(bobId)["inventory"]["GEM"], start.value("GEM", 0) + 2);
  // "123" is stored by now, so "12" holds nothing new.
  ExpectRefused("no new star", *bob, "campaign", "intro_hop#12");
  ExpectRefused("stars without the first", *bob, "campaign", "intro_gap#23");
  ExpectRefused("an unknown campaign level", *bob, "campaign", "levels/x/y.lvl#1");
  ExpectRefused("stars out of order", *bob, "campaign", "intro_gap#21");
}

TEST_F(DailyAndCampaignRulesTest, TheGroupRewardNeedsStarOneOfEveryLevelAndIsGrantedOncePerPlayer) {
  Login(*alice);
  Login(*bob);
  Grant(*bob, "campaign", "intro_hop#1");
  // Star 2 is more than the group asks for. What still blocks the claim below is the missing third
  // level, intro_climb.
  Grant(*bob, "campaign", "intro_gap#12");
  ExpectRefused("2 of 3 beaten", *bob, "campaign", "group#INTRODUCTION");
  Grant(*bob, "campaign", "intro_climb#1");
  ASSERT_EQ(lastError, "");
  EXPECT_EQ(User(bobId)["inventory"]["HEAD_CAP"], 1) << "the level's own reward";
  const Json group = Grant(*bob, "campaign", "group#INTRODUCTION");
  ASSERT_EQ(lastError, "");
  EXPECT_EQ(group["granted"], (Json::array({{{"key", "BORDER_LEAF"}, {"amount", 1}}})));
  ExpectRefused("a repeated group claim", *bob, "campaign", "group#INTRODUCTION");
  // Alice has logged in but beaten nothing, so bob's stars must not count for her.
  ExpectRefused("another player's beaten group", *alice, "campaign", "group#INTRODUCTION");
  ExpectRefused("an unknown group", *bob, "campaign", "group#NOSUCHGROUP");
}

// Through the shared function the published levels' ledger is kept too, so a
// better run pays only its new stars.
TEST_F(DailyAndCampaignRulesTest, ThePublishedLevelsLedgerIsWrittenByTheSharedFunction) {
  const std::string level = SeedLevel(aliceId, 1);
  Login(*bob);
  Grant(*bob, "level", level + "#1");
  ASSERT_EQ(lastError, "");
  const Json more = Grant(*bob, "level", level + "#123");
  ASSERT_EQ(lastError, "");
  EXPECT_EQ(more["granted"], (Json::array({{{"key", "GOLD"}, {"amount", 10}}})));
  // Published levels use the same levelStars map as the campaign, keyed by uuid where the campaign
  // uses the level's name.
  EXPECT_EQ(User(bobId)["levelStars"][level], "123");
}

}  // namespace
