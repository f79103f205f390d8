// One player's connection to the AWS services: the settings (region,
// endpoints, pool id), the Cognito identity and the temporary keys of its
// guest role, fetched before the first signed request and again before they
// expire, and the way every request travels: built on the caller's thread,
// sent from a worker, its answer posted to the main-thread dispatcher.
// Nothing secret reaches a log line: the keys and session tokens seen are
// cut out of every line this client writes.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "platform/cloud/CloudResult.h"
#include "platform/cloud/CloudSettings.h"
#include "platform/cloud/FunctionHost.h"
#include "platform/cloud/IdentityService.h"
#include "platform/cloud/aws/AwsHttp.h"
#include "platform/cloud/aws/AwsWorkers.h"
#include "platform/cloud/local/IdentityCache.h"
#include "platform/engine/MainThreadDispatcher.h"

namespace Platform::Cloud::Aws {

struct AwsOptions {
  CloudSettings settings;
  std::filesystem::path dataFolder;  // holds "/id.cache"
  CloudClock clock;                  // none: the system clock
  int workers = 4;
  // The keys of a role the program already runs under (a cloud function's
  // execution role): requests are signed with them and no Cognito identity
  // is made or cached.
  std::optional<SigningKeys> roleKeys;
};

class AwsSession {
public:
  // How long before their expiry the keys are fetched anew.
  static constexpr std::chrono::minutes refreshMargin{5};

  explicit AwsSession(AwsOptions options);
  ~AwsSession();
  AwsSession(const AwsSession&) = delete;
  AwsSession& operator=(const AwsSession&) = delete;

  const CloudSettings& Settings() const { return options_.settings; }
  // The service's address: the settings' override, else its regional host.
  std::string Endpoint(const std::string& service) const;
  bool HasEndpointOverride(const std::string& service) const;

  std::optional<std::string> CachedIdentityId() const;
  std::string IdentityId() const;
  void SetIdentityChanged(IdentityService::IdentityChanged handler);

  // What a worker offers the work it runs.
  class Exchange {
  public:
    Exchange(AwsSession& session, HttpConnection& connection) : session_(session), connection_(connection) {}
    // The identity with valid keys, getting or refreshing them first.
    std::optional<CloudError> EnsureKeys();
    // Signs the request with the identity's keys and sends it; an expired
    // key is refreshed and the request sent once more.
    HttpResponse Signed(HttpRequest request, CloudError* failure);
    HttpResponse Unsigned(const HttpRequest& request) { return connection_.Perform(request, nullptr); }
    AwsSession& Session() { return session_; }
    std::string SessionToken() const;

  private:
    AwsSession& session_;
    HttpConnection& connection_;
  };

  // Runs the work on a worker and posts its answer to the main thread.
  template <class Value>
  void Run(std::string operation, std::function<CloudResult<Value>(Exchange&)> work, CloudReply<Value> reply) {
    workers_->Post([this, operation = std::move(operation), work = std::move(work),
                    reply = std::move(reply)](HttpConnection* connection) {
      CloudResult<Value> result = CloudResult<Value>::Failure("RequestCanceled", "the cloud client was closed");
      if (connection) {
        try {
          Exchange exchange(*this, *connection);
          result = work(exchange);
        } catch (const std::exception& fault) {
          result = CloudResult<Value>::Failure("InternalFailure", fault.what());
        }
      }
      if (!result.Ok()) LogFailure(operation, result.error);
      Platform::Engine::MainThreadDispatcher::Post([reply, result = std::move(result)] {
        if (reply) reply(result);
      });
    });
  }

  // The text with every key and token this session has seen cut out.
  std::string Redact(std::string text) const;
  void LogFailure(const std::string& operation, const CloudError& error) const;
  std::chrono::system_clock::time_point Now() const;

private:
  friend class Exchange;
  std::optional<CloudError> FetchKeys(HttpConnection& connection);
  CloudResult<std::string> NewIdentity(HttpConnection& connection);
  HttpRequest IdentityRequest(const std::string& target, const std::string& body) const;
  void Remember(const SigningKeys& keys);

  AwsOptions options_;
  Local::IdentityCache cache_;
  mutable std::mutex mutex_;
  // Held while keys are fetched, so that one worker fetches and the others wait for it.
  std::mutex fetching_;
  std::string identityId_;
  SigningKeys keys_;
  std::chrono::system_clock::time_point expiry_{};
  std::set<std::string> secrets_;
  IdentityService::IdentityChanged identityChanged_;
  // Last: the workers stop before anything they use goes.
  std::unique_ptr<AwsWorkers> workers_;
};

// The service's error from an answer that did not succeed: the code and
// message of its JSON or XML error body, the HTTP status otherwise;
// "Network Unavailable" when no connection was made.
CloudError ErrorOf(const HttpResponse& response);

inline constexpr const char* networkUnavailable = "Network Unavailable";

// One signed call of a JSON protocol (DynamoDB, SQS): the body posted with
// "X-Amz-Target: <target>"; the JSON answer, or the service's error.
CloudResult<nlohmann::json> JsonProtocolCall(AwsSession::Exchange& exchange, const std::string& service,
                                             const std::string& contentType, const std::string& target,
                                             const nlohmann::json& body);

}  // namespace Platform::Cloud::Aws
