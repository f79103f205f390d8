// NetworkManager's login, account deletion and name operations.
#include <algorithm>
#include <cctype>

#include "foundation/Debug.h"
#include "online/AWSLambda.h"
#include "online/NetworkManager.h"
#include "online/UserManager.h"
#include "online/UserNeighbours.h"
#include "shell/services/ConfirmDialogService.h"

using TambleEngine::Debug;
using TambleEngine::Network::AWSLambda;
using TambleEngine::Network::UserManager;
using TambleEngine::Network::UserProgression;

namespace {

// Looks the client up on each call rather than keeping it, and logs under the operation's name
// when there is none. Callers must handle null.
AWSLambda* Lambda(const char* operation) {
  auto* lambda = NetworkManager::aws ? NetworkManager::aws->Lambda() : nullptr;
  if (!lambda) Debug::LogError(std::string("NetworkManager.") + operation + ": the cloud is not ready.");
  return lambda;
}

// The four-iterator std::equal makes strings of different length unequal instead of reading past
// the shorter one. The unsigned char parameters keep std::toupper within its valid range for bytes
// above 127.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](unsigned char x, unsigned char y) { return std::toupper(x) == std::toupper(y); });
}

}  // namespace

// Strips the double quotes at both ends and turns the rest to upper case: for ab1 in quotes the
// kept text runs from index 1 to 3, so three characters remain and become AB1. Quotes inside the
// text stay. Empty input or quotes alone give an empty string.
std::string NetworkManager::NormalizeCatalogVersion(const std::string& announced) {
  const auto first = announced.find_first_not_of('"');
  if (first == std::string::npos) return {};
  std::string version = announced.substr(first, announced.find_last_not_of('"') - first + 1);
  std::transform(version.begin(), version.end(), version.begin(), [](unsigned char c) { return std::toupper(c); });
  return version;
}

// On a good reply the callback runs at once when no version is announced or the cached one
// matches; otherwise it waits for the catalog download to complete.
void NetworkManager::LoginUserToBackend(std::function<void(const MultiTypeDictionary&)> callback,
                                        std::function<void(const std::string&)> failureCallback) {
  auto* lambda = Lambda("LoginUserToBackend");
  if (!lambda) {
    if (failureCallback) failureCallback("NetworkManager.LoginUserToBackend: the cloud is not ready.");
    return;
  }
  lambda->UserLogin(
      [callback](const AWSLambda::Json& reply) {
        // Shared, because the download may finish after this reply handler has returned, and its
        // callback still needs the dictionary.
        auto dictionary = std::make_shared<MultiTypeDictionary>(MultiTypeDictionary::FromJson(reply));
        auto& catalog = UserProgression::Current();
        const auto announced = reply.find("catalogVersion");
        if (announced == reply.end() || !announced->is_string()) {
          // Nothing announced: the catalog in use stays.
          Debug::LogWarning("NetworkManager.LoginUserToBackend: the login reply announces no catalog version.");
          if (callback) callback(*dictionary);
          return;
        }
        const std::string version = NormalizeCatalogVersion(announced->get<std::string>());
        if (SameIgnoringCase(version, catalog.CachedVersion())) {
          if (callback) callback(*dictionary);
          return;
        }
        Debug::LogWarning("New catalog is being downloaded.");
        catalog.DownloadDatabase(
            [callback, dictionary] {
              if (callback) callback(*dictionary);
            },
            version);
      },
      [failureCallback](const std::exception& failure) {
        if (failureCallback) failureCallback(failure.what());
      });
}

void NetworkManager::DeleteUser(const std::string& userId, std::function<void(bool)> callback) {
  TriggerOrQueueCall([userId, callback] {
    auto* lambda = Lambda("DeleteUser");
    if (!lambda) {
      if (callback) callback(false);
      return;
    }
    const bool published = UserManager::User && !UserManager::User->GetCreations().empty();
    // With no known creations there is nothing to ask the player, so the request goes out with the
    // flag false.
    if (!published) {
      lambda->DeleteUser(userId, false, callback);
      return;
    }
    using TambleEngine::GraphicalInterface::ConfirmDialogService;
    // Both answers delete the account; they differ in the flag, which is true when the player
    // agrees to remove the levels. Each handler looks the client up again, since the answer may
    // come after this call has ended.
    ConfirmDialogService::Current().Show(
        ConfirmDialogService::basicConfirmScreen, "Remove online levels?",
        [userId, callback] {
          if (auto* confirmed = Lambda("DeleteUser")) confirmed->DeleteUser(userId, true, callback);
        },
        [userId, callback] {
          if (auto* cancelled = Lambda("DeleteUser")) cancelled->DeleteUser(userId, false, callback);
        });
  });
}

// Sent without TriggerOrQueueCall, and the caller is not told the outcome: a failure goes to the
// log.
void NetworkManager::SetUsername(const std::string& name) {
  auto* lambda = Lambda("SetUsername");
  if (!lambda) return;
  AWSLambda::Json payload = AWSLambda::Json::object();
  payload["username"] = name;
  lambda->CallFunction("UpdateUsername_JS", payload, std::function<void()>{},
                       [](const std::exception& failure) { Debug::LogError(failure); });
}
