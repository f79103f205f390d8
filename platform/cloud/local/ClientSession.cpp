#include "platform/cloud/local/ClientSession.h"

#include "platform/engine/Log.h"

namespace Platform::Cloud::Local {

ClientSession::ClientSession(std::shared_ptr<LocalCloudServer> server, std::filesystem::path dataFolder)
    : server_(std::move(server)), cache_(std::move(dataFolder)) {
  if (auto cached = cache_.Read()) credentials_ = std::move(*cached);
}

std::optional<std::string> ClientSession::CachedIdentityId() const {
  std::lock_guard lock(mutex_);
  if (credentials_.identityId.empty()) return std::nullopt;
  return credentials_.identityId;
}

Credentials ClientSession::Current() const {
  std::lock_guard lock(mutex_);
  return credentials_;
}

void ClientSession::SetIdentityChanged(IdentityService::IdentityChanged handler) {
  std::lock_guard lock(mutex_);
  identityChanged_ = std::move(handler);
}

std::optional<Caller> ClientSession::Authorised() {
  const Credentials current = Current();
  if (!current.token.empty()) {
    if (auto id = server_->Authenticate(current.token)) {
      // The token decides who the caller is; an id in the cache that says
      // otherwise (edited, or left from another cloud) is corrected.
      if (*id != current.identityId) Correct(current, Credentials{*id, current.token});
      return Caller::Client(*id);
    }
  }
  // A first sign-in, or a token the cloud does not know: a new guest, never someone else.
  const Credentials fresh = server_->CreateIdentity();
  Correct(current, fresh);
  if (auto id = server_->Authenticate(fresh.token)) return Caller::Client(*id);
  return std::nullopt;
}

void ClientSession::Correct(const Credentials& current, const Credentials& corrected) {
  if (!cache_.Write(corrected))
    Platform::Engine::Log::Write(Platform::Engine::Log::Type::Error,
                                 "Local cloud: the identity cache (" + cache_.Path().string() + ") cannot be written");
  IdentityService::IdentityChanged changed;
  {
    std::lock_guard lock(mutex_);
    credentials_ = corrected;
    changed = identityChanged_;
  }
  if (changed && !current.identityId.empty() && current.identityId != corrected.identityId)
    changed(current.identityId, corrected.identityId);
}

}  // namespace Platform::Cloud::Local
