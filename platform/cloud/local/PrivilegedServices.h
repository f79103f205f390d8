// The cloud's own handles on its Table, Storage and Queue, for the code the
// function host runs: served at once on the cloud thread, inside the
// running call's transaction, and not bound by the client access rules.
// Their replies run inside the call, which only the cloud's code may rely on.
#pragma once

#include "platform/cloud/FunctionHost.h"
#include "platform/cloud/QueueService.h"
#include "platform/cloud/StorageService.h"
#include "platform/cloud/TableService.h"

namespace Platform::Cloud::Local {

class LocalCloudServer;

class PrivilegedTable final : public TableService {
public:
  explicit PrivilegedTable(LocalCloudServer& server) : server_(server) {}
  void Update(UpdateItem request, CloudReply<Item> reply) override;
  void Get(GetItem request, CloudReply<Item> reply) override;
  void BatchGetItems(BatchGet request, CloudReply<BatchGetResult> reply) override;
  void Put(PutItem request, CloudReply<Nothing> reply) override;
  void Delete(DeleteItem request, CloudReply<Nothing> reply) override;
  void QueryItems(Query request, CloudReply<QueryResult> reply) override;
  void TransactWrite(std::vector<TransactItem> items, CloudReply<Nothing> reply) override;

private:
  LocalCloudServer& server_;
};

class PrivilegedStorage final : public StorageService {
public:
  explicit PrivilegedStorage(LocalCloudServer& server) : server_(server) {}
  void Put(PutObject request, CloudReply<Nothing> reply, Progress progress = {}) override;
  void GetToFile(const std::string& bucket, const std::string& key, const std::filesystem::path& file,
                 CloudReply<ObjectInfo> reply, Progress progress = {}) override;
  void Head(const std::string& bucket, const std::string& key, CloudReply<ObjectInfo> reply) override;
  void Delete(const std::string& bucket, const std::string& key, CloudReply<Nothing> reply) override;
  std::string PublicAddress(const std::string& bucket, const std::string& key) const override;

private:
  LocalCloudServer& server_;
};

class PrivilegedQueue final : public QueueService {
public:
  explicit PrivilegedQueue(LocalCloudServer& server) : server_(server) {}
  void Send(Message message, CloudReply<std::string> reply) override;

private:
  LocalCloudServer& server_;
};

class PrivilegedAccounts final : public AccountService {
public:
  explicit PrivilegedAccounts(LocalCloudServer& server) : server_(server) {}
  void DeleteAccount(const std::string& identityId) override;

private:
  LocalCloudServer& server_;
};

struct PrivilegedServices {
  explicit PrivilegedServices(LocalCloudServer& server)
      : table(server), storage(server), queue(server), accounts(server) {}
  PrivilegedTable table;
  PrivilegedStorage storage;
  PrivilegedQueue queue;
  PrivilegedAccounts accounts;
};

}  // namespace Platform::Cloud::Local
