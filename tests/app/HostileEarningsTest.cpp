// A player's own token trying to earn without playing, against the game's
// own cloud (its function set and shipped content): every forged earning is
// refused with every row and object as it was, while the same claims after
// a play the cloud registered are paid once.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameCloud.h"
#include "cloud_functions/CatalogCopy.h"
#include "cloud_functions/LevelFunctions.h"
#include "cloud_functions/LevelRewardRule.h"
#include "cloud_functions/PlainValues.h"
#include "cloud_functions/ScoreFunctions.h"
#include "cloud_functions/support/FunctionCalls.h"
#include "platform/engine/AtomicFile.h"

namespace {

using CloudFunctions::LevelFunctions;
using CloudFunctions::ScoreFunctions;
using Json = nlohmann::json;
using TestSupport::N;
using TestSupport::S;

// Story levels have level keys like those of the players, with tamble-story where a player's level
// has the creator's id. The tests rely on this to show that a similar key does not bring a similar
// reward.
const std::string storyWalk = "levels/tamble-story/MeadowWalk.lvl";
const std::string storyRun = "levels/tamble-story/MeadowRun.lvl";

class HostileEarningsTest : public TestSupport::FunctionCallFixture {
protected:
  void SetUp() override {
    FunctionCallFixture::SetUp();
    const std::filesystem::path assets = std::filesystem::path(TAMBLE_SOURCE_DIR) / "assets";
    // The cloud gets the game's functions, then its prepared content and the shipped catalog, all
    // before the first call. The logins come next, since the tests read Bob's stored row from
    // their first line on.
    server->SetFunctionHost(TambleApp::GameCloudFunctions());
    TambleApp::PrepareGameCloud(*server, assets);
    const auto shipped = Platform::Engine::AtomicFile::Read(assets / "catalog.zip");
    ASSERT_TRUE(shipped);
    SeedObject(CloudFunctions::CatalogCopy::objectKey, *shipped, false);
    Call(*alice, "UserLogin_JS", {{"utcOffset", "0"}, {"kqVersion", "1.4.2"}});
    Call(*bob, "UserLogin_JS", {{"utcOffset", "0"}, {"kqVersion", "1.4.2"}});
    level = "levels/" + aliceId + "/Hills.lvl";
    // Two collectables: stars 2 and 3 need one and both of them.
    SeedItem(LevelFunctions::levelsTable, {{"uuid", S(level)},
                                           {"creator_id", S(aliceId)},
                                           {"type", S("Platform_ADVANCED")},
                                           {"md5", S("0123456789ABCDEF0123456789ABCDEF")},
                                           {"published", N(1)},
                                           {LevelFunctions::collectablesAttribute, N(2)}});
  }

  // The id is passed on untouched, so a test can write any claim, including one for stars or days
  // that were never earned.
  Json Grant(Client& client, const std::string& cause, const std::string& id) {
    return Call(client, "GrantReward_JS", {{"cause", cause}, {"id", id}});
  }
  Json Start(Client& client, const std::string& key) { return Call(client, "StartPlay_JS", {{"levelID", key}}); }
  Json Score(Client& client, const std::string& player, int stars, double share, double seconds) {
    // The score is always the highest one the bound allows for the given stars, share and time,
    // with the third argument 1 only for a full share. A refusal thus comes from the other fields
    // or the play, not from an inflated score.
    const int bound = ScoreFunctions::ScoreBound(stars, 0, share >= 1 ? 1 : 0, static_cast<float>(seconds));
    return Call(client, "HandleScore_JS",
                {{"type", "ADD"},
                 {"levelID", level},
                 {"userID", player},
                 {"score", bound},
                 {"deaths", 0},
                 {"stars", stars},
                 {"completedTime", seconds},
                 {"collectiblesPercentage", share}});
  }
  // The stored row is dereferenced without a check, so Bob must have logged in before this is
  // called.
  Json Bob() { return CloudFunctions::ToPlain(*StoredItem(LevelFunctions::usersTable, UserKey(bobId))); }
  // Only the fixture's clock moves, so a wait of many minutes costs no real time. The cloud
  // measures plays by this clock.
  void Wait(int seconds) { now += std::chrono::seconds(seconds); }

  // The call is refused and leaves every row and object as it was.
  void ExpectRefused(const std::string& what, const std::function<void()>& call) {
    // The snapshot is taken right before the call and compared right after it, so a call that
    // reports an error but has already written something still fails the test.
    const auto before = Snapshot();
    call();
    EXPECT_NE(lastError, "") << what;
    EXPECT_EQ(Snapshot(), before) << what;
  }

