// What runs the cloud's own code: functions by name and queue consumers by
// queue, each called with a context that names the caller, reads the
// cloud's clock and hands out privileged Table, Storage and Queue handles
// (the client access rules do not bind them). The provider runs each call
// as one transaction: a call that throws, or a function that answers with
// an error, leaves nothing of what it wrote.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "platform/cloud/FunctionService.h"
#include "platform/cloud/QueueService.h"
#include "platform/cloud/StorageService.h"
#include "platform/cloud/TableService.h"

namespace Platform::Cloud {

using CloudClock = std::function<std::chrono::system_clock::time_point()>;

// The cloud's own hold on its identities, for the function that deletes an
// account: the identity (its token stops working) and all its datasets go.
class AccountService {
public:
  virtual ~AccountService() = default;
  virtual void DeleteAccount(const std::string& identityId) = 0;
};

struct FunctionContext {
  // The authenticated identity the call is for (a message's sender for a consumer).
  std::string callerId;
  CloudClock now;
  TableService& table;
  StorageService& storage;
  QueueService& queue;
  // What the call writes to its log; handed back as the function's log text.
  std::string log;
  // None where the provider does not let functions delete accounts.
  AccountService* accounts = nullptr;

  void Log(const std::string& line) { log += line + "\n"; }
};

class FunctionHost {
public:
  virtual ~FunctionHost() = default;
  // The function's answer (payload and error text), or none when no
  // function has this name.
  virtual std::optional<FunctionService::Response> Call(const std::string& name, const std::string& payload,
                                                        FunctionContext& context) = 0;
  // Runs the consumer of the queue, if one is registered; throws when it fails.
  virtual void Consume(const std::string& queueUrl, const std::string& messageId, const QueueService::Message& message,
                       FunctionContext& context) = 0;
  // The cloud's own say on a client's direct write to a table item, once the
  // provider's access rules let it through (rules that need the catalog):
  // the reason of a refusal, or none. `before` is null for a new item.
  virtual std::optional<std::string> CheckClientWrite(const std::string& /*table*/,
                                                      const TableService::Item* /*before*/,
                                                      const TableService::Item& /*after*/,
                                                      FunctionContext& /*context*/) {
    return std::nullopt;
  }
};

}  // namespace Platform::Cloud
