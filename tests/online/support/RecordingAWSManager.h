// The AWS manager double: records what the front door asked of it. With a
// cached identity the login sets the services up before it returns, as the
// real login does; otherwise the test calls SetUpAWSServices itself.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "online/AWSManager.h"
#include "online/NetworkManager.h"

namespace TestSupport {

class RecordingAWSManager final : public AWSManager {
public:
  RecordingAWSManager(std::vector<std::string>& calls, std::optional<std::string> cachedIdentity)
      : calls_(calls), cachedIdentity_(std::move(cachedIdentity)) {}

  void LoginToAWS() override {
    calls_.push_back("login");
    if (cachedIdentity_) NetworkManager::SetUpAWSServices({*cachedIdentity_, "token"});
  }
  void SetupServices(const Platform::Cloud::Credentials& credentials) override {
    calls_.push_back("setup " + credentials.identityId);
  }

private:
  std::vector<std::string>& calls_;
  std::optional<std::string> cachedIdentity_;
};

}  // namespace TestSupport
