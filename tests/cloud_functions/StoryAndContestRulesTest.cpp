// The "chapter" and "vote" causes of the shared grant function: what the
// caller must have earned, paid once, and every other claim refused with
// nothing changed.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "cloud_functions/CatalogCopy.h"
#include "cloud_functions/ChapterRewardRule.h"
#include "cloud_functions/ItemFunctions.h"
#include "cloud_functions/LevelFunctions.h"
#include "cloud_functions/PlainValues.h"
#include "cloud_functions/UserFunctions.h"
#include "cloud_functions/VoteRewardRule.h"
#include "cloud_functions/support/CatalogZip.h"
#include "platform/cloud/support/LocalCloudFixture.h"

namespace {

using CloudFunctions::LevelFunctions;
using CloudFunctions::VoteRewardRule;
using Platform::Cloud::FunctionService;
using Json = nlohmann::json;
using TestSupport::N;
using TestSupport::S;
using namespace std::chrono_literals;

// The clock's start, midnight UTC on 1 March 2030. The contest dates in SetUp are chosen around
// it: contest 20 stopped taking levels on 20 February and is in its voting phase, contest 21 takes
// levels until 5 March.
const auto opened = std::chrono::sys_days(std::chrono::year(2030) / 3 / 1);

// Wraps data the way the catalog holds records that aren't items: the content sits under
// CustomData.
Json Catalog(const char* key, Json data) {
  return {{"Key", key}, {"Type", "METADATA"}, {"CustomData", std::move(data)}};
}

// Voting lies between Open_Until and Validate_Until; before the first a contest is still
// collecting levels, after the second it is closed. The reward is the same 5 GOLD for each contest
// made here.
Json Contest(int id, const char* opens, const char* until, const char* validate) {
  return {{"Name", "Contest"},          {"ID", id},
          {"Type", "LEVEL_CREATION"},   {"Opens_At", opens},
          {"Open_Until", until},        {"Validate_Until", validate},
          {"VoteReward", {{"GOLD", 5}}}};
}

// Bob makes the claims in these tests, Alice supplies a level he may vote for. Most tests seed
// what a player would have earned, claim it, and compare the whole stored state around each
// refusal.
class StoryAndContestRulesTest : public TestSupport::LocalCloudFixture {
protected:
  // The clock and the catalog object are in place before the logins, since a login reads the
  // catalog. The votes table is left undeclared on purpose, because one test claims before it
  // exists.
  void SetUp() override {
    LocalCloudFixture::SetUp();
    now = opened;
    LevelFunctions::DeclareTables(*server);
    SeedObject(
        CloudFunctions::CatalogCopy::objectKey,
        TestSupport::CatalogZip(std::map<std::string, Json>{
            {"GOLD", {{"Key", "GOLD"}, {"Type", "CURRENCY"}}},
            {"STORYMODE",
             Catalog("STORYMODE", {{"chapters",
                                    {{{"chaptername", "Meadow"},
                                      {"rewards", {{{"id", "GOLD"}, {"amount", 100}}}},
                                      {"levels", {{{"uuid", "levels/story/A.lvl"}}, {{"uuid", "levels/story/B.lvl"}}}}},
                                     {{"chaptername", "Plain"}, {"levels", {{{"uuid", "levels/story/A.lvl"}}}}}}}})},
            {"EVENT_LIST",
             Catalog("EVENT_LIST",
                     {{"Events",
                       {Contest(20, "2030-02-01T00:00:00Z", "2030-02-20T00:00:00Z", "2030-03-10T00:00:00Z"),
                        Contest(21, "2030-02-01T00:00:00Z", "2030-03-05T00:00:00Z", "2030-03-10T00:00:00Z")}}})},
        }),
        false);
    auto registry = std::make_shared<CloudFunctions::FunctionRegistry>();
    auto catalog = std::make_shared<CloudFunctions::CatalogCopy>();
    CloudFunctions::UserFunctions::Register(*registry, catalog);
    // The two causes are added to the standard set before ItemFunctions takes it. One catalog copy
    // serves both login and grants, so both work from the same object.
    auto causes = CloudFunctions::ItemFunctions::RewardCauses::Standard();
    CloudFunctions::ChapterRewardRule::AddCause(*causes);
    VoteRewardRule::AddCause(*causes);
    CloudFunctions::ItemFunctions::Register(*registry, catalog, causes);
    server->SetFunctionHost(registry);
    Call(*alice, "UserLogin_JS", {{"utcOffset", "0"}, {"kqVersion", "1.4.2"}});
    Call(*bob, "UserLogin_JS", {{"utcOffset", "0"}, {"kqVersion", "1.4.2"}});
    aliceLevel = "levels/" + aliceId + "/Hills.lvl";
    bobLevel = "levels/" + bobId + "/Mine.lvl";
    SeedItem(LevelFunctions::levelsTable, {{"uuid", S(aliceLevel)}, {"creator_id", S(aliceId)}, {"published", N(1)}});
    SeedItem(LevelFunctions::levelsTable, {{"uuid", S(bobLevel)}, {"creator_id", S(bobId)}, {"published", N(1)}});
  }

