// The identity service: the cached identity id, getting an id, the
// credentials of an id, and the notification that the id changed (which
// may come from any thread).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/cloud/CloudResult.h"
#include "platform/cloud/Credentials.h"

namespace Platform::Cloud {

class IdentityService {
public:
  using IdentityChanged = std::function<void(const std::string& oldId, const std::string& newId)>;

  virtual ~IdentityService() = default;
  // The id known from an earlier run, read synchronously; none when unknown.
  virtual std::optional<std::string> CachedIdentityId() const = 0;
  virtual void GetIdentityId(CloudReply<std::string> reply) = 0;
  virtual void GetCredentials(const std::string& identityId, CloudReply<Credentials> reply) = 0;
  virtual void SetIdentityChanged(IdentityChanged handler) = 0;
};

}  // namespace Platform::Cloud
