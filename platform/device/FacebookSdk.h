// What the sign-in manager needs of the social sign-in SDK. No SDK ships
// on the desktop; tests script this interface.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace Platform::Device {

class FacebookSdk {
public:
  struct LoginResult {
    bool loggedIn = false;
    std::string error;
  };
  struct AccessToken {
    std::string text;
    std::chrono::system_clock::time_point expiry;
  };

  virtual ~FacebookSdk() = default;
  virtual bool IsInitialized() const = 0;
  // `done` runs once initialisation has ended (successfully or not);
  // `hideUnity` runs with true while the game is shown again, false while
  // the SDK's own interface covers it.
  virtual void Init(std::function<void()> done, std::function<void(bool)> hideUnity) = 0;
  virtual void ActivateApp() = 0;
  virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                        std::function<void(const LoginResult&)> result) = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual AccessToken CurrentAccessToken() const = 0;
  virtual void RefreshCurrentAccessToken() = 0;
};

}  // namespace Platform::Device
