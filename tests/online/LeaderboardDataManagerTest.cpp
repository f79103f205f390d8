// The boards of published levels on the client: one top-list call however
// many ask while it is out, a quarter of an hour of cache, the own row apart
// from the others', the own-entry follow-up for a player who beat the level,
// and what a finished run sends (or does not) through "HandleScore_JS".
#include "online/LeaderboardDataManager.h"

#include <gtest/gtest.h>

#include "online/NetworkManager.h"
#include "online/User.h"
#include "online/UserManager.h"
#include "support/OnlineCloudFixture.h"
#include "support/ScriptedFunctions.h"
#include "support/UserDoubles.h"

namespace {

using Board = TambleEngine::Network::LeaderboardDataManager;
using TambleEngine::Network::User;
using TambleEngine::Network::UserManager;
using Json = nlohmann::ordered_json;
using Response = Platform::Cloud::FunctionService::Response;
using namespace std::chrono_literals;

// Signs in one player against a scripted "HandleScore_JS" and puts the board's time under the
// clock field. The handler and the clock read the fixture's fields when they are called, so a test
// may change rows, ownRows, failing or clock between two requests.
class LeaderboardDataManagerTest : public TestSupport::OnlineCloudFixture {
protected:
  void SetUp() override {
    OnlineCloudFixture::SetUp();
    // The board's state is static and would carry over from the test before. The clock is set
    // after the reset; a test that resets midway sets it again in the same order.
    Board::Reset();
    Board::now = [this] { return clock; };
    functions = std::make_shared<TestSupport::ScriptedFunctions>();
    functions->handlers["HandleScore_JS"] = [this](const std::string& payload) {
      Response response;
      const std::string type = Json::parse(payload).value("type", "");
      if (failing) {
        // The call itself still completes here: the function ran and refused. A cloud that cannot
        // be reached is a different case, made by taking the client away.
        response.functionError = "refused";
      } else {
        // FETCHUSER gets ownRows and the other types get rows, so a test that submits a score puts
        // the board it expects back from ADD into rows.
        response.payload = (type == "FETCHUSER" ? ownRows : rows).dump();
      }
      return response;
    };
    cloud.server->SetFunctionHost(functions);
    auto recording = std::make_unique<TestSupport::RecordingUserProgression>(journal);
    recording->AddShippedItems();
    TambleEngine::Network::UserProgression::Install(std::move(recording));
    SignIn("alice");
    // Known only once signed in. Row(me, ...) makes a row the board takes for the player's own.
    me = NetworkManager::CognitoID();
    UserManager::User =
        std::make_unique<User>(MultiTypeDictionary::FromJson(TestSupport::ScriptedFunctions::NewUserReply()));
    Settle();
  }
  void TearDown() override {
    Board::Reset();
    OnlineCloudFixture::TearDown();
    TambleEngine::Network::UserProgression::Install(nullptr);
  }

  // A row in the shape the board reads. Only user, score and placement vary, and the user name
  // differs from the id, so a mix-up of the two would show.
  static Json Row(const std::string& user, int score, int placement) {
    return {{"userID", user},
            {"username", user + " name"},
            {"score", score},
            {"placement", placement},
            {"deaths", 1},
            {"stars", 2},
            {"time", 12.5},
            {"collectiblesPercentage", 0.5},
            {"avatarID", "AVATAR_CAT"}};
  }
  std::vector<Json> Calls() {
    std::vector<Json> calls;
    for (const auto& payload : functions->CallsOf("HandleScore_JS")) calls.push_back(Json::parse(payload));
    return calls;
  }
  std::vector<std::string> Types() {
    std::vector<std::string> types;
    for (const auto& call : Calls()) types.push_back(call["type"]);
    return types;
  }
  // Settle has to come before the return, because the callback writes to a local of this method.
  // The result is null when the answer is no board or when no answer came.
  std::shared_ptr<Board::LeaderboardData> Fetch(const std::string& key) {
    std::shared_ptr<Board::LeaderboardData> board;
    Board::GetLeaderboard(key, [&board](auto given) { board = given; });
    Settle();
    return board;
  }
  // The numbers are chosen to survive the trip exactly: 3 of 4 collectables gives 0.75, and 21.5
  // has an exact float form, so the sent JSON can be compared with ==.
  Board::FinishRecord Run(const std::string& key, int score) {
    Board::FinishRecord record;
    record.levelUUID = key;
    record.score = score;
    record.nrDeaths = 2;
    record.nrCollectables = 3;
    record.maxNrCollectables = 4;
    record.playTime = 21.5F;
    record.starsThisRun = 2;
    return record;
  }

