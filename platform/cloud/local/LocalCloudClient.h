// The embedded cloud's provider of the six service interfaces for one
// player (one data folder): every request carries the player's token to
// the shared cloud and is served under the client access rules.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/cloud/FunctionService.h"
#include "platform/cloud/IdentityService.h"
#include "platform/cloud/QueueService.h"
#include "platform/cloud/StorageService.h"
#include "platform/cloud/SyncService.h"
#include "platform/cloud/TableService.h"

namespace Platform::Cloud::Local {

class ClientSession;
class LocalCloudServer;

class LocalCloudClient {
public:
  LocalCloudClient(std::shared_ptr<LocalCloudServer> server, std::filesystem::path dataFolder);
  ~LocalCloudClient();
  LocalCloudClient(const LocalCloudClient&) = delete;
  LocalCloudClient& operator=(const LocalCloudClient&) = delete;

  IdentityService& Identity() { return *identity_; }
  SyncService& Sync() { return *sync_; }
  FunctionService& Functions() { return *functions_; }
  TableService& Table() { return *table_; }
  StorageService& Storage() { return *storage_; }
  QueueService& Queue() { return *queue_; }

private:
  std::shared_ptr<ClientSession> session_;
  std::unique_ptr<IdentityService> identity_;
  std::unique_ptr<SyncService> sync_;
  std::unique_ptr<FunctionService> functions_;
  std::unique_ptr<TableService> table_;
  std::unique_ptr<StorageService> storage_;
  std::unique_ptr<QueueService> queue_;
};

}  // namespace Platform::Cloud::Local