  // Replaces lastError on each call, so a test has to look at it before the next one. An empty
  // payload gives a null Json and a malformed one a discarded value; neither throws.
  Json Call(Client& client, const std::string& function, const Json& payload) {
    const auto answer = Await<FunctionService::Response>([&](auto reply) {
      client.Functions().Invoke({function, "PROD", payload.dump()}, reply);
    });
    EXPECT_TRUE(answer.Ok()) << answer.error.message;
    lastError = answer.value ? answer.value->functionError : "";
    return answer.value && !answer.value->payload.empty() ? Json::parse(answer.value->payload, nullptr, false) : Json();
  }
  // The claim carries only a cause and an id. The player comes from Bob's client, so a claim can't
  // name someone else.
  Json Claim(const std::string& cause, const std::string& id) {
    return Call(*bob, "GrantReward_JS", {{"cause", cause}, {"id", id}});
  }
  // Needs an error and an unchanged snapshot, so a claim that fails after writing something is
  // caught too. lastError stays set for callers that also check its text.
  void ExpectRefused(const std::string& what, const std::string& cause, const std::string& id) {
    const auto before = Snapshot();
    Claim(cause, id);
    EXPECT_NE(lastError, "") << what;
    EXPECT_EQ(Snapshot(), before) << what;
  }
  // The player must already have a user item, as both do after SetUp.
  Json User(const std::string& id) {
    return CloudFunctions::ToPlain(*StoredItem(LevelFunctions::usersTable, UserKey(id)));
  }
  // Bob's per-star ledger, as the "level" rule keeps it.
  void SetStars(const Json& ledger) {
    // Reads the whole item, swaps the ledger and writes everything back, so the name and inventory
    // from the login survive. The ledger is replaced, not merged: levels left out of a later call
    // have no stars any more. It goes through text because the stored form uses the ordered Json
    // type.
    nlohmann::ordered_json user = CloudFunctions::ToPlain(*StoredItem(LevelFunctions::usersTable, UserKey(bobId)));
    user["levelStars"] = nlohmann::ordered_json::parse(ledger.dump());
    Item item;
    for (const auto& [name, value] : user.items()) item[name] = CloudFunctions::ToTyped(value);
    SeedItem(LevelFunctions::usersTable, item);
  }
  // The key is voter, contest and level joined by "#", and the other columns repeat its parts. A
  // claim's id is the same key without the voter, such as "20#levels/...". Seeding the same three
  // parts again addresses the same row.
  void SeedVote(const std::string& voter, int contest, const std::string& level, const std::string& scores) {
    SeedItem(VoteRewardRule::votesTable, {{"voteKey", S(voter + "#" + std::to_string(contest) + "#" + level)},
                                          {"voterID", S(voter)},
                                          {"eventID", S(std::to_string(contest))},
                                          {"levelID", S(level)},
                                          {"scores", S(scores)},
                                          {"updated", N(1)}});
  }