  const std::string level = "levels/creator/Hills.lvl";
  // A fixed start, so that cache ages come out exact and do not depend on when the test runs.
  Board::Clock::time_point clock = Board::Clock::time_point(1'700'000'000s);
  Json rows = Json::array();
  Json ownRows = Json::array();
  bool failing = false;
  std::string me;
  std::shared_ptr<TestSupport::ScriptedFunctions> functions;
  std::vector<std::string> journal;
};

// Both requests are made before Settle lets the answer in, so the second one finds the first still
// out.
TEST_F(LeaderboardDataManagerTest, RequestsWhileATopListIsOutShareOneCallAndAnswerInOrder) {
  rows = Json::array({Row("bob", 900, 1), Row("carol", 800, 2)});
  std::vector<std::pair<int, std::shared_ptr<Board::LeaderboardData>>> answers;
  Board::GetLeaderboard(level, [&](auto board) { answers.emplace_back(1, board); });
  Board::GetLeaderboard(level, [&](auto board) { answers.emplace_back(2, board); });
  Settle();
  EXPECT_EQ(Types(), (std::vector<std::string>{"FETCHTOP"}));
  // An ordered_json object compares its members in sequence, so this also holds the sent order:
  // levelID first, then type.
  EXPECT_EQ(Calls()[0], (Json{{"levelID", level}, {"type", "FETCHTOP"}}));
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].first, 1);
  EXPECT_EQ(answers[1].first, 2);
  ASSERT_TRUE(answers[0].second);
  // This compares pointers: both callers get the same board object, not two equal ones.
  EXPECT_EQ(answers[0].second, answers[1].second);
  ASSERT_EQ(answers[0].second->scores.size(), 2u);
  EXPECT_EQ(answers[0].second->scores[1].UserName, "carol name");
  EXPECT_EQ(answers[0].second->scores[1].CollectiblesPercentage, 0.5F);
  EXPECT_FALSE(answers[0].second->HasPlayerScore());
}

TEST_F(LeaderboardDataManagerTest, ABoardIsServedFromTheCacheForFifteenMinutes) {
  Fetch(level);
  for (const auto& [age, fetches] :
       std::vector<std::pair<std::chrono::minutes, std::size_t>>{{14min, 1}, {16min, 2}, {70min, 3}}) {
    // Read again in each round, because a fetch replaces the board. After 14 minutes the first
    // board is still there, so the 16 minutes count from it too; the 70 count from the board
    // fetched in the second round.
    const auto made = Board::Cached(level)->cacheTime;
    clock = made + age;
    EXPECT_TRUE(Fetch(level));
    EXPECT_EQ(Calls().size(), fetches) << age.count() << " minutes";
  }
  // The clock has not moved since the third fetch, so the board is fresh and only the last
  // argument can cause the fourth call.
  Board::GetLeaderboard(level, {}, {}, true);
  Settle();
  EXPECT_EQ(Calls().size(), 4u) << "a forced refresh fetches a fresh board";
}

TEST_F(LeaderboardDataManagerTest, TheOwnRowIsThePlayerScoreAndNeedsNoOwnEntryRequest) {
  // Marked as beaten so that an own-entry request would be due if the row were not in the top
  // list; without this the test would pass for the wrong reason.
  User::PlayInformation::SetBeatenLevel(level, {"2023-01-01T00:00:00", true, false, false},
                                        User::PlayInformation::LevelType::USERLEVEL);
  rows = Json::array({Row("bob", 900, 1), Row(me, 800, 2), Row("carol", 700, 3)});
  const auto board = Fetch(level);
  ASSERT_TRUE(board && board->HasPlayerScore());
  EXPECT_EQ(board->playerScore->Placement, 2);
  // The own row is taken out of the list: three rows become one player score and two others, and
  // carol moves up from index 2 to 1.
  ASSERT_EQ(board->scores.size(), 2u);
  EXPECT_EQ(board->scores[1].UserID, "carol");
  EXPECT_EQ(Types(), (std::vector<std::string>{"FETCHTOP"}));
}

