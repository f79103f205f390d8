/*
 * Checks how the function wrapper turns its typed calls into invocations, and replies or errors
 * back into callbacks. A test scripts the outcome with Answer or FailTransport, makes the call,
 * and runs Pump to have the callback delivered; the script has to be in place before the call. The
 * recorder then shows what was sent and the log capture what was reported. The cases separate
 * three outcomes: a normal reply, an error reported by the function, and a transport that gave no
 * reply at all.
 */
#include "online/AWSLambda.h"

#include <gtest/gtest.h>

#include "online/CloudFailures.h"
#include "online/MultiTypeDictionary.h"
#include "platform/cloud/support/RecordingCloud.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "online/support/EngineLogCapture.h"

namespace {

using Platform::Cloud::CloudResult;
using Platform::Cloud::FunctionService;
using TambleEngine::Network::AWSLambda;
using TambleEngine::Network::FailureText;
using TambleEngine::Network::HighscoreDataTypes;
using Json = nlohmann::ordered_json;

class AWSLambdaTest : public ::testing::Test {
protected:
  // Every call answers with this reply, or fails in transport when `transport` is set.
  void Answer(std::string payload, std::string functionError = {}, std::string logText = {}) {
    // Captures by value, since the script runs long after the parameters are gone. It stays in
    // force for later calls until another script replaces it.
    functions.invocations.answer = [=](const FunctionService::Invocation&) {
      return CloudResult<FunctionService::Response>::Success({functionError, logText, payload});
    };
  }
  // Here the result itself is a failure and holds no response, unlike a function error, which
  // arrives inside a successful result.
  void FailTransport() {
    functions.invocations.answer = [](const FunctionService::Invocation&) {
      return CloudResult<FunctionService::Response>::Failure("NetworkError", "no route to host");
    };
  }
  void Pump() { Platform::Engine::MainThreadDispatcher::RunPending(); }

