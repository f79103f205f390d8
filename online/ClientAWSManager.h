// The AWS manager on the cloud service interfaces: routes the client
// library's trace into the game's log (secrets cut out), holds the
// identity wrapper from the start and makes the storage, function, queue
// and table wrappers once the identity's credentials exist.
#pragma once

#include <filesystem>
#include <memory>

#include "online/AWSCognito.h"
#include "online/AWSDynamoDB.h"
#include "online/AWSLambda.h"
#include "online/AWSManager.h"
#include "online/AWSS3.h"
#include "online/AWSSQS.h"
#include "online/NativeLoggerTraceListener.h"
#include "online/UserLogin.h"
#include "platform/cloud/FunctionService.h"
#include "platform/cloud/IdentityService.h"
#include "platform/cloud/StorageService.h"
#include "platform/cloud/SyncService.h"
#include "platform/cloud/TableService.h"

namespace TambleEngine::Network {

struct CloudClients {
  Platform::Cloud::IdentityService& identity;
  Platform::Cloud::SyncService& sync;
  Platform::Cloud::FunctionService& functions;
  Platform::Cloud::TableService& table;
  // The persistent data folder, which holds the identity cache.
  std::filesystem::path dataFolder;
  // The storage transfers' service and bucket; none: no transfers.
  Platform::Cloud::StorageService* storage = nullptr;
  std::string storageBucket = {};
  // The like and play-and-win queues; none: nothing is counted.
  Platform::Cloud::QueueService* queue = nullptr;
  std::string likeLevelQueueUrl = {};
  std::string playAndWinQueueUrl = {};
};

class ClientAWSManager final : public AWSManager {
public:
  // No login: LoginToAWS signs in the guest through NetworkManager::Login.
  explicit ClientAWSManager(CloudClients clients, std::unique_ptr<UserLogin> login = nullptr);

  void LoginToAWS() override;
  void SetupServices(const Platform::Cloud::Credentials& credentials) override;
  AWSCognito* Cognito() override { return cognito.get(); }
  AWSLambda* Lambda() override { return lambda.get(); }
  AWSDynamoDB* DynamoDB() override { return dynamoDB.get(); }
  AWSS3* S3() override { return s3.get(); }
  AWSSQS* SQS() override { return sqs.get(); }

  NativeLoggerTraceListener& Trace() { return trace_; }

  std::unique_ptr<AWSCognito> cognito;
  std::unique_ptr<AWSS3> s3;
  std::unique_ptr<AWSLambda> lambda;
  std::unique_ptr<AWSSQS> sqs;
  std::unique_ptr<AWSDynamoDB> dynamoDB;

private:
  CloudClients clients_;
  std::unique_ptr<UserLogin> login_;
  NativeLoggerTraceListener trace_;
};

}  // namespace TambleEngine::Network
