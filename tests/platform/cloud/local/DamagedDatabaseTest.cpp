// A cloud folder whose database was damaged (cut short, its header written
// over) starts a fresh cloud: the damaged file is kept aside beside it and
// the object files stay.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/cloud/local/LocalCloudServer.h"
#include "platform/engine/AtomicFile.h"

namespace {

using Platform::Cloud::Local::Caller;
using Platform::Cloud::Local::LocalCloudServer;
using Platform::Cloud::Local::SqliteError;

class DamagedDatabase : public ::testing::TestWithParam<const char*> {
protected:
  void SetUp() override {
    folder =
        std::filesystem::temp_directory_path() / ("tamble-damaged-" + std::to_string(::getpid()) + "-" + GetParam());
    std::filesystem::remove_all(folder);
    options.folder = folder;
    // A database of several pages and an object beside it.
    auto server = std::make_shared<LocalCloudServer>(options);
    server->DeclareTable({"T", "id", "", {}});
    server->RunOnCloudThread([&] {
      for (int row = 0; row < 200; ++row)
        ASSERT_TRUE(
            server->Tables()
                .Put(Caller::Cloud(),
                     {"T", {{"id", {{"S", std::to_string(row)}}}, {"text", {{"S", std::string(200, 'x')}}}}, {}})
                .Ok());
      Platform::Cloud::StorageService::PutObject put;
      put.key = "levels/someone/L.lvl";
      put.bytes = "level bytes";
      ASSERT_TRUE(server->Objects().Put(Caller::Cloud(), put).Ok());
    });
    server->WaitUntilIdle();
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  void Damage(const std::string& how) {
    const auto database = folder / LocalCloudServer::databaseFile;
    if (how == "truncated") {
      std::filesystem::resize_file(database, std::filesystem::file_size(database) / 3);
    } else {
      std::fstream file(database, std::ios::in | std::ios::out | std::ios::binary);
      const std::string garbage(100, '\x5a');
      file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
  }

  std::filesystem::path folder;
  LocalCloudServer::Options options;
};

TEST_P(DamagedDatabase, IsKeptAsideAndAFreshCloudStarts) {
  Damage(GetParam());
  const auto database = folder / LocalCloudServer::databaseFile;
  const std::string damagedBytes = Platform::Engine::AtomicFile::Read(database).value_or("");
  EXPECT_THROW(LocalCloudServer{options}, SqliteError) << "the damage is found at the start, not in a request";

  std::string kept;
  int prepared = 0;
  const auto server = LocalCloudServer::OpenOrRecover(
      options,
      [&](LocalCloudServer& fresh) {
        ++prepared;
        fresh.DeclareTable({"T", "id", "", {}});
      },
      &kept);
  ASSERT_TRUE(server);
  EXPECT_TRUE(kept.starts_with("cloud.sqlite.damaged-")) << kept;
  EXPECT_EQ(Platform::Engine::AtomicFile::Read(folder / kept), damagedBytes) << "the damaged file is kept whole";
  EXPECT_EQ(prepared, 1);
  EXPECT_EQ(Platform::Engine::AtomicFile::Read(folder / "levels/someone/L.lvl"), "level bytes");
  server->RunOnCloudThread([&] {
    EXPECT_TRUE(server->Tables().Put(Caller::Cloud(), {"T", {{"id", {{"S", "new"}}}}, {}}).Ok());
    EXPECT_TRUE(server->CreateIdentity().identityId.starts_with("us-east-2:"));
  });

  // A sound database is left where it is.
  server->WaitUntilIdle();
  std::string again;
  EXPECT_TRUE(LocalCloudServer::OpenOrRecover(options, {}, &again));
  EXPECT_EQ(again, "");
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedDatabase, ::testing::Values("truncated", "overwritten"));

// Damage that only a request finds, on the cloud thread while the cloud is
// prepared, reaches the caller as well: the database is set aside and a
// fresh cloud prepared, where the caller used to wait for ever.
TEST(CloudThreadFault, ComesBackToTheCallerWhichSetsTheDatabaseAside) {
  const auto folder = std::filesystem::temp_directory_path() / ("tamble-cloud-fault-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  LocalCloudServer::Options options;
  options.folder = folder;
  {
    LocalCloudServer server(options);
    EXPECT_THROW(server.RunOnCloudThread([] { throw SqliteError("database disk image is malformed"); }), SqliteError);
    int served = 0;
    server.RunOnCloudThread([&] { ++served; });
    EXPECT_EQ(served, 1) << "the cloud thread serves on after the fault";
  }
  int prepared = 0;
  std::string kept;
  const auto server = LocalCloudServer::OpenOrRecover(
      options,
      [&](LocalCloudServer& fresh) {
        if (prepared++ == 0) fresh.RunOnCloudThread([] { throw SqliteError("database disk image is malformed"); });
      },
      &kept);
  ASSERT_TRUE(server);
  EXPECT_EQ(prepared, 2);
  EXPECT_TRUE(kept.starts_with("cloud.sqlite.damaged-")) << kept;
  std::filesystem::remove_all(folder);
}

}  // namespace
