// One player's connection to the embedded cloud: the credentials kept in
// the data folder's identity cache, and the way every request travels. A
// request goes to the cloud thread with the token; the cloud finds the
// caller from the token alone. An unknown token is not authorised: the
// session then signs in as a new guest, reports the identity change and
// sends the request once more. Every answer reaches the caller through the
// main-thread dispatcher, never inside the request call.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/cloud/IdentityService.h"
#include "platform/cloud/local/CloudErrors.h"
#include "platform/cloud/local/IdentityCache.h"
#include "platform/cloud/local/LocalCloudServer.h"
#include "platform/engine/MainThreadDispatcher.h"

namespace Platform::Cloud::Local {

class ClientSession : public std::enable_shared_from_this<ClientSession> {
public:
  ClientSession(std::shared_ptr<LocalCloudServer> server, std::filesystem::path dataFolder);

  std::optional<std::string> CachedIdentityId() const;
  Credentials Current() const;
  void SetIdentityChanged(IdentityService::IdentityChanged handler);
  LocalCloudServer& Server() { return *server_; }

  // Serves the work on the cloud thread for the caller of the session's
  // token and posts its answer to the main thread.
  template <class Value>
  void Submit(std::function<CloudResult<Value>(const Caller&)> work, CloudReply<Value> reply) {
    server_->Post([self = shared_from_this(), work = std::move(work), reply = std::move(reply)] {
      CloudResult<Value> result;
      try {
        const auto caller = self->Authorised();
        result = caller ? work(*caller)
                        : CloudResult<Value>::Failure(Errors::notAuthorized, "the identity token is not valid");
      } catch (const std::exception& fault) {
        // The request is answered even when the cloud itself fails.
        result = CloudResult<Value>::Failure(Errors::internal, fault.what());
      }
      Platform::Engine::MainThreadDispatcher::Post([reply, result = std::move(result)] {
        if (reply) reply(result);
      });
    });
  }

private:
  // On the cloud thread: the caller of the current token, signing in anew
  // when the cloud does not know it.
  std::optional<Caller> Authorised();
  // Keeps the credentials in memory and in the cache, telling the change of id.
  void Correct(const Credentials& current, const Credentials& corrected);

  std::shared_ptr<LocalCloudServer> server_;
  IdentityCache cache_;
  mutable std::mutex mutex_;
  Credentials credentials_;
  IdentityService::IdentityChanged identityChanged_;
};

}  // namespace Platform::Cloud::Local
