// The AWS wire client's provider of the six service interfaces for one
// player (one data folder), chosen when the settings name the "aws"
// provider: the same interfaces the embedded cloud serves.
#pragma once

#include <memory>

#include "platform/cloud/aws/AwsServices.h"

namespace Platform::Cloud::Aws {

class AwsCloudClient {
public:
  explicit AwsCloudClient(AwsOptions options);
  ~AwsCloudClient();
  AwsCloudClient(const AwsCloudClient&) = delete;
  AwsCloudClient& operator=(const AwsCloudClient&) = delete;

  AwsIdentity& Identity() { return *identity_; }
  AwsSync& Sync() { return *sync_; }
  AwsFunctions& Functions() { return *functions_; }
  AwsTable& Table() { return *table_; }
  AwsStorage& Storage() { return *storage_; }
  AwsQueue& Queue() { return *queue_; }
  AwsSession& Session() { return *session_; }

private:
  std::shared_ptr<AwsSession> session_;
  std::unique_ptr<AwsIdentity> identity_;
  std::unique_ptr<AwsSync> sync_;
  std::unique_ptr<AwsFunctions> functions_;
  std::unique_ptr<AwsTable> table_;
  std::unique_ptr<AwsStorage> storage_;
  std::unique_ptr<AwsQueue> queue_;
};

}  // namespace Platform::Cloud::Aws
