// A contest vote and its reward together, as the vote dialog sends them:
// the vote first, the "vote" grant once the vote was stored. A refused vote
// leaves nothing to pay for, and a re-vote replaces the vote without a
// second reward.
#include <gtest/gtest.h>

#include <ctime>
#include <nlohmann/json.hpp>

#include "cloud_functions/CatalogCopy.h"
#include "cloud_functions/ContestFunctions.h"
#include "cloud_functions/ItemFunctions.h"
#include "cloud_functions/LevelFunctions.h"
#include "cloud_functions/PlainValues.h"
#include "cloud_functions/UserFunctions.h"
#include "cloud_functions/VoteRewardRule.h"
#include "cloud_functions/support/CatalogZip.h"
#include "cloud_functions/support/FunctionCalls.h"
#include "platform/cloud/support/LocalCloudFixture.h"

namespace {

using CloudFunctions::ContestFunctions;
using CloudFunctions::LevelFunctions;
using Json = nlohmann::json;
using TestSupport::N;
using TestSupport::S;
using namespace std::chrono_literals;

// Named after their phases at the start of a test: 13 no longer takes levels but still takes
// votes, and 14 is over.
constexpr int voting = 13;
constexpr int closed = 14;

std::string Stamp(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

class ContestVoteRewardTest : public TestSupport::FunctionCallFixture {
protected:
  void SetUp() override {
    FunctionCallFixture::SetUp();
    LevelFunctions::DeclareTables(*server);
    ContestFunctions::DeclareTables(*server);
    Json events = Json::array();
    // Counted in days from now, the voting contest runs -3, -1, +2, so today lies between its last
    // two dates; the closed one runs -10, -8, -5. Both offer the same 5 GOLD, so a refusal for the
    // closed contest cannot come from a missing reward.
    for (const auto& [id, opens] : std::vector<std::pair<int, int>>{{voting, -3}, {closed, -10}})
      events.push_back({{"ID", id},
                        {"Name", "Contest" + std::to_string(id)},
                        {"Type", "LEVEL_CREATION"},
                        {"Opens_At", Stamp(now + opens * 24h)},
                        {"Open_Until", Stamp(now + (opens + 2) * 24h)},
                        {"Validate_Until", Stamp(now + (opens + 5) * 24h)},
                        {"VoteReward", {{"GOLD", 5}}}});
    // GOLD is listed as a currency of its own beside the contest list, since the VoteReward refers
    // to it by that key.
    SeedObject(CloudFunctions::CatalogCopy::objectKey,
               TestSupport::CatalogZip({{"GOLD", {{"Key", "GOLD"}, {"Type", "CURRENCY"}}},
                                        {"EVENT_LIST",
                                         {{"Key", "EVENT_LIST"},
                                          {"Type", "METADATA"},
                                          {"Tags", {"Config"}},
                                          {"CustomData", {{"Events", events}}}}}}),
               false);
    auto registry = std::make_shared<CloudFunctions::FunctionRegistry>();
    auto catalog = std::make_shared<CloudFunctions::CatalogCopy>();
    CloudFunctions::UserFunctions::Register(*registry, catalog);
    ContestFunctions::Register(*registry, catalog);
    // The "vote" cause is added to the standard ones before the item functions are registered with
    // them; the grants below name that cause.
    auto causes = CloudFunctions::ItemFunctions::RewardCauses::Standard();
    CloudFunctions::VoteRewardRule::AddCause(*causes);
    CloudFunctions::ItemFunctions::Register(*registry, catalog, causes);
    server->SetFunctionHost(registry);
    // Logging in needs the function host in place, and Gold() reads the user row it expects to
    // find afterwards.
    Call(*alice, "UserLogin_JS", {{"utcOffset", "0"}, {"kqVersion", "1.4.2"}});
    Call(*bob, "UserLogin_JS", {{"utcOffset", "0"}, {"kqVersion", "1.4.2"}});
  }

  // Only the level's row is seeded here; the creator's user row is left as it is.
  std::string Level(const std::string& creator, const std::string& name, int contest) {
    const std::string key = "levels/" + creator + "/" + name + ".lvl";
    SeedItem(LevelFunctions::levelsTable, {{"uuid", S(key)},
                                           {"name", S(name)},
                                           {"creator_id", S(creator)},
                                           {"published", N(1)},
                                           {"enabled", N(contest)},
                                           {"event", N(contest)}});
    return key;
  }
  // What the dialog does: the vote, then, only when it was taken, the grant. True when paid.
  bool VoteAndClaim(const std::string& level, int contest, int s1, int s2, int s3) {
    // The grant's id is the contest and the level joined by "#", such as "13#levels/...", and it
    // does not carry the scores. Two votes on one entry therefore claim the same reward.
    Call(*alice, "EventVote_JS", {{"uuid", level}, {"score1", s1}, {"score2", s2}, {"score3", s3}, {"update", false}});
    // lastError belongs to the latest call and is empty on success. After a false result it comes
    // from the vote if that was refused, otherwise from the grant.
    if (!lastError.empty()) return false;
    Call(*alice, "GrantReward_JS", {{"cause", "vote"}, {"id", std::to_string(contest) + "#" + level}});
    return lastError.empty();
  }
  // A player who never received GOLD has no such entry, which counts as 0. Both contains checks
  // must come first, because operator[] on a const Json requires the key to be there.
  long long Gold() {
    const Json user = CloudFunctions::ToPlain(*StoredItem(LevelFunctions::usersTable, UserKey(aliceId)));
    return user.contains("inventory") && user["inventory"].contains("GOLD") ? user["inventory"]["GOLD"].get<long long>()
                                                                            : 0;
  }
};

TEST_F(ContestVoteRewardTest, AStoredVotePaysOnceAndAReVoteReplacesItWithoutASecondReward) {
  const std::string entry = Level(bobId, "Entry", voting);
  EXPECT_TRUE(VoteAndClaim(entry, voting, 5, 2, 2));
  EXPECT_EQ(Gold(), 5);
  // The vote itself is accepted this time and only the grant fails, which is why the error text is
  // checked: a refused vote would return false as well.
  EXPECT_FALSE(VoteAndClaim(entry, voting, 1, 2, 3)) << "the second grant is refused";
  EXPECT_NE(lastError.find("already granted"), std::string::npos) << lastError;
  EXPECT_EQ(Gold(), 5);
  // Although the claim failed, the stored scores must be 1, 2, 3 and no longer 5, 2, 2, since the
  // vote was stored before the grant was asked for.
  const auto stored =
      StoredItem(ContestFunctions::votesTable, {{"voteKey", S(aliceId + "#" + std::to_string(voting) + "#" + entry)}});
  ASSERT_TRUE(stored);
  EXPECT_EQ(Json::parse(CloudFunctions::ToPlain(*stored)["scores"].get<std::string>()),
            (Json{{"1", 1}, {"2", 2}, {"3", 3}}))
      << "the re-vote replaced the first";
}

TEST_F(ContestVoteRewardTest, ARefusedVoteLeavesNothingToPayFor) {
  const std::string entry = Level(bobId, "Entry", voting);
  const std::string own = Level(aliceId, "Own", voting);
  const std::string shut = Level(bobId, "Shut", closed);
  // Each case has a single cause for refusal: the score, the voter being the level's maker, or the
  // contest's phase. The given score is used for category 1 only, with 2 for the others.
  for (const auto& [what, level, contest, score] :
       std::vector<std::tuple<std::string, std::string, int, int>>{{"a score of 6", entry, voting, 6},
                                                                   {"one's own level", own, voting, 3},
                                                                   {"a Closed contest", shut, closed, 3}}) {
    // VoteAndClaim stops at the refused vote and sends no grant, so the claim has to be made
    // separately below.
    EXPECT_FALSE(VoteAndClaim(level, contest, score, 2, 2)) << what;
    // Even a client that claims without a stored vote gets nothing.
    Call(*alice, "GrantReward_JS", {{"cause", "vote"}, {"id", std::to_string(contest) + "#" + level}});
    EXPECT_NE(lastError, "") << what;
  }
  // Checked once after all the cases, so GOLD paid out by any one of them would show.
  EXPECT_EQ(Gold(), 0);
}

}  // namespace
