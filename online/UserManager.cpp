/*
 * Runs the sign-in as a chain of callbacks: Login picks a method and starts the network login,
 * whose completion calls GetUserData, which turns the backend's reply into the User record. A
 * further Login call, once a record exists or a login has started, only waits until HasLoggedIn
 * holds. The static User pointer and the asyncLogin flag are the shared state. DeleteUser and
 * Reset can empty the pointer between a request and its reply, so later callbacks test it again
 * before use. The name prompt and the connection probe also work without a record.
 */
#include "online/UserManager.h"

#include <stdexcept>

#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "foundation/PlayerPrefs.h"
#include "online/NetworkManager.h"
#include "platform/cloud/HttpProbe.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Preferences.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::Network {
namespace {

using ErrorHandler::ErrorExceptionInterface;
using Platform::Engine::Clock;

// The callback is taken by value so that it lives in the coroutine's frame across the suspension;
// a reference could dangle by the time the wait ends.
Platform::Engine::Routine UntilLoggedIn(std::function<void()> callback) {
  co_await Platform::Engine::UntilPredicate([] { return UserManager::HasLoggedIn(); });
  if (callback) callback();
}

// No address to probe: every probe ends at once in an error.
class Unreachable final : public UserManager::ProbeRequest {
public:
  bool IsDone() const override { return true; }
  bool Failed() const override { return true; }
};

class PlainGet final : public UserManager::ProbeRequest {
public:
  explicit PlainGet(const std::string& address) : request_(Platform::Cloud::HttpProbe::Start(address)) {}
  bool IsDone() const override { return request_->IsDone(); }
  bool Failed() const override { return !request_->Succeeded(); }

private:
  std::shared_ptr<Platform::Cloud::HttpProbe> request_;
};

}  // namespace

bool UserManager::asyncLogin = false;
std::unique_ptr<User> UserManager::User;
std::string UserManager::probeAddress;
UserManager::ProbeFactory UserManager::probeRequests = [](const std::string& address) {
  return std::make_shared<PlainGet>(address);
};

void UserManager::Login(std::function<void()> callback, bool loginAutomatically) {
  if (User || asyncLogin) {
    WaitAsyncLogin(std::move(callback));
    return;
  }
  Debug::Log("User.Login.Start: " + std::to_string(Clock::RealtimeSinceStartup()));
  asyncLogin = true;
  // A stored 1 selects Facebook whatever loginAutomatically says. With any other value, or none
  // stored, an automatic login goes on as Unauth and a non-automatic one throws.
  NetworkManager::LoginMethod method = NetworkManager::LoginMethod::Unauth;
  if (Platform::Engine::Preferences::GetInt("LoggedInWithFacebook", 0) == 1)
    method = NetworkManager::LoginMethod::Facebook;
  else if (!loginAutomatically)
    throw std::logic_error("UserManager.Login: signing in without automatic login is not implemented.");
  NetworkManager::Login(method, [callback = std::move(callback)](const std::string&) { GetUserData({}, callback); });
}

void UserManager::WaitAsyncLogin(std::function<void()> callback) {
  if (HasLoggedIn()) {
    if (callback) callback();
    return;
  }
  GraphicalInterface::Utility::Coroutine::SafeStartCoroutine(UntilLoggedIn(std::move(callback)), true, false);
}

// The record's existence is tested first because the other two tests dereference it. A record
// alone is not enough: its completion sets are read separately and may arrive later, so this can
// still be false when GetUserData runs its callback.
bool UserManager::HasLoggedIn() { return User && User->IsInitialized() && User->PlayInfo().CompletionSetsReady(); }

void UserManager::GetUserData(const std::string&, std::function<void()> callback, bool) {
  NetworkManager::LoginUserToBackend(
      [callback = std::move(callback)](const MultiTypeDictionary& reply) {
        Debug::Log(std::string(className) + ": User data fetched, creating user!");
        try {
          // The pointer is assigned only after the constructor has succeeded, so a reply that
          // makes it throw leaves User as it was. That path reports the error and returns without
          // running the callback.
          User = std::make_unique<Network::User>(reply);
        } catch (const std::exception& broken) {
          ErrorExceptionInterface::DoException(
              std::runtime_error(std::string("Error getting user data!\n") + broken.what()), true);
          return;
        }
        Debug::Log("User.Login.Done: " + std::to_string(Clock::RealtimeSinceStartup()));
        if (callback) callback();
      },
      [](const std::string& message) {
        ErrorExceptionInterface::DoException(std::runtime_error("Error getting user data!\n" + message), true);
      });
}

void UserManager::DeleteUser(std::function<void(bool)> callback) {
  if (!User) return;
  NetworkManager::DeleteUser(NetworkManager::CognitoID(), [callback = std::move(callback)](bool deleted) {
    if (deleted) {
      PlayerPrefs::DeleteLocalValues();
      // The play information belongs to the record, so it has to be reset before the record is
      // destroyed.
      if (User) User->PlayInfo().Reset();
      User.reset();
    }
    if (callback) callback(deleted);
  });
}

void UserManager::ValidateAndInputUserName(std::function<void(bool)> action, bool force, bool onlyPromptIfInvalid,
                                           const std::string& customText) {
  const std::string current = User ? User->GetUserName() : standardTempName;
  // Only the placeholder name counts as invalid here; the length limits apply to the dialog alone.
  // A stored "Bob" passes despite the minimum of 4, while "You", also used when there is no
  // record, opens the prompt with an empty field.
  const bool valid = ValidateNameAsUserName(current);
  if (valid && onlyPromptIfInvalid) {
    if (action) action(true);
    return;
  }
  UserNameDialog::Request request;
  request.infoText = customText.empty() ? defaultNamePrompt : customText;
  request.minLength = minNameLength;
  request.maxLength = maxNameLength;
  request.allowCancel = !force;
  request.startValue = valid ? current : "";
  UserNameDialog::Current().Open(request, [action = std::move(action)](std::optional<std::string> name) {
    if (!name) {
      if (action) action(false);
      return;
    }
    if (User) User->SetUserName(*name);
    if (action) action(true);
  });
}

void UserManager::CheckInternetConnection(std::function<void(bool)> callback) {
  GraphicalInterface::Utility::Coroutine::SafeStartCoroutine(CheckInternetConnectionIE(std::move(callback)), true,
                                                             false);
}

Platform::Engine::Routine UserManager::CheckInternetConnectionIE(std::function<void(bool)> callback) {
  const double start = Clock::Time();
  const std::shared_ptr<ProbeRequest> request =
      probeRequests && !probeAddress.empty() ? probeRequests(probeAddress) : std::make_shared<Unreachable>();
  while (true) {
    co_await Platform::Engine::EndOfFrame();
    // Completion is tested before the timeout, so an answer first seen at 15.2 seconds still
    // counts. Each outcome returns at once, which keeps the callback to a single call.
    if (request->IsDone()) {
      if (callback) callback(!request->Failed());
      co_return;
    }
    if (Clock::Time() - start > probeTimeoutSeconds) {
      if (callback) callback(false);
      co_return;
    }
  }
}

void UserManager::Reset() {
  asyncLogin = false;
  User.reset();
}

}  // namespace TambleEngine::Network