TEST_F(LeaderboardDataManagerTest, APlayerWhoBeatTheLevelOutsideTheTopListGetsTheOwnEntryBeforeTheCallbacks) {
  rows = Json::array({Row("bob", 900, 1)});
  ownRows = Json::array({Row(me, 20, 57)});
  EXPECT_FALSE(Fetch(level)->HasPlayerScore()) << "a player who has not beaten it is not asked for";
  // Drops the board cached by the first fetch, which would otherwise answer the second one without
  // a call.
  Board::Reset();
  Board::now = [this] { return clock; };
  User::PlayInformation::SetBeatenLevel(level, {"2023-01-01T00:00:00", true, false, false},
                                        User::PlayInformation::LevelType::USERLEVEL);
  const auto board = Fetch(level);
  // The call record is not cleared by the reset, so the first FETCHTOP belongs to the fetch before
  // the level was beaten and the last two to the one after.
  EXPECT_EQ(Types(), (std::vector<std::string>{"FETCHTOP", "FETCHTOP", "FETCHUSER"}));
  // The board reaches its callback with the own entry already in it, so the answer has waited for
  // FETCHUSER.
  ASSERT_TRUE(board && board->HasPlayerScore());
  EXPECT_EQ(board->playerScore->Placement, 57);
  std::optional<Board::ScoreEntry> entry;
  Board::GetUserScore(level, [&entry](auto given) { entry = given; });
  Settle();
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->Score, 20);
}

// The cached own score is 20. A run of 10 is held back, while a run of 20 goes out: only a
// strictly lower score is dropped.
TEST_F(LeaderboardDataManagerTest, ARunWorseThanTheCachedOwnEntryIsNotSentAndAnEqualOneIs) {
  rows = Json::array({Row(me, 20, 1)});
  Fetch(level);
  std::shared_ptr<Board::LeaderboardData> answered;
  const auto record = Run(level, 10);
  Board::SetPlayerScore(&record, [&answered](auto board) { answered = board; });
  Settle();
  EXPECT_EQ(Types(), (std::vector<std::string>{"FETCHTOP"})) << "10 against 20 sends nothing";
  EXPECT_EQ(answered, Board::Cached(level)) << "and gives the cached board";

  const auto equal = Run(level, 20);
  Board::SetPlayerScore(&equal, {});
  Settle();
  ASSERT_EQ(Types(), (std::vector<std::string>{"FETCHTOP", "ADD"}));
  // The share of collectables is worked out from the record, 3 / 4 = 0.75, and the play time
  // travels as completedTime. As above, the order of the members counts.
  EXPECT_EQ(Calls()[1], (Json{{"levelID", level},
                              {"userID", me},
                              {"score", 20},
                              {"deaths", 2},
                              {"stars", 2},
                              {"completedTime", 21.5},
                              {"collectiblesPercentage", 0.75},
                              {"type", "ADD"}}));
}

TEST_F(LeaderboardDataManagerTest, ABaseReferenceNameKeyIsSubmittedAndCachedWithB) {
  rows = Json::array({Row(me, 50, 1)});
  const auto record = Run("levels/a/BaseReferenceName3.lvl", 50);
  std::shared_ptr<Board::LeaderboardData> answered;
  Board::SetPlayerScore(&record, [&answered](auto board) { answered = board; });
  Settle();
  // Nothing is cached yet, so there is no own score to compare with and the run is sent. The reply
  // to ADD supplies the board, so no FETCHTOP follows.
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0]["levelID"], "levels/a/B3.lvl");
  ASSERT_TRUE(answered);
  EXPECT_EQ(answered->level, "levels/a/B3.lvl");
  EXPECT_EQ(Board::Cached("levels/a/B3.lvl"), answered);
  // Each occurrence is replaced, not just the first: two in a row give "BB".
  EXPECT_EQ(Board::BoardKey("BaseReferenceNameBaseReferenceName"), "BB");
}

