// The six service interfaces over one player's session: each request is
// handed to the cloud thread with the session's token; the stores serve it
// for the token's identity under the client access rules.
#pragma once

#include <memory>

#include "platform/cloud/FunctionService.h"
#include "platform/cloud/IdentityService.h"
#include "platform/cloud/QueueService.h"
#include "platform/cloud/StorageService.h"
#include "platform/cloud/SyncService.h"
#include "platform/cloud/TableService.h"
#include "platform/cloud/local/ClientSession.h"

namespace Platform::Cloud::Local {

// Holds what the six services have in common. They inherit from it privately, so code that uses a
// service sees only the public interface and cannot reach the session through it.
class ClientService {
public:
  explicit ClientService(std::shared_ptr<ClientSession> session) : session_(std::move(session)) {}

protected:
  // Shared by all services of one client and copied into each piece of submitted work, which can
  // then outlast the service. It must not be null, since calls use it unchecked.
  std::shared_ptr<ClientSession> session_;
};

// Reads of the cached id and setting the change handler act on the session at once; the two calls
// with a reply go through Submit.
class ClientIdentity final : public IdentityService, ClientService {
public:
  using ClientService::ClientService;
  std::optional<std::string> CachedIdentityId() const override;
  void GetIdentityId(CloudReply<std::string> reply) override;
  void GetCredentials(const std::string& identityId, CloudReply<Credentials> reply) override;
  void SetIdentityChanged(IdentityChanged handler) override;
};

class ClientSync final : public SyncService, ClientService {
public:
  using ClientService::ClientService;
  void ListRecords(const std::string& identityId, const std::string& dataset, std::int64_t lastSyncCount,
                   CloudReply<Records> reply) override;
  // `syncSessionToken` is part of the interface but has no effect here.
  void UpdateRecords(const std::string& identityId, const std::string& dataset, const std::string& syncSessionToken,
                     std::vector<Patch> patches, CloudReply<std::vector<Record>> reply) override;
  void ListDatasets(const std::string& identityId, CloudReply<std::vector<Dataset>> reply) override;
  void DeleteDataset(const std::string& identityId, const std::string& dataset, CloudReply<Nothing> reply) override;
};

class ClientFunctions final : public FunctionService, ClientService {
public:
  using ClientService::ClientService;
  void Invoke(Invocation request, CloudReply<Response> reply) override;
};

// Every method has the same shape: one request value in, one reply out, forwarded to a table store
// call. A new method needs a store call that takes the caller and a const reference to the
// request.
class ClientTable final : public TableService, ClientService {
public:
  using ClientService::ClientService;
  void Update(UpdateItem request, CloudReply<Item> reply) override;
  void Get(GetItem request, CloudReply<Item> reply) override;
  void BatchGetItems(BatchGet request, CloudReply<BatchGetResult> reply) override;
  void Put(PutItem request, CloudReply<Nothing> reply) override;
  void Delete(DeleteItem request, CloudReply<Nothing> reply) override;
  void QueryItems(Query request, CloudReply<QueryResult> reply) override;
  void TransactWrite(std::vector<TransactItem> items, CloudReply<Nothing> reply) override;
};

class ClientStorage final : public StorageService, ClientService {
public:
  using ClientService::ClientService;
  // `progress` gets no intermediate values, just 1.0 on success, ahead of the reply.
  void Put(PutObject request, CloudReply<Nothing> reply, Progress progress = {}) override;
  // `progress` is never called, so a caller has to wait for the reply.
  void GetToFile(const std::string& bucket, const std::string& key, const std::filesystem::path& file,
                 CloudReply<ObjectInfo> reply, Progress progress = {}) override;
  // The bucket is ignored here and in the other calls that take one as a separate argument.
  void Head(const std::string& bucket, const std::string& key, CloudReply<ObjectInfo> reply) override;
  void Delete(const std::string& bucket, const std::string& key, CloudReply<Nothing> reply) override;
  std::string PublicAddress(const std::string& bucket, const std::string& key) const override;
};

class ClientQueue final : public QueueService, ClientService {
public:
  using ClientService::ClientService;
  // Takes the message by value so that it can be moved into the submitted work.
  void Send(Message message, CloudReply<std::string> reply) override;
};

}  // namespace Platform::Cloud::Local
