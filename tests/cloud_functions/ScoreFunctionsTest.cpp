// The cloud's boards: a run is taken under the caller's identity on a
// published level, bounded by what the score rule allows for the run's own
// numbers, at most once per player and level in 5 s, and the best score per
// player stays; the reply places the rows by score.
#include "cloud_functions/ScoreFunctions.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cloud_functions/CatalogCopy.h"
#include "cloud_functions/LevelFunctions.h"
#include "cloud_functions/UserFunctions.h"
#include "platform/cloud/support/LocalCloudFixture.h"
#include "cloud_functions/support/FunctionCalls.h"

namespace {

using CloudFunctions::LevelFunctions;
using CloudFunctions::ScoreFunctions;
using Json = nlohmann::json;
using TestSupport::N;
using TestSupport::S;

// Alice and Bob both play on one level that Alice published. Requests go through the same function
// host a client would reach, and the server, the clients, the clock now and lastError come from
// the base fixture.
class ScoreFunctionsTest : public TestSupport::FunctionCallFixture {
protected:
  // The base SetUp runs first because server is used right after it. The tables have to be
  // declared before SeedItem writes a level row, and the registry is filled before the server
  // takes it. Both players log in here, so each has a user item with a name before the first score
  // arrives.
  void SetUp() override {
    FunctionCallFixture::SetUp();
    LevelFunctions::DeclareTables(*server);
    ScoreFunctions::DeclareTables(*server);
    auto registry = std::make_shared<CloudFunctions::FunctionRegistry>();
    CloudFunctions::UserFunctions::Register(*registry, std::make_shared<CloudFunctions::CatalogCopy>());
    ScoreFunctions::Register(*registry);
    server->SetFunctionHost(registry);
    Call(*alice, "UserLogin_JS", {{"utcOffset", "0"}, {"kqVersion", "1.4.2"}});
    Call(*bob, "UserLogin_JS", {{"utcOffset", "0"}, {"kqVersion", "1.4.2"}});
    level = "levels/" + aliceId + "/Hills.lvl";
    SeedItem(LevelFunctions::levelsTable, {{"uuid", S(level)}, {"creator_id", S(aliceId)}, {"published", N(1)}});
  }

  // A run of 3 stars, everything collected, no deaths, in 10 s, claiming the rule's own score.
  Json Run(const std::string& player, int score = -1) {
    // A negative score argument is the sign for "claim exactly the bound", so Run(bobId) is the
    // best score these numbers allow. The arguments of ScoreBound repeat the stars, deaths, share
    // and time below; change them together, or the claim no longer sits on the bound. A run with a
    // negative score can't be made through the argument and has to be set in the finished Json.
    return {{"type", "ADD"},         {"levelID", level},
            {"userID", player},      {"score", score < 0 ? ScoreFunctions::ScoreBound(3, 0, 1, 10.0F) : score},
            {"deaths", 0},           {"stars", 3},
            {"completedTime", 10.0}, {"collectiblesPercentage", 1.0}};
  }
  // Moves the clock 6 s after the call, past the 5 s limit, so the same player can add again at
  // once. Two runs sent through here are therefore also 6 s apart in time, which the tie test
  // relies on. lastError still belongs to the ADD when this returns.
  Json Add(Client& client, const Json& run) {
    SeedPlay(IdOf(client), level);
    const Json reply = Call(client, "HandleScore_JS", run);
    now += std::chrono::seconds(6);
    return reply;
  }
  // The payload holds no userID, so whose row is meant follows from the client that calls.
  Json Fetch(Client& client, const char* type) {
    return Call(client, "HandleScore_JS", {{"type", type}, {"levelID", level}});
  }

  std::string level;
};

TEST_F(ScoreFunctionsTest, TheBoundIsTheGamesScoreRule) {
  EXPECT_EQ(ScoreFunctions::ScoreBound(3, 0, 1, 100.0F), 74250);
  EXPECT_EQ(ScoreFunctions::ScoreBound(1, 0, 0, 37.2F), 11187);
  EXPECT_EQ(ScoreFunctions::ScoreBound(2, 25, 0, 12.0F), 12990);
  // Without a star the bound is 0, even with everything collected.
  EXPECT_EQ(ScoreFunctions::ScoreBound(0, 0, 1, 1.0F), 0);
}

TEST_F(ScoreFunctionsTest, TheBestScoreStaysAndPlacementsFollowTheScores) {
  const Json first = Add(*bob, Run(bobId, 1000));
  ASSERT_EQ(lastError, "");
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0]["userID"], bobId);
  // This is the name that a first login stores, not a mark for the caller's own row.
  EXPECT_EQ(first[0]["username"], "You");
  EXPECT_EQ(first[0]["placement"], 1);
  EXPECT_EQ(first[0]["score"], 1000);

  Add(*alice, Run(aliceId, 2000));
  ASSERT_EQ(lastError, "");
  // 500 is below Bob's stored 1000, so his row keeps 1000 and stays second behind Alice's 2000.
  const Json lower = Add(*bob, Run(bobId, 500));
  ASSERT_EQ(lastError, "") << "a worse run is taken, and the best one stays";
  ASSERT_EQ(lower.size(), 2u);
  EXPECT_EQ(lower[0]["userID"], aliceId);
  EXPECT_EQ(lower[1]["userID"], bobId);
  EXPECT_EQ(lower[1]["score"], 1000);
  EXPECT_EQ(lower[1]["placement"], 2);

  // Without a score argument Bob claims the full bound, which has to lie above Alice's 2000 for
  // the two rows to change places.
  const Json better = Add(*bob, Run(bobId));
  EXPECT_EQ(better[0]["userID"], bobId);
  EXPECT_EQ(better[0]["placement"], 1);
  EXPECT_EQ(better[1]["placement"], 2);
  // Alice's own answer equals the row Bob was shown for her, so a row doesn't depend on who asks.
  // It comes as an array of one.
  EXPECT_EQ(Fetch(*alice, "FETCHUSER"), (Json::array({better[1]})));
}

