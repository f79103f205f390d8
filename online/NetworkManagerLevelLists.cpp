/*
 * Asks the cloud functions for lists of levels and sends them reports about single levels. A list
 * request goes through TriggerOrQueueCall, hands its rows to the success callback and may start
 * itself again after a failure. A report is built as an ordered JSON document and sent straight
 * away, and a failure to send it goes to the log.
 */
#include <ctime>
#include <stdexcept>
#include <string>

#include "foundation/Debug.h"
#include "online/AWSLambda.h"
#include "online/NetworkManager.h"
#include "shell/pages/LevelMetaData.h"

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
          // Only a message containing "Unhandled" is tried again, and each try passes on one less:
          // retriesLeft 2 allows three calls in all, after which the error reaches
          // failureCallback. Other errors go there at once.
          if (retriesLeft > 0 && std::string(error.what()).find("Unhandled") != std::string::npos) {
            TambleEngine::Debug::Log("NetworkManager.GetLevelList: Handled error caught, tries left: " +
                                     std::to_string(retriesLeft));
            // The retry passes through TriggerOrQueueCall again and looks the client up anew
            // instead of reusing the earlier pointer.
            GetLevelList(callback, filter, failureCallback, retriesLeft - 1);
            return;
          }
          if (failureCallback) failureCallback(error);
        });
  });
}

nlohmann::ordered_json NetworkManager::ReportDocument(const TambleEngine::LevelMetaData& level,
                                                      const std::string& reason,
                                                      std::chrono::system_clock::time_point now) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[32];
  // gmtime_r gives UTC, which the fixed Z promises; the Unix epoch gives 1970-01-01T00:00:00Z.
  // Those 20 characters and the terminator fit the 32 bytes of stamp.
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
  nlohmann::ordered_json document = nlohmann::ordered_json::object();
  document["levelID"] = level.uuid;
  document["levelName"] = level.name;
  document["creatorID"] = level.creatorID;
  document["creatorUsername"] = level.creatorUsername;
  document["time"] = stamp;
  document["reason"] = reason;
  document["status"] = "Unresolved";
  document["reporterID"] = CognitoID();
  return document;
}

void NetworkManager::ReportLevel(const TambleEngine::LevelMetaData& level, const std::string& reason) {
  auto* lambda = aws ? aws->Lambda() : nullptr;
  if (!lambda) throw std::logic_error("NetworkManager.ReportLevel: the cloud is not ready.");
  lambda->CallFunction("ReportLevel_JS", ReportDocument(level, reason, std::chrono::system_clock::now()),
                       std::function<void()>{}, [](const std::exception& error) {
                         TambleEngine::Debug::LogWarning(std::string("NetworkManager.ReportLevel: ") + error.what());
                       });
}
