// The wire client against a fresh `moto_server`: an identity pool, the
// user table "KQ_Users" (keyed by "userID"), a bucket and the two queues
// made on it before the test. Start() is false, with the reason, when the
// emulator is not installed or did not come up.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/cloud/support/MotoServer.h"
#include "platform/cloud/support/WireClientFixture.h"

namespace TestSupport {

class MotoCloud {
public:
  static constexpr const char* bucket = "kq-test-bucket";

  // Starts the emulator, makes the resources and the client (through `makeClient`).
  bool Start(const std::function<void(Platform::Cloud::CloudSettings)>& makeClient,
             const std::function<Platform::Cloud::Aws::AwsCloudClient&()>& client, std::string* reason) {
    const auto program = MotoServer::Find();
    if (!program) {
      *reason = MotoServer::absentMessage;
      return false;
    }
    if (!server_.Start(*program)) {
      *reason = "moto_server did not start";
      return false;
    }
    Platform::Cloud::Aws::HttpConnection connection;
    Platform::Cloud::Aws::HttpRequest pool;
    pool.url = server_.Address() + "/";
    pool.headers = {{"Content-Type", "application/x-amz-json-1.1"},
                    {"X-Amz-Target", "AWSCognitoIdentityService.CreateIdentityPool"}};
    pool.body = R"({"IdentityPoolName":"tamble","AllowUnauthenticatedIdentities":true})";
    const auto made = connection.Perform(pool, nullptr);
    const auto json = nlohmann::json::parse(made.body, nullptr, false);
    if (!made.Succeeded() || !json.contains("IdentityPoolId")) {
      *reason = "the identity pool could not be made";
      return false;
    }
    auto settings = LoopbackSettings(server_.Address());
    settings.identityPoolId = json["IdentityPoolId"].get<std::string>();
    settings.bucket = bucket;
    makeClient(settings);
    auto& aws = client();

    using Json = nlohmann::json;
    const Json table{{"TableName", "KQ_Users"},
                     {"KeySchema", Json::array({{{"AttributeName", "userID"}, {"KeyType", "HASH"}}})},
                     {"AttributeDefinitions", Json::array({{{"AttributeName", "userID"}, {"AttributeType", "S"}}})},
                     {"BillingMode", "PAY_PER_REQUEST"}};
    if (!Made(AwaitWire<Json>([&](auto reply) { aws.Table().Call("CreateTable", table, reply); }), reason))
      return false;
    if (!Made(AwaitWire<Platform::Cloud::Nothing>([&](auto reply) { aws.Storage().CreateBucket(bucket, reply); }),
              reason))
      return false;
    for (const char* name : {"KQ_LikeLevelQueue", "KQ_PlayAndWinLevel"}) {
      const auto queue = AwaitWire<Json>([&](auto reply) {
        aws.Queue().Call("CreateQueue", Json{{"QueueName", name}}, reply);
      });
      if (!Made(queue, reason)) return false;
      queueUrls_.push_back(queue.value->value("QueueUrl", std::string()));
    }
    return true;
  }

  const std::string& LikeQueueUrl() const { return queueUrls_.at(0); }

private:
  template <class Value>
  static bool Made(const Platform::Cloud::CloudResult<Value>& result, std::string* reason) {
    if (!result.Ok()) *reason = "moto set-up failed: " + result.error.code + ": " + result.error.message;
    return result.Ok();
  }

  MotoServer server_;
  std::vector<std::string> queueUrls_;
};

}  // namespace TestSupport
