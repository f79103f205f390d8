/*
 * Puts a named cloud function call into NetworkManager's queue and looks up the Lambda client only
 * when the queued call runs, so a client that is missing at that moment leads to onFailure.
 */
#include "progression/CloudCalls.h"

#include <stdexcept>

#include "online/AWSLambda.h"
#include "online/NetworkManager.h"

namespace TambleEngine::Progression {

// Name, payload and callbacks are held by value because the call may run after the caller has
// returned. Either callback may be empty.
void CallCloudFunction(const std::string& name, const Json& payload, std::function<void(const Json&)> onReply,
                       std::function<void(const std::exception&)> onFailure) {
  NetworkManager::TriggerOrQueueCall([name, payload, onReply = std::move(onReply), onFailure = std::move(onFailure)] {
    auto* lambda = NetworkManager::aws ? NetworkManager::aws->Lambda() : nullptr;
    if (!lambda) {
      if (onFailure) onFailure(std::runtime_error(name + ": the cloud is not ready."));
      return;
    }
    lambda->CallFunction(
        name, payload,
        [onReply](const Json& reply) {
          if (onReply) onReply(reply);
        },
        [onFailure](const std::exception& failure) {
          if (onFailure) onFailure(failure);
        });
  });
}

}  // namespace TambleEngine::Progression