  // Declared before the wrapper, which is built on it and is therefore destroyed first.
  TestSupport::RecordingFunctions functions;
  AWSLambda lambda{functions};
  TestSupport::EngineLogCapture log;
};

TEST_F(AWSLambdaTest, GeneralCallSendsUnderTheQualifierAndReadsNullAsAnEmptyObject) {
  Answer("null");
  std::optional<Json> reply;
  lambda.CallFunction("UnPublish_JS", Json{{"uuid", "u1"}, {"creator", "c"}},
                      AWSLambda::JsonCallback([&](const Json& json) { reply = json; }), nullptr);
  EXPECT_FALSE(reply) << "answers only through the dispatcher";
  Pump();
  ASSERT_TRUE(reply);
  EXPECT_EQ(*reply, Json::object());
  ASSERT_EQ(functions.invocations.requests.size(), 1u);
  EXPECT_EQ(functions.invocations.requests[0].functionName, "UnPublish_JS");
  EXPECT_EQ(functions.invocations.requests[0].qualifier, "PROD");
  // The keys go out in the order they were written, because the ordered JSON type is used; sorted
  // keys would put creator before uuid.
  EXPECT_EQ(functions.invocations.requests[0].payload, R"({"uuid":"u1","creator":"c"})");
}

TEST_F(AWSLambdaTest, GeneralCallFailuresNameTheFunctionAndAreLogged) {
  std::string message;
  bool succeeded = false;
  // Reads the message with FailureText, which gives the call's name on the first line and the
  // cause on the second.
  auto failed = [&](const std::exception& failure) { message = FailureText(failure); };

  Answer("{}", "Not enough coins");
  lambda.CallFunction(
      "EventVote_JS", Json::object(), [&] { succeeded = true; }, failed);
  Pump();
  EXPECT_FALSE(succeeded);
  EXPECT_EQ(message, "AWSLambda.CallFunction.EventVote_JS\nNot enough coins");
  EXPECT_TRUE(
      log.Contains("AWSLambda.CallFunction.EventVote_JS\nNot enough coins", TestSupport::EngineLogCapture::Type::Error));

  FailTransport();
  lambda.CallFunction(
      "EventVote_JS", Json::object(), [&] { succeeded = true; }, failed);
  Pump();
  EXPECT_FALSE(succeeded);
  EXPECT_EQ(message, "AWSLambda.CallFunction.EventVote_JS\nNetworkError: no route to host") << "the cause inside";

  // An absent failure callback is skipped; the failure is still logged.
  lambda.CallFunction("EventVote_JS", Json::object(), std::function<void()>{}, nullptr);
  Pump();
  // Three failures have been logged by now: the missing coins, the transport failure with a
  // callback, and the same failure without one, as the transport script was still in force.
  EXPECT_EQ(log.Count("AWSLambda.CallFunction.EventVote_JS"), 3);
}

TEST_F(AWSLambdaTest, LoginSendsTheOffsetInWholeHoursWithHalvesToEven) {
  struct Case {
    int minutes;
    const char* text;
  };
  // The hours are minutes divided by 60, with a half going to the even neighbour: 270 is 4.5 and
  // gives 4, 330 is 5.5 and gives 6, and -570 is -9.5 and gives -10. The 345 is 5.75, no half, and
  // simply rounds to 6.
  for (const Case& c : {Case{120, "2"}, Case{-300, "-5"}, Case{270, "4"}, Case{330, "6"}, Case{0, "0"},
                        Case{-570, "-10"}, Case{345, "6"}}) {
    // Cleared so that the single request checked below belongs to this round.
    functions.invocations.requests.clear();
    // Fixes the offset for this round, so the result does not depend on the time zone of the
    // machine.
    lambda.utcOffset = [&] { return std::chrono::minutes(c.minutes); };
    Answer(R"({"username":"x"})");
    std::optional<Json> reply;
    lambda.UserLogin([&](const Json& json) { reply = json; }, nullptr);
    Pump();
    ASSERT_EQ(functions.invocations.requests.size(), 1u);
    const Json sent = Json::parse(functions.invocations.requests[0].payload);
    EXPECT_EQ(functions.invocations.requests[0].functionName, "UserLogin_JS");
    EXPECT_EQ(sent["utcOffset"], c.text) << c.minutes;
    // The offset must be the first key of the payload; the ordered JSON type keeps the order in
    // which it was sent.
    EXPECT_EQ(sent.begin().key(), "utcOffset");
    EXPECT_EQ(sent["kqVersion"], "0.1.0");
    ASSERT_TRUE(reply);
    EXPECT_EQ((*reply)["username"], "x");
  }
}

// Unlike CallFunction, these three pass on the function error alone, without the name of the call
// in front. All of them are queued before one Pump, and their success callbacks fail the test if
// they run.
TEST_F(AWSLambdaTest, LoginAchievementAndListFailWithTheBareFunctionError) {
  Answer("{}", "Unhandled");
  std::vector<std::string> messages;
  auto failed = [&](const std::exception& failure) { messages.push_back(failure.what()); };
  lambda.UserLogin([](const Json&) { FAIL(); }, failed);
  lambda.ClaimAchievement(
      7, [](bool) { FAIL(); }, failed);
  lambda.GetLevelList(
      "{}", [](auto) { FAIL(); }, failed);
  Pump();
  EXPECT_EQ(messages, (std::vector<std::string>{"Unhandled", "Unhandled", "Unhandled"}));
}

TEST_F(AWSLambdaTest, AchievementAndLevelListReadTheirReplies) {
  Answer("true");
  std::optional<bool> claimed;
  lambda.ClaimAchievement(
      2115, [&](bool value) { claimed = value; }, nullptr);
  Pump();
  EXPECT_EQ(claimed, true);
  EXPECT_EQ(functions.invocations.requests.back().payload, R"({"achievementID":2115})");

  // The row holds a string, a number and a boolean, but a Row stores text, so 3 must come back as
  // "3" and true as "true".
  Answer(R"([{"uuid":"a","likes":3,"enabled":true}])");
  std::vector<AWSLambda::Row> rows;
  lambda.GetLevelList(R"({"filter":"new"})", [&](auto list) { rows = std::move(list); }, nullptr);
  Pump();
  EXPECT_EQ(functions.invocations.requests.back().payload, R"({"filter":"new"})") << "sent unchanged";
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["uuid"], "a");
  EXPECT_EQ(rows[0]["likes"], "3");
  EXPECT_EQ(rows[0]["enabled"], "true");

  Answer("null");
  bool called = false;
  // The flag takes the value of list.empty(), so it turns true only if the callback ran and the
  // list had no rows.
  lambda.GetLevelList(
      "{}", [&](auto list) { called = list.empty(); }, nullptr);
  Pump();
  EXPECT_TRUE(called) << "no rows: an empty list";
}

