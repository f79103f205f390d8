// The wire client's Table, Storage and Queue services for code that runs
// inside the cloud (a cloud function): each request is answered before the
// call returns, as the embedded cloud's privileged services answer, by
// running the main-thread dispatcher on the calling thread until the reply
// has come. Storage requests without a bucket go to the deployment's
// bucket, and queue names ("KQ_LikeLevelQueue") stand for their addresses.
#pragma once

#include <map>
#include <string>

#include "platform/cloud/aws/AwsCloudClient.h"

namespace Platform::Cloud::Aws {

// Runs the dispatcher until `done` holds (the reply posted by a worker has run).
void AwaitReply(const bool& done);

class BlockingTable final : public TableService {
public:
  explicit BlockingTable(AwsTable& table) : table_(table) {}
  void Update(UpdateItem request, CloudReply<Item> reply) override;
  void Get(GetItem request, CloudReply<Item> reply) override;
  void BatchGetItems(BatchGet request, CloudReply<BatchGetResult> reply) override;
  void Put(PutItem request, CloudReply<Nothing> reply) override;
  void Delete(DeleteItem request, CloudReply<Nothing> reply) override;
  void QueryItems(Query request, CloudReply<QueryResult> reply) override;
  void TransactWrite(std::vector<TransactItem> items, CloudReply<Nothing> reply) override;

private:
  AwsTable& table_;
};

class BlockingStorage final : public StorageService {
public:
  BlockingStorage(AwsStorage& storage, std::string bucket) : storage_(storage), bucket_(std::move(bucket)) {}
  void Put(PutObject request, CloudReply<Nothing> reply, Progress progress = {}) override;
  void GetToFile(const std::string& bucket, const std::string& key, const std::filesystem::path& file,
                 CloudReply<ObjectInfo> reply, Progress progress = {}) override;
  void Head(const std::string& bucket, const std::string& key, CloudReply<ObjectInfo> reply) override;
  void Delete(const std::string& bucket, const std::string& key, CloudReply<Nothing> reply) override;
  std::string PublicAddress(const std::string& bucket, const std::string& key) const override;

private:
  const std::string& Bucket(const std::string& named) const { return named.empty() ? bucket_ : named; }
  AwsStorage& storage_;
  std::string bucket_;
};

class BlockingQueue final : public QueueService {
public:
  // `addresses`: queue name -> queue URL.
  BlockingQueue(AwsQueue& queue, std::map<std::string, std::string> addresses)
      : queue_(queue), addresses_(std::move(addresses)) {}
  void Send(Message message, CloudReply<std::string> reply) override;

private:
  AwsQueue& queue_;
  std::map<std::string, std::string> addresses_;
};

}  // namespace Platform::Cloud::Aws
