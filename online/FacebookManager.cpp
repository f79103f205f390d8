/*
 * Runs the social sign-in through the SDK. Login stores its callback, initializes the SDK if
 * needed and asks for the permissions; AuthCallback then answers with the token text, or with
 * nothing when the sign-in failed.
 */
#include "online/FacebookManager.h"

#include "foundation/Debug.h"
#include "platform/engine/Clock.h"

using TambleEngine::Debug;

FacebookManager::FacebookManager(std::unique_ptr<Platform::Device::FacebookSdk> sdk) : sdk_(std::move(sdk)) {}

void FacebookManager::Initialize(std::function<void()> initialized) {
  if (!sdk_) {
    Debug::LogError("Failed to Initialize the Facebook SDK");
    return;
  }
  // An SDK that is already up skips Init, but the activation is still reported before the caller
  // goes on.
  if (sdk_->IsInitialized()) {
    sdk_->ActivateApp();
    if (initialized) initialized();
    return;
  }
  sdk_->Init(
      [this, initialized = std::move(initialized)] {
        if (!sdk_->IsInitialized()) {
          Debug::LogError("Failed to Initialize the Facebook SDK");
          return;
        }
        sdk_->ActivateApp();
        if (initialized) initialized();
      },
      &FacebookManager::OnHideNative);
}

// A time scale of 0 stops scaled game time while the SDK covers the game; 1 restores normal speed.
void FacebookManager::OnHideNative(bool gameShown) { Platform::Engine::Clock::SetTimeScale(gameShown ? 1.0 : 0.0); }

void FacebookManager::Login(std::function<void(std::optional<std::string>)> loginCallback) {
  // There is one slot, so a second login replaces the callback of one still pending.
  callback = std::move(loginCallback);
  if (sdk_ && sdk_->IsInitialized()) {
    LogIn();
    return;
  }
  Initialize([this] { LogIn(); });
}

void FacebookManager::LogIn() {
  sdk_->LogInWithReadPermissions(
      {"public_profile", "email"},
      [this](const Platform::Device::FacebookSdk::LoginResult& result) { AuthCallback(result); });
}

void FacebookManager::AuthCallback(const Platform::Device::FacebookSdk::LoginResult& result) {
  // Calling a copy lets the callback start another login, which overwrites the field, without
  // destroying the function that is running.
  auto answer = callback;
  if (sdk_->IsLoggedIn()) {
    Debug::Log("FacebookManager: access token received.");
    if (answer) answer(sdk_->CurrentAccessToken().text);
    return;
  }
  Debug::Log("Facebook Login Failed: " + result.error);
  if (answer) answer(std::nullopt);
}

bool FacebookManager::IsLoggedIn() const { return sdk_ && sdk_->IsLoggedIn(); }

std::string FacebookManager::GetAccessToken() {
  if (!sdk_) return {};
  const auto token = sdk_->CurrentAccessToken();
  if (token.expiry < std::chrono::system_clock::now()) sdk_->RefreshCurrentAccessToken();
  return token.text;
}
