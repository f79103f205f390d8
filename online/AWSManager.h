// The holder of the cloud identity wrapper and the service wrappers. The
// front door makes one at start-up and asks it to log in; the identity step
// of the login calls NetworkManager::SetUpAWSServices, which asks it to set
// up the service wrappers on the player's credentials.
#pragma once

#include <functional>
#include <memory>

#include "platform/cloud/Credentials.h"

class AWSManager {
public:
  using Factory = std::function<std::unique_ptr<AWSManager>()>;

  virtual ~AWSManager() = default;
  // Starts the login sequence with automatic login. With a cached identity
  // it reaches NetworkManager::SetUpAWSServices before returning.
  virtual void LoginToAWS() = 0;
  // Makes the storage, function, queue and table wrappers on the credentials.
  virtual void SetupServices(const Platform::Cloud::Credentials& credentials) = 0;
};
