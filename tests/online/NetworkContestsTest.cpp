// The client half of contests: what a vote, a submission and the end data
// send, and that a vote is kept locally only once the cloud has taken it.
#include <gtest/gtest.h>

#include "online/NetworkManager.h"
#include "online/User.h"
#include "online/UserManager.h"
#include "shell/pages/LevelMetaData.h"
#include "support/OnlineCloudFixture.h"
#include "support/ScriptedFunctions.h"
#include "support/UserDoubles.h"

namespace {

using TambleEngine::Network::User;
using TambleEngine::Network::UserManager;
using Json = nlohmann::ordered_json;
using Response = Platform::Cloud::FunctionService::Response;

// Signs in one player against three contest functions that share one scripted answer: reply when
// refuse is false, an error when it is true. Both are read at call time, so a test can switch
// between two calls.
class NetworkContestsTest : public TestSupport::OnlineCloudFixture {
protected:
  void SetUp() override {
    OnlineCloudFixture::SetUp();
    functions = std::make_shared<TestSupport::ScriptedFunctions>();
    for (const char* name : {"EventVote_JS", "SubmitToEvent_JS", "GetEventEndData_JS"})
      functions->handlers[name] = [this](const std::string&) {
        Response response;
        if (refuse) {
          response.functionError = "Refused: no.";
        } else {
          response.payload = reply.dump();
        }
        return response;
      };
    cloud.server->SetFunctionHost(functions);
    auto recording = std::make_unique<TestSupport::RecordingUserProgression>(journal);
    recording->AddShippedItems();
    TambleEngine::Network::UserProgression::Install(std::move(recording));
    SignIn("alice");
    UserManager::User =
        std::make_unique<User>(MultiTypeDictionary::FromJson(TestSupport::ScriptedFunctions::NewUserReply()));
    Settle();
  }
  void TearDown() override {
    OnlineCloudFixture::TearDown();
    TambleEngine::Network::UserProgression::Install(nullptr);
  }
  // Payloads in the order of the calls, refused ones included, since the host records the request
  // whatever it answers.
  std::vector<Json> Sent(const std::string& function) {
    std::vector<Json> sent;
    for (const auto& payload : functions->CallsOf(function)) sent.push_back(Json::parse(payload));
    return sent;
  }
  // The vote kept on this side for contest 12, or nothing if there is none. It reads the local
  // play information and makes no cloud call.
  std::optional<User::PlayInformation::EventVotes::Scores> Stored() {
    return UserManager::User->PlayInfo().eventVotes->Item(level, 12);
  }

  const std::string level = "levels/bob/Entry.lvl";
  Json reply = Json::object();
  bool refuse = false;
  std::shared_ptr<TestSupport::ScriptedFunctions> functions;
  std::vector<std::string> journal;
};

TEST_F(NetworkContestsTest, VotesGoAsAbsoluteScoresAndAreKeptOnceTheCloudTookThem) {
  // The refusal comes first, while nothing is stored, so a vote kept too early would show.
  refuse = true;
  int failed = 0;
  NetworkManager::VoteOnEventLevel(level, 12, 5, 4, 3, {}, [&failed](const std::exception&) { ++failed; });
  Settle();
  EXPECT_EQ(failed, 1);
  EXPECT_FALSE(Stored()) << "a refused vote is not kept";
  EXPECT_FALSE(NetworkManager::HasVotedOnLevel(level, 12));

  refuse = false;
  int done = 0;
  NetworkManager::VoteOnEventLevel(level, 12, 5, 4, 3, [&done] { ++done; }, {});
  Settle();
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Stored(), (User::PlayInformation::EventVotes::Scores{5, 4, 3}));
  EXPECT_TRUE(NetworkManager::HasVotedOnLevel(level, 12));
  // Votes are kept per level and contest: the vote in contest 12 does not count for 13.
  EXPECT_FALSE(NetworkManager::HasVotedOnLevel(level, 13));

  // A second vote on the same entry replaces the first. It goes out as 1, 4, 5 and not as the
  // differences -4, 0 and 2.
  NetworkManager::VoteOnEventLevel(level, 12, 1, 4, 5, {}, {});
  Settle();
  const auto sent = Sent("EventVote_JS");
  ASSERT_EQ(sent.size(), 3u);
  // Index 0 is the refused vote. It left nothing behind, so this one still goes as a first vote
  // with update false; the next finds a stored vote and sends true.
  EXPECT_EQ(sent[1], (Json{{"uuid", level}, {"score1", 5}, {"score2", 4}, {"score3", 3}, {"update", false}}));
  EXPECT_EQ(sent[2], (Json{{"uuid", level}, {"score1", 1}, {"score2", 4}, {"score3", 5}, {"update", true}}))
      << "the cloud works out what changed";
  EXPECT_EQ(Stored(), (User::PlayInformation::EventVotes::Scores{1, 4, 5}));
}

TEST_F(NetworkContestsTest, ASubmissionNamesTheLevelAndTheContest) {
  int done = 0;
  // The empty failure callback is accepted, as the empty success callbacks are elsewhere.
  NetworkManager::SubmitToEvent(level, 12, [&done] { ++done; }, {});
  Settle();
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Sent("SubmitToEvent_JS"), (std::vector<Json>{{{"uuid", level}, {"eventID", 12}}}));
}

TEST_F(NetworkContestsTest, TheEndDataBecomesLevelRecordsByResult) {
  // The contest number and the average are texts in the row, "12" and "4.5", and have to come out
  // as numbers in the level record.
  const Json row = {{"uuid", level}, {"name", "Entry"},   {"creator_id", "bob"}, {"username", "Bob"},
                    {"md5", "00"},   {"description", ""}, {"enabled", "12"},     {"event_score_total_average", "4.5"}};
  // Braces around a row make a list of one. score2Winner is an empty list, a result without a
  // winner.
  reply = {{"score1Winner", {row}}, {"score2Winner", Json::array()}, {"score3Winner", {row}}, {"userScores", {row}}};
  std::optional<NetworkManager::EventEndData> data;
  NetworkManager::GetEventEndData(12, [&data](const auto& given) { data = given; }, {});
  Settle();
  EXPECT_EQ(Sent("GetEventEndData_JS"), (std::vector<Json>{{{"eventID", 12}}}));
  ASSERT_TRUE(data);
  ASSERT_EQ(data->at("score1Winner").size(), 1u);
  EXPECT_EQ(data->at("score1Winner")[0]->uuid, level);
  EXPECT_EQ(data->at("score1Winner")[0]->enabled, 12);
  EXPECT_FLOAT_EQ(data->at("userScores")[0]->eventScoreTotalAverage, 4.5F);
  // The key is still there with no records: at would throw if an empty result had been left out.
  EXPECT_TRUE(data->at("score2Winner").empty());

  // A refused request reaches the failure callback once, with no success callback given.
  refuse = true;
  int failed = 0;
  NetworkManager::GetEventEndData(12, {}, [&failed](const std::exception&) { ++failed; });
  Settle();
  EXPECT_EQ(failed, 1);
}

}  // namespace
