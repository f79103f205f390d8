// What the identity service hands out for the player: the identity id and
// the token every request carries. The token is a secret: it is never
// logged, shown or written anywhere but the owner-only identity cache.
#pragma once

#include <string>

namespace Platform::Cloud {

struct Credentials {
  std::string identityId;
  std::string token;
};

}  // namespace Platform::Cloud
