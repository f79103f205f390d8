/*
 * Sends one text body to a given queue, tagged with the identity id that NetworkManager holds at
 * the moment of the call.
 */
#include "online/AWSSQS.h"

#include "foundation/Debug.h"
#include "online/NetworkManager.h"

namespace TambleEngine::Network {

// An empty address falls back to the queue's name constant, so neither queue field is ever empty.
AWSSQS::AWSSQS(Platform::Cloud::QueueService& sqsClient, std::string likeLevelAddress, std::string playAndWinAddress)
    : likeLevelQueue(likeLevelAddress.empty() ? likeLevelQueueName : std::move(likeLevelAddress)),
      playAndWinQueue(playAndWinAddress.empty() ? playAndWinQueueName : std::move(playAndWinAddress)),
      sqsClient_(sqsClient) {}

void AWSSQS::SendMessage(const std::string& body, const std::string& queueAddress) {
  Platform::Cloud::QueueService::Message message{queueAddress, body, {{"cognitoid", NetworkManager::CognitoID()}}};
  // Captures nothing, so a late answer needs no live AWSSQS.
  sqsClient_.Send(std::move(message), [](const Platform::Cloud::CloudResult<std::string>& result) {
    if (!result.Ok()) Debug::LogError(FailureText(CloudErrorException(result.error)));
  });
}

}  // namespace TambleEngine::Network
