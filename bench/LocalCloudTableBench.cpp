// 1000 ADD updates of one number through the embedded cloud's table (the
// request handed to the cloud thread, served in its own SQLite transaction
// with the expression parsed and bound, the answer dispatched to the main
// thread and pumped there, one after the other), next to the same 1000
// additions as bare prepared SQLite UPDATE statements on a database with the
// same settings (WAL, synchronous NORMAL). Reports both times per update and
// their ratio.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "platform/cloud/local/LocalCloudServer.h"
#include "platform/cloud/local/SqliteDatabase.h"
#include "platform/engine/Application.h"
#include "platform/engine/MainThreadDispatcher.h"

namespace {

using Clock = std::chrono::steady_clock;
using Platform::Cloud::TableService;
using Platform::Cloud::Local::Caller;
using Platform::Cloud::Local::LocalCloudServer;
using Platform::Cloud::Local::SqliteDatabase;
using Platform::Cloud::Local::SqliteStatement;
using Platform::Engine::MainThreadDispatcher;
using Value = TableService::AttributeValue;

constexpr int updates = 1000;

std::filesystem::path Folder(const char* name) {
  return std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(::getpid()));
}

double EmbeddedSeconds(LocalCloudServer& server) {
  TableService::UpdateItem add;
  add.tableName = "KQ_Counters";
  add.key = {{"name", Value{{"S", "plays"}}}};
  add.expressions = {"ADD #c :one", "", {{"#c", "count"}}, {{":one", Value{{"N", "1"}}}}};
  int answered = 0;
  const auto start = Clock::now();
  for (int i = 0; i < updates; ++i) {
    server.Post([&] {
      auto result = server.Tables().Update(Caller::Cloud(), add);
      MainThreadDispatcher::Post([&answered, ok = result.Ok()] { answered += ok ? 1 : 0; });
    });
    const int wanted = i + 1;
    while (answered < wanted) {
      server.WaitUntilIdle();
      MainThreadDispatcher::RunPending();
    }
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double BareSeconds(SqliteDatabase& database) {
  SqliteStatement update(database, "UPDATE counters SET count = count + 1 WHERE name = ?1");
  const auto start = Clock::now();
  for (int i = 0; i < updates; ++i) {
    update.Reset();
    update.Bind(1, std::string_view("plays"));
    update.Run();
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_ThousandAddUpdates(benchmark::State& state) {
  Platform::Engine::Application::MarkMainThread();
  const auto cloudFolder = Folder("tamble-bench-cloud-");
  const auto bareFolder = Folder("tamble-bench-sqlite-");
  std::filesystem::remove_all(cloudFolder);
  std::filesystem::remove_all(bareFolder);
  LocalCloudServer::Options options;
  options.folder = cloudFolder;
  LocalCloudServer server(options);
  server.DeclareTable({"KQ_Counters", "name", "", {}});
  std::filesystem::create_directories(bareFolder);
  SqliteDatabase bare(bareFolder / "bare.sqlite");
  bare.Execute("CREATE TABLE counters(name TEXT PRIMARY KEY, count INTEGER NOT NULL)");
  bare.Execute("INSERT INTO counters VALUES('plays', 0)");

  double embedded = 0;
  double plain = 0;
  for (auto _ : state) {
    embedded += EmbeddedSeconds(server);
    plain += BareSeconds(bare);
  }
  const double runs = static_cast<double>(state.iterations()) * updates;
  state.counters["embedded_us_per_update"] = embedded / runs * 1e6;
  state.counters["sqlite_us_per_update"] = plain / runs * 1e6;
  state.counters["embedded_per_sqlite"] = embedded / plain;
  server.WaitUntilIdle();
  std::filesystem::remove_all(cloudFolder);
  std::filesystem::remove_all(bareFolder);
}
BENCHMARK(BM_ThousandAddUpdates)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
