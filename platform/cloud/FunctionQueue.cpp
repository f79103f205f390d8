/*
 * Sends a queue message by calling a cloud function with the queue's name, body and attributes as
 * JSON, then maps the function's answer back to a message id or an error. A failed call and an
 * error raised by the function both reach the caller as a Failure.
 */
#include "platform/cloud/FunctionQueue.h"

#include <nlohmann/json.hpp>

namespace Platform::Cloud {

// Trailing slashes go first, or the last segment would be empty: "a/b/" gives "b", and a text
// without a slash is returned whole.
std::string FunctionQueue::QueueName(const std::string& address) {
  std::string name = address;
  while (name.ends_with('/')) name.pop_back();
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

void FunctionQueue::Send(Message message, CloudReply<std::string> reply) {
  nlohmann::json attributes = nlohmann::json::object();
  for (const auto& [name, value] : message.stringAttributes) attributes[name] = value;
  FunctionService::Invocation call;
  call.functionName = "SendToQueue_JS";
  call.qualifier = "PROD";
  call.payload =
      nlohmann::json{{"queue", QueueName(message.queueUrl)}, {"body", message.body}, {"attributes", attributes}}.dump();
  functions_.Invoke(std::move(call), [reply = std::move(reply)](const CloudResult<FunctionService::Response>& result) {
    if (!reply) return;
    if (!result.Ok()) return reply(CloudResult<std::string>::Failure(result.error.code, result.error.message));
    if (!result.value->functionError.empty())
      return reply(CloudResult<std::string>::Failure("FunctionError", result.value->payload));
    const auto answer = nlohmann::json::parse(result.value->payload, nullptr, false);
    // An object without a messageId still counts as sent, with an empty id.
    const std::string id = answer.is_object() ? answer.value("messageId", std::string()) : std::string();
    reply(CloudResult<std::string>::Success(id));
  });
}

}  // namespace Platform::Cloud
