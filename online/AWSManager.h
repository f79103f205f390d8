// The holder of the cloud identity wrapper and the service wrappers. The
// front door makes one at start-up and asks it to log in; the identity step
// of the login calls NetworkManager::SetUpAWSServices, which asks it to set
// up the service wrappers on the player's credentials.
#pragma once

#include <functional>
#include <memory>

#include "platform/cloud/Credentials.h"

namespace TambleEngine::Network {
class AWSCognito;
class AWSDynamoDB;
class AWSLambda;
class AWSS3;
class AWSSQS;
}  // namespace TambleEngine::Network

class AWSManager {
public:
  using Factory = std::function<std::unique_ptr<AWSManager>()>;

  virtual ~AWSManager() = default;
  // Starts the login sequence with automatic login. With a cached identity
  // it reaches NetworkManager::SetUpAWSServices before returning.
  virtual void LoginToAWS() = 0;
  // Makes the storage, function, queue and table wrappers on the credentials.
  virtual void SetupServices(const Platform::Cloud::Credentials& credentials) = 0;
  // The wrappers, where this manager has them: the identity one from the
  // start, the others once the services are set up.
  virtual TambleEngine::Network::AWSCognito* Cognito() { return nullptr; }
  virtual TambleEngine::Network::AWSLambda* Lambda() { return nullptr; }
  virtual TambleEngine::Network::AWSDynamoDB* DynamoDB() { return nullptr; }
  virtual TambleEngine::Network::AWSS3* S3() { return nullptr; }
  virtual TambleEngine::Network::AWSSQS* SQS() { return nullptr; }
};
