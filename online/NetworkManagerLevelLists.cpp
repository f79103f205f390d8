#include <stdexcept>
#include <string>

#include "foundation/Debug.h"
#include "online/AWSLambda.h"
#include "online/NetworkManager.h"

void NetworkManager::GetLevelList(std::function<void(const std::vector<std::map<std::string, std::string>>&)> callback,
                                  const nlohmann::ordered_json& filter,
                                  TambleEngine::Network::FailureCallback failureCallback, int retriesLeft) {
  TriggerOrQueueCall([callback, filter, failureCallback, retriesLeft] {
    auto* lambda = aws ? aws->Lambda() : nullptr;
    if (!lambda) throw std::logic_error("NetworkManager.GetLevelList: the cloud is not ready.");
    lambda->GetLevelList(
        filter.dump(),
        [callback](std::vector<TambleEngine::Network::AWSLambda::Row> rows) {
          if (callback) callback(rows);
        },
        [callback, filter, failureCallback, retriesLeft](const std::exception& error) {
          if (retriesLeft > 0 && std::string(error.what()).find("Unhandled") != std::string::npos) {
            TambleEngine::Debug::Log("NetworkManager.GetLevelList: Handled error caught, tries left: " +
                                     std::to_string(retriesLeft));
            GetLevelList(callback, filter, failureCallback, retriesLeft - 1);
            return;
          }
          if (failureCallback) failureCallback(error);
        });
  });
}
