/*
 * Starts the services through NetworkManager with the embedded cloud's guest identity and
 * otherwise empty credentials.
 */
#include "online/LocalAWSManager.h"

#include "online/NetworkManager.h"
#include "platform/cloud/LocalCloud.h"

namespace TambleEngine::Network {

void LocalAWSManager::LoginToAWS() {
  NetworkManager::SetUpAWSServices({Platform::Cloud::LocalCloud::GuestIdentityId(), {}});
}

}  // namespace TambleEngine::Network
