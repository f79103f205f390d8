#include "cloud_functions/FunctionRegistry.h"

#include <nlohmann/json.hpp>

namespace CloudFunctions {

using Platform::Cloud::FunctionContext;
using Platform::Cloud::FunctionService;

void FunctionRegistry::AddFunction(const std::string& name, Function function) {
  functions_[name] = std::move(function);
}

void FunctionRegistry::AddConsumer(const std::string& queueUrl, Consumer consumer) {
  consumers_[queueUrl] = std::move(consumer);
}

std::optional<FunctionService::Response> FunctionRegistry::Call(const std::string& name, const std::string& payload,
                                                                FunctionContext& context) {
  const auto found = functions_.find(name);
  if (found == functions_.end()) return std::nullopt;
  FunctionService::Response response;
  try {
    response.payload = found->second(payload, context);
  } catch (const FunctionError& refused) {
    response.functionError = refused.what();
    response.payload = nlohmann::json{{"errorMessage", refused.what()}}.dump();
  }
  return response;
}

void FunctionRegistry::Consume(const std::string& queueUrl, const std::string& messageId,
                               const Platform::Cloud::QueueService::Message& message, FunctionContext& context) {
  const auto found = consumers_.find(queueUrl);
  if (found != consumers_.end()) found->second(messageId, message, context);
}

}  // namespace CloudFunctions
