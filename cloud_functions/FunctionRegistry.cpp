/*
 * Keeps the cloud's functions, queue consumers and write checks in maps and runs the one that a
 * name, queue address or table selects. Registration fills the maps, and the host's calls look
 * them up later. A missing entry is no error here: Call answers none, Consume does nothing and
 * CheckClientWrite has no objection.
 */
#include "cloud_functions/FunctionRegistry.h"

#include <nlohmann/json.hpp>

namespace CloudFunctions {

using Platform::Cloud::FunctionContext;
using Platform::Cloud::FunctionService;

void FunctionRegistry::AddFunction(const std::string& name, Function function) {
  functions_[name] = std::move(function);
}

std::vector<std::string> FunctionRegistry::FunctionNames() const {
  std::vector<std::string> names;
  // The map gives the names sorted, whatever the order of registration.
  for (const auto& [name, function] : functions_) names.push_back(name);
  return names;
}

std::vector<std::string> FunctionRegistry::ConsumerQueues() const {
  std::vector<std::string> queues;
  for (const auto& [queue, consumer] : consumers_) queues.push_back(queue);
  return queues;
}

void FunctionRegistry::AddConsumer(const std::string& queueUrl, Consumer consumer) {
  consumers_[queueUrl] = std::move(consumer);
}

void FunctionRegistry::AddWriteCheck(const std::string& table, WriteCheck check) {
  // Checks add up, unlike functions and consumers, so several rules can guard one table.
  writeChecks_[table].push_back(std::move(check));
}

std::optional<std::string> FunctionRegistry::CheckClientWrite(const std::string& table,
                                                              const Platform::Cloud::TableService::Item* before,
                                                              const Platform::Cloud::TableService::Item& after,
                                                              FunctionContext& context) {
  const auto found = writeChecks_.find(table);
  if (found == writeChecks_.end()) return std::nullopt;
  for (const WriteCheck& check : found->second) {
    try {
      // The loop ends at the first refusal, so later checks must not count on being run.
      if (auto refusal = check(before, after, context)) return refusal;
    } catch (const std::exception& failed) {
      // A rule that cannot decide refuses: a client write is never let through on a fault.
      return std::string("the write could not be checked: ") + failed.what();
    }
  }
  return std::nullopt;
}

std::optional<FunctionService::Response> FunctionRegistry::Call(const std::string& name, const std::string& payload,
                                                                FunctionContext& context) {
  const auto found = functions_.find(name);
  if (found == functions_.end()) return std::nullopt;
  FunctionService::Response response;
  try {
    response.payload = found->second(payload, context);
  } catch (const FunctionError& refused) {
    // Only a FunctionError becomes a reply, with its text in both members. Any other exception
    // passes on to the host as a failure of the call.
    response.functionError = refused.what();
    response.payload = nlohmann::json{{"errorMessage", refused.what()}}.dump();
  }
  return response;
}

void FunctionRegistry::Consume(const std::string& queueUrl, const std::string& messageId,
                               const Platform::Cloud::QueueService::Message& message, FunctionContext& context) {
  const auto found = consumers_.find(queueUrl);
  // Nothing is caught here, so even a FunctionError from a consumer reaches the host.
  if (found != consumers_.end()) found->second(messageId, message, context);
}

}  // namespace CloudFunctions
