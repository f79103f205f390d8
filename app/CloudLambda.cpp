// tamble_cloud_lambda: the cloud's functions as AWS Lambda handlers on a
// custom runtime. The same function registry the embedded cloud runs
// (GameCloudFunctions) answers each invocation, with the caller taken from
// the invocation's Cognito identity and DynamoDB, S3 and SQS under the
// function's own role as its table, storage and queue.
//
//   tamble_cloud_lambda            serves invocations (the "bootstrap")
//   tamble_cloud_lambda --list     prints {"functions": [...], "consumers": [...]}
//
// The environment: AWS_LAMBDA_RUNTIME_API, _HANDLER (the function's
// registered name, or a queue name for that queue's consumer), AWS_REGION,
// AWS_ACCESS_KEY_ID, AWS_SECRET_ACCESS_KEY and AWS_SESSION_TOKEN (the
// role's keys, set by Lambda), TAMBLE_BUCKET, TAMBLE_LIKE_QUEUE_URL and
// TAMBLE_PLAY_QUEUE_URL; TAMBLE_AWS_ENDPOINT sends every service to one
// address (an emulator in tests).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/GameCloud.h"
#include "platform/cloud/aws/AwsBlockingServices.h"
#include "platform/cloud/aws/AwsCloudClient.h"
#include "platform/cloud/aws/LambdaRuntime.h"

namespace {

using Platform::Cloud::Aws::LambdaRuntime;
using Json = nlohmann::json;

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

struct Services {
  Platform::Cloud::Aws::AwsCloudClient client;
  Platform::Cloud::Aws::BlockingTable table;
  Platform::Cloud::Aws::BlockingStorage storage;
  Platform::Cloud::Aws::BlockingQueue queue;

  explicit Services(Platform::Cloud::Aws::AwsOptions options)
      : client(std::move(options)),
        table(client.Table()),
        storage(client.Storage(), Environment("TAMBLE_BUCKET")),
        queue(client.Queue(), {{"KQ_LikeLevelQueue", Environment("TAMBLE_LIKE_QUEUE_URL")},
                               {"KQ_PlayAndWinLevel", Environment("TAMBLE_PLAY_QUEUE_URL")}}) {}

  Platform::Cloud::FunctionContext Context(std::string caller) {
    return Platform::Cloud::FunctionContext{
        std::move(caller), [] { return std::chrono::system_clock::now(); }, table, storage, queue, {}, nullptr};
  }
};

Platform::Cloud::Aws::AwsOptions OptionsFromEnvironment() {
  Platform::Cloud::Aws::AwsOptions options;
  options.settings.provider = Platform::Cloud::CloudSettings::Provider::Aws;
  if (const std::string region = Environment("AWS_REGION"); !region.empty()) options.settings.region = region;
  options.settings.bucket = Environment("TAMBLE_BUCKET");
  if (const std::string endpoint = Environment("TAMBLE_AWS_ENDPOINT"); !endpoint.empty()) {
    for (const char* service : {"dynamodb", "s3", "sqs", "lambda", "cognito-identity", "cognito-sync"})
      options.settings.endpoints[service] = endpoint;
  }
  options.roleKeys = Platform::Cloud::Aws::SigningKeys{
      Environment("AWS_ACCESS_KEY_ID"), Environment("AWS_SECRET_ACCESS_KEY"), Environment("AWS_SESSION_TOKEN")};
  options.workers = 1;
  return options;
}

// A function call: the caller is the signed Cognito identity, nothing else.
void Serve(LambdaRuntime& runtime, const LambdaRuntime::Invocation& call, const std::string& handler,
           CloudFunctions::FunctionRegistry& registry, Services& services) {
  if (call.cognitoIdentityId.empty()) {
    runtime.Fail(call.requestId, "NotAuthorized", "The call carries no signed-in identity.");
    return;
  }
  auto context = services.Context(call.cognitoIdentityId);
  try {
    const auto answer = registry.Call(handler, call.payload, context);
    if (!answer) {
      runtime.Fail(call.requestId, "NoSuchFunction", "No function " + handler + ".");
    } else if (!answer->functionError.empty()) {
      runtime.Fail(call.requestId, "FunctionError", answer->functionError);
    } else {
      runtime.Respond(call.requestId, answer->payload);
    }
  } catch (const std::exception& fault) {
    runtime.Fail(call.requestId, "FunctionError", fault.what());
  }
}

// A batch of SQS messages for the queue's consumer. The sender is the
// "cognitoid" that SendToQueue_JS stamped; the guest role cannot send to
// the queues, so no client wrote it.
void Consume(LambdaRuntime& runtime, const LambdaRuntime::Invocation& call, const std::string& queue,
             CloudFunctions::FunctionRegistry& registry, Services& services) {
  const Json event = Json::parse(call.payload, nullptr, false);
  if (!event.is_object() || !event.contains("Records") || !event["Records"].is_array()) {
    runtime.Fail(call.requestId, "InvalidEvent", "The event holds no records.");
    return;
  }
  Json failures = Json::array();
  for (const Json& record : event["Records"]) {
    const std::string id = record.value("messageId", std::string());
    Platform::Cloud::QueueService::Message message{queue, record.value("body", std::string()), {}};
    if (record.contains("messageAttributes") && record["messageAttributes"].is_object()) {
      for (const auto& [name, attribute] : record["messageAttributes"].items())
        if (attribute.is_object() && attribute.value("stringValue", Json()).is_string())
          message.stringAttributes[name] = attribute["stringValue"].get<std::string>();
    }
    auto context = services.Context(message.stringAttributes["cognitoid"]);
    try {
      registry.Consume(queue, id, message, context);
    } catch (const std::exception&) {
      failures.push_back({{"itemIdentifier", id}});
    }
  }
  runtime.Respond(call.requestId, Json{{"batchItemFailures", failures}}.dump());
}

}  // namespace

int main(int argc, char** argv) {
  const auto registry = TambleApp::GameCloudFunctions();
  if (argc == 2 && std::string(argv[1]) == "--list") {
    std::printf(
        "%s\n",
        Json{{"functions", registry->FunctionNames()}, {"consumers", registry->ConsumerQueues()}}.dump().c_str());
    return 0;
  }
  const std::string address = Environment("AWS_LAMBDA_RUNTIME_API");
  if (address.empty()) {
    std::fprintf(stderr, "tamble_cloud_lambda: AWS_LAMBDA_RUNTIME_API is not set; it runs inside Lambda.\n");
    return 2;
  }
  LambdaRuntime runtime(address);
  const std::string handler = Environment("_HANDLER");
  const bool consumer = registry->HasConsumer(handler);
  if (!consumer && !registry->HasFunction(handler)) {
    runtime.InitError("UnknownHandler", "No function or queue consumer is named \"" + handler + "\".");
    return 1;
  }
  Services services(OptionsFromEnvironment());
  // The Runtime API answers at once once an invocation waits; a few misses
  // in a row mean it has gone, and Lambda starts the program anew.
  int misses = 0;
  while (misses < 3) {
    const auto call = runtime.Next();
    if (!call) {
      ++misses;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      continue;
    }
    misses = 0;
    if (consumer) {
      Consume(runtime, *call, handler, *registry, services);
    } else {
      Serve(runtime, *call, handler, *registry, services);
    }
  }
  return 1;
}
