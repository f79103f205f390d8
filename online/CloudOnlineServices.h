// The base layers' online services served by the online layer: readiness
// and the identity from the front door, analytics through the facade, and
// log uploads into the embedded cloud's storage.
#pragma once

#include <memory>

#include "foundation/LocalOnlineServices.h"
#include "foundation/OnlineServices.h"

namespace TambleEngine::Network {

class CloudOnlineServices final : public OnlineServices {
public:
  CloudOnlineServices();

  bool IsInitialized() const override;
  std::string IdentityId() const override;
  void UploadLogFile(std::vector<std::uint8_t> bytes, const std::string& fileName, UploadResult done,
                     Progress progress) override;
  void CustomEvent(const std::string& eventName, const nlohmann::ordered_json& properties) override;

private:
  // The embedded cloud's storage; signed in once the front door is ready.
  std::unique_ptr<LocalOnlineServices> storage_;
};

}  // namespace TambleEngine::Network
