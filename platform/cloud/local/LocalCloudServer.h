// The embedded cloud behind every local player: one SQLite database in the
// cloud folder (identities, tables, datasets, object rows, messages) with
// the object files beside it, served on the cloud's own thread in arrival
// order. Several processes may each run one over the same folder; SQLite's
// locks and busy timeout keep their writes apart.
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/cloud/Credentials.h"
#include "platform/cloud/FunctionHost.h"
#include "platform/cloud/local/Caller.h"
#include "platform/cloud/local/IdentityStore.h"
#include "platform/cloud/local/ObjectStore.h"
#include "platform/cloud/local/SqliteDatabase.h"
#include "platform/cloud/local/SyncStore.h"
#include "platform/cloud/local/TableStore.h"

namespace Platform::Cloud::Local {

struct PrivilegedServices;

class LocalCloudServer {
public:
  static constexpr const char* databaseFile = "cloud.sqlite";

  struct Options {
    std::filesystem::path folder;
    std::string region = "us-east-2";
    std::string publicBaseUrl;
    CloudClock clock;  // none: the system clock
  };

  // Throws SqliteError when the database cannot be opened or is damaged.
  explicit LocalCloudServer(Options options);

  // The server on the folder's database; a damaged one (truncated, its
  // header overwritten) is moved aside with its "-wal" and "-shm" files as
  // "cloud.sqlite.damaged-<UTC time>" (the object files stay) and a fresh
  // one is started. `prepare` runs on the server before it is answered (and
  // again on the fresh one). The kept file's name, when one was kept, goes
  // into `keptAside`.
  static std::shared_ptr<LocalCloudServer> OpenOrRecover(const Options& options,
                                                         const std::function<void(LocalCloudServer&)>& prepare = {},
                                                         std::string* keptAside = nullptr);
  ~LocalCloudServer();
  LocalCloudServer(const LocalCloudServer&) = delete;
  LocalCloudServer& operator=(const LocalCloudServer&) = delete;

  // Thread-safe: queues work for the cloud thread.
  void Post(std::function<void()> work);
  // Blocks until everything posted so far has run (tests and shutdown).
  void WaitUntilIdle();
  // Runs the work on the cloud thread and waits for it (set-up and tests).
  void RunOnCloudThread(const std::function<void()>& work);

  void SetFunctionHost(std::shared_ptr<FunctionHost> host);
  void DeclareTable(TableSchema schema);

  // The rest runs on the cloud thread only.
  // The identity a token belongs to; none for an unknown token.
  std::optional<std::string> Authenticate(const std::string& token) { return identities_->Authenticate(token); }
  // A new identity ("<region>:" + UUID) with a fresh 256-bit token, of which
  // only the SHA-256 is stored.
  Credentials CreateIdentity() { return identities_->Create(); }
  // The identity, its token and its datasets go (inside the running transaction).
  void DeleteAccount(const std::string& identityId);

  TableStore& Tables() { return *tables_; }
  SyncStore& Datasets() { return *sync_; }
  ObjectStore& Objects() { return *objects_; }
  SqliteDatabase& Database() { return *database_; }
  const Options& Settings() const { return options_; }

  CloudResult<FunctionService::Response> Invoke(const Caller& caller, const FunctionService::Invocation& request);
  // Stores the message with its sender; the queue's consumer runs right after.
  CloudResult<std::string> Send(const Caller& caller, const QueueService::Message& message);

private:
  // The cloud thread's queue, shared with the thread so that it outlives a
  // server whose last owner lets go on the cloud thread itself.
  struct WorkQueue {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> work;
    bool busy = false;
    bool stopping = false;
  };
  static void Loop(const std::shared_ptr<WorkQueue>& queue);
  void RunConsumer(const std::string& messageId, const std::string& sender, const QueueService::Message& message);
  std::chrono::system_clock::time_point Now() const;
  // What the cloud's code gets for a call on behalf of the identity.
  FunctionContext ContextFor(const std::string& callerId);

  Options options_;
  std::unique_ptr<SqliteDatabase> database_;
  std::unique_ptr<IdentityStore> identities_;
  std::unique_ptr<TableStore> tables_;
  std::unique_ptr<SyncStore> sync_;
  std::unique_ptr<ObjectStore> objects_;
  std::unique_ptr<PrivilegedServices> privileged_;
  std::shared_ptr<FunctionHost> host_;

  std::shared_ptr<WorkQueue> queue_ = std::make_shared<WorkQueue>();
  std::thread thread_;
};

}  // namespace Platform::Cloud::Local