TEST_F(AWSLambdaTest, ContestRowsWithoutEnabledGetOneAndErrorsAreLogged) {
  // One row lacks the enabled field and one has it set to 0. The first must get the default of 1
  // and the second keep its 0, so the default may only fill a gap.
  Answer(R"({"winners":[{"uuid":"a","eventID":"4"},{"uuid":"b","enabled":"0"}],"entries":[]})");
  std::map<std::string, std::vector<AWSLambda::Row>> results;
  lambda.GetEventEndData(
      Json{{"eventID", 4}}, [&](auto map) { results = std::move(map); }, nullptr);
  Pump();
  ASSERT_EQ(results.size(), 2u);
  ASSERT_EQ(results["winners"].size(), 2u);
  EXPECT_EQ(results["winners"][0]["enabled"], "1");
  EXPECT_EQ(results["winners"][1]["enabled"], "0");
  EXPECT_TRUE(results["entries"].empty());

  // Sets both an error and a log text, because each of them has to reach the log as an error.
  Answer("{}", "contest missing", "log tail");
  bool failed = false;
  lambda.GetEventEndData(
      Json{{"eventID", 4}}, [](auto) { FAIL(); }, [&](const std::exception&) { failed = true; });
  Pump();
  EXPECT_TRUE(failed);
  EXPECT_TRUE(log.Contains("contest missing", TestSupport::EngineLogCapture::Type::Error));
  EXPECT_TRUE(log.Contains("log tail", TestSupport::EngineLogCapture::Type::Error));
}

TEST_F(AWSLambdaTest, ScoresAreTypedRowsAndFailuresGiveNoList) {
  Answer(R"([{"userID":"u","username":"Ann","score":"12","deaths":"1","stars":"3","time":"4.5",
              "collectiblesPercentage":"50","placement":"1","avatarID":"cat"},
             {"userID":"v","username":"Bo","score":"lots","deaths":"1","stars":"3","time":"4.5",
              "collectiblesPercentage":"50","placement":"2","avatarID":"dog"}])");
  // The outer optional tells whether the callback ran at all, the inner one whether it brought a
  // list. A failure is thus an answer without a list, which differs from no answer.
  std::optional<std::optional<MultiTypeList>> answered;
  auto keep = [&](std::optional<MultiTypeList> list) { answered = std::move(list); };
  lambda.HandleScore(HighscoreDataTypes::FETCHTOP, Json{{"levelID", "L"}}, keep);
  Pump();
  // The wrapper adds the type after the caller's own fields.
  EXPECT_EQ(functions.invocations.requests.back().payload, R"({"levelID":"L","type":"FETCHTOP"})");
  ASSERT_TRUE(answered && *answered);
  const MultiTypeList& list = **answered;
  ASSERT_EQ(list.Count(), 1) << "the row whose score does not parse is skipped";
  EXPECT_EQ(list.GetDictionary(0).GetInt("score"), 12);
  EXPECT_FLOAT_EQ(list.GetDictionary(0).GetFloat("time"), 4.5f);
  EXPECT_EQ(list.GetDictionary(0).GetString("avatarID"), "cat");
  // The skipped row is not lost without a trace: its JSON appears in a warning.
  EXPECT_TRUE(log.Contains("\"username\":\"Bo\"", TestSupport::EngineLogCapture::Type::Warning));

  Answer("[]");
  lambda.HandleScore(HighscoreDataTypes::ADD, Json::object(), keep);
  Pump();
  ASSERT_TRUE(answered && *answered);
  // An empty array is a valid answer and gives a list with no entries, not the missing list of a
  // failure.
  EXPECT_EQ((*answered)->Count(), 0);

  // Both kinds of failure, an error from the function and a broken transport, must end in the same
  // answer without a list.
  for (bool transport : {false, true}) {
    transport ? FailTransport() : Answer("[]", "boom");
    // Forgets the answer of the previous round, so a callback that does not run is noticed.
    answered.reset();
    lambda.HandleScore(HighscoreDataTypes::FETCHUSER, Json::object(), keep);
    Pump();
    ASSERT_TRUE(answered) << transport;
    EXPECT_FALSE(*answered) << transport;
  }
}

// The reply payload is null with and without the function error, so the first two answers show
// that the error decides and not the payload. A transport failure counts as not deleted as well.
TEST_F(AWSLambdaTest, DeletionIsTrueExactlyWithoutAFunctionError) {
  std::vector<bool> answers;
  auto keep = [&](bool ok) { answers.push_back(ok); };
  Answer("null");
  lambda.DeleteUser("u", true, keep);
  Pump();
  EXPECT_EQ(functions.invocations.requests.back().payload, R"({"userID":"u","deleteLevels":true})");
  Answer("null", "denied", "tail");
  lambda.DeleteUser("u", false, keep);
  Pump();
  FailTransport();
  lambda.DeleteUser("u", false, keep);
  Pump();
  EXPECT_EQ(answers, (std::vector<bool>{true, false, false}));
  EXPECT_TRUE(log.Contains("denied", TestSupport::EngineLogCapture::Type::Error));
  EXPECT_TRUE(log.Contains("tail", TestSupport::EngineLogCapture::Type::Error));
}

}  // namespace
