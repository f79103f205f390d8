// Who a request is served for: the identity its token belongs to, or the
// cloud's own functions, which the client access rules do not bind.
#pragma once

#include <string>

namespace Platform::Cloud::Local {

struct Caller {
  std::string identityId;
  bool privileged = false;

  static Caller Client(std::string identityId) { return {std::move(identityId), false}; }
  static Caller Cloud(std::string onBehalfOf = {}) { return {std::move(onBehalfOf), true}; }
};

}  // namespace Platform::Cloud::Local
