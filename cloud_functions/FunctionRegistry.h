// The cloud's functions by name and its queue consumers by queue address,
// as the embedded cloud's function host. A function gets the request's
// JSON payload and its context and returns the reply payload; it reports a
// refusal by throwing FunctionError, whose text becomes the function error
// (and, like any other throw, leaves nothing of the call's writes).
#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/cloud/FunctionHost.h"

namespace CloudFunctions {

class FunctionError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class FunctionRegistry final : public Platform::Cloud::FunctionHost {
public:
  using Function = std::function<std::string(const std::string& payload, Platform::Cloud::FunctionContext& context)>;
  using Consumer = std::function<void(const std::string& messageId, const Platform::Cloud::QueueService::Message&,
                                      Platform::Cloud::FunctionContext& context)>;
  // A rule on clients' direct writes to one table: the refusal, or none.
  using WriteCheck = std::function<std::optional<std::string>(const Platform::Cloud::TableService::Item* before,
                                                              const Platform::Cloud::TableService::Item& after,
                                                              Platform::Cloud::FunctionContext& context)>;

  // A second registration under one name replaces the first.
  void AddFunction(const std::string& name, Function function);
  void AddConsumer(const std::string& queueUrl, Consumer consumer);
  // Every check of a table runs, in order; the first refusal stands.
  void AddWriteCheck(const std::string& table, WriteCheck check);
  bool HasFunction(const std::string& name) const { return functions_.count(name) > 0; }
  bool HasConsumer(const std::string& queueUrl) const { return consumers_.count(queueUrl) > 0; }
  // The registered names, in order: what a deployment must provide.
  std::vector<std::string> FunctionNames() const;
  std::vector<std::string> ConsumerQueues() const;

  std::optional<Platform::Cloud::FunctionService::Response> Call(const std::string& name, const std::string& payload,
                                                                 Platform::Cloud::FunctionContext& context) override;
  void Consume(const std::string& queueUrl, const std::string& messageId,
               const Platform::Cloud::QueueService::Message& message,
               Platform::Cloud::FunctionContext& context) override;
  std::optional<std::string> CheckClientWrite(const std::string& table,
                                              const Platform::Cloud::TableService::Item* before,
                                              const Platform::Cloud::TableService::Item& after,
                                              Platform::Cloud::FunctionContext& context) override;

private:
  std::map<std::string, Function> functions_;
  std::map<std::string, Consumer> consumers_;
  std::map<std::string, std::vector<WriteCheck>> writeChecks_;
};

}  // namespace CloudFunctions
