// The reward fixture with the currency bar on the persistent host, the
// daily-level and story pop-up templates, a signed-in user whose
// inventory the bar reads, and recording doubles of the error dialog.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/ErrorDialog.h"
#include "foundation/ErrorExceptionInterface.h"
#include "front_end/browsing/StoryDialogTemplates.h"
#include "front_end/support/RewardFixture.h"
#include "online/ClientAWSManager.h"
#include "online/MultiTypeDictionary.h"
#include "online/NetworkManager.h"
#include "online/support/OnlineCloudFixture.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "online/User.h"
#include "online/UserManager.h"
#include "progression/Currency/CurrencyBarTemplate.h"
#include "progression/Currency/CurrencyHandler.h"
#include "progression/Currency/CurrencyManager.h"

namespace RewardTest {

class RecordingErrorDialogs final : public TambleEngine::ErrorHandler::ErrorDialogFactory {
public:
  explicit RecordingErrorDialogs(std::vector<std::string>& sink) : shown(sink) {}
  std::shared_ptr<TambleEngine::ErrorHandler::ErrorDialog> FindOpenDialog() override { return nullptr; }
  std::shared_ptr<TambleEngine::ErrorHandler::ErrorDialog> Create(const std::exception& exception, bool quit,
                                                                  std::function<void()> callback) override {
    shown.push_back(std::string(quit ? "fatal " : "error ") + exception.what());
    if (callback) callback();
    return nullptr;
  }
  std::vector<std::string>& shown;
};

class StoryFixture : public RewardFixture {
protected:
  using CurrencyType = GI::CurrencyManager::CurrencyType;

  void AddHostManagers(Platform::Engine::SceneObject& host) override { GI::CurrencyBarTemplate::AddManager(host); }

  void SetUp() override {
    RewardFixture::SetUp();
    if (HasFatalFailure()) return;
    TambleEngine::ErrorHandler::ErrorExceptionInterface::SetDialogFactory(
        std::make_unique<RecordingErrorDialogs>(errors));
    NetworkManager::Reset();
    cloud.SetUp();
    GI::StoryDialogTemplates::Register();
    SignInUser({{"GOLD", 250}, {"GEM", 20}});
  }

  void TearDown() override {
    GI::StoryDialogTemplates::Unregister();
    GI::RewardOwnership::SetInventorySource(nullptr);
    Settle();
    TambleEngine::Network::UserManager::User.reset();
    NetworkManager::Reset();
    client.reset();
    cloud.TearDown();
    TambleEngine::ErrorHandler::ErrorExceptionInterface::SetDialogFactory(nullptr);
    RewardFixture::TearDown();
  }

  // The signed-in user, whose inventory both the bar and the reward screens read.
  void SignInUser(const nlohmann::ordered_json& inventory) {
    client = std::make_unique<Platform::Cloud::Local::LocalCloudClient>(cloud.server, cloud.DataFolder("ann"));
    NetworkManager::aws = std::make_unique<TambleEngine::Network::ClientAWSManager>(TambleEngine::Network::CloudClients{
        client->Identity(), client->Sync(), client->Functions(), client->Table(), cloud.DataFolder("ann"),
        &client->Storage(), "tamble-levels", &client->Queue()});
    NetworkManager::aws->LoginToAWS();
    Settle();
    nlohmann::ordered_json reply = {
        {"events", nlohmann::ordered_json::object()},
        {"userData",
         {{"username", "Ann"}, {"inventory", inventory}, {"achievements", nlohmann::ordered_json::object()}}},
        {"catalogVersion", "1"}};
    TambleEngine::Network::UserManager::User = std::make_unique<TambleEngine::Network::User>(
        ::MultiTypeDictionary::FromJson(reply));
    Settle();
    GI::RewardOwnership::SetInventorySource(nullptr);
    for (CurrencyType type : {CurrencyType::GOLD, CurrencyType::GEM}) {
      if (GI::CurrencyHandler* handler = GI::CurrencyManager::TryGetHandler(type)) {
        handler->GetSceneObject().SetActive(true);
        handler->SetCurrentDisplayAmount(handler->CurrentAmount());
      }
    }
  }

  // Runs until the cloud and the dispatcher have nothing left to do.
  void Settle() {
    if (!cloud.server) return;
    do {
      cloud.server->WaitUntilIdle();
    } while (Platform::Engine::MainThreadDispatcher::RunPending() > 0);
  }

  static int Shown(CurrencyType type) { return GI::CurrencyManager::TryGetHandler(type)->CurrentDisplayAmount(); }

  std::vector<std::string> errors;
  TestSupport::EmbeddedCloud cloud;
  std::unique_ptr<Platform::Cloud::Local::LocalCloudClient> client;
};

}  // namespace RewardTest
