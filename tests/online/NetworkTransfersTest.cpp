// The front door's storage operations on the embedded cloud: the log upload
// is private and under the player's own prefix, a download issued before
// the services are set up waits in the call buffer, and unpublishing names
// the level and the caller.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "online/NetworkManager.h"
#include "online/support/EngineLogCapture.h"
#include "online/support/OnlineCloudFixture.h"
#include "platform/cloud/FunctionHost.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Answers every function with {} and keeps what it was called with.
class RecordingHost final : public Platform::Cloud::FunctionHost {
public:
  // Runs in place of a real function and keeps the caller's id from the context beside the name
  // and payload. The returned Response has no error text and an empty JSON object as its payload.
  std::optional<Platform::Cloud::FunctionService::Response> Call(const std::string& name, const std::string& payload,
                                                                 Platform::Cloud::FunctionContext& context) override {
    calls.push_back({name, payload, context.callerId});
    return Platform::Cloud::FunctionService::Response{"", "", "{}"};
  }
  void Consume(const std::string&, const std::string&, const Platform::Cloud::QueueService::Message&,
               Platform::Cloud::FunctionContext&) override {}
  struct Received {
    std::string name;
    std::string payload;
    std::string caller;
  };
  std::vector<Received> calls;
};

class NetworkTransfersTest : public TestSupport::OnlineCloudFixture {};

TEST_F(NetworkTransfersTest, TheLogIsUploadedPrivatelyUnderThePlayersPrefix) {
  SignIn("alice");
  const std::string id = NetworkManager::CognitoID();
  TestSupport::EngineLogCapture log;
  // The outer optional tells whether the callback ran, the inner one whether it was given an
  // address. The assertion below needs both.
  std::optional<std::optional<std::string>> address;
  NetworkManager::UploadLogFile({'l', 'o', 'g'}, "log.txt", [&](const auto& made) { address = made; }, {});
  Settle();
  ASSERT_TRUE(address && *address);
  EXPECT_TRUE(log.Contains("UploadLogFile: Uploading (log.txt)."));
  const std::string key = "logs/" + id + "/log.txt";
  // Reads the object from the server's folder on disk, so the check of key and content does not
  // depend on the client that wrote it.
  EXPECT_EQ(Platform::Engine::AtomicFile::Read(cloud.server->Settings().folder / key), "log");
  auto& bob = Client("bob");
  // Bob has to hold an identity of his own first. Otherwise the failed request below might only
  // mean that he was not signed in.
  ASSERT_TRUE(cloud.Await<std::string>([&](auto reply) { bob.Identity().GetIdentityId(reply); }).Ok());
  const auto head =
      cloud.Await<Platform::Cloud::StorageService::ObjectInfo>([&](auto reply) { bob.Storage().Head("", key, reply); });
  EXPECT_FALSE(head.Ok()) << "another player reads no log";
}

TEST_F(NetworkTransfersTest, ADownloadIssuedBeforeSetUpWaitsForTheServices) {
  std::optional<Bytes> got;
  // No one has signed in at this point, so the request cannot reach a service yet and has to be
  // kept.
  NetworkManager::DownloadObject(
      {}, "Configs/PROD/note.txt", (Platform::Engine::Application::PersistentDataPath() / "note.txt").string(),
      [&](const Bytes& bytes, const std::string&) { got = bytes; }, std::nullopt, true, {}, {}, false, 3);
  // The object is put in place from the cloud's own thread, with the cloud itself as the caller.
  cloud.server->RunOnCloudThread([&] {
    Platform::Cloud::StorageService::PutObject put;
    put.key = "Configs/PROD/note.txt";
    put.bytes = "note";
    cloud.server->Objects().Put(Platform::Cloud::Local::Caller::Cloud(), put);
  });
  Settle();
  // The object already exists and the cloud has had time to serve it, so the missing answer shows
  // that the download is still waiting for the set-up.
  EXPECT_FALSE(got);
  // Signed in as start-up does, keeping the call buffer.
  NetworkManager::aws = Manager(Client("alice"), "alice");
  // The login leads to the set-up, which releases the buffered download. The test does not issue
  // it again.
  NetworkManager::aws->LoginToAWS();
  Settle();
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, (Bytes{'n', 'o', 't', 'e'}));
}

TEST_F(NetworkTransfersTest, UnpublishingNamesTheLevelAndTheCaller) {
  auto host = std::make_shared<RecordingHost>();
  cloud.server->SetFunctionHost(host);
  SignIn("alice");
  bool done = false;
  NetworkManager::RemoveLevel("levels/x/B1.lvl", [&] { done = true; }, {});
  Settle();
  EXPECT_TRUE(done);
  // Ends the test if the count is wrong, since the lines below index the first call.
  ASSERT_EQ(host->calls.size(), 1u);
  EXPECT_EQ(host->calls[0].name, "UnPublish_JS");
  // Both sides are compared as parsed JSON, so neither spacing nor the order of the members
  // matters.
  EXPECT_EQ(nlohmann::json::parse(host->calls[0].payload),
            (nlohmann::json{{"uuid", "levels/x/B1.lvl"}, {"creator", NetworkManager::CognitoID()}}));
}

}  // namespace
