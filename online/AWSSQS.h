// The message queues of likes, plays and wins: fire and forget, a failed
// send is only logged. Made on the identity's credentials by the service
// set-up; every message names its sender in the attribute "cognitoid"
// (the cloud counts it for the authenticated sender whatever it says).
#pragma once

#include <string>

#include "platform/cloud/QueueService.h"

namespace TambleEngine::Network {

class AWSSQS {
public:
  static constexpr const char* likeLevelQueueName = "KQ_LikeLevelQueue";
  static constexpr const char* playAndWinQueueName = "KQ_PlayAndWinLevel";

  AWSSQS(Platform::Cloud::QueueService& sqsClient, std::string likeLevelAddress, std::string playAndWinAddress);
  AWSSQS(const AWSSQS&) = delete;
  AWSSQS& operator=(const AWSSQS&) = delete;

  void SendMessage(const std::string& body, const std::string& queueAddress);

  const std::string likeLevelQueue;
  const std::string playAndWinQueue;

private:
  Platform::Cloud::QueueService& sqsClient_;
};

}  // namespace TambleEngine::Network
