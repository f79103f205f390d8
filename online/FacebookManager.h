// The dormant social sign-in: made by the front door at start-up, called by
// nothing yet. Hands out the access token, which is never logged.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/device/FacebookSdk.h"

class FacebookManager {
public:
  using SdkFactory = std::function<std::unique_ptr<Platform::Device::FacebookSdk>()>;

  // Without an SDK every login fails and no token is held.
  explicit FacebookManager(std::unique_ptr<Platform::Device::FacebookSdk> sdk);

  void Initialize(std::function<void()> callback);
  void Login(std::function<void(std::optional<std::string>)> callback);
  bool IsLoggedIn() const;
  // Asks for a refresh of an expired token and returns the current one anyway.
  std::string GetAccessToken();

  std::function<void(std::optional<std::string>)> callback;

private:
  void LogIn();
  void AuthCallback(const Platform::Device::FacebookSdk::LoginResult& result);
  static void OnHideNative(bool gameShown);

  std::unique_ptr<Platform::Device::FacebookSdk> sdk_;
};
