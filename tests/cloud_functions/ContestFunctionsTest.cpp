// The cloud's contests: submissions only into a contest taking them and only
// of the caller's own levels, at most three a player; votes of 1 to 5 on
// other players' levels while the contest is open, a re-vote replacing the
// first; the end data of a closed contest only. Phases come from the
// catalog copy's contest list and the cloud's clock.
#include "cloud_functions/ContestFunctions.h"

#include <gtest/gtest.h>

#include <ctime>
#include <nlohmann/json.hpp>

#include "cloud_functions/CatalogCopy.h"
#include "cloud_functions/ItemFunctions.h"
#include "cloud_functions/LevelFunctions.h"
#include "cloud_functions/LevelListFunctions.h"
#include "cloud_functions/PlainValues.h"
#include "cloud_functions/UserFunctions.h"
#include "platform/cloud/support/LocalCloudFixture.h"
#include "cloud_functions/support/FunctionCalls.h"
#include "cloud_functions/support/CatalogZip.h"

namespace {

using CloudFunctions::ContestFunctions;
using CloudFunctions::LevelFunctions;
using Json = nlohmann::json;
using TestSupport::N;
using TestSupport::S;
using Days = std::chrono::hours;

// Each contest is named after the phase it is in when a test starts. The ids stay fixed, but
// moving the clock moves a contest on to its next phase.
constexpr int submission = 12;
constexpr int validation = 13;
constexpr int closed = 14;
constexpr int notOpened = 15;

class ContestFunctionsTest : public TestSupport::FunctionCallFixture {
protected:
  void SetUp() override {
    // The base set-up has to run first, because the lines below already use its server and clock.
    FunctionCallFixture::SetUp();
    LevelFunctions::DeclareTables(*server);
    ContestFunctions::DeclareTables(*server);
    const auto day = Days(24);
    Json events = Json::array();
    // Each pair is an id and the day it opens, counted from now. Validation opens at -3, takes
    // entries until -1 and votes until +1; closed runs -5, -3, -1, so all of it is past; notOpened
    // runs +2, +4, +6. Submission has its own ends, +1 and +2, so that it is open now and one day
    // later is in its voting phase.
    for (const auto& [id, opens] :
         std::vector<std::pair<int, int>>{{submission, -1}, {validation, -3}, {closed, -5}, {notOpened, 2}})
      events.push_back({{"ID", id},
                        {"Name", "Contest" + std::to_string(id)},
                        {"Opens_At", Stamp(now + opens * day)},
                        {"Open_Until", Stamp(now + (id == submission ? 1 : opens + 2) * day)},
                        {"Validate_Until", Stamp(now + (id == submission ? 2 : opens + 4) * day)}});
    SeedObject(CloudFunctions::CatalogCopy::objectKey,
               TestSupport::CatalogZip({{"EVENT_LIST",
                                    {{"Key", "EVENT_LIST"},
                                     {"Type", "METADATA"},
                                     {"Tags", {"Config"}},
                                     {"CustomData", {{"Events", events}}}}}}),
               false);
    auto registry = std::make_shared<CloudFunctions::FunctionRegistry>();
    auto catalog = std::make_shared<CloudFunctions::CatalogCopy>();
    CloudFunctions::UserFunctions::Register(*registry, catalog);
    ContestFunctions::Register(*registry, catalog);
    CloudFunctions::ItemFunctions::RegisterCounts(*registry);
    // PhaseOf needs a function context, so the test reaches it through a function of its own. The
    // payload is the bare contest id, such as 12, and the answer is the phase's number, or "null"
    // when PhaseOf gives no phase.
    registry->AddFunction("Test_Phase",
                          [catalog](const std::string& payload, Platform::Cloud::FunctionContext& context) {
                            const auto phase = ContestFunctions::PhaseOf(context, *catalog, std::stoll(payload));
                            return phase ? std::to_string(static_cast<int>(*phase)) : std::string("null");
                          });
    server->SetFunctionHost(registry);
    // The log-ins are function calls, so they must follow SetFunctionHost. Level() relies on them,
    // as it extends a user row that has to be there.
    Call(*alice, "UserLogin_JS", {{"utcOffset", "0"}, {"kqVersion", "1.4.2"}});
    Call(*bob, "UserLogin_JS", {{"utcOffset", "0"}, {"kqVersion", "1.4.2"}});
  }

