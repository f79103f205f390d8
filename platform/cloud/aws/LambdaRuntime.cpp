/*
 * Talks to the Lambda runtime interface over HTTP: it fetches one invocation at a time and posts
 * back its result or error. A caller takes an invocation from Next and hands its requestId to
 * Respond or Fail, which build the answer's path from it. InitError needs no id, as it reports a
 * failure before any invocation.
 */
#include "platform/cloud/aws/LambdaRuntime.h"

#include <nlohmann/json.hpp>

namespace Platform::Cloud::Aws {

namespace {

std::string ErrorBody(const std::string& errorType, const std::string& message) {
  return nlohmann::json{{"errorType", errorType}, {"errorMessage", message}}.dump();
}

}  // namespace

std::optional<LambdaRuntime::Invocation> LambdaRuntime::Next() {
  HttpRequest request;
  request.method = "GET";
  request.url = base_ + "/invocation/next";
  const HttpResponse response = connection_.Perform(request, nullptr);
  if (!response.Succeeded()) return std::nullopt;
  Invocation invocation;
  invocation.requestId = response.Header("lambda-runtime-aws-request-id");
  invocation.payload = response.body;
  invocation.cognitoIdentityId = CognitoIdentityOf(response.Header("lambda-runtime-cognito-identity"));
  // Without an id there is no path to answer on, so this counts as no invocation, just like a
  // failed request.
  if (invocation.requestId.empty()) return std::nullopt;
  return invocation;
}

bool LambdaRuntime::Respond(const std::string& requestId, const std::string& payload) {
  return Post("/invocation/" + requestId + "/response", payload);
}

bool LambdaRuntime::Fail(const std::string& requestId, const std::string& errorType, const std::string& message) {
  return Post("/invocation/" + requestId + "/error", ErrorBody(errorType, message));
}

bool LambdaRuntime::InitError(const std::string& errorType, const std::string& message) {
  return Post("/init/error", ErrorBody(errorType, message));
}

std::string LambdaRuntime::CognitoIdentityOf(const std::string& header) {
  if (header.empty()) return {};
  // Parsing without exceptions: malformed text gives a discarded value, which is not an object and
  // so yields an empty id.
  const auto json = nlohmann::json::parse(header, nullptr, false);
  if (!json.is_object()) return {};
  const auto found = json.find("cognitoIdentityId");
  return found != json.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool LambdaRuntime::Post(const std::string& path, const std::string& body) {
  HttpRequest request;
  // The method is left at HttpRequest's default, which has to be POST for these paths.
  request.url = base_ + path;
  request.headers = {{"Content-Type", "application/json"}};
  request.body = body;
  return connection_.Perform(request, nullptr).Succeeded();
}

}  // namespace Platform::Cloud::Aws
