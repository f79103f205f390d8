/*
 * Runs the cloud on one worker thread that takes closures from the front of a queue, one at a
 * time. The stores are not locked here but rely on being used from that thread, which is why
 * set-up calls go through RunOnCloudThread. Invoke runs a function and Send stores a message, each
 * in a database transaction; a committed message then goes to RunConsumer. Construction checks the
 * database, builds the stores on it and starts the thread last.
 */
#include "platform/cloud/local/LocalCloudServer.h"

#include <condition_variable>
#include <ctime>
#include <exception>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/cloud/Uuid.h"
#include "platform/cloud/local/AccessRules.h"
#include "platform/cloud/local/CloudErrors.h"
#include "platform/cloud/local/PrivilegedServices.h"
#include "platform/engine/Log.h"

namespace Platform::Cloud::Local {
namespace {

constexpr const char* functionQualifier = "PROD";
// 6 * 1,048,576 = 6,291,456 bytes; a payload of exactly that size still passes, one byte more is
// refused.
constexpr std::size_t maxPayloadBytes = 6u << 20;  // the service's limit on a request payload

std::int64_t Milliseconds(std::chrono::system_clock::time_point time) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

}  // namespace

LocalCloudServer::LocalCloudServer(Options options) : options_(std::move(options)) {
  std::filesystem::create_directories(options_.folder);
  database_ = std::make_unique<SqliteDatabase>(options_.folder / databaseFile);
  {
    // A damaged file often opens; its pages fail later, in the middle of a request.
    SqliteStatement check(*database_, "PRAGMA quick_check");
    // SQLite answers with the single row "ok" for a sound file and otherwise with a row per
    // problem, so the first row is enough to decide and to name the damage.
    const std::string verdict = check.Step() ? check.Text(0) : std::string("no answer");
    if (verdict != "ok") throw SqliteError("the cloud database is damaged: " + verdict);
  }
  identities_ = std::make_unique<IdentityStore>(*database_, options_.region, options_.clock);
  database_->Execute(
      "CREATE TABLE IF NOT EXISTS messages(id TEXT PRIMARY KEY, queue TEXT NOT NULL, body TEXT NOT NULL, "
      "attributes TEXT NOT NULL, sender TEXT NOT NULL, sent_ms INTEGER NOT NULL)");
  tables_ = std::make_unique<TableStore>(*database_);
  sync_ = std::make_unique<SyncStore>(*database_);
  objects_ = std::make_unique<ObjectStore>(*database_, options_.folder, options_.publicBaseUrl);
  privileged_ = std::make_unique<PrivilegedServices>(*this);
  tables_->Declare({AccessRules::usersTable, AccessRules::userKey, "", {}});
  // Runs inside the write's transaction, on the cloud thread.
  tables_->SetWriteCheck([this](const Caller& caller, const std::string& table,
                                const std::optional<TableService::Item>& before,
                                const TableService::Item& after) -> AccessRules::Refusal {
    // An empty refusal lets the write through, so until a host is set this check holds nothing
    // back.
    if (!host_) return std::nullopt;
    FunctionContext context = ContextFor(caller.identityId);
    return host_->CheckClientWrite(table, before ? &*before : nullptr, after, context);
  });
  // Started last, so a throw from the steps above never leaves a running thread behind. The thread
  // gets its own copy of the queue pointer and not the server, which lets Loop finish even after
  // the server is gone.
  thread_ = std::thread([queue = queue_] { Loop(queue); });
}

// Tries once, and after a SqliteError sets the file aside and tries once more; a second failure
// goes to the caller, as does any other kind of exception. The server that failed is already
// destroyed when the handler runs, so this process has let go of the database before it is
// renamed.
std::shared_ptr<LocalCloudServer> LocalCloudServer::OpenOrRecover(const Options& options,
                                                                  const std::function<void(LocalCloudServer&)>& prepare,
                                                                  std::string* keptAside) {
  const auto open = [&] {
    auto server = std::make_shared<LocalCloudServer>(options);
    if (prepare) prepare(*server);
    return server;
  };
  try {
    return open();
  } catch (const SqliteError&) {
    const std::filesystem::path database = options.folder / databaseFile;
    std::error_code failed;
    // With no database file there is nothing to set aside, so the fault lies elsewhere, for
    // example in a folder that cannot be used, and a second try would not help.
    if (!std::filesystem::exists(database, failed)) throw;
    const std::time_t seconds = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    std::string kept = std::string(databaseFile) + ".damaged-" + stamp;
    // Two recoveries within the same second share a stamp; the later one gets "-2", then "-3", so
    // an earlier kept file is not replaced by the rename.
    for (int attempt = 2; std::filesystem::exists(options.folder / kept, failed); ++attempt)
      kept = std::string(databaseFile) + ".damaged-" + stamp + "-" + std::to_string(attempt);
    std::filesystem::rename(database, options.folder / kept);
    // The companions have to leave with their database: SQLite finds them by name and would
    // otherwise meet an old write-ahead log beside the fresh file. The suffix goes after the whole
    // kept name, so the set can still be opened together.
    for (const char* companion : {"-wal", "-shm"}) {
      const auto file = options.folder / (std::string(databaseFile) + companion);
      if (std::filesystem::exists(file, failed)) std::filesystem::rename(file, options.folder / (kept + companion));
    }
    if (keptAside) *keptAside = kept;
    return open();
  }
}

LocalCloudServer::~LocalCloudServer() {
  {
    // The flag is set under the mutex so that the thread cannot miss it between testing its
    // condition and going to sleep. Work already queued is still served, because Loop leaves only
    // when the queue is empty.
    std::lock_guard lock(queue_->mutex);
    queue_->stopping = true;
  }
  queue_->wake.notify_all();
  // The last owner may let go on the cloud thread itself, from inside a
  // request; the thread then ends on its own once that request returns.
  if (std::this_thread::get_id() == thread_.get_id())
    thread_.detach();
  else
    thread_.join();
}

void LocalCloudServer::Post(std::function<void()> work) {
  {
    std::lock_guard lock(queue_->mutex);
    queue_->work.push_back(std::move(work));
  }
  queue_->wake.notify_one();
}

void LocalCloudServer::WaitUntilIdle() {
  std::unique_lock lock(queue_->mutex);
  // An empty queue is not enough, since the last item is taken out before it runs; busy covers
  // that gap. Never call this from the cloud thread: the work that calls it keeps busy set, and
  // the wait would not end.
  queue_->idle.wait(lock, [this] { return queue_->work.empty() && !queue_->busy; });
}

void LocalCloudServer::RunOnCloudThread(const std::function<void()>& work) {
  // Work posted from the cloud thread would wait behind the very request that is waiting for it,
  // so it runs in place. Its exceptions then reach the caller directly.
  if (std::this_thread::get_id() == thread_.get_id()) {
    work();
    return;
  }
  std::mutex doneMutex;
  std::condition_variable doneSignal;
  bool done = false;
  // A fault in the work is the caller's: it comes back to it (a damaged
  // database is set aside that way), and the caller is never left waiting.
  std::exception_ptr fault;
  // Capturing the locals by reference holds because this function does not return before done is
  // set.
  Post([&] {
    try {
      work();
    } catch (...) {
      fault = std::current_exception();
    }
    // The signal is given while the mutex is held: the caller cannot leave its wait, and so
    // destroy the mutex and the condition variable on its stack, until this lock is released. The
    // fault is stored before done is set, so the caller reads it complete.
    std::lock_guard lock(doneMutex);
    done = true;
    doneSignal.notify_all();
  });
  std::unique_lock lock(doneMutex);
  doneSignal.wait(lock, [&] { return done; });
  if (fault) std::rethrow_exception(fault);
}

void LocalCloudServer::Loop(const std::shared_ptr<WorkQueue>& queue) {
  while (true) {
    std::function<void()> work;
    {
      std::unique_lock lock(queue->mutex);
      queue->wake.wait(lock, [&] { return queue->stopping || !queue->work.empty(); });
      if (queue->work.empty()) return;  // stopping, with nothing left to serve
      work = std::move(queue->work.front());
      queue->work.pop_front();
      // Set under the same lock that removes the item, so WaitUntilIdle never sees an empty queue
      // with busy false while work is still to run.
      queue->busy = true;
    }
    try {
      work();
    } catch (const std::exception& fault) {
      Platform::Engine::Log::Write(Platform::Engine::Log::Type::Error, std::string("Local cloud: ") + fault.what());
    }
    // What the work held (a session, and through it the server) is let go
    // before anyone is told the cloud is idle.
    work = nullptr;
    {
      std::lock_guard lock(queue->mutex);
      queue->busy = false;
      if (queue->work.empty()) queue->idle.notify_all();
    }
  }
}

void LocalCloudServer::SetFunctionHost(std::shared_ptr<FunctionHost> host) {
  // Swapped on the cloud thread, between requests, so one request does not start with one host and
  // end with another. Capturing by reference is enough because the call waits.
  RunOnCloudThread([&] { host_ = std::move(host); });
}

void LocalCloudServer::DeclareTable(TableSchema schema) {
  RunOnCloudThread([&] { tables_->Declare(std::move(schema)); });
}

FunctionContext LocalCloudServer::ContextFor(const std::string& callerId) {
  // The clock callback holds this server's bare pointer and the services belong to the server, so
  // a context must not outlive it.
  return {callerId, [this] { return Now(); }, privileged_->table, privileged_->storage, privileged_->queue,
          {},       &privileged_->accounts};
}

void LocalCloudServer::DeleteAccount(const std::string& identityId) {
  sync_->DeleteAll(identityId);
  identities_->Delete(identityId);
}

std::chrono::system_clock::time_point LocalCloudServer::Now() const {
  return options_.clock ? options_.clock() : std::chrono::system_clock::now();
}

CloudResult<FunctionService::Response> LocalCloudServer::Invoke(const Caller& caller,
                                                                const FunctionService::Invocation& request) {
  using Result = CloudResult<FunctionService::Response>;
  // A wrong qualifier, an absent host and, further down, a name the host does not know give the
  // same error, so a caller cannot tell them apart.
  if (request.qualifier != functionQualifier || !host_)
    return Result::Failure(Errors::resourceNotFound,
                           "Function not found: " + request.functionName + ":" + request.qualifier);
  if (request.payload.size() > maxPayloadBytes)
    return Result::Failure("RequestTooLargeException", "the request payload is larger than 6 MiB");
  FunctionContext context = ContextFor(caller.identityId);
  FunctionService::Response response;
  try {
    // Leaving this block without Commit, by the early return or an exception, drops what the
    // function wrote.
    SqliteTransaction transaction(*database_);
    auto answer = host_->Call(request.functionName, request.payload, context);
    if (!answer)
      return Result::Failure(Errors::resourceNotFound,
                             "Function not found: " + request.functionName + ":" + request.qualifier);
    response = std::move(*answer);
    // A function that reports an error keeps none of its writes.
    if (response.functionError.empty()) transaction.Commit();
  } catch (const std::exception& fault) {
    // A throwing function still counts as a served call: the result is a success whose
    // functionError is set, so callers must look at both. A fault with the text "boom" gives the
    // payload {"errorMessage":"boom"}.
    response.functionError = "Unhandled";
    response.payload = nlohmann::json{{"errorMessage", fault.what()}}.dump();
  }
  // Lines logged through the context come before the host's own log, and they are kept when the
  // function failed too.
  response.logResult = context.log + response.logResult;
  return Result::Success(std::move(response));
}

CloudResult<std::string> LocalCloudServer::Send(const Caller& caller, const QueueService::Message& message) {
  return Serve<std::string>([&] {
    if (const auto refusal = AccessRules::Message(caller, message))
      throw CloudFailure(Errors::storageAccessDenied, *refusal);
    if (message.queueUrl.empty()) throw CloudFailure("AWS.SimpleQueueService.NonExistentQueue", "no queue address");
    std::string sender = caller.identityId;
    // A client is always recorded under its own identity, whatever its attributes say. Privileged
    // code sends on behalf of a player and names that player in the attribute; without it the
    // sender is the empty string.
    if (caller.privileged) {
      const auto named = message.stringAttributes.find("cognitoid");
      sender = named == message.stringAttributes.end() ? "" : named->second;
    }
    const std::string id = NewUuid();
    SqliteTransaction transaction(*database_);
    SqliteStatement insert(*database_,
                           "INSERT INTO messages(id, queue, body, attributes, sender, sent_ms) "
                           "VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
    insert.Bind(1, id)
        .Bind(2, message.queueUrl)
        .Bind(3, message.body)
        .Bind(4, nlohmann::json(message.stringAttributes).dump())
        .Bind(5, sender)
        .Bind(6, Milliseconds(Now()));
    insert.Run();
    // Registered before Commit so that the consumer starts only for a message that is really
    // stored. The id, sender and message are captured by value, so the callback does not depend on
    // the caller's variables.
    database_->AfterCommit([this, id, sender, message] { RunConsumer(id, sender, message); });
    transaction.Commit();
    return id;
  });
}

// The consumer works in a transaction of its own, apart from the one that stored the message. If
// it throws, its writes are dropped and a warning is logged, but the message row stays and nothing
// is retried here.
void LocalCloudServer::RunConsumer(const std::string& messageId, const std::string& sender,
                                   const QueueService::Message& message) {
  if (!host_) return;
  FunctionContext context = ContextFor(sender);
  try {
    SqliteTransaction transaction(*database_);
    host_->Consume(message.queueUrl, messageId, message, context);
    transaction.Commit();
  } catch (const std::exception& fault) {
    Platform::Engine::Log::Write(
        Platform::Engine::Log::Type::Warning,
        "Local cloud: the consumer of " + message.queueUrl + " failed on message " + messageId + ": " + fault.what());
  }
}

}  // namespace Platform::Cloud::Local
