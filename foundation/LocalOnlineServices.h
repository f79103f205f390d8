// The online services on the embedded local stand-in of the cloud: a local
// guest identity, log uploads stored as files of the local cloud storage,
// and analytics events appended as JSON lines to "analytics_events.jsonl" in
// the persistent data folder.
#pragma once

#include <string>

#include "foundation/OnlineServices.h"

namespace TambleEngine {

class LocalOnlineServices final : public OnlineServices {
public:
  static constexpr const char* eventsFileName = "analytics_events.jsonl";

  // Signs in as the local guest (the same identity in every run with the
  // same data folder); the services are initialised from then on.
  void SignInAsGuest();

  bool IsInitialized() const override { return initialized_; }
  std::string IdentityId() const override { return identityId_; }
  void UploadLogFile(std::vector<std::uint8_t> bytes, const std::string& fileName, UploadResult done,
                     Progress progress) override;
  // One line per event: {"time": UTC ISO 8601, "event": name, "properties": {...}}.
  // Properties with an empty key, a null value or an empty text are dropped;
  // "cognito_id" (the identity id) is added once signed in, unless present.
  void CustomEvent(const std::string& eventName, const nlohmann::ordered_json& properties) override;

private:
  bool initialized_ = false;
  std::string identityId_;
};

}  // namespace TambleEngine
