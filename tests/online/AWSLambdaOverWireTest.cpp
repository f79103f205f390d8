// The function wrapper over the AWS wire client, against a loopback stub of
// Lambda Invoke: the function-error header becomes the wrapper's failure,
// and a "null" reply payload an empty object.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "online/AWSLambda.h"
#include "online/CloudFailures.h"
#include "platform/cloud/support/LoopbackStub.h"
#include "platform/cloud/support/WireClientFixture.h"

namespace {

using TambleEngine::Network::AWSLambda;
using TambleEngine::Network::FailureText;
using TestSupport::LoopbackStub;
using Json = nlohmann::ordered_json;

// Puts the wrapper on a real wire client whose traffic ends at a local stub, so that the client's
// own handling of headers, paths and payloads takes part in the test.
class AWSLambdaOverWire : public TestSupport::WireClientFixture {
protected:
  void SetUp() override {
    WireClientFixture::SetUp();
    // Tells the requests apart in two ways: the identity calls by their x-amz-target header, the
    // function calls by their path. The order of the checks matters, because whatever matches none
    // of them gets the final null reply.
    stub = std::make_unique<LoopbackStub>([](const LoopbackStub::Request& request) -> LoopbackStub::Reply {
      const std::string target = request.Header("x-amz-target");
      if (target == "AWSCognitoIdentityService.GetId") return {200, {}, R"({"IdentityId":"us-east-2:guest"})"};
      if (target == "AWSCognitoIdentityService.GetCredentialsForIdentity")
        return {200,
                {},
                R"({"IdentityId":"us-east-2:guest","Credentials":{"AccessKeyId":"ASIAWIRE",)"
                R"("SecretKey":"wire-secret","SessionToken":"wire-session","Expiration":1900000000}})"};
      if (request.target.find("/functions/EventVote_JS/") != std::string::npos)
        return {200, {{"X-Amz-Function-Error", "Handled"}}, R"({"errorMessage":"Not in the voting phase"})"};
      return {200, {}, "null"};
    });
    auto settings = TestSupport::LoopbackSettings(stub->Address());
    settings.identityPoolId = "us-east-2:00000000-0000-0000-0000-000000000000";
    MakeClient(settings);
    lambda = std::make_unique<AWSLambda>(client->Functions());
  }
  // Takes things down in reverse order of use: the wrapper works on the client's function service,
  // and the client talks to the stub, so the stub goes last.
  void TearDown() override {
    lambda.reset();
    WireClientFixture::TearDown();
    stub.reset();
  }
  // Pumps the dispatcher until the flag is set (bounded).
  static void PumpUntil(const bool& done) {
    // The flag is taken by reference because a callback changes it during the loop. Only an idle
    // pump sleeps, for 1 ms, so without an answer the loop gives up after 120,000 pumps, roughly
    // two minutes or a little more.
    for (int pump = 0; !done && pump < 120'000; ++pump)
      if (Platform::Engine::MainThreadDispatcher::RunPending() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  std::unique_ptr<LoopbackStub> stub;
  std::unique_ptr<AWSLambda> lambda;
};

TEST_F(AWSLambdaOverWire, TheFunctionErrorHeaderIsTheWrappersFailureAndNullAnEmptyObject) {
  bool answered = false;
  std::optional<Json> reply;
  // The failure callback sets the flag too, so an error ends the wait at once and then shows as a
  // missing reply.
  lambda->CallFunction("UnPublish_JS", Json{{"uuid", "u1"}}, AWSLambda::JsonCallback([&](const Json& json) {
                         reply = json;
                         answered = true;
                       }),
                       [&](const std::exception&) { answered = true; });
  PumpUntil(answered);
  ASSERT_TRUE(reply);
  EXPECT_EQ(*reply, Json::object());

  answered = false;
  std::string message;
  // The success callback leaves the message empty, so a function error that went unnoticed fails
  // the comparison below.
  lambda->CallFunction(
      "EventVote_JS", Json::object(), [&] { answered = true; },
      [&](const std::exception& failure) {
        message = FailureText(failure);
        answered = true;
      });
  PumpUntil(answered);
  // The cause is the value of the header, Handled, and not the errorMessage in the reply body,
  // although the status was 200.
  EXPECT_EQ(message, "AWSLambda.CallFunction.EventVote_JS\nHandled");
  const auto requests = stub->Requests();
  ASSERT_FALSE(requests.empty());
  // The qualifier travels in the query string. The invocation is the last request, after any
  // identity calls the client needed.
  EXPECT_EQ(requests.back().target, "/2015-03-31/functions/EventVote_JS/invocations?Qualifier=PROD");
}

}  // namespace
