// Recording doubles of the cloud services: each request is kept, answered
// by the test's script (success with an empty value unless set), and its
// answer posted to the main-thread dispatcher, so nothing answers before
// the test pumps it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/cloud/FunctionService.h"
#include "platform/cloud/IdentityService.h"
#include "platform/cloud/QueueService.h"
#include "platform/cloud/StorageService.h"
#include "platform/cloud/SyncService.h"
#include "platform/cloud/TableService.h"
#include "platform/engine/MainThreadDispatcher.h"

namespace TestSupport {

// One kind of request: what was asked and how it is answered.
template <class Request, class Value>
class RecordedCalls {
public:
  using Result = Platform::Cloud::CloudResult<Value>;
  using Script = std::function<Result(const Request&)>;

  // Requests stay here in the order they were made, whether or not their replies have been
  // delivered.
  std::vector<Request> requests;
  // Read at the moment of each request: changing it later affects new requests but not replies
  // already waiting in the dispatcher.
  Script answer;

  // The script runs at once, inside the call; only the delivery of its result waits for the pump.
  // It runs before the request is stored, so during the first call a script that looks at
  // `requests` finds it empty.
  void Take(Request request, Platform::Cloud::CloudReply<Value> reply) {
    Result result = answer ? answer(request) : Result::Success(Value{});
    requests.push_back(std::move(request));
    // The posted task owns both the reply and the result and does not touch this object, so it can
    // still run after the double is gone. An empty reply is allowed: the request is recorded and
    // its result dropped.
    Platform::Engine::MainThreadDispatcher::Post([reply = std::move(reply), result = std::move(result)] {
      if (reply) reply(result);
    });
  }
};

// Two members stand outside the scripted pattern: the cached id is answered directly from a field,
// and the change handler is only stored, for the test to call.
class RecordingIdentity final : public Platform::Cloud::IdentityService {
public:
  std::optional<std::string> CachedIdentityId() const override { return cachedId; }
  // There is nothing to record but the call itself, so `getId.requests.size()` tells how often an
  // id was asked for. The answer is not copied into `cachedId`; a test that needs a cached id sets
  // it.
  void GetIdentityId(Platform::Cloud::CloudReply<std::string> reply) override { getId.Take({}, std::move(reply)); }
  void GetCredentials(const std::string& identityId,
                      Platform::Cloud::CloudReply<Platform::Cloud::Credentials> reply) override {
    credentials.Take(identityId, std::move(reply));
  }
  // A second call replaces the first handler. It stays empty until one is set, so check it before
  // calling it.
  void SetIdentityChanged(IdentityChanged handler) override { identityChanged = std::move(handler); }

  std::optional<std::string> cachedId;
  RecordedCalls<Platform::Cloud::Nothing, std::string> getId;
  RecordedCalls<std::string, Platform::Cloud::Credentials> credentials;
  IdentityChanged identityChanged;
};

class RecordingSync final : public Platform::Cloud::SyncService {
public:
  // RecordedCalls keeps one value per request, so the separate arguments are gathered in a struct.
  // ListRecords fills it by position, so the order of the fields must match the order there.
  struct List {
    std::string identityId, dataset;
    std::int64_t lastSyncCount = 0;
  };
  struct Update {
    std::string identityId, dataset, syncSessionToken;
    std::vector<Patch> patches;
  };
  void ListRecords(const std::string& identityId, const std::string& dataset, std::int64_t lastSyncCount,
                   Platform::Cloud::CloudReply<Records> reply) override {
    list.Take({identityId, dataset, lastSyncCount}, std::move(reply));
  }
  void UpdateRecords(const std::string& identityId, const std::string& dataset, const std::string& token,
                     std::vector<Patch> patches, Platform::Cloud::CloudReply<std::vector<Record>> reply) override {
    // The patches are recorded as given and applied to nothing; a later ListRecords answers from
    // its own script alone.
    update.Take({identityId, dataset, token, std::move(patches)}, std::move(reply));
  }
  void ListDatasets(const std::string& identityId, Platform::Cloud::CloudReply<std::vector<Dataset>> reply) override {
    datasets.Take(identityId, std::move(reply));
  }
  void DeleteDataset(const std::string& identityId, const std::string& dataset,
                     Platform::Cloud::CloudReply<Platform::Cloud::Nothing> reply) override {
    // Two arguments become one text: identity "a" and dataset "b" are recorded as "a/b".
    deleted.Take(identityId + "/" + dataset, std::move(reply));
  }

