// A queue whose messages are sent through a cloud function
// ("SendToQueue_JS") rather than straight to the queue, where the queue
// cannot check who sent them: the function stamps the signed caller as the
// sender. The queue is named by the last segment of its address.
#pragma once

#include "platform/cloud/FunctionService.h"
#include "platform/cloud/QueueService.h"

namespace Platform::Cloud {

class FunctionQueue final : public QueueService {
public:
  explicit FunctionQueue(FunctionService& functions) : functions_(functions) {}
  void Send(Message message, CloudReply<std::string> reply) override;

  // "https://sqs.../123/KQ_LikeLevelQueue" -> "KQ_LikeLevelQueue".
  static std::string QueueName(const std::string& address);

private:
  FunctionService& functions_;
};

}  // namespace Platform::Cloud