  std::string lastError;
  std::string aliceLevel;
  std::string bobLevel;
};

TEST_F(StoryAndContestRulesTest, AChapterPaysOnceWhenEveryLevelHasItsFirstStar) {
  // Each digit names a star the player holds. A has all three, but B isn't in the ledger at all.
  SetStars({{"levels/story/A.lvl", "123"}});
  ExpectRefused("one level unbeaten", "chapter", "Meadow");
  // "23" is two stars without the first, so it is the digit 1 that counts and not how many there
  // are.
  SetStars({{"levels/story/A.lvl", "1"}, {"levels/story/B.lvl", "23"}});
  ExpectRefused("a level without star 1", "chapter", "Meadow");
  // "1" and "13" both contain star 1, which is enough; the chapter doesn't ask for the others.
  SetStars({{"levels/story/A.lvl", "1"}, {"levels/story/B.lvl", "13"}});
  const Json granted = Claim("chapter", "Meadow");
  ASSERT_EQ(lastError, "");
  EXPECT_EQ(granted["granted"], (Json{{{"key", "GOLD"}, {"amount", 100}}}));
  EXPECT_EQ(User(bobId)["inventory"]["GOLD"], 100);
  ExpectRefused("the second claim", "chapter", "Meadow");
  // The stars still qualify, so the text is checked to show that the refusal comes from the
  // earlier grant.
  EXPECT_NE(lastError.find("already granted"), std::string::npos) << lastError;
  // Its only level, A, has star 1, so the missing rewards are what's left to refuse.
  ExpectRefused("a chapter without rewards", "chapter", "Plain");
  ExpectRefused("a chapter the catalog lacks", "chapter", "Moon");
}

TEST_F(StoryAndContestRulesTest, AVotePaysOnceForAnAcceptedVoteInTheVotingPhase) {
  // Comes before DeclareTables: without the table the claim has to end as an ordinary refusal.
  ExpectRefused("no vote store yet", "vote", "20#" + aliceLevel);
  VoteRewardRule::DeclareTables(*server);
  ExpectRefused("no stored vote", "vote", "20#" + aliceLevel);
  SeedVote(bobId, 20, aliceLevel, R"({"Fun": 4, "Looks": 5, "Idea": 1})");
  SeedVote(bobId, 21, aliceLevel, R"({"Fun": 4, "Looks": 5, "Idea": 1})");
  // A complete vote with top scores, so the refusal below rests on Bob being the creator of the
  // level.
  SeedVote(bobId, 20, bobLevel, R"({"Fun": 5, "Looks": 5, "Idea": 5})");
  // The vote row exists and is well formed, but contest 21 takes levels until 5 March and the
  // clock stands at 1 March.
  ExpectRefused("a contest still in its submission phase", "vote", "21#" + aliceLevel);
  ExpectRefused("the caller's own level", "vote", "20#" + bobLevel);
  ExpectRefused("another player's vote", "vote", "20#levels/" + aliceId + "/Other.lvl");
  ExpectRefused("a contest the catalog lacks", "vote", "22#" + aliceLevel);
  // These three ids break the "contest#level" form: nothing before the mark, nothing after it, and
  // digits followed by a letter, which must not be read as contest 2.
  ExpectRefused("no contest id", "vote", "#" + aliceLevel);
  ExpectRefused("no level", "vote", "20#");
  ExpectRefused("a contest id that is no number", "vote", "2x#" + aliceLevel);

  const Json granted = Claim("vote", "20#" + aliceLevel);
  ASSERT_EQ(lastError, "");
  EXPECT_EQ(granted["granted"], (Json{{{"key", "GOLD"}, {"amount", 5}}}));
  ExpectRefused("the second claim", "vote", "20#" + aliceLevel);
  // 11 March is past the Validate_Until of both contests, 10 March. The vote is a new one that
  // hasn't been paid, so this isn't a repeat of an earlier claim.
  now = std::chrono::sys_days(std::chrono::year(2030) / 3 / 11);
  SeedVote(bobId, 21, bobLevel + "x", R"({"Fun": 3})");
  ExpectRefused("a closed contest", "vote", "21#" + bobLevel + "x");
}

TEST_F(StoryAndContestRulesTest, AVoteWhoseStoredRowIsNotAnAcceptedVoteIsRefused) {
  VoteRewardRule::DeclareTables(*server);
  // Each case goes under the same key with a contest and level that would be paid, so only the
  // scores differ from an acceptable vote. 6 and 0 lie just outside the range of 1 to 5.
  for (const auto& [what, scores] : std::vector<std::pair<std::string, std::string>>{
           {"a score above 5", R"({"Fun": 6})"},
           {"a score below 1", R"({"Fun": 0})"},
           {"no scores", R"({})"},
           {"scores that are no JSON", "five"},
       }) {
    SeedVote(bobId, 20, aliceLevel, scores);
    ExpectRefused(what, "vote", "20#" + aliceLevel);
  }
  // The key names Bob but the voterID column names Alice. Finding the row by its key isn't enough;
  // the voter in it has to match the caller as well.
  SeedItem(VoteRewardRule::votesTable, {{"voteKey", S(bobId + "#20#" + aliceLevel)},
                                        {"voterID", S(aliceId)},
                                        {"eventID", S("20")},
                                        {"levelID", S(aliceLevel)},
                                        {"scores", S(R"({"Fun": 3})")}});
  ExpectRefused("a row naming another voter", "vote", "20#" + aliceLevel);
}

TEST_F(StoryAndContestRulesTest, ContestTimesAreReadAsUtc) {
  EXPECT_EQ(VoteRewardRule::ParseUtc("2030-03-01T00:00:00Z"), opened);
  // A space may stand in place of the T, and a time without Z is still taken as UTC: 01:30 is 90
  // minutes after opened.
  EXPECT_EQ(VoteRewardRule::ParseUtc("2030-03-01 01:30:00"), opened + 90min);
  // A day or hour that doesn't exist is refused, not carried over: 30 February doesn't become 2
  // March. A date without a time is refused too.
  for (const char* bad : {"", "2030-02-30T00:00:00Z", "2030-03-01T25:00:00Z", "tomorrow", "2030-03-01"})
    EXPECT_FALSE(VoteRewardRule::ParseUtc(bad)) << bad;
}

}  // namespace
