// Two game processes sharing one cloud folder: each adds 1 two hundred
// times to one number through its own embedded cloud, and no addition is
// lost. The workers are this test program again, run with a filter that
// picks the worker test alone.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>

#include "platform/cloud/local/LocalCloudServer.h"

// The parent test starts the workers through Spawn, and both sides use Open, so they agree on the
// folder and the table. The folder's path travels to the workers in an environment variable, and
// their exit status brings a failed assertion back. The parent reads the total only after both
// have ended.
extern char** environ;

namespace {

using Platform::Cloud::TableService;
using Platform::Cloud::Local::Caller;
using Platform::Cloud::Local::LocalCloudServer;
using Value = TableService::AttributeValue;

constexpr const char* folderVariable = "TAMBLE_TEST_SHARED_CLOUD";
constexpr int additions = 200;

std::unique_ptr<LocalCloudServer> Open(const std::filesystem::path& folder) {
  LocalCloudServer::Options options;
  options.folder = folder;
  auto server = std::make_unique<LocalCloudServer>(options);
  server->DeclareTable({"KQ_Counters", "name", "", {}});
  return server;
}

// The request carries only the step, never a value read earlier, so the sum is worked out where
// the row is stored. ADD counts a missing attribute as 0, so no row has to be seeded.
TableService::UpdateItem AddOne() {
  TableService::UpdateItem add;
  add.tableName = "KQ_Counters";
  add.key = {{"name", Value{{"S", "plays"}}}};
  add.expressions = {"ADD #c :one", "", {{"#c", "count"}}, {{":one", Value{{"N", "1"}}}}};
  return add;
}

// The child inherits `environ`, so the folder variable must be set before this call.
pid_t Spawn() {
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string filter = "--gtest_filter=TwoProcesses.DISABLED_Worker";
  // The DISABLED_ prefix keeps the worker out of ordinary runs; without this flag the filter alone
  // would run nothing.
  std::string disabled = "--gtest_also_run_disabled_tests";
  std::string brief = "--gtest_brief=1";
  char* argv[] = {self.data(), filter.data(), disabled.data(), brief.data(), nullptr};
  pid_t pid = 0;
  EXPECT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, environ), 0);
  return pid;
}

}  // namespace

TEST(TwoProcesses, DISABLED_Worker) {
  const char* folder = std::getenv(folderVariable);
  ASSERT_NE(folder, nullptr);
  auto server = Open(folder);
  for (int i = 0; i < additions; ++i) {
    server->RunOnCloudThread([&] {
      // A failed ASSERT leaves only this lambda and the loop goes on, but the process still exits
      // non-zero.
      const auto result = server->Tables().Update(Caller::Cloud(), AddOne());
      ASSERT_TRUE(result.Ok()) << result.error.message;
    });
  }
}

TEST(TwoProcesses, AddOneTwoHundredTimesEachAndEndAtFourHundred) {
  const auto folder = std::filesystem::temp_directory_path() / ("tamble-shared-cloud-" + std::to_string(::getpid()));
  // A count left by an earlier run under the same process id would spoil the total.
  std::filesystem::remove_all(folder);
  Open(folder).reset();  // the database exists before the workers race for it
  ::setenv(folderVariable, folder.c_str(), 1);
  const pid_t first = Spawn();
  const pid_t second = Spawn();
  ::unsetenv(folderVariable);
  for (const pid_t worker : {first, second}) {
    int status = 0;
    ASSERT_EQ(::waitpid(worker, &status, 0), worker);
    // WEXITSTATUS means something only after a normal exit, so a worker killed by a signal fails
    // here too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "worker status " << status;
  }
  auto server = Open(folder);
  server->RunOnCloudThread([&] {
    const auto item = server->Tables().Get(Caller::Cloud(), {"KQ_Counters", {{"name", Value{{"S", "plays"}}}}, "", {}});
    ASSERT_TRUE(item.Ok());
    // Numbers are held as text, so the expected value is "400".
    EXPECT_EQ(item.value->at("count"), (Value{{"N", std::to_string(2 * additions)}}));
  });
  // The server is let go before its folder is deleted.
  server.reset();
  std::filesystem::remove_all(folder);
}
