/*
 * Checks how the local cloud runs registered functions and queue consumers. The fixture registers
 * a few tiny functions and one consumer, and the tests call them as alice or send messages as bob.
 * Some of the functions write first and then throw, so that comparing snapshots shows whether a
 * failed call was rolled back. The consumer test depends on the order of work queued on the
 * server: a request made after a message must already see what its consumer wrote.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cloud_functions/FunctionRegistry.h"
#include "platform/cloud/local/CloudErrors.h"
#include "platform/cloud/support/LocalCloudFixture.h"

namespace {

using CloudFunctions::FunctionError;
using CloudFunctions::FunctionRegistry;
using Platform::Cloud::FunctionContext;
using Platform::Cloud::FunctionService;
using Platform::Cloud::Nothing;
using Platform::Cloud::QueueService;
using Platform::Cloud::StorageService;
using Platform::Cloud::TableService;
namespace Errors = Platform::Cloud::Local::Errors;
using Value = TableService::AttributeValue;
using Item = TableService::Item;
using Json = nlohmann::json;

using TestSupport::N;
using TestSupport::S;

// Adds to one of the caller's inventory items through the cloud's own table handle.
void Grant(FunctionContext& context, const std::string& itemKey, long long amount) {
  // The row is chosen by the context's callerId, so a function can only add to the player who
  // called it. The item key goes in through the #id placeholder and not as part of the expression
  // text.
  TableService::UpdateItem grant;
  grant.tableName = "KQ_Users";
  grant.key = {{"userID", S(context.callerId)}};
  grant.expressions = {"ADD inventory.#id :amount", "", {{"#id", itemKey}}, {{":amount", N(amount)}}};
  // Turns a failed update into an exception, so that the failure is not passed over in silence.
  context.table.Update(grant, [](const auto& result) {
    if (!result.Ok()) throw std::runtime_error(result.error.message);
  });
}

class FunctionHost : public TestSupport::LocalCloudFixture {
protected:
  void SetUp() override {
    LocalCloudFixture::SetUp();
    registry = std::make_shared<FunctionRegistry>();
    registry->AddFunction("Whoami_JS", [](const std::string& payload, FunctionContext& context) {
      context.Log("called with " + payload);
      const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(context.now().time_since_epoch()).count();
      return Json{{"caller", context.callerId}, {"now", seconds}}.dump();
    });
    // Writes before it refuses. Without that write the rollback test would pass even if nothing
    // were undone.
    registry->AddFunction("Refuse_JS", [](const std::string&, FunctionContext& context) -> std::string {
      Grant(context, "Coins", 100);
      throw FunctionError("Not enough coins");
    });
    // Touches the table, the storage and a queue before failing with an ordinary exception, so the
    // rollback has to cover more than table rows.
    registry->AddFunction("Crash_JS", [](const std::string&, FunctionContext& context) -> std::string {
      Grant(context, "Coins", 100);
      StorageService::PutObject object;
      object.key = "levels/" + context.callerId + "/granted.lvl";
      object.bytes = "x";
      context.storage.Put(object, {});
      QueueService::Message message{"KQ_PlayAndWinLevel", "{}", {{"cognitoid", context.callerId}}};
      context.queue.Send(message, {});
      throw std::runtime_error("boom");
    });
    // Records who liked from the context and not from the body. No row has to exist beforehand:
    // ADD starts a missing likes count at zero, so the first message leaves 1.
    registry->AddConsumer("KQ_LikeLevelQueue", [this](const std::string& messageId,
                                                      const QueueService::Message& message, FunctionContext& context) {
      consumed.push_back(messageId);
      const Json body = Json::parse(message.body);
      TableService::UpdateItem like;
      like.tableName = "KQ_Levels";
      like.key = {{"levelID", S(body.at("uuid").get<std::string>())}};
      like.expressions = {
          "ADD likes :one SET lastLikedBy = :who", "", {}, {{":one", N(1)}, {":who", S(context.callerId)}}};
      context.table.Update(like, {});
    });
    server->SetFunctionHost(registry);
    server->DeclareTable({"KQ_Levels", "levelID", "", {}});
  }

  Platform::Cloud::CloudResult<FunctionService::Response> Invoke(const std::string& name,
                                                                 const std::string& qualifier = "PROD") {
    return Await<FunctionService::Response>([&](auto reply) {
      alice->Functions().Invoke({name, qualifier, "{\"a\":1}"}, reply);
    });
  }

  std::shared_ptr<FunctionRegistry> registry;
  std::vector<std::string> consumed;
};

// A function that fails is still an answered call: Ok() holds and the error stands in
// functionError. An unknown name, an unknown qualifier or an oversized payload fails the call
// itself.
TEST_F(FunctionHost, InvokeUnderProdAnswersWithErrorLogAndPayload) {
  const auto answer = Invoke("Whoami_JS");
  ASSERT_TRUE(answer.Ok()) << answer.error.message;
  EXPECT_EQ(answer.value->functionError, "");
  EXPECT_EQ(answer.value->logResult, "called with {\"a\":1}\n");
  EXPECT_EQ(Json::parse(answer.value->payload), (Json{{"caller", aliceId}, {"now", 1'700'000'000}}));

  const auto refused = Invoke("Refuse_JS");
  ASSERT_TRUE(refused.Ok());
  EXPECT_EQ(refused.value->functionError, "Not enough coins");

  EXPECT_EQ(Invoke("Nobody_JS").error.code, Errors::resourceNotFound);
  // 6u << 20 is 6291456 bytes, or 6 MiB, so this payload is one byte over that.
  const auto huge = Await<FunctionService::Response>([&](auto reply) {
    alice->Functions().Invoke({"Whoami_JS", "PROD", std::string((6u << 20) + 1, ' ')}, reply);
  });
  EXPECT_EQ(huge.error.code, "RequestTooLargeException");
  EXPECT_EQ(Invoke("Whoami_JS", "DEV").error.code, Errors::resourceNotFound);
}

TEST_F(FunctionHost, AFailingCallKeepsNoneOfItsWrites) {
  // Starts at 5 coins, so a write that survived would show up as 105.
  SeedItem("KQ_Users", {{"userID", S(aliceId)}, {"inventory", Value{{"M", {{"Coins", N(5)}}}}}});
  const auto before = Snapshot();
  const auto refused = Invoke("Refuse_JS");
  ASSERT_TRUE(refused.Ok());
  EXPECT_EQ(Snapshot(), before);

  const auto crashed = Invoke("Crash_JS");
  ASSERT_TRUE(crashed.Ok());
  // An ordinary exception answers "Unhandled" and puts its text in the payload, while a
  // FunctionError's own text becomes the functionError.
  EXPECT_EQ(crashed.value->functionError, "Unhandled");
  EXPECT_EQ(Json::parse(crashed.value->payload).at("errorMessage"), "boom");
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(FunctionHost, AConsumerRunsRightAfterItsMessageAsTheSender) {
  QueueService::Message like{"KQ_LikeLevelQueue", "{\"uuid\": \"L1\", \"like\": true}", {{"cognitoid", bobId}}};
  bool answered = false;
  bob->Queue().Send(like, [&](const auto&) { answered = true; });
  EXPECT_FALSE(answered);  // never inside the request call
  TableService::GetItem read{"KQ_Levels", {{"levelID", S("L1")}}, "", {}};
  // A request sent right after the message sees what the consumer did.
  std::optional<Item> seen;
  // Posted between the two sends, so it runs after the first message's consumer and before the
  // second's. That is why it sees 1 like while the table ends with 2.
  server->Post([&] { seen = server->Tables().Get(Platform::Cloud::Local::Caller::Cloud(), read).value; });
  const auto id = Await<std::string>([&](auto reply) { bob->Queue().Send(like, reply); });
  ASSERT_TRUE(id.Ok()) << id.error.message;
  EXPECT_TRUE(answered);
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->at("likes"), N(1));
  EXPECT_EQ(seen->at("lastLikedBy"), S(bobId));
  ASSERT_EQ(consumed.size(), 2u);
  // The consumer gets the same message id that the sender was answered.
  EXPECT_EQ(consumed[1], *id.value);
  EXPECT_EQ(StoredItem("KQ_Levels", {{"levelID", S("L1")}})->at("likes"), N(2));
}

}  // namespace
