/*
 * Starts the cloud and Facebook layers and forwards player data calls to the cloud, all through
 * static state. SetFactories must come first; InitIE then builds both managers and waits until
 * SetUpAWSServices, given credentials, raises IsInitialized. Actions passed to TriggerOrQueueCall
 * before that are buffered and run in order by InvokeCallBuffer; afterwards they run at once.
 * Reset returns to the buffering state.
 */
#include "online/NetworkManager.h"

#include <stdexcept>

#include "foundation/ErrorExceptionInterface.h"
#include "foundation/MD5.h"
#include "online/AWSCognito.h"
#include "online/AWSDynamoDB.h"
#include "platform/engine/Clock.h"

namespace {

struct Factories {
  AWSManager::Factory aws;
  FacebookManager::SdkFactory sdk;
};

// Held apart from the managers, so Reset leaves the factories in place for another InitIE.
Factories& MadeBy() {
  static Factories factories;
  return factories;
}

// Throws and catches locally so that the timeout becomes the nested cause of the general login
// error handed to DoException.
void ReportLoginTimeout() {
  using TambleEngine::ErrorHandler::ErrorExceptionInterface;
  using TambleEngine::ErrorHandler::WrappedException;
  try {
    throw std::runtime_error("NetworkManager.InitIE: Timeout!");
  } catch (const std::exception&) {
    try {
      // throw_with_nested picks up the exception being handled, so it has to run inside this catch
      // block.
      std::throw_with_nested(WrappedException("Something went wrong logging in!"));
    } catch (const std::exception& fatal) {
      ErrorExceptionInterface::DoException(fatal, true);
    }
  }
}

}  // namespace

std::unique_ptr<AWSManager> NetworkManager::aws;
std::unique_ptr<FacebookManager> NetworkManager::fb;
bool NetworkManager::IsInitialized = false;
std::string NetworkManager::identityId_;
// Holds a buffer from the start; an empty optional means setup has run and calls go straight
// through.
std::optional<std::vector<std::function<void()>>> NetworkManager::preSetupCallBuffer{std::in_place};

void NetworkManager::SetFactories(AWSManager::Factory awsFactory, FacebookManager::SdkFactory sdkFactory) {
  MadeBy() = {std::move(awsFactory), std::move(sdkFactory)};
}

Platform::Engine::Routine NetworkManager::InitIE() {
  using Platform::Engine::Clock;
  TambleEngine::Utility::FUtility::MD5::SanityCheck();
  // Stops start-up with a clear message; calling an empty std::function would throw a bare
  // bad_function_call.
  if (!MadeBy().aws) throw std::logic_error("NetworkManager.InitIE: no cloud provider is set up.");
  aws = MadeBy().aws();
  aws->LoginToAWS();
  fb = std::make_unique<FacebookManager>(MadeBy().sdk ? MadeBy().sdk() : nullptr);
  const double start = Clock::RealtimeSinceStartup();
  bool reported = false;
  while (!IsInitialized) {
    // reported makes the timeout show once per run; the loop keeps waiting, so a late login still
    // completes.
    if (!reported && (Clock::RealtimeSinceStartup() - start) * 1000.0 > startUpTimeoutMilliseconds) {
      reported = true;
      ReportLoginTimeout();
    }
    co_await Platform::Engine::NextFrame();
  }
}

void NetworkManager::SetUpAWSServices(const Platform::Cloud::Credentials& credentials) {
  // Set first: the table wrapper keys the player's item by it when made.
  identityId_ = credentials.identityId;
  aws->SetupServices(credentials);
  // Raised before the buffer runs, so the buffered actions see it set. A throw from SetupServices
  // leaves the flag down and the buffer waiting.
  IsInitialized = true;
  InvokeCallBuffer();
}

void NetworkManager::InvokeCallBuffer() {
  if (!preSetupCallBuffer) return;
  // Taken out first: an action issuing another operation runs it at once,
  // and one that throws leaves no half-run buffer behind.
  auto buffered = std::move(*preSetupCallBuffer);
  preSetupCallBuffer.reset();
  for (auto& action : buffered) action();
}

void NetworkManager::TriggerOrQueueCall(std::function<void()> action) {
  if (preSetupCallBuffer) {
    preSetupCallBuffer->push_back(std::move(action));
    return;
  }
  action();
}

namespace {

// Looks the manager up on each call because Reset and InitIE replace it; operation only names the
// caller in the error.
TambleEngine::Network::AWSCognito& Cognito(const char* operation) {
  auto* cognito = NetworkManager::aws ? NetworkManager::aws->Cognito() : nullptr;
  if (!cognito) throw std::logic_error(std::string("NetworkManager.") + operation + ": Cognito is null!");
  return *cognito;
}

TambleEngine::Network::AWSDynamoDB& DynamoDB(const char* operation) {
  auto* dynamoDB = NetworkManager::aws ? NetworkManager::aws->DynamoDB() : nullptr;
  if (!dynamoDB) throw std::logic_error(std::string("NetworkManager.") + operation + ": the cloud is not ready.");
  return *dynamoDB;
}

}  // namespace

void NetworkManager::Login(LoginMethod method, std::function<void(const std::string&)> callback) {
  auto& cognito = Cognito("Login");
  if (method == LoginMethod::Google) return;
  // The wrapper lets callers pass an empty callback, which would throw if it were called.
  cognito.UnauthLogin([callback = std::move(callback)](const std::string& id) {
    if (callback) callback(id);
  });
}

void NetworkManager::UpdateDataset(const std::string& dataset, std::pair<std::string, std::string> keyValuePair) {
  Cognito("UpdateDataset").UpdateDataset(dataset, std::move(keyValuePair));
}

void NetworkManager::GetDataset(const std::string& dataset,
                                std::function<void(const std::map<std::string, std::string>&)> callback) {
  Cognito("GetDataset").GetDataset(dataset, std::move(callback));
}

void NetworkManager::WipeDatasets() { Cognito("WipeDatasets").WipeDatasets(); }

void NetworkManager::UpdateUserValues(const std::string& key, const MultiTypeValue& value,
                                      std::function<void()> callback,
                                      TambleEngine::Network::FailureCallback failureCallback) {
  // Wraps the value as an object with one member: key gold and value 5 give {"gold": 5}.
  const nlohmann::ordered_json document = value.ToJson(key);
  DynamoDB("UpdateUserValues").UpdateData(document, std::move(callback), std::move(failureCallback));
}

void NetworkManager::GetOtherUsersData(const std::vector<std::string>& attributeNames,
                                       const std::set<std::string>& userIds,
                                       std::function<void(std::map<std::string, MultiTypeValue>)> callback,
                                       TambleEngine::Network::FailureCallback failureCallback) {
  DynamoDB("GetOtherUsersData")
      .GetDataBatch({userIds.begin(), userIds.end()}, attributeNames, std::move(callback), std::move(failureCallback));
}

std::string NetworkManager::CognitoID() {
  // The identity layer's current id: the cloud may issue a new guest after
  // the services were made (an unknown token), and every caller follows it.
  if (auto* cognito = aws ? aws->Cognito() : nullptr)
    if (!cognito->CurrentUser().id.empty()) return cognito->CurrentUser().id;
  // The id stored at setup is the fallback; it is empty before SetUpAWSServices and after Reset.
  return identityId_;
}

void NetworkManager::Reset() {
  aws.reset();
  fb.reset();
  IsInitialized = false;
  playSessionRunning = false;
  identityId_.clear();
  // Brings back an empty buffer, so calls queue again until the next setup; actions still waiting
  // are discarded.
  preSetupCallBuffer.emplace();
  ForgetPendingGrants();
}
