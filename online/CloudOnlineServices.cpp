/*
 * Answers the base layers' questions from the network manager's state and sends log files by one
 * of two routes. The bucket wrapper is used once the network manager is initialized and has one;
 * otherwise the embedded local storage takes the upload.
 */
#include "online/CloudOnlineServices.h"

#include "online/Analytics.h"
#include "online/NetworkManager.h"

namespace TambleEngine::Network {

CloudOnlineServices::CloudOnlineServices() : storage_(std::make_unique<LocalOnlineServices>()) {}

bool CloudOnlineServices::IsInitialized() const { return NetworkManager::IsInitialized; }

std::string CloudOnlineServices::IdentityId() const { return NetworkManager::CognitoID(); }

void CloudOnlineServices::UploadLogFile(std::vector<std::uint8_t> bytes, const std::string& fileName, UploadResult done,
                                        Progress progress) {
  if (NetworkManager::IsInitialized && NetworkManager::aws && NetworkManager::aws->S3()) {
    NetworkManager::UploadLogFile(
        std::move(bytes), fileName,
        [done = std::move(done)](const std::optional<std::string>& address) {
          // The network manager reports a failure as a missing address, while this interface also
          // wants an error text, left empty on success.
          if (done) done(address, address ? "" : "the log upload failed");
        },
        std::move(progress));
    return;
  }
  // Without storage transfers (the local guest), straight into the embedded cloud's files.
  if (NetworkManager::IsInitialized && !storage_->IsInitialized()) storage_->SignInAsGuest();
  storage_->UploadLogFile(std::move(bytes), fileName, std::move(done), std::move(progress));
}

void CloudOnlineServices::CustomEvent(const std::string& eventName, const nlohmann::ordered_json& properties) {
  Analytics::CustomEvent(eventName, properties);
}

}  // namespace TambleEngine::Network
