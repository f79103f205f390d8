// 100 "GetLevelList_JS" requests for the newest page of 36 out of 500
// published levels, through a signed-in client and the embedded cloud (the
// call handed to the cloud thread, the level rows read and filtered by the
// function, the reply pumped on the main thread), next to the same page
// asked 100 times of a bare SQLite table of the same rows with one
// prepared SELECT. Reports both times per request and their ratio.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "cloud_functions/LevelFunctions.h"
#include "cloud_functions/LevelListFunctions.h"
#include "platform/cloud/local/LocalCloudClient.h"
#include "platform/cloud/local/LocalCloudServer.h"
#include "platform/cloud/local/SqliteDatabase.h"
#include "platform/engine/Application.h"
#include "platform/engine/MainThreadDispatcher.h"

namespace {

using Clock = std::chrono::steady_clock;
using Platform::Cloud::TableService;
using Platform::Cloud::Local::Caller;
using Platform::Cloud::Local::LocalCloudClient;
using Platform::Cloud::Local::LocalCloudServer;
using Platform::Cloud::Local::SqliteDatabase;
using Platform::Cloud::Local::SqliteStatement;
using Platform::Engine::MainThreadDispatcher;
using Value = TableService::AttributeValue;

constexpr int requests = 100;
constexpr int levels = 500;

// The process id in the name keeps two runs at the same time out of each other's folders.
std::filesystem::path Folder(const char* name) {
  return std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(::getpid()));
}

// Turns n into a date n minutes after the start of 2026-01-01: 499 gives 08:19 on the first day,
// 1440 gives 00:00 on the second. The zero-padded fields make text order equal to time order,
// which both sorts by creation_date rely on.
std::string Stamp(int n) {
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "2026-01-%02dT%02d:%02d:00.000Z", 1 + n / 1440, n / 60 % 24, n % 60);
  return stamp;
}
// Pads n to 32 uppercase hex digits, so 255 becomes thirty zeros and FF. Nothing is hashed; the
// text only has the length of an MD5 digest and differs for each level.
std::string Md5(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "%032X", n);
  return text;
}

// Makes a callback-style call synchronous. The callback writes into a local of this function, so
// the loop must not end before it has run; a call that never answers would keep it here forever.
template <class Answer, class Start>
Platform::Cloud::CloudResult<Answer> Await(LocalCloudServer& server, Start&& start) {
  std::optional<Platform::Cloud::CloudResult<Answer>> answer;
  start([&](const Platform::Cloud::CloudResult<Answer>& result) { answer = result; });
  while (!answer) {
    // The cloud thread has to finish first, since only then is there a reply for RunPending to
    // deliver on this thread.
    server.WaitUntilIdle();
    MainThreadDispatcher::RunPending();
  }
  return *answer;
}

// Built once before main, so composing the request costs the timed loop nothing. Type, order and
// page 0 match what the bare SELECT binds; changing one side alone would make the two timings
// cover different pages.
const std::string filter = nlohmann::json{
    {"version", "1.5.0"},
    {"listpage", 0},
    {"orderby", "CREATION_DATE"},
    {"random", false},
    {"storymode", false},
    {"eventID", 1},
    {"where",
     {{"type", "Platform_CLASSIC"},
      {"search", ""},
      {"by", ""},
      {"exactID", ""},
      {"include", nlohmann::json::array()},
      {"not", "INVALID"}}}}.dump();

