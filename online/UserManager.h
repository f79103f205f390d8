// The owner of the player's record for the whole run: the login sequence
// at start-up (cloud identity, the cloud login function, the record), the
// wait for a finished login, account deletion, the user-name prompt and a
// connectivity probe. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "online/User.h"
#include "online/UserLogin.h"
#include "platform/engine/Routine.h"

namespace TambleEngine::Network {

class UserManager {
public:
  static constexpr const char* standardTempName = "You";
  static constexpr const char* className = "UserManager";
  static constexpr const char* defaultNamePrompt = "Enter your <b>name</b> to sign your creations!";
  static constexpr int minNameLength = 4;
  static constexpr int maxNameLength = 15;
  static constexpr double probeTimeoutSeconds = 15.0;

  // One probe request: done once answered, failed when it ended in an error.
  struct ProbeRequest {
    virtual ~ProbeRequest() = default;
    virtual bool IsDone() const = 0;
    virtual bool Failed() const = 0;
  };
  using ProbeFactory = std::function<std::shared_ptr<ProbeRequest>(const std::string& address)>;

  // Set when the login starts; never cleared during the run.
  static bool asyncLogin;
  // The player's record: none until the login reply has become one, and
  // none again after the account is deleted.
  static std::unique_ptr<Network::User> User;
  // The probe's address (the cloud settings' "probeUrl") and how a probe is
  // sent (a plain GET unless a test sets it).
  static std::string probeAddress;
  static ProbeFactory probeRequests;

  static void Login(std::function<void()> callback, bool loginAutomatically);
  static void WaitAsyncLogin(std::function<void()> callback);
  static bool HasLoggedIn();
  static void GetUserData(const std::string& userId, std::function<void()> callback, bool useTemporaryName = false);
  // Asks the cloud first; only when it has deleted the account are the
  // local values, the play information and the record let go. On failure
  // nothing local changes and the callback gets false. Without a record
  // nothing happens.
  static void DeleteUser(std::function<void(bool)> callback);
  static void DeleteUserNoCallback() { DeleteUser({}); }
  static bool ValidateNameAsUserName(const std::string& name) { return name != standardTempName; }
  static void ValidateAndInputUserName(std::function<void(bool)> action, bool force = false,
                                       bool onlyPromptIfInvalid = true, const std::string& customText = "");
  static void CheckInternetConnection(std::function<void(bool)> callback);
  static Platform::Engine::Routine CheckInternetConnectionIE(std::function<void(bool)> callback);

  // Back to the state before start-up (tests).
  static void Reset();
};

// The login as the AWS manager starts it.
class UserManagerLogin final : public UserLogin {
public:
  void Login(std::function<void()> callback, bool automaticLogin) override {
    UserManager::Login(std::move(callback), automaticLogin);
  }
};

}  // namespace TambleEngine::Network
