// The six service interfaces over the AWS wire protocols: Cognito Identity
// (JSON 1.1), Cognito Sync and Lambda (REST-JSON), DynamoDB (JSON 1.0), S3
// (REST) and SQS (JSON). Each request is built on the caller's thread and
// answered on the main thread.
#pragma once

#include <memory>
#include <vector>

#include "platform/cloud/FunctionService.h"
#include "platform/cloud/IdentityService.h"
#include "platform/cloud/QueueService.h"
#include "platform/cloud/StorageService.h"
#include "platform/cloud/SyncService.h"
#include "platform/cloud/TableService.h"
#include "platform/cloud/aws/AwsSession.h"

namespace Platform::Cloud::Aws {

class AwsService {
public:
  explicit AwsService(std::shared_ptr<AwsSession> session) : session_(std::move(session)) {}

protected:
  std::shared_ptr<AwsSession> session_;
};

class AwsIdentity final : public IdentityService, AwsService {
public:
  using AwsService::AwsService;
  std::optional<std::string> CachedIdentityId() const override;
  void GetIdentityId(CloudReply<std::string> reply) override;
  // The credentials' token is the session token of the guest role's keys.
  void GetCredentials(const std::string& identityId, CloudReply<Credentials> reply) override;
  void SetIdentityChanged(IdentityChanged handler) override;
};

class AwsSync final : public SyncService, AwsService {
public:
  using AwsService::AwsService;
  void ListRecords(const std::string& identityId, const std::string& dataset, std::int64_t lastSyncCount,
                   CloudReply<Records> reply) override;
  void UpdateRecords(const std::string& identityId, const std::string& dataset, const std::string& syncSessionToken,
                     std::vector<Patch> patches, CloudReply<std::vector<Record>> reply) override;
  void ListDatasets(const std::string& identityId, CloudReply<std::vector<Dataset>> reply) override;
  void DeleteDataset(const std::string& identityId, const std::string& dataset, CloudReply<Nothing> reply) override;

private:
  std::string DatasetsPath(const std::string& identityId) const;
};

class AwsFunctions final : public FunctionService, AwsService {
public:
  // The version alias every call is made under when the caller names none.
  static constexpr const char* defaultQualifier = "PROD";
  using AwsService::AwsService;
  void Invoke(Invocation request, CloudReply<Response> reply) override;
};

class AwsTable final : public TableService, AwsService {
public:
  using AwsService::AwsService;
  void Update(UpdateItem request, CloudReply<Item> reply) override;
  void Get(GetItem request, CloudReply<Item> reply) override;
  void BatchGetItems(BatchGet request, CloudReply<BatchGetResult> reply) override;
  void Put(PutItem request, CloudReply<Nothing> reply) override;
  void Delete(DeleteItem request, CloudReply<Nothing> reply) override;
  void QueryItems(Query request, CloudReply<QueryResult> reply) override;
  void TransactWrite(std::vector<TransactItem> items, CloudReply<Nothing> reply) override;

  // Any other DynamoDB call by name, with its JSON body (set-up and tests).
  void Call(const std::string& operation, nlohmann::json body, CloudReply<nlohmann::json> reply);
};

class AwsStorage final : public StorageService, AwsService {
public:
  // The storage requests' own time-out.
  static constexpr long timeoutMs = 20'000;
  using AwsService::AwsService;
  void Put(PutObject request, CloudReply<Nothing> reply, Progress progress = {}) override;
  void GetToFile(const std::string& bucket, const std::string& key, const std::filesystem::path& file,
                 CloudReply<ObjectInfo> reply, Progress progress = {}) override;
  void Head(const std::string& bucket, const std::string& key, CloudReply<ObjectInfo> reply) override;
  void Delete(const std::string& bucket, const std::string& key, CloudReply<Nothing> reply) override;
  // The settings' public base address, else the virtual-hosted address of
  // the region (path-style on an endpoint override).
  std::string PublicAddress(const std::string& bucket, const std::string& key) const override;
  // Makes the bucket in the client's region (set-up and tests).
  void CreateBucket(const std::string& bucket, CloudReply<Nothing> reply);

private:
  // Where requests go: path-style on an endpoint override, virtual-hosted otherwise.
  std::string ObjectUrl(const std::string& bucket, const std::string& key) const;
};

class AwsQueue final : public QueueService, AwsService {
public:
  struct Received {
    std::string messageId;
    std::string receiptHandle;
    Message message;
  };
  using AwsService::AwsService;
  void Send(Message message, CloudReply<std::string> reply) override;
  // The cloud functions' side: up to `maxMessages` messages with their String attributes.
  void Receive(const std::string& queueUrl, int maxMessages, int waitSeconds, CloudReply<std::vector<Received>> reply);
  void DeleteMessage(const std::string& queueUrl, const std::string& receiptHandle, CloudReply<Nothing> reply);
  // Any other SQS call by name, with its JSON body (set-up and tests).
  void Call(const std::string& operation, nlohmann::json body, CloudReply<nlohmann::json> reply);
};

}  // namespace Platform::Cloud::Aws
