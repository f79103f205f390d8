// What the base layers need of the online front door and the analytics
// services: whether the cloud is set up, the player's identity, the upload
// of a log file, and analytics events. The online layer installs its own
// implementation; until then the local stand-in (LocalOnlineServices) serves.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace TambleEngine {

class OnlineServices {
public:
  // The stored object's URL, or none and the reason the transfer failed.
  using UploadResult = std::function<void(std::optional<std::string> url, std::string error)>;
  using Progress = std::function<void(float)>;

  virtual ~OnlineServices() = default;

  // True once the cloud services are set up with the player's credentials.
  virtual bool IsInitialized() const = 0;
  // The player's cloud identity id; empty while unknown.
  virtual std::string IdentityId() const = 0;

  // One transfer of a log file to cloud storage under
  // "logs/" + IdentityId() + "/" + fileName; logs
  // "UploadLogFile: Uploading (" + fileName + ").". `done` is called exactly
  // once, on the main thread, never inside this call; `progress` (may be
  // empty) gets 0..1 on the main thread. A failure is reported only through
  // `done`: retrying and logging it are the caller's business.
  virtual void UploadLogFile(std::vector<std::uint8_t> bytes, const std::string& fileName, UploadResult done,
                             Progress progress) = 0;

  // Sends an analytics event with its properties (a JSON object, or null for
  // none). Never fails to the caller.
  virtual void CustomEvent(const std::string& eventName, const nlohmann::ordered_json& properties) = 0;

  // The installed services. Do not keep the reference across an Install.
  static OnlineServices& Current();
  static void Install(std::unique_ptr<OnlineServices> services);
};

}  // namespace TambleEngine
