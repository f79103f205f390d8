/*
 * Turns each service call into a piece of work for the session's Submit, which supplies the caller
 * and takes the reply handler. The work calls the matching store, or the server itself for
 * functions and messages, and its result goes to that handler. Identities never come from the
 * request alone: an identity id passed in is handed on, or compared, next to the caller's. Work
 * captures the session and its arguments by value, so it does not depend on the service object or
 * the arguments of the original call still existing.
 */
#include "platform/cloud/local/ClientServices.h"

#include "platform/cloud/local/LocalCloudClient.h"

namespace Platform::Cloud::Local {

// Answers directly from the session, without Submit, so no caller is resolved and no reply is
// involved.
std::optional<std::string> ClientIdentity::CachedIdentityId() const { return session_->CachedIdentityId(); }

void ClientIdentity::GetIdentityId(CloudReply<std::string> reply) {
  session_->Submit<std::string>(
      [](const Caller& caller) { return CloudResult<std::string>::Success(caller.identityId); }, std::move(reply));
}

void ClientIdentity::GetCredentials(const std::string& identityId, CloudReply<Credentials> reply) {
  session_->Submit<Credentials>(
      [session = session_, identityId](const Caller& caller) {
        // The id asked for must be the one Submit resolved; otherwise the reply is a notAuthorized
        // failure and the session's credentials are not read.
        if (caller.identityId != identityId)
          return CloudResult<Credentials>::Failure(Errors::notAuthorized, "the identity is not the caller's");
        return CloudResult<Credentials>::Success(session->Current());
      },
      std::move(reply));
}

void ClientIdentity::SetIdentityChanged(IdentityChanged handler) { session_->SetIdentityChanged(std::move(handler)); }

void ClientSync::ListRecords(const std::string& identityId, const std::string& dataset, std::int64_t lastSyncCount,
                             CloudReply<Records> reply) {
  session_->Submit<Records>(
      [session = session_, identityId, dataset, lastSyncCount](const Caller& caller) {
        return session->Server().Datasets().List(caller, identityId, dataset, lastSyncCount);
      },
      std::move(reply));
}

// The sync session token is left unnamed and plays no part in the update. The patches are moved
// into the work, which passes them on as const.
void ClientSync::UpdateRecords(const std::string& identityId, const std::string& dataset, const std::string&,
                               std::vector<Patch> patches, CloudReply<std::vector<Record>> reply) {
  session_->Submit<std::vector<Record>>(
      [session = session_, identityId, dataset, patches = std::move(patches)](const Caller& caller) {
        return session->Server().Datasets().Update(caller, identityId, dataset, patches);
      },
      std::move(reply));
}

void ClientSync::ListDatasets(const std::string& identityId, CloudReply<std::vector<Dataset>> reply) {
  session_->Submit<std::vector<Dataset>>(
      [session = session_, identityId](const Caller& caller) {
        return session->Server().Datasets().Datasets(caller, identityId);
      },
      std::move(reply));
}

void ClientSync::DeleteDataset(const std::string& identityId, const std::string& dataset, CloudReply<Nothing> reply) {
  session_->Submit<Nothing>(
      [session = session_, identityId, dataset](const Caller& caller) {
        return session->Server().Datasets().DeleteDataset(caller, identityId, dataset);
      },
      std::move(reply));
}

// Goes to the server rather than to one of its stores, with the caller beside the request so that
// the function call is tied to an identity.
void ClientFunctions::Invoke(Invocation request, CloudReply<Response> reply) {
  session_->Submit<Response>([session = session_, request = std::move(request)](
                                 const Caller& caller) { return session->Server().Invoke(caller, request); },
                             std::move(reply));
}

namespace {

// Hands a table request to the store's call of the same name.
template <class Value, class Request>
void ForwardToTables(const std::shared_ptr<ClientSession>& session, Request request, CloudReply<Value> reply,
                     CloudResult<Value> (TableStore::*call)(const Caller&, const Request&)) {
  // Both the reply and the member pointer fix the result type, so pairing a reply with a store
  // call of another result or request type does not compile. The request is moved into the work
  // and reaches the store by const reference.
  session->Submit<Value>([session, request = std::move(request),
                          call](const Caller& caller) { return (session->Server().Tables().*call)(caller, request); },
                         std::move(reply));
}

}  // namespace

void ClientTable::Update(UpdateItem request, CloudReply<Item> reply) {
  ForwardToTables(session_, std::move(request), std::move(reply), &TableStore::Update);
}
void ClientTable::Get(GetItem request, CloudReply<Item> reply) {
  ForwardToTables(session_, std::move(request), std::move(reply), &TableStore::Get);
}
void ClientTable::BatchGetItems(BatchGet request, CloudReply<BatchGetResult> reply) {
  ForwardToTables(session_, std::move(request), std::move(reply), &TableStore::BatchGet);
}
void ClientTable::Put(PutItem request, CloudReply<Nothing> reply) {
  ForwardToTables(session_, std::move(request), std::move(reply), &TableStore::Put);
}
void ClientTable::Delete(DeleteItem request, CloudReply<Nothing> reply) {
  ForwardToTables(session_, std::move(request), std::move(reply), &TableStore::Delete);
}
void ClientTable::QueryItems(Query request, CloudReply<QueryResult> reply) {
  ForwardToTables(session_, std::move(request), std::move(reply), &TableStore::Query);
}
// The whole vector travels as one request, so there is a single reply for all items and not one
// for each.
void ClientTable::TransactWrite(std::vector<TransactItem> items, CloudReply<Nothing> reply) {
  ForwardToTables(session_, std::move(items), std::move(reply), &TableStore::TransactWrite);
}

void ClientStorage::Put(PutObject request, CloudReply<Nothing> reply, Progress progress) {
  session_->Submit<Nothing>(
      [session = session_, request = std::move(request)](const Caller& caller) {
        return session->Server().Objects().Put(caller, request);
      },
      [reply = std::move(reply), progress = std::move(progress)](const CloudResult<Nothing>& result) {
        // Progress is reported once, as 1.0, and only after a successful put; a failed put goes
        // straight to the reply. The order matters to a handler that expects progress to be
        // finished when the reply arrives. Either handler may be empty.
        if (result.Ok() && progress) progress(1.0f);
        if (reply) reply(result);
      });
}

// The bucket and the progress handler are unnamed and unused: the object is found by key alone,
// and completion shows only in the reply.
void ClientStorage::GetToFile(const std::string&, const std::string& key, const std::filesystem::path& file,
                              CloudReply<ObjectInfo> reply, Progress) {
  session_->Submit<ObjectInfo>(
      [session = session_, key, file](const Caller& caller) {
        return session->Server().Objects().GetToFile(caller, key, file);
      },
      std::move(reply));
}

void ClientStorage::Head(const std::string&, const std::string& key, CloudReply<ObjectInfo> reply) {
  session_->Submit<ObjectInfo>(
      [session = session_, key](const Caller& caller) { return session->Server().Objects().Head(caller, key); },
      std::move(reply));
}

void ClientStorage::Delete(const std::string&, const std::string& key, CloudReply<Nothing> reply) {
  session_->Submit<Nothing>(
      [session = session_, key](const Caller& caller) { return session->Server().Objects().Delete(caller, key); },
      std::move(reply));
}

// Returns on the calling thread without Submit, so unlike the other storage calls it involves no
// caller.
std::string ClientStorage::PublicAddress(const std::string&, const std::string& key) const {
  return session_->Server().Objects().PublicAddress(key);
}

// The reply's text is whatever result the server's Send gives for the caller and the message.
void ClientQueue::Send(Message message, CloudReply<std::string> reply) {
  session_->Submit<std::string>([session = session_, message = std::move(message)](
                                    const Caller& caller) { return session->Server().Send(caller, message); },
                                std::move(reply));
}

// The session has to be built first, because each service copies its pointer. Members are
// initialised in the order of their declaration, not of this list, so session_ must stay declared
// ahead of the services. All six share this one session, and with it one identity.
LocalCloudClient::LocalCloudClient(std::shared_ptr<LocalCloudServer> server, std::filesystem::path dataFolder)
    : session_(std::make_shared<ClientSession>(std::move(server), std::move(dataFolder))),
      identity_(std::make_unique<ClientIdentity>(session_)),
      sync_(std::make_unique<ClientSync>(session_)),
      functions_(std::make_unique<ClientFunctions>(session_)),
      table_(std::make_unique<ClientTable>(session_)),
      storage_(std::make_unique<ClientStorage>(session_)),
      queue_(std::make_unique<ClientQueue>(session_)) {}

// Drops the client's own references only; work that still holds a copy of the session pointer
// keeps the session alive until it is released.
LocalCloudClient::~LocalCloudClient() = default;

}  // namespace Platform::Cloud::Local