// Sends the next request only after the previous answer has arrived, so the sum is made of whole
// round trips and not of overlapping ones.
double EmbeddedSeconds(LocalCloudServer& server, LocalCloudClient& client, std::size_t& rows) {
  const auto start = Clock::now();
  for (int i = 0; i < requests; ++i) {
    const auto answer = Await<Platform::Cloud::FunctionService::Response>(server, [&](auto reply) {
      client.Functions().Invoke({"GetLevelList_JS", "PROD", filter}, reply);
    });
    // Parsing the reply is part of the measured time. A failed answer counts as 0 rows, and only
    // the last request's count reaches the caller.
    rows = answer.Ok() ? nlohmann::json::parse(answer.value->payload).size() : 0;
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double BareSeconds(SqliteDatabase& database, std::size_t& rows) {
  // Prepared before the clock starts, so compiling the SQL is left out of the bare figure.
  SqliteStatement select(database,
                         "SELECT uuid, name, description, creator_id, username, md5, version, type, creation_date, "
                         "likes, plays, wins FROM levels WHERE published = 1 AND type = ?1 "
                         "ORDER BY creation_date DESC LIMIT 36 OFFSET ?2");
  const auto start = Clock::now();
  for (int i = 0; i < requests; ++i) {
    // SQLite refuses new bindings on a statement that has been stepped and not reset, so the reset
    // comes before both binds.
    select.Reset();
    select.Bind(1, std::string_view("Platform_CLASSIC"));
    select.Bind(2, std::int64_t{0});
    // Starting over for each request leaves the size of one page at the end, not the sum over 100
    // requests.
    rows = 0;
    while (select.Step()) ++rows;
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_HundredLevelLists(benchmark::State& state) {
  Platform::Engine::Application::MarkMainThread();
  const auto cloudFolder = Folder("tamble-bench-lists-");
  const auto bareFolder = Folder("tamble-bench-lists-sqlite-");
  // A folder left by an earlier process with the same id would still hold its tables, and the
  // plain CREATE TABLE below would fail on them.
  std::filesystem::remove_all(cloudFolder);
  std::filesystem::remove_all(bareFolder);
  // SQLite creates a missing database file but not a missing folder.
  std::filesystem::create_directories(bareFolder);
  double embedded = 0;
  double plain = 0;
  std::size_t embeddedRows = 0;
  std::size_t bareRows = 0;
  {
    // The server, the client and the bare database live in this inner block, so they are let go
    // before their folders are deleted at the end.
    LocalCloudServer::Options options;
    options.folder = cloudFolder / "cloud";
    auto server = std::make_shared<LocalCloudServer>(options);
    auto functions = std::make_shared<CloudFunctions::FunctionRegistry>();
    CloudFunctions::LevelListFunctions::Register(*functions);
    server->SetFunctionHost(functions);
    // The tables must be declared before the seeding below puts rows into them.
    CloudFunctions::LevelFunctions::DeclareTables(*server);
    SqliteDatabase bare(bareFolder / "bare.sqlite");
    bare.Execute(
        "CREATE TABLE levels(uuid TEXT PRIMARY KEY, name TEXT, description TEXT, creator_id TEXT, username TEXT, "
        "md5 TEXT, version TEXT, type TEXT, creation_date TEXT, likes INTEGER, plays INTEGER, wins INTEGER, "
        "published INTEGER)");
    // With published fixed, this index already holds the rows in date order, so SQLite can walk it
    // backwards and stop after 36 matches instead of sorting all 500.
    bare.Execute("CREATE INDEX levels_by_date ON levels(published, creation_date)");
    SqliteStatement insert(bare,
                           "INSERT INTO levels VALUES(?1, ?2, 'd', 'c', 'Ann', ?3, '1005000', "
                           "'Platform_CLASSIC', ?4, 0, 0, 0, 1)");
    server->RunOnCloudThread([&] {
      for (int n = 0; n < levels; ++n) {
        const std::string key = "levels/c/L" + std::to_string(n) + ".lvl";
        // Attribute values carry a type tag, S for text and N for numbers, and numbers are written
        // as text too. Apart from event, which the bare table lacks, the fields hold the same
        // values as the bare rows.
        server->Tables().Put(Caller::Cloud(), {CloudFunctions::LevelFunctions::levelsTable,
                                               {{"uuid", Value{{"S", key}}},
                                                {"name", Value{{"S", "Level"}}},
                                                {"description", Value{{"S", "d"}}},
                                                {"creator_id", Value{{"S", "c"}}},
                                                {"username", Value{{"S", "Ann"}}},
                                                {"md5", Value{{"S", Md5(n)}}},
                                                {"version", Value{{"S", "1005000"}}},
                                                {"type", Value{{"S", "Platform_CLASSIC"}}},
                                                {"creation_date", Value{{"S", Stamp(n)}}},
                                                {"likes", Value{{"N", "0"}}},
                                                {"plays", Value{{"N", "0"}}},
                                                {"wins", Value{{"N", "0"}}},
                                                {"event", Value{{"N", "1"}}},
                                                {"published", Value{{"N", "1"}}}},
                                               {}});
      }
    });
    // Same keys, digests and dates as the cloud rows, so the newest page is L499 down to L464 in
    // this table as well.
    for (int n = 0; n < levels; ++n) {
      insert.Reset();
      insert.Bind(1, "levels/c/L" + std::to_string(n) + ".lvl");
      insert.Bind(2, std::string_view("Level"));
      insert.Bind(3, Md5(n));
      insert.Bind(4, Stamp(n));
      insert.Run();
    }
    LocalCloudClient client(server, cloudFolder / "player");
    // Fetching the identity here keeps that work out of the first timed request. The answer itself
    // is not used.
    Await<std::string>(*server, [&](auto reply) { client.Identity().GetIdentityId(reply); });
    for (auto _ : state) {
      embedded += EmbeddedSeconds(*server, client, embeddedRows);
      plain += BareSeconds(bare, bareRows);
    }
    // Lets outstanding cloud work finish and runs what it posted while the server and client still
    // exist.
    server->WaitUntilIdle();
    MainThreadDispatcher::RunPending();
  }
  // Each iteration makes 100 requests per side, so 0.5 seconds in one iteration comes out as 5 ms
  // per list.
  const double runs = static_cast<double>(state.iterations()) * requests;
  state.counters["embedded_ms_per_list"] = embedded / runs * 1e3;
  state.counters["sqlite_ms_per_list"] = plain / runs * 1e3;
  state.counters["embedded_per_sqlite"] = embedded / plain;
  // Shows the page size only if both sides returned equally many rows; 0 means they disagreed or
  // the last cloud request failed, and the times should not be compared.
  state.counters["rows"] = static_cast<double>(embeddedRows == bareRows ? embeddedRows : 0);
  std::filesystem::remove_all(cloudFolder);
  std::filesystem::remove_all(bareFolder);
}
// Wall time is needed because the work on the cloud thread does not show in this thread's CPU
// time. One iteration is enough, as it already averages 100 requests.
BENCHMARK(BM_HundredLevelLists)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
