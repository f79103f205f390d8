/*
 * Registers a function that checks a client's message and sends it to one of the configured
 * queues. Queue name, body and attributes are checked before anything is sent, so a refused
 * request leaves no message behind. The answer carries the message id the queue returned.
 */
#include "cloud_functions/QueueFunctions.h"

#include <set>

#include "cloud_functions/Requests.h"

namespace CloudFunctions::QueueFunctions {

void Register(FunctionRegistry& registry, const std::string& likeLevelQueue, const std::string& playAndWinQueue) {
  // Copied into the lambda, because the names must outlast this call.
  const std::set<std::string> queues{likeLevelQueue, playAndWinQueue};
  registry.AddFunction(functionName, [queues](const std::string& payload, Platform::Cloud::FunctionContext& context) {
    const auto request = ParseObject(payload);
    const std::string queue = TextMember(request, "queue");
    if (!queues.count(queue)) throw FunctionError("Invalid request: no such queue.");
    const std::string body = TextMember(request, "body");
    // The limit counts bytes, not characters, and a body of exactly 4096 passes.
    if (body.size() > maxBodyBytes) throw FunctionError("Invalid request: the message is too long.");
    Platform::Cloud::QueueService::Message message{queue, body, {}};
    if (const auto attributes = request.find("attributes"); attributes != request.end()) {
      if (!attributes->is_object()) throw FunctionError("Invalid request: \"attributes\" must be an object.");
      for (const auto& [name, value] : attributes->items()) {
        if (!value.is_string()) throw FunctionError("Invalid request: attributes must be texts.");
        message.stringAttributes[name] = value.get<std::string>();
      }
    }
    // Whatever the client wrote, the sender is the caller.
    message.stringAttributes["cognitoid"] = context.callerId;
    // The callback fills these two before Send returns. If it reports an error, or does not run,
    // `sent` stays false and the call is refused.
    std::string messageId;
    bool sent = false;
    context.queue.Send(message, [&](const Platform::Cloud::CloudResult<std::string>& result) {
      sent = result.Ok();
      if (sent) messageId = *result.value;
    });
    if (!sent) throw FunctionError("The message could not be queued.");
    return nlohmann::json{{"messageId", messageId}}.dump();
  });
}

}  // namespace CloudFunctions::QueueFunctions