TEST_F(ScoreFunctionsTest, TheTopTenAndTheCallersOwnRowAreAnswered) {
  for (int player = 0; player < 11; ++player) {
    const std::string id = "us-east-2:player" + std::to_string(player);
    // Written straight into the table, past the checks of an ADD. The scores fall from 5000 for
    // player0 to 4990 for player10, so the places follow the player numbers.
    SeedItem(ScoreFunctions::scoresTable,
             {{"levelID", S(level)}, {"userID", S(id)}, {"score", N(5000 - player)}, {"achieved", N(player)}});
  }
  Add(*bob, Run(bobId, 10));
  const Json top = Fetch(*bob, "FETCHTOP");
  ASSERT_EQ(top.size(), 11u) << "ten and the caller's own twelfth place";
  // player9 has 4991 and is tenth. player10 with 4990 is eleventh and is left out, so Bob's row
  // with 10 points follows directly with placement 12.
  EXPECT_EQ(top[9]["userID"], "us-east-2:player9");
  EXPECT_EQ(top[10]["userID"], bobId);
  EXPECT_EQ(top[10]["placement"], 12);
  // Alice has no score here: the top list ends at ten, and her own row is an empty array, not an
  // error.
  EXPECT_EQ(Fetch(*alice, "FETCHTOP").size(), 10u);
  EXPECT_EQ(Fetch(*alice, "FETCHUSER"), Json::array());
}

TEST_F(ScoreFunctionsTest, EqualScoresPlaceTheEarlierFirst) {
  // Add moves the clock between the two runs, so Alice's 700 is 6 s older than Bob's. The tie
  // isn't shared: Bob gets place 2.
  Add(*alice, Run(aliceId, 700));
  Add(*bob, Run(bobId, 700));
  const Json top = Fetch(*bob, "FETCHTOP");
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top[0]["userID"], aliceId);
  EXPECT_EQ(top[1]["placement"], 2);
}

TEST_F(ScoreFunctionsTest, HostileScoresAreRefusedWithNothingChanged) {
  Add(*bob, Run(bobId, 100));
  ASSERT_EQ(lastError, "");
  SeedItem(LevelFunctions::levelsTable,
           {{"uuid", S("levels/" + aliceId + "/Down.lvl")}, {"creator_id", S(aliceId)}, {"published", N(0)}});
  // Changes one field of an otherwise acceptable run, so that field is what the refusal is about.
  const auto with = [this](const char* name, Json value) {
    Json run = Run(bobId);
    run[name] = std::move(value);
    return run;
  };
  const std::vector<std::pair<std::string, Json>> cases = {
      {"a score above the bound", Run(bobId, ScoreFunctions::ScoreBound(3, 0, 1, 10.0F) + 1)},
      {"negative deaths", with("deaths", -1)},
      {"another player's userID", with("userID", aliceId)},
      {"no userID",
       [&] {
         // with can set a field but not remove one, so this case builds its run in place.
         Json run = Run(bobId);
         run.erase("userID");
         return run;
       }()},
      {"four stars", with("stars", 4)},
      {"a share above 1", with("collectiblesPercentage", 1.5)},
      {"a negative share", with("collectiblesPercentage", -0.1)},
      {"no time", with("completedTime", 0.0)},
      {"a negative score", with("score", -5)},
      {"a score as text", with("score", "74250")},
      {"a huge score", with("score", 1e18)},
      {"an unpublished level", with("levelID", "levels/" + aliceId + "/Down.lvl")},
      {"a level that is not there", with("levelID", "levels/" + aliceId + "/None.lvl")},
      {"no level key", with("levelID", "'; DROP TABLE KQ_Highscores; --")},
      {"an unknown type", with("type", "SET")},
  };
  for (const auto& [what, run] : cases) {
    SeedPlay(bobId, level);
    // Taken after SeedPlay, so the seeded play doesn't count as a change made by the call.
    const auto before = Snapshot();
    Call(*bob, "HandleScore_JS", run);
    // Without this step the next case could be refused for coming within 5 s, whatever its own
    // field holds.
    now += std::chrono::seconds(6);
    EXPECT_NE(lastError, "") << what;
    EXPECT_EQ(Snapshot(), before) << what;
  }
  // A second ADD within 5 s, even a better one.
  SeedPlay(bobId, level);
  // Call is used instead of Add because Add would move the clock by 6 s and end the interval under
  // test.
  Call(*bob, "HandleScore_JS", Run(bobId, 200));
  ASSERT_EQ(lastError, "");
  SeedPlay(bobId, level);
  const auto before = Snapshot();
  // 4 s is still inside the 5 s limit, so the 300 is refused and the 200 stays.
  now += std::chrono::seconds(4);
  Call(*bob, "HandleScore_JS", Run(bobId, 300));
  EXPECT_NE(lastError, "");
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Fetch(*bob, "FETCHUSER")[0]["score"], 200);
}

}  // namespace