  RecordedCalls<List, Records> list;
  RecordedCalls<Update, std::vector<Record>> update;
  RecordedCalls<std::string, std::vector<Dataset>> datasets;
  RecordedCalls<std::string, Platform::Cloud::Nothing> deleted;
};

class RecordingFunctions final : public Platform::Cloud::FunctionService {
public:
  void Invoke(Invocation request, Platform::Cloud::CloudReply<Response> reply) override {
    invocations.Take(std::move(request), std::move(reply));
  }
  RecordedCalls<Invocation, Response> invocations;
};

// No rows are kept, so a Put does not change what a later Get answers. Each operation has its own
// list, which means the lists alone do not show whether, say, a Put came before an Update.
class RecordingTable final : public Platform::Cloud::TableService {
public:
  void Update(UpdateItem request, Platform::Cloud::CloudReply<Item> reply) override {
    updates.Take(std::move(request), std::move(reply));
  }
  void Get(GetItem request, Platform::Cloud::CloudReply<Item> reply) override {
    gets.Take(std::move(request), std::move(reply));
  }
  void BatchGetItems(BatchGet request, Platform::Cloud::CloudReply<BatchGetResult> reply) override {
    batchGets.Take(std::move(request), std::move(reply));
  }
  void Put(PutItem request, Platform::Cloud::CloudReply<Platform::Cloud::Nothing> reply) override {
    puts.Take(std::move(request), std::move(reply));
  }
  void Delete(DeleteItem request, Platform::Cloud::CloudReply<Platform::Cloud::Nothing> reply) override {
    deletes.Take(std::move(request), std::move(reply));
  }
  void QueryItems(Query request, Platform::Cloud::CloudReply<QueryResult> reply) override {
    queries.Take(std::move(request), std::move(reply));
  }
  void TransactWrite(std::vector<TransactItem> items,
                     Platform::Cloud::CloudReply<Platform::Cloud::Nothing> reply) override {
    // A whole transaction is one entry: three items written together give one request holding a
    // vector of three.
    transactions.Take(std::move(items), std::move(reply));
  }

  RecordedCalls<UpdateItem, Item> updates;
  // Without a script a Get succeeds with an empty Item and reports no error, so a test that needs
  // a row must script one.
  RecordedCalls<GetItem, Item> gets;
  RecordedCalls<BatchGet, BatchGetResult> batchGets;
  RecordedCalls<PutItem, Platform::Cloud::Nothing> puts;
  RecordedCalls<DeleteItem, Platform::Cloud::Nothing> deletes;
  RecordedCalls<Query, QueryResult> queries;
  RecordedCalls<std::vector<TransactItem>, Platform::Cloud::Nothing> transactions;
};

// The progress callbacks are left unnamed and are never called, so code under test sees only the
// final reply.
class RecordingStorage final : public Platform::Cloud::StorageService {
public:
  struct Get {
    std::string bucket, key;
    std::filesystem::path file;
  };
  void Put(PutObject request, Platform::Cloud::CloudReply<Platform::Cloud::Nothing> reply, Progress) override {
    puts.Take(std::move(request), std::move(reply));
  }
  void GetToFile(const std::string& bucket, const std::string& key, const std::filesystem::path& file,
                 Platform::Cloud::CloudReply<ObjectInfo> reply, Progress) override {
    // The target path is only recorded and no file is written, even on success. A script that
    // should leave a file behind can write it, as it receives the path in `file`.
    gets.Take({bucket, key, file}, std::move(reply));
  }
  void Head(const std::string& bucket, const std::string& key, Platform::Cloud::CloudReply<ObjectInfo> reply) override {
    heads.Take(bucket + "/" + key, std::move(reply));
  }
  void Delete(const std::string& bucket, const std::string& key,
              Platform::Cloud::CloudReply<Platform::Cloud::Nothing> reply) override {
    deletes.Take(bucket + "/" + key, std::move(reply));
  }
  std::string PublicAddress(const std::string& bucket, const std::string& key) const override {
    return "https://" + bucket + ".example/" + key;
  }

  RecordedCalls<PutObject, Platform::Cloud::Nothing> puts;
  RecordedCalls<Get, ObjectInfo> gets;
  RecordedCalls<std::string, ObjectInfo> heads;
  RecordedCalls<std::string, Platform::Cloud::Nothing> deletes;
};

class RecordingQueue final : public Platform::Cloud::QueueService {
public:
  void Send(Message message, Platform::Cloud::CloudReply<std::string> reply) override {
    sent.Take(std::move(message), std::move(reply));
  }
  // Unless scripted, each send succeeds with an empty string as its value.
  RecordedCalls<Message, std::string> sent;
};

}  // namespace TestSupport
