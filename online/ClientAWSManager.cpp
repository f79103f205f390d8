/*
 * Owns the cloud clients and builds the game's service wrappers on them. Construction makes only
 * cognito, enough to log in; the wrappers for storage, functions, queues and tables wait for
 * SetupServices, which needs credentials. Calling that again replaces the wrappers it makes.
 */
#include "online/ClientAWSManager.h"

#include <nlohmann/json.hpp>

#include "online/NetworkManager.h"
#include "platform/engine/AtomicFile.h"

namespace TambleEngine::Network {

namespace {

// Every text in the identity cache is a secret to the log.
void ForgetCacheInTrace(const std::filesystem::path& dataFolder) {
  const auto text = Platform::Engine::AtomicFile::Read(dataFolder / "id.cache");
  if (!text) return;
  // Parsed without exceptions; text that is not JSON is registered whole as one secret.
  const auto cache = nlohmann::json::parse(*text, nullptr, false);
  if (cache.is_discarded()) {
    NativeLoggerTraceListener::AddSecret(*text);
    return;
  }
  for (const auto& [name, value] : cache.items()) {
    // The identity id is the player's public name in the cloud; the rest is secret.
    if (value.is_string() && name != "identityId") NativeLoggerTraceListener::AddSecret(value.get<std::string>());
  }
}

}  // namespace

ClientAWSManager::ClientAWSManager(CloudClients clients, std::unique_ptr<UserLogin> login)
    : clients_(std::move(clients)), login_(std::move(login)) {
  // Comes before cognito is made, so the cached secrets are already registered when it starts.
  ForgetCacheInTrace(clients_.dataFolder);
  cognito = std::make_unique<AWSCognito>(clients_.identity,
                                         [sync = &clients_.sync]() -> Platform::Cloud::SyncService& { return *sync; });
}

void ClientAWSManager::LoginToAWS() {
  // Without a login object the player is logged in unauthenticated.
  if (login_) {
    login_->Login({}, true);
    return;
  }
  NetworkManager::Login(NetworkManager::LoginMethod::Unauth, {});
}

void ClientAWSManager::SetupServices(const Platform::Cloud::Credentials& credentials) {
  NativeLoggerTraceListener::AddSecret(credentials.token);
  // Storage and queue clients are optional: without them s3 or sqs is not made here.
  if (clients_.storage) s3 = std::make_unique<AWSS3>(*clients_.storage, clients_.storageBucket);
  lambda = std::make_unique<AWSLambda>(clients_.functions);
  if (clients_.queue)
    sqs = std::make_unique<AWSSQS>(*clients_.queue, clients_.likeLevelQueueUrl, clients_.playAndWinQueueUrl);
  dynamoDB = std::make_unique<AWSDynamoDB>(clients_.table);
}

}  // namespace TambleEngine::Network