  // The catalog's dates are written in UTC to the whole second, such as 2023-01-01T00:00:00Z; any
  // fraction of a second is cut off.
  static std::string Stamp(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
  }

  // A published level of the player, listed in the contest (1: none) and among the player's creations.
  std::string Level(const std::string& creator, const std::string& name, int contest = 1,
                    const std::string& created = "2023-01-01T00:00:00.000Z") {
    // The key serves as the row's uuid and is built from creator and name only, so a test must
    // give each level of one player its own name.
    const std::string key = "levels/" + creator + "/" + name + ".lvl";
    SeedItem(LevelFunctions::levelsTable, {{"uuid", S(key)},
                                           {"name", S(name)},
                                           {"creator_id", S(creator)},
                                           {"username", S("maker")},
                                           {"md5", S("0123")},
                                           {"creation_date", S(created)},
                                           {"published", N(1)},
                                           {"enabled", N(contest)},
                                           {"event", N(contest)}});
    // The list is read, extended and written back with the rest of the user row, so levels made
    // earlier in the test stay among the creations. The creator must be a player who has logged
    // in.
    Json creations = Json::array();
    const auto user = StoredItem(LevelFunctions::usersTable, UserKey(creator));
    if (user && user->contains("creations")) creations = user->at("creations").at("L");
    creations.push_back(S(key));
    auto item = *user;
    item["creations"] = Json{{"L", creations}};
    SeedItem(LevelFunctions::usersTable, item);
    return key;
  }
  // Turns the stored, type-tagged attributes into plain values, so tests can compare numbers
  // directly. The row must exist.
  Json Row(const std::string& key) {
    return CloudFunctions::ToPlain(*StoredItem(LevelFunctions::levelsTable, {{"uuid", S(key)}}));
  }
  // The "update" flag sent is always false, even for a second vote, which lets a test see that the
  // cloud finds out by itself whether a vote replaces an earlier one.
  Json Vote(Client& client, const std::string& key, int s1, int s2, int s3) {
    return Call(client, "EventVote_JS",
                {{"uuid", key}, {"score1", s1}, {"score2", s2}, {"score3", s3}, {"update", false}});
  }
  // An error alone is not enough: the snapshots taken before and after must match, so a function
  // that writes something and then refuses fails here too. Which error came back is not checked.
  void ExpectRefused(const std::string& what, Client& client, const std::string& function, const Json& payload) {
    const auto before = Snapshot();
    Call(client, function, payload);
    EXPECT_NE(lastError, "") << what;
    EXPECT_EQ(Snapshot(), before) << what;
  }
};

TEST_F(ContestFunctionsTest, PhasesFollowTheClock) {
  const auto phase = [this](int contest) { return Call(*bob, "Test_Phase", contest); };
  // The numbers are the phase enum's values: 0 takes submissions, 1 is voting only, 2 is closed
  // and 3 is not opened yet.
  EXPECT_EQ(phase(submission), 0);
  EXPECT_EQ(phase(validation), 1);
  EXPECT_EQ(phase(closed), 2);
  EXPECT_EQ(phase(notOpened), 3);
  EXPECT_EQ(phase(99), Json()) << "a contest the list does not name";
  EXPECT_EQ(phase(1), Json()) << "1 is no contest";
  // This brings the clock to the submission contest's Open_Until. Validate_Until is still a day
  // away, so the phase becomes 1 and not 2.
  now += Days(24);
  EXPECT_EQ(phase(submission), 1) << "a day later the submissions are over";
}

TEST_F(ContestFunctionsTest, ThreeOwnLevelsEnterAContestTakingSubmissionsAndAFourthIsRefused) {
  std::vector<std::string> levels;
  // The levels start with contest 1, which means none, so an "enabled" of 12 afterwards can only
  // come from the submission.
  for (int index = 0; index < 4; ++index) levels.push_back(Level(bobId, "L" + std::to_string(index)));
  for (int index = 0; index < 3; ++index) {
    Call(*bob, "SubmitToEvent_JS", {{"uuid", levels[index]}, {"eventID", submission}});
    ASSERT_EQ(lastError, "") << index;
    EXPECT_EQ(Row(levels[index])["enabled"], submission);
  }
  // Sent when three levels are already entered, this also shows that a repeat is not counted as a
  // fourth.
  Call(*bob, "SubmitToEvent_JS", {{"uuid", levels[0]}, {"eventID", submission}});
  EXPECT_EQ(lastError, "") << "submitting a level again changes nothing";
  ExpectRefused("a fourth submission", *bob, "SubmitToEvent_JS", {{"uuid", levels[3]}, {"eventID", submission}});

  const std::string other = Level(aliceId, "Hers");
  ExpectRefused("another player's level", *bob, "SubmitToEvent_JS", {{"uuid", other}, {"eventID", submission}});
  // Alice owns this level and has entered nothing so far, so neither ownership nor the limit of
  // three can cause the refusals; only the contest differs.
  const std::string mine = Level(aliceId, "Mine");
  for (const int contest : {validation, closed, notOpened, 99, 1})
    ExpectRefused("contest " + std::to_string(contest), *alice, "SubmitToEvent_JS",
                  {{"uuid", mine}, {"eventID", contest}});
  // The target contest does take submissions, so what stands in the way is the level's existing
  // place in contest 13.
  const std::string entered = Level(aliceId, "Entered", validation);
  ExpectRefused("a level in another contest", *alice, "SubmitToEvent_JS", {{"uuid", entered}, {"eventID", submission}});
  // The text "12" names the contest that would accept the level, which leaves the type as the only
  // thing wrong.
  ExpectRefused("an id as text", *alice, "SubmitToEvent_JS", {{"uuid", mine}, {"eventID", "12"}});
}

TEST_F(ContestFunctionsTest, AReVoteReplacesTheFirstInTheSumsAndTheStore) {
  const std::string level = Level(bobId, "Entry", submission);
  // The first vote of 5, 4, 3 must vanish from the sums when 1, 2, 3 follows: one vote with sums
  // 1, 2 and 3, not two votes with 6, 6 and 6. The total average is then (1 + 2 + 3) / 3 = 2.
  Vote(*alice, level, 5, 4, 3);
  ASSERT_EQ(lastError, "");
  const Json re = Vote(*alice, level, 1, 2, 3);
  ASSERT_EQ(lastError, "");
  // The answer says true although the request said false.
  EXPECT_EQ(re["update"], true);
  const Json row = Row(level);
  EXPECT_EQ(row["event_total_votes"], 1);
  EXPECT_EQ(row["event_score_1"], 1);
  EXPECT_EQ(row["event_score_2"], 2);
  EXPECT_EQ(row["event_score_3"], 3);
  EXPECT_DOUBLE_EQ(row["event_score_total_average"].get<double>(), 2.0);
  // The key joins voter, contest and level with "#", so a second vote by the same player on the
  // same entry meets the same row. The scores are stored as JSON text and have to be parsed before
  // comparing.
  const auto stored = StoredItem(ContestFunctions::votesTable,
                                 {{"voteKey", S(aliceId + "#" + std::to_string(submission) + "#" + level)}});
  ASSERT_TRUE(stored);
  const Json vote = CloudFunctions::ToPlain(*stored);
  EXPECT_EQ(vote["voterID"], aliceId);
  EXPECT_EQ(vote["eventID"], std::to_string(submission));
  EXPECT_EQ(vote["levelID"], level);
  EXPECT_EQ(Json::parse(vote["scores"].get<std::string>()), (Json{{"1", 1}, {"2", 2}, {"3", 3}}));

  // Contest 13 is past its Open_Until but not its Validate_Until.
  const std::string voting = Level(bobId, "Voting", validation);
  Vote(*alice, voting, 2, 2, 2);
  EXPECT_EQ(lastError, "") << "the voting phase takes votes too";
}

TEST_F(ContestFunctionsTest, HostileVotesAreRefusedWithNothingChanged) {
  const std::string level = Level(bobId, "Entry", submission);
  const std::string own = Level(aliceId, "Own", submission);
  const std::string shut = Level(bobId, "Shut", closed);
  const std::string early = Level(bobId, "Early", notOpened);
  const std::string plain = Level(bobId, "Plain");
  // The scores are Json and not int, so a case can send text. The flag is true here, so each
  // request claims to be a re-vote although none of these levels has a vote yet.
  const auto vote = [](const std::string& key, Json s1, Json s2, Json s3) {
    return Json{{"uuid", key}, {"score1", s1}, {"score2", s2}, {"score3", s3}, {"update", true}};
  };
  // Each case breaks one rule and keeps the rest valid. The -4 is the difference a change from 5
  // to 1 would make; scores are absolute, so it must be refused like any other number outside 1 to
  // 5.
  for (const auto& [what, payload] : std::vector<std::pair<std::string, Json>>{
           {"a vote of 6", vote(level, 6, 1, 1)},
           {"a vote of 0", vote(level, 1, 0, 1)},
           {"a negative difference", vote(level, -4, 1, 1)},
           {"a vote as text", vote(level, "5", 1, 1)},
           {"a vote on one's own level", vote(own, 5, 5, 5)},
           {"a vote in a Closed contest", vote(shut, 3, 3, 3)},
           {"a vote before the contest opens", vote(early, 3, 3, 3)},
           {"a vote on a level outside contests", vote(plain, 3, 3, 3)},
           {"a level that is not there", vote("levels/x/none.lvl", 3, 3, 3)},
       })
    ExpectRefused(what, *alice, "EventVote_JS", payload);
}

TEST_F(ContestFunctionsTest, EndDataOnlyForAClosedContestWithTheWinnersAndTheCallersEntries) {
  const std::string first = Level(bobId, "First", closed, "2023-01-01T00:00:00.000Z");
  const std::string second = Level(aliceId, "Second", closed, "2023-01-02T00:00:00.000Z");
  const std::string third = Level(bobId, "Third", closed, "2023-01-03T00:00:00.000Z");
  // Averages and vote counts are written straight into the row, because a closed contest accepts
  // no votes through the function.
  const auto scores = [this](const std::string& key, double a1, double a2, double a3, int votes) {
    auto item = *StoredItem(LevelFunctions::levelsTable, {{"uuid", S(key)}});
    item["event_total_votes"] = N(votes);
    item["event_score_1_average"] = CloudFunctions::ToTyped(a1);
    item["event_score_2_average"] = CloudFunctions::ToTyped(a2);
    item["event_score_3_average"] = CloudFunctions::ToTyped(a3);
    SeedItem(LevelFunctions::levelsTable, item);
  };
  scores(first, 4.5, 3, 2, 2);
  scores(second, 4.5, 4, 2, 3);  // ties the first on category 1 with more votes
  scores(third, 1, 1, 2, 3);     // ties on category 3 in votes with the second: the earlier publish wins
  // The second level wins all three categories, each for another reason. In category 1 it ties at
  // 4.5 and has 3 votes against 2; in category 2 its 4 is the highest; in category 3 all have 2,
  // the first drops out on votes, and the second was published a day before the third.
  const Json end = Call(*bob, "GetEventEndData_JS", {{"eventID", closed}});
  ASSERT_EQ(lastError, "");
  EXPECT_EQ(end["score1Winner"][0]["uuid"], second);
  EXPECT_EQ(end["score2Winner"][0]["uuid"], second);
  EXPECT_EQ(end["score3Winner"][0]["uuid"], second);
  // Bob made two of the three entries, and only those may come back to him. Their contest id is
  // returned as text, "14".
  ASSERT_EQ(end["userScores"].size(), 2u);
  EXPECT_EQ(end["userScores"][0]["enabled"], std::to_string(closed));
  for (const Json& row : end["userScores"]) EXPECT_NE(row["uuid"], second);

  for (const int contest : {submission, validation, notOpened, 99})
    ExpectRefused("contest " + std::to_string(contest), *bob, "GetEventEndData_JS", {{"eventID", contest}});
}

TEST_F(ContestFunctionsTest, PlaysOfAContestLevelCountForTheContestUntilItCloses) {
  const std::string open = Level(bobId, "Open", submission);
  const std::string shut = Level(bobId, "Shut", closed);
  for (const auto& key : {open, shut}) {
    const Json body = {{"uuid", key}, {"playNotWin", true}};
    // Plays travel through the queue and not as a function call; the reply awaited here only
    // covers the sending.
    ASSERT_TRUE(Await<std::string>([&](auto reply) {
                  alice->Queue().Send({"KQ_PlayAndWinLevel", body.dump(), {{"cognitoid", aliceId}}}, reply);
                }).Ok());
  }
  // The counting happens after the message is accepted, so the rows may be read only once the
  // server has nothing left to do.
  server->WaitUntilIdle();
  EXPECT_EQ(Row(open)["event_plays"], 1);
  EXPECT_EQ(Row(open)["plays"], 1);
  // Seeded rows carry no event_plays, so the field must still be absent, not merely zero.
  EXPECT_FALSE(Row(shut).contains("event_plays"));
}

}  // namespace
