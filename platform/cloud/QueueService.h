// Message queues: a body with String attributes sent to a queue address.
#pragma once

#include <map>
#include <string>

#include "platform/cloud/CloudResult.h"

namespace Platform::Cloud {

class QueueService {
public:
  struct Message {
    std::string queueUrl;
    std::string body;
    std::map<std::string, std::string> stringAttributes;
  };

  virtual ~QueueService() = default;
  // The reply holds the message id.
  virtual void Send(Message message, CloudReply<std::string> reply) = 0;
};

}  // namespace Platform::Cloud
