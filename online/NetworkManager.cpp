#include "online/NetworkManager.h"

#include <stdexcept>

#include "foundation/ErrorExceptionInterface.h"
#include "foundation/MD5.h"
#include "platform/engine/Clock.h"

namespace {

struct Factories {
  AWSManager::Factory aws;
  FacebookManager::SdkFactory sdk;
};

Factories& MadeBy() {
  static Factories factories;
  return factories;
}

void ReportLoginTimeout() {
  using TambleEngine::ErrorHandler::ErrorExceptionInterface;
  using TambleEngine::ErrorHandler::WrappedException;
  try {
    throw std::runtime_error("NetworkManager.InitIE: Timeout!");
  } catch (const std::exception&) {
    try {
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
std::optional<std::vector<std::function<void()>>> NetworkManager::preSetupCallBuffer{std::in_place};

void NetworkManager::SetFactories(AWSManager::Factory awsFactory, FacebookManager::SdkFactory sdkFactory) {
  MadeBy() = {std::move(awsFactory), std::move(sdkFactory)};
}

Platform::Engine::Routine NetworkManager::InitIE() {
  using Platform::Engine::Clock;
  TambleEngine::Utility::FUtility::MD5::SanityCheck();
  if (!MadeBy().aws) throw std::logic_error("NetworkManager.InitIE: no cloud provider is set up.");
  aws = MadeBy().aws();
  aws->LoginToAWS();
  fb = std::make_unique<FacebookManager>(MadeBy().sdk ? MadeBy().sdk() : nullptr);
  const double start = Clock::RealtimeSinceStartup();
  bool reported = false;
  while (!IsInitialized) {
    if (!reported && (Clock::RealtimeSinceStartup() - start) * 1000.0 > startUpTimeoutMilliseconds) {
      reported = true;
      ReportLoginTimeout();
    }
    co_await Platform::Engine::NextFrame();
  }
}

void NetworkManager::SetUpAWSServices(const Platform::Cloud::Credentials& credentials) {
  aws->SetupServices(credentials);
  identityId_ = credentials.identityId;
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

std::string NetworkManager::CognitoID() { return identityId_; }

void NetworkManager::Reset() {
  aws.reset();
  fb.reset();
  IsInitialized = false;
  identityId_.clear();
  preSetupCallBuffer.emplace();
}
