// The cloud's identities: an id ("<region>:" + a random UUID) per player
// and the SHA-256 of its 256-bit token; the token itself is never stored.
#pragma once

#include <optional>
#include <string>

#include "platform/cloud/Credentials.h"
#include "platform/cloud/FunctionHost.h"
#include "platform/cloud/local/SqliteDatabase.h"

namespace Platform::Cloud::Local {

class IdentityStore {
public:
  IdentityStore(SqliteDatabase& database, std::string region, CloudClock clock);

  // The identity a token belongs to; none for an unknown token.
  std::optional<std::string> Authenticate(const std::string& token);
  // A new identity with a fresh token from the system's random source.
  Credentials Create();
  // Forgets the identity: its token is refused from now on.
  void Delete(const std::string& identityId);

private:
  SqliteDatabase& database_;
  std::string region_;
  CloudClock clock_;
};

}  // namespace Platform::Cloud::Local
