// The login sequence as the AWS manager starts it: the user manager's
// login with no callback and automatic login.
#pragma once

#include <functional>

namespace TambleEngine::Network {

class UserLogin {
public:
  virtual ~UserLogin() = default;
  virtual void Login(std::function<void()> callback, bool automaticLogin) = 0;
};

}  // namespace TambleEngine::Network
