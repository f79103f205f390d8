// The AWS manager on the embedded local cloud: the login signs in the local
// guest at once, as a cached identity does, so start-up ends in its first
// step. Its services are the embedded cloud's own.
#pragma once

#include "online/AWSManager.h"

namespace TambleEngine::Network {

class LocalAWSManager final : public AWSManager {
public:
  void LoginToAWS() override;
  void SetupServices(const Platform::Cloud::Credentials&) override {}
};

}  // namespace TambleEngine::Network
