// The online wrappers on the embedded cloud: the foundation set up, the
// cloud of the local-cloud fixture beside it, fatal reports recorded, and
// the front door's manager made on one player's cloud client.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/support/ExceptionMessages.h"
#include "foundation/support/FoundationFixture.h"
#include "online/ClientAWSManager.h"
#include "online/NativeLoggerTraceListener.h"
#include "online/NetworkManager.h"
#include "online/UserManager.h"
#include "platform/cloud/support/LocalCloudFixture.h"

namespace TestSupport {

class RecordingDialogs final : public TambleEngine::ErrorHandler::ErrorDialogFactory {
public:
  std::shared_ptr<TambleEngine::ErrorHandler::ErrorDialog> FindOpenDialog() override { return nullptr; }
  std::shared_ptr<TambleEngine::ErrorHandler::ErrorDialog> Create(const std::exception& exception, bool quit,
                                                                  std::function<void()>) override {
    reports.push_back(MessagesOf(exception));
    quits.push_back(quit);
    return nullptr;
  }
  std::vector<Messages> reports;
  std::vector<bool> quits;
};

// The local-cloud fixture's cloud, held by a test of another base.
class EmbeddedCloud final : public LocalCloudFixture {
public:
  using LocalCloudFixture::aliceId;
  using LocalCloudFixture::Await;
  using LocalCloudFixture::bobId;
  using LocalCloudFixture::DataFolder;
  using LocalCloudFixture::ExpectRefused;
  using LocalCloudFixture::SeedItem;
  using LocalCloudFixture::SeedObject;
  using LocalCloudFixture::server;
  using LocalCloudFixture::SetUp;
  using LocalCloudFixture::Snapshot;
  using LocalCloudFixture::StoredItem;
  using LocalCloudFixture::TearDown;
  using LocalCloudFixture::UserKey;
  void TestBody() override {}
};

class OnlineCloudFixture : public FoundationFixture {
protected:
  void SetUp() override {
    FoundationFixture::SetUp();
    NetworkManager::Reset();
    TambleEngine::Network::UserManager::Reset();
    TambleEngine::Network::NativeLoggerTraceListener::ClearSecrets();
    auto dialogs = std::make_unique<RecordingDialogs>();
    fatal = dialogs.get();
    TambleEngine::ErrorHandler::ErrorExceptionInterface::SetDialogFactory(std::move(dialogs));
    cloud.SetUp();
  }
  void TearDown() override {
    Settle();
    TambleEngine::Network::UserManager::Reset();
    NetworkManager::Reset();
    clients.clear();
    cloud.TearDown();
    TambleEngine::Network::NativeLoggerTraceListener::ClearSecrets();
    FoundationFixture::TearDown();
  }

  // Runs until the cloud and the dispatcher have nothing left to do.
  void Settle() {
    do {
      cloud.server->WaitUntilIdle();
    } while (Platform::Engine::MainThreadDispatcher::RunPending() > 0);
  }

  Platform::Cloud::Local::LocalCloudClient& Client(const std::string& player) {
    clients.push_back(
        std::make_unique<Platform::Cloud::Local::LocalCloudClient>(cloud.server, cloud.DataFolder(player)));
    return *clients.back();
  }
  std::unique_ptr<TambleEngine::Network::ClientAWSManager> Manager(Platform::Cloud::Local::LocalCloudClient& client,
                                                                   const std::string& player) {
    return std::make_unique<TambleEngine::Network::ClientAWSManager>(TambleEngine::Network::CloudClients{
        client.Identity(), client.Sync(), client.Functions(), client.Table(), cloud.DataFolder(player),
        &client.Storage(), "tamble-levels", &client.Queue()});
  }
  // Puts a manager behind the front door and signs the player in as start-up does.
  TambleEngine::Network::ClientAWSManager& SignIn(const std::string& player) {
    NetworkManager::Reset();
    auto manager = Manager(Client(player), player);
    auto& made = *manager;
    NetworkManager::aws = std::move(manager);
    NetworkManager::aws->LoginToAWS();
    Settle();
    return made;
  }

  EmbeddedCloud cloud;
  std::vector<std::unique_ptr<Platform::Cloud::Local::LocalCloudClient>> clients;
  RecordingDialogs* fatal = nullptr;
};

}  // namespace TestSupport