  std::string level;
};

TEST_F(HostileEarningsTest, EarningsWithoutARegisteredPlayAreRefused) {
  const Json start = Bob();
  // The day comes from the fixture's clock, not the real one, so that the daily claim names the
  // day the cloud itself sees.
  const std::string today = CloudFunctions::LevelRewardRule::UtcDay(now);
  // The calls are stored here and run later in the loop. They capture by reference, so level,
  // today and the players must stay alive and unchanged until then.
  const std::vector<std::pair<std::string, std::function<void()>>> forged{
      {"a level grant never played", [&] { Grant(*bob, "level", level + "#1"); }},
      {"a story level's grant", [&] { Grant(*bob, "level", storyWalk + "#123"); }},
      {"a first win's experience never played", [&] { Grant(*bob, "rank", "xp#newLevel#" + level); }},
      {"a story level's experience", [&] { Grant(*bob, "rank", "xp#newLevel#" + storyRun); }},
      {"a trial publish", [&] { Grant(*bob, "rank", "xp#publishedLevel#trial"); }},
      {"a publish of another player's level", [&] { Grant(*bob, "rank", "xp#publishedLevel#" + level); }},
      {"a daily level", [&] { Grant(*bob, "daily", today + "#" + level); }},
      {"a campaign level never played", [&] { Grant(*bob, "campaign", "intro_hop#1"); }},
      {"a score never played", [&] { Score(*bob, bobId, 1, 0, 20); }},
      {"a play of a level nobody lists", [&] { Start(*bob, "levels/" + aliceId + "/None.lvl"); }},
      {"a play of an old version",
       [&] {
         // The level was seeded with another md5, so the play is turned down at its start and can
         // never back a later claim.
         Call(*bob, "StartPlay_JS", {{"levelID", level}, {"md5", "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"}});
       }},
  };
  for (const auto& [what, call] : forged) ExpectRefused(what, call);

  EXPECT_EQ(Bob()["inventory"], start["inventory"]);
  // A user's row may have no rank yet. The empty object as the default makes absent before and
  // absent after compare as equal.
  EXPECT_EQ(Bob().value("rank", Json::object()), start.value("rank", Json::object()));
}

// The cloud's story levels are campaign content: a registered play of one
// is paid as the campaign pays, never as another player's level.
TEST_F(HostileEarningsTest, AStoryLevelIsPaidAsCampaignContent) {
  // The default of 0 covers a player who owns no GOLD yet; the later checks compare with this
  // amount, not with a fixed total.
  const long long gold = Bob()["inventory"].value("GOLD", 0LL);
  Start(*bob, storyWalk);
  ASSERT_EQ(lastError, "");
  Wait(30);
  // The play is registered and 30 seconds old, and the same level and star are paid below under
  // the campaign cause. The cause is what gets this claim refused.
  ExpectRefused("a story level's grant as another player's level", [&] { Grant(*bob, "level", storyWalk + "#1"); });
  ExpectRefused("a story level's repeated win", [&] {
    Grant(*bob, "rank", "xp#oldLevel#" + storyWalk + "#" + CloudFunctions::LevelRewardRule::UtcDay(now));
  });
  Grant(*bob, "campaign", storyWalk + "#1");
  ASSERT_EQ(lastError, "");
  EXPECT_EQ(Bob()["inventory"]["GOLD"], gold + 10 + 10) << "the first win and its star, and the story's reward";
  Grant(*bob, "rank", "xp#newLevel#" + storyWalk);
  EXPECT_EQ(lastError, "");
  // The play that paid this claim is still the latest one, so the refusal shows that a paid star
  // is remembered and not paid twice.
  ExpectRefused("the story level's campaign grant replayed", [&] { Grant(*bob, "campaign", storyWalk + "#1"); });
}

TEST_F(HostileEarningsTest, APlayCountsOnlyForItsPlayerItsVersionAndUntilItEnds) {
  // Alice's play is open and old enough, and Bob then claims with it. The level and the star are
  // right, so only the player is wrong.
  Start(*alice, level);
  ASSERT_EQ(lastError, "");
  Wait(30);
  ExpectRefused("another player's play", [&] { Grant(*bob, "level", level + "#1"); });

  Start(*bob, level);
  Wait(30);
  // Reporting the loss closes the play, so neither the reward nor a score can be claimed from it
  // afterwards, although 30 seconds had passed.
  Call(*bob, "EndPlay_JS", {{"levelID", level}, {"won", false}});
  ASSERT_EQ(lastError, "");
  ExpectRefused("a lost play", [&] { Grant(*bob, "level", level + "#1"); });
  ExpectRefused("a lost play's score", [&] { Score(*bob, bobId, 1, 0, 20); });

  Start(*bob, level);
  Wait(30);
  // The level is published again meanwhile: the play was of the old version.
  SeedItem(LevelFunctions::levelsTable, {{"uuid", S(level)},
                                         {"creator_id", S(aliceId)},
                                         {"md5", S("FEDCBA9876543210FEDCBA9876543210")},
                                         {"published", N(1)}});
  // The play was started while the row held the first md5 and the row now holds another, so the
  // claim no longer matches the level as published.
  ExpectRefused("a play of another version", [&] { Grant(*bob, "level", level + "#1"); });

  // A play started after the new publish counts again. It also serves as the control: the claim
  // that was refused three times above is now paid.
  Start(*bob, level);
  Wait(30);
  Grant(*bob, "level", level + "#1");
  ASSERT_EQ(lastError, "");
  // The window is counted in minutes, so times 60 plus 1 lands one second beyond it. A window of
  // 10 minutes would give 601 seconds.
  Wait(CloudFunctions::PlaySessions::claimWindow.count() * 60 + 1);
  // The grant just before succeeded for the same player, level and version, so the passed time is
  // all that has changed.
  ExpectRefused("a win claimed after its play was over", [&] { Grant(*bob, "rank", "xp#newLevel#" + level); });
}

TEST_F(HostileEarningsTest, AScoreIsBoundedByTheLevelAndThePlaysClock) {
  Start(*bob, level);
  // The play is 20 seconds old for the whole list of forged scores. A run of 15 seconds fits into
  // it, a run of 60 cannot have happened.
  Wait(20);
  // Refused scores must leave the play usable, because the honest score after the loop is sent for
  // this same play.
  const std::vector<std::pair<std::string, std::function<void()>>> forged{
      {"three stars with nothing collected", [&] { Score(*bob, bobId, 3, 0, 15); }},
      {"two stars with nothing collected", [&] { Score(*bob, bobId, 2, 0, 15); }},
      {"a run shorter than the level allows", [&] { Score(*bob, bobId, 1, 0, 0.5); }},
      {"a full run shorter than its collectables allow", [&] { Score(*bob, bobId, 3, 1, 1.2); }},
      {"a run longer than the play", [&] { Score(*bob, bobId, 1, 0, 60); }},
      {"a score under another player's name", [&] { Score(*bob, aliceId, 1, 0, 15); }},
  };
  for (const auto& [what, call] : forged) ExpectRefused(what, call);
  // Three stars with a full share in 15 seconds agree with the level's two collectables and with
  // the 20 seconds played, so the score is accepted and Bob's is the single row on the board.
  const Json board = Score(*bob, bobId, 3, 1, 15);
  ASSERT_EQ(lastError, "");
  ASSERT_EQ(board.size(), 1u);
  EXPECT_EQ(board[0]["userID"], bobId);
  // The play is now 26 seconds old, so a 15-second run would still fit by length. The repeat is
  // refused all the same, and the board keeps its one row.
  Wait(6);
  ExpectRefused("the same run again", [&] { Score(*bob, bobId, 3, 1, 15); });
}

TEST_F(HostileEarningsTest, TheClaimsOfARegisteredPlayArePaidOnce) {
  const long long gold = Bob()["inventory"].value("GOLD", 0LL);
  Start(*bob, level);
  ASSERT_EQ(lastError, "");
  Wait(20);
  const Json paid = Grant(*bob, "level", level + "#12");
  ASSERT_EQ(lastError, "");
  // Stars 1 and 2 pay 15 together: a claim for star 1 alone pays 10, as the story level shows,
  // which leaves 5 for star 2.
  EXPECT_EQ(Bob()["inventory"]["GOLD"], gold + 15);
  Grant(*bob, "rank", "xp#newLevel#" + level);
  ASSERT_EQ(lastError, "");
  // The rank is kept after the first win's experience was paid, so the end of the test can show
  // that the second play added none.
  const Json rank = Bob()["rank"];
  // Two stars go with a share of 0.5, which is one of the level's two collectables.
  Score(*bob, bobId, 2, 0.5, 15);
  ASSERT_EQ(lastError, "");
  ExpectRefused("the level grant replayed", [&] { Grant(*bob, "level", level + "#12"); });
  ExpectRefused("the experience replayed", [&] { Grant(*bob, "rank", "xp#newLevel#" + level); });

  // A new play earns only what is new: star 3, not the first win again.
  Start(*bob, level);
  Wait(20);
  ExpectRefused("the first win's experience on a second play", [&] { Grant(*bob, "rank", "xp#newLevel#" + level); });
  // The id names all three stars, but 1 and 2 were paid before, so only star 3 adds its 5: 15 + 5
  // = 20 over the starting amount.
  Grant(*bob, "level", level + "#123");
  ASSERT_EQ(lastError, "");
  EXPECT_EQ(Bob()["inventory"]["GOLD"], gold + 20);
  EXPECT_EQ(Bob()["rank"], rank);

  // A campaign level is named by its plain id instead of a level key, and it needs a registered
  // play just as the others do.
  Start(*bob, "intro_hop");
  ASSERT_EQ(lastError, "");
  Wait(20);
  Grant(*bob, "campaign", "intro_hop#1");
  EXPECT_EQ(lastError, "");
  ExpectRefused("the campaign level replayed", [&] { Grant(*bob, "campaign", "intro_hop#1"); });
}

}  // namespace
