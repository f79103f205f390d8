/*
 * Answers table, storage, queue and account requests by forwarding them to the local server,
 * synchronously on the calling thread. Calls that need a caller pass one shared cloud identity.
 * Where a method takes a reply, the result goes through Answer, so the reply has run by the time
 * the method returns. The classes hold nothing but a reference to the server, which must outlive
 * them.
 */
#include "platform/cloud/local/PrivilegedServices.h"

#include "platform/cloud/local/LocalCloudServer.h"

namespace Platform::Cloud::Local {
namespace {

// The result is computed as an argument, before the reply is tested, so a request sent with an
// empty reply still takes effect.
template <class Value>
void Answer(const CloudReply<Value>& reply, const CloudResult<Value>& result) {
  if (reply) reply(result);
}

const Caller cloud = Caller::Cloud();

}  // namespace

void PrivilegedTable::Update(UpdateItem request, CloudReply<Item> reply) {
  Answer(reply, server_.Tables().Update(cloud, request));
}
void PrivilegedTable::Get(GetItem request, CloudReply<Item> reply) {
  Answer(reply, server_.Tables().Get(cloud, request));
}
void PrivilegedTable::BatchGetItems(BatchGet request, CloudReply<BatchGetResult> reply) {
  Answer(reply, server_.Tables().BatchGet(cloud, request));
}
void PrivilegedTable::Put(PutItem request, CloudReply<Nothing> reply) {
  Answer(reply, server_.Tables().Put(cloud, request));
}
void PrivilegedTable::Delete(DeleteItem request, CloudReply<Nothing> reply) {
  Answer(reply, server_.Tables().Delete(cloud, request));
}
void PrivilegedTable::QueryItems(Query request, CloudReply<QueryResult> reply) {
  Answer(reply, server_.Tables().Query(cloud, request));
}
void PrivilegedTable::TransactWrite(std::vector<TransactItem> items, CloudReply<Nothing> reply) {
  Answer(reply, server_.Tables().TransactWrite(cloud, items));
}

void PrivilegedStorage::Put(PutObject request, CloudReply<Nothing> reply, Progress progress) {
  Answer(reply, server_.Objects().Put(cloud, request));
  // The put is one synchronous call, so progress is reported once, as 1.0, after the reply.
  if (progress) progress(1.0f);
}
// The bucket name is ignored here and in Head, Delete and PublicAddress: the key alone picks the
// object. Progress is not reported.
void PrivilegedStorage::GetToFile(const std::string&, const std::string& key, const std::filesystem::path& file,
                                  CloudReply<ObjectInfo> reply, Progress) {
  Answer(reply, server_.Objects().GetToFile(cloud, key, file));
}
void PrivilegedStorage::Head(const std::string&, const std::string& key, CloudReply<ObjectInfo> reply) {
  Answer(reply, server_.Objects().Head(cloud, key));
}
void PrivilegedStorage::Delete(const std::string&, const std::string& key, CloudReply<Nothing> reply) {
  Answer(reply, server_.Objects().Delete(cloud, key));
}
std::string PrivilegedStorage::PublicAddress(const std::string&, const std::string& key) const {
  return server_.Objects().PublicAddress(key);
}

void PrivilegedAccounts::DeleteAccount(const std::string& identityId) { server_.DeleteAccount(identityId); }

void PrivilegedQueue::Send(Message message, CloudReply<std::string> reply) {
  Answer(reply, server_.Send(cloud, message));
}

}  // namespace Platform::Cloud::Local
