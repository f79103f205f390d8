// The embedded cloud over a fresh cloud folder, with two players ("alice"
// and "bob": two data folders sharing it) signed in; requests are awaited
// by draining the cloud thread and pumping the main-thread dispatcher, so
// no test waits on the wall clock. Snapshot() reads every row of every
// table and every object file, so a test can show that a refused request
// changed nothing. Tests of the cloud's functions drive it too.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/cloud/local/AttributeValues.h"
#include "platform/cloud/local/LocalCloudClient.h"
#include "platform/cloud/local/LocalCloudServer.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/MainThreadDispatcher.h"

namespace TestSupport {

// Typed values, short for the tables of cases.
inline Platform::Cloud::TableService::AttributeValue N(long long n) { return Platform::Cloud::Local::NumberValue(n); }
inline Platform::Cloud::TableService::AttributeValue S(const std::string& s) {
  return Platform::Cloud::Local::TextValue(s);
}

class LocalCloudFixture : public ::testing::Test {
protected:
  using Server = Platform::Cloud::Local::LocalCloudServer;
  using Client = Platform::Cloud::Local::LocalCloudClient;
  using Item = Platform::Cloud::TableService::Item;
  using Value = Platform::Cloud::TableService::AttributeValue;

  void SetUp() override {
    static std::atomic<int> counter{0};
    root_ = std::filesystem::temp_directory_path() /
            ("tamble-cloud-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(root_);
    StartServer();
    alice = std::make_unique<Client>(server, DataFolder("alice"));
    bob = std::make_unique<Client>(server, DataFolder("bob"));
    aliceId = SignIn(*alice);
    bobId = SignIn(*bob);
  }

  void TearDown() override {
    alice.reset();
    bob.reset();
    StopServer();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  std::filesystem::path CloudFolder() const { return root_ / "cloud"; }
  std::filesystem::path DataFolder(const std::string& player) const { return root_ / player; }

  void StartServer() {
    Server::Options options;
    options.folder = CloudFolder();
    options.clock = [this] { return now; };
    server = std::make_shared<Server>(options);
  }
  void StopServer() {
    if (server) server->WaitUntilIdle();
    Platform::Engine::MainThreadDispatcher::RunPending();
    server.reset();
  }

  // Runs until the reply has come through the dispatcher.
  template <class Answer, class Start>
  Platform::Cloud::CloudResult<Answer> Await(Start&& start) {
    std::optional<Platform::Cloud::CloudResult<Answer>> answer;
    start([&](const Platform::Cloud::CloudResult<Answer>& result) { answer = result; });
    while (!answer) {
      server->WaitUntilIdle();
      Platform::Engine::MainThreadDispatcher::RunPending();
    }
    return *answer;
  }

  std::string SignIn(Client& client) {
    const auto id = Await<std::string>([&](auto reply) { client.Identity().GetIdentityId(reply); });
    EXPECT_TRUE(id.Ok()) << id.error.message;
    return id.value.value_or("");
  }

  // The cloud's own write, bound by no client rule.
  void SeedItem(const std::string& table, Item item) {
    server->RunOnCloudThread([&] {
      const auto result = server->Tables().Put(Platform::Cloud::Local::Caller::Cloud(), {table, std::move(item), {}});
      ASSERT_TRUE(result.Ok()) << result.error.message;
    });
  }
  void SeedObject(const std::string& key, const std::string& bytes, bool isPublic) {
    server->RunOnCloudThread([&] {
      Platform::Cloud::StorageService::PutObject put;
      put.key = key;
      put.bytes = bytes;
      put.access = isPublic ? Platform::Cloud::StorageService::Access::PublicRead
                            : Platform::Cloud::StorageService::Access::Private;
      const auto result = server->Objects().Put(Platform::Cloud::Local::Caller::Cloud(), put);
      ASSERT_TRUE(result.Ok()) << result.error.message;
    });
  }
  std::optional<Item> StoredItem(const std::string& table, const Item& key) {
    std::optional<Item> item;
    server->RunOnCloudThread([&] {
      const auto result = server->Tables().Get(Platform::Cloud::Local::Caller::Cloud(), {table, key, "", {}});
      if (result.Ok() && !result.value->empty()) item = *result.value;
    });
    return item;
  }
  static Item UserKey(const std::string& id) { return {{"userID", Value{{"S", id}}}}; }

  // Every row of every table and every object file, as text.
  std::map<std::string, std::vector<std::string>> Snapshot() {
    std::map<std::string, std::vector<std::string>> snapshot;
    server->WaitUntilIdle();
    server->RunOnCloudThread([&] {
      using Platform::Cloud::Local::SqliteStatement;
      std::vector<std::string> tables;
      SqliteStatement names(server->Database(), "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
      while (names.Step()) tables.push_back(names.Text(0));
      for (const auto& table : tables) {
        SqliteStatement rows(server->Database(), "SELECT * FROM \"" + table + "\"");
        auto& into = snapshot["table " + table];
        while (rows.Step()) {
          std::string row;
          for (int column = 0; column < rows.Columns(); ++column) row += rows.Text(column) + "\x1f";
          into.push_back(row);
        }
        std::sort(into.begin(), into.end());
      }
    });
    auto& files = snapshot["files"];
    for (const auto& entry : std::filesystem::recursive_directory_iterator(CloudFolder())) {
      if (!entry.is_regular_file()) continue;
      const std::string name = std::filesystem::relative(entry.path(), CloudFolder()).string();
      if (name.starts_with(Server::databaseFile)) continue;
      files.push_back(name + "=" + Platform::Engine::AtomicFile::Read(entry.path()).value_or("?"));
    }
    std::sort(files.begin(), files.end());
    return snapshot;
  }

  // A request that must be refused with `code` and leave every row and object as it was.
  void ExpectRefused(const std::string& what, const std::function<Platform::Cloud::CloudError()>& request,
                     const std::string& code) {
    const auto before = Snapshot();
    EXPECT_EQ(request().code, code) << what;
    EXPECT_EQ(Snapshot(), before) << what;
  }

  std::chrono::system_clock::time_point now =
      std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));
  std::shared_ptr<Server> server;
  std::unique_ptr<Client> alice;
  std::unique_ptr<Client> bob;
  std::string aliceId;
  std::string bobId;

private:
  std::filesystem::path root_;
};

}  // namespace TestSupport
