/*
 * Wraps the asynchronous AWS services so that a request returns only after its reply has run. Each
 * request goes to the wrapped service through Blocking, which then runs the main-thread
 * dispatcher's work on the calling thread until the reply has marked itself done. The wrappers
 * hold references, so the services must outlive them. Storage and queue requests first get their
 * bucket or address filled in.
 */
#include "platform/cloud/aws/AwsBlockingServices.h"

#include <chrono>
#include <thread>

#include "platform/engine/MainThreadDispatcher.h"

namespace Platform::Cloud::Aws {

namespace {

// Starts a request with a reply that marks it done, then waits for it.
template <class Value, class Start>
void Blocking(CloudReply<Value> reply, Start&& start) {
  // The callback refers to this flag and to `reply` in this stack frame, which holds because
  // AwaitReply does not return before the callback has run.
  bool done = false;
  start([&done, &reply](const CloudResult<Value>& result) {
    done = true;
    // Callers may pass an empty reply when they do not need the result.
    if (reply) reply(result);
  });
  AwaitReply(done);
}

}  // namespace

void AwaitReply(const bool& done) {
  // The plain bool needs no lock as long as replies run inside RunPending on this thread. There is
  // no time limit here, so the wrapped service has to answer failures too.
  while (!done) {
    // Sleeps only when nothing was pending, so queued work drains without delay and an idle wait
    // does not spin.
    if (Platform::Engine::MainThreadDispatcher::RunPending() == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void BlockingTable::Update(UpdateItem request, CloudReply<Item> reply) {
  // Moving out of the captured request is sound because Blocking calls this lambda exactly once,
  // before it returns. The methods below rely on the same.
  Blocking<Item>(std::move(reply), [&](auto done) { table_.Update(std::move(request), done); });
}

void BlockingTable::Get(GetItem request, CloudReply<Item> reply) {
  Blocking<Item>(std::move(reply), [&](auto done) { table_.Get(std::move(request), done); });
}

void BlockingTable::BatchGetItems(BatchGet request, CloudReply<BatchGetResult> reply) {
  Blocking<BatchGetResult>(std::move(reply), [&](auto done) { table_.BatchGetItems(std::move(request), done); });
}

void BlockingTable::Put(PutItem request, CloudReply<Nothing> reply) {
  Blocking<Nothing>(std::move(reply), [&](auto done) { table_.Put(std::move(request), done); });
}

void BlockingTable::Delete(DeleteItem request, CloudReply<Nothing> reply) {
  Blocking<Nothing>(std::move(reply), [&](auto done) { table_.Delete(std::move(request), done); });
}

void BlockingTable::QueryItems(Query request, CloudReply<QueryResult> reply) {
  Blocking<QueryResult>(std::move(reply), [&](auto done) { table_.QueryItems(std::move(request), done); });
}

void BlockingTable::TransactWrite(std::vector<TransactItem> items, CloudReply<Nothing> reply) {
  Blocking<Nothing>(std::move(reply), [&](auto done) { table_.TransactWrite(std::move(items), done); });
}

void BlockingStorage::Put(PutObject request, CloudReply<Nothing> reply, Progress progress) {
  // The request is this method's own copy, so the default bucket can be written into it. The
  // methods with a separate bucket argument use Bucket() instead.
  if (request.bucket.empty()) request.bucket = bucket_;
  Blocking<Nothing>(std::move(reply), [&](auto done) { storage_.Put(std::move(request), done, std::move(progress)); });
}

void BlockingStorage::GetToFile(const std::string& bucket, const std::string& key, const std::filesystem::path& file,
                                CloudReply<ObjectInfo> reply, Progress progress) {
  Blocking<ObjectInfo>(std::move(reply),
                       [&](auto done) { storage_.GetToFile(Bucket(bucket), key, file, done, std::move(progress)); });
}

void BlockingStorage::Head(const std::string& bucket, const std::string& key, CloudReply<ObjectInfo> reply) {
  Blocking<ObjectInfo>(std::move(reply), [&](auto done) { storage_.Head(Bucket(bucket), key, done); });
}

void BlockingStorage::Delete(const std::string& bucket, const std::string& key, CloudReply<Nothing> reply) {
  Blocking<Nothing>(std::move(reply), [&](auto done) { storage_.Delete(Bucket(bucket), key, done); });
}

std::string BlockingStorage::PublicAddress(const std::string& bucket, const std::string& key) const {
  // Answers directly, so there is nothing to wait for.
  return storage_.PublicAddress(Bucket(bucket), key);
}

void BlockingQueue::Send(Message message, CloudReply<std::string> reply) {
  // An entry that is not a known name is sent on unchanged, so a full queue URL works as well.
  const auto named = addresses_.find(message.queueUrl);
  if (named != addresses_.end()) message.queueUrl = named->second;
  Blocking<std::string>(std::move(reply), [&](auto done) { queue_.Send(std::move(message), done); });
}

}  // namespace Platform::Cloud::Aws