// The score of 99999 must not show up anywhere: score and placement both become 1337, while the
// time stays that of the run and the name and avatar come from the signed-in user.
TEST_F(LeaderboardDataManagerTest, AMoveToGoalRunShowsAStandInEntryAndSendsNothing) {
  auto record = Run(level, 99999);
  record.didMovePlayerToGoal = true;
  std::shared_ptr<Board::LeaderboardData> answered;
  Board::SetPlayerScore(&record, [&answered](auto board) { answered = board; });
  Settle();
  EXPECT_TRUE(Calls().empty());
  ASSERT_TRUE(answered && answered->HasPlayerScore());
  EXPECT_EQ(answered->playerScore->Score, 1337);
  EXPECT_EQ(answered->playerScore->Placement, 1337);
  EXPECT_EQ(answered->playerScore->Time, 21.5F);
  EXPECT_EQ(answered->playerScore->UserID, me);
  EXPECT_EQ(answered->playerScore->UserName, UserManager::User->GetUserName());
  EXPECT_EQ(answered->playerScore->AvatarID,
            UserManager::User->GetCurrentlyEquippedItemWithTags({"Avatar"}).value_or(""));
}

TEST_F(LeaderboardDataManagerTest, ARefusedScoreOfAShippedLevelIsNoErrorAndAnswersAnEmptyBoard) {
  failing = true;
  auto record = Run("intro_hop", 5);
  // This flag makes the difference to a refused score of a level with a board, which is reported
  // and answers null when nothing is cached.
  record.hasBoard = false;
  std::shared_ptr<Board::LeaderboardData> answered;
  bool called = false;
  Board::SetPlayerScore(&record, [&](auto board) {
    called = true;
    answered = board;
  });
  Settle();
  ASSERT_TRUE(called);
  EXPECT_TRUE(fatal->reports.empty()) << "no dialog covers the finish screen";
  ASSERT_TRUE(answered);
  EXPECT_TRUE(answered->scores.empty()) << "the board shows no rows";
}

TEST_F(LeaderboardDataManagerTest, FailuresAnswerWithoutLeavingAnyoneWaiting) {
  failing = true;
  const auto record = Run(level, 5);
  bool called = false;
  // The flag turns true only if the callback runs and is given null, so one check covers both.
  Board::SetPlayerScore(&record, [&called](auto board) { called = !board; });
  Settle();
  EXPECT_TRUE(called) << "no cached board: none";
  ASSERT_EQ(fatal->reports.size(), 1u);
  EXPECT_EQ(fatal->reports[0].first, "Failed setting player score.");
  EXPECT_FALSE(fatal->quits[0]);

  const auto board = Fetch(level);
  ASSERT_TRUE(board) << "a failed top list answers an empty board";
  EXPECT_TRUE(board->scores.empty());
  failing = false;
  rows = Json::array({Row("bob", 3, 1)});
  // The clock stands still between the two fetches, so a failed, empty board that had been cached
  // would be served here and give no rows.
  EXPECT_EQ(Fetch(level)->scores.size(), 1u) << "the next request fetches again";

  // A score call that cannot reach the cloud is answered like a function error.
  {
    // With the client moved away the call has nothing to send through. It must be put back
    // afterwards, as the code below and the tear-down still run with the fixture's cloud.
    auto kept = std::move(NetworkManager::aws);
    std::optional<std::optional<MultiTypeList>> answer;
    NetworkManager::AddScore(Json::object(), [&answer](const auto& list) { answer = list; });
    // There is no Settle before this check: the answer comes within the call. The outer optional
    // tells that the callback ran, the inner one that it was given no list.
    ASSERT_TRUE(answer);
    EXPECT_FALSE(*answer);
    NetworkManager::aws = std::move(kept);
  }

  // Last: a fatal report ends what the error path shows.
  called = false;
  // A null record is answered at once too, and unlike the refused score above its report asks to
  // quit.
  Board::SetPlayerScore(nullptr, [&called](auto given) { called = !given; });
  EXPECT_TRUE(called);
  ASSERT_EQ(fatal->reports.size(), 2u);
  EXPECT_EQ(fatal->reports[1].first, "Tried adding a score without data!");
  EXPECT_TRUE(fatal->quits[1]);
}

}  // namespace
