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
#include "progression/StoryMode/Chapter.h"
#include "progression/StoryMode/StoryModeManager.h"
#include "shell/pages/LevelMetaData.h"
#include "shell/services/ConfirmDialogService.h"

#include <set>

namespace RewardTest {

// Turns a dialog request into one line of text: "fatal " plus the exception's message when quit is
// set, "error " plus the message when it is not. It keeps a reference to the sink, so the list has
// to outlive the factory.
class RecordingErrorDialogs final : public TambleEngine::ErrorHandler::ErrorDialogFactory {
public:
  explicit RecordingErrorDialogs(std::vector<std::string>& sink) : shown(sink) {}
  std::shared_ptr<TambleEngine::ErrorHandler::ErrorDialog> FindOpenDialog() override { return nullptr; }
  std::shared_ptr<TambleEngine::ErrorHandler::ErrorDialog> Create(const std::exception& exception, bool quit,
                                                                  std::function<void()> callback) override {
    shown.push_back(std::string(quit ? "fatal " : "error ") + exception.what());
    // The callback runs before Create returns, as if the dialog had been dismissed at once, so
    // code that waits for the dismissal goes on without a test's help.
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
    // A fatal failure in the base only leaves the base's own SetUp; without this check the rest
    // would build on a half-made scene.
    if (HasFatalFailure()) return;
    TambleEngine::ErrorHandler::ErrorExceptionInterface::SetDialogFactory(
        std::make_unique<RecordingErrorDialogs>(errors));
    NetworkManager::Reset();
    cloud.SetUp();
    GI::StoryDialogTemplates::Register();
    // A login asks for the story's levels; these tests answer that themselves.
    TambleEngine::StoryModeManager::requestLevelList = [](auto) {};
    SignInUser({{"GOLD", 250}, {"GEM", 20}});
  }

  // Pending work is drained while the user and the client still exist. The network manager goes
  // before the client, because the AWS manager was given pointers to the client's storage and
  // queue, and the client goes before the cloud it was built on.
  void TearDown() override {
    TambleEngine::StoryModeManager::ResetForTests();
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
    // Lets the login's callbacks finish first, so that none of them runs after the user below has
    // been set.
    Settle();
    nlohmann::ordered_json reply = {
        {"events", nlohmann::ordered_json::object()},
        {"userData",
         {{"username", "Ann"}, {"inventory", inventory}, {"achievements", nlohmann::ordered_json::object()}}},
        {"catalogVersion", "1"}};
    TambleEngine::Network::UserManager::User =
        std::make_unique<TambleEngine::Network::User>(::MultiTypeDictionary::FromJson(reply));
    Settle();
    GI::RewardOwnership::SetInventorySource(nullptr);
    // The displayed amount is set straight to the amount owned, so after SetUp the bar reads 250
    // GOLD and 20 GEM. A currency without a handler is passed over.
    for (CurrencyType type : {CurrencyType::GOLD, CurrencyType::GEM}) {
      if (GI::CurrencyHandler* handler = GI::CurrencyManager::TryGetHandler(type)) {
        handler->GetSceneObject().SetActive(true);
        handler->SetCurrentDisplayAmount(handler->CurrentAmount());
      }
    }
  }

  // Runs until the cloud and the dispatcher have nothing left to do.
  void Settle() {
    // TearDown runs even when SetUp gave up early, and then there is no server to wait for.
    if (!cloud.server) return;
    // A finished request can queue a callback, and a callback can send another request, so one
    // pass may not be enough. The loop ends on the first pass that finds no callback to run.
    do {
      cloud.server->WaitUntilIdle();
    } while (Platform::Engine::MainThreadDispatcher::RunPending() > 0);
  }

  // Reads what the bar displays, which can differ from the amount owned. The currency must have a
  // handler, since the look-up is not checked for null.
  static int Shown(CurrencyType type) { return GI::CurrencyManager::TryGetHandler(type)->CurrentDisplayAmount(); }

  std::vector<std::string> errors;
  TestSupport::EmbeddedCloud cloud;
  std::unique_ptr<Platform::Cloud::Local::LocalCloudClient> client;
};

// What the yes/no dialogs were asked to show; the answers are the test's.
class RecordingConfirmDialogs final : public GI::ConfirmDialogService {
public:
  struct Asked {
    std::string templateName, text;
    GI::Utility::ActionDelegate yes, no;
  };
  explicit RecordingConfirmDialogs(std::vector<Asked>& sink) : asked(sink) {}
  // Stores the two delegates without calling either, so the question stays open until the test
  // runs yes or no from the list.
  void Show(const std::string& templateName, const std::string& text, GI::Utility::ActionDelegate yes,
            GI::Utility::ActionDelegate no) override {
    asked.push_back({templateName, text, std::move(yes), std::move(no)});
  }
  std::vector<Asked>& asked;
};

// The story model over a small catalog: the Meadow (three levels, a reward
// of 50 GOLD and 5 GEM) and the Caves (open once the Meadow is beaten),
// answered at once, with the beaten levels the test keeps.
class StoryModeFixture : public StoryFixture {
protected:
  using Json = nlohmann::ordered_json;
  using StoryModeManager = TambleEngine::StoryModeManager;

  void SetUp() override {
    StoryFixture::SetUp();
    if (HasFatalFailure()) return;
    GI::ConfirmDialogService::Install(std::make_unique<RecordingConfirmDialogs>(dialogs));
    StoryModeManager::ResetForTests();
    StoryModeManager::appVersion = [] { return std::string("9.9.9"); };
    // Looks in the set on each call, so inserting m/1 into beaten meets the requirement of m/2
    // without setting the hook again.
    StoryModeManager::isLevelBeaten = [this](const std::string& uuid) { return beaten.contains(uuid); };
    // Replaces the base fixture's hook, which never answers. This one answers inside the call with
    // a fresh entry per uuid, so uuids has to be filled before the model asks.
    StoryModeManager::requestLevelList = [this](std::function<void(const StoryModeManager::LevelList&)> answer) {
      StoryModeManager::LevelList levels;
      for (const auto& uuid : uuids) {
        auto level = std::make_shared<TambleEngine::LevelMetaData>();
        level->uuid = uuid;
        level->name = "Level " + uuid;
        levels.push_back(level);
      }
      answer(levels);
    };
  }
  void TearDown() override {
    for (int i = 0; i < StoryModeManager::GetChapterCount(); ++i)
      if (auto chapter = StoryModeManager::GetChapterByIndex(i)) chapter->SetHasRewardToClaim(false);
    StoryModeManager::ResetForTests();
    GI::ConfirmDialogService::Install(nullptr);
    StoryFixture::TearDown();
  }

  static Json Story() {
    return Json::parse(R"({"chapters": [
      {"chaptername": "Meadow", "rewards": [{"id": "GOLD", "amount": 50}, {"id": "GEM", "amount": 5}],
       "levels": [{"uuid": "m/1"}, {"uuid": "m/2", "requirement": {"beatenlevels": ["m/1"]}},
                  {"uuid": "m/3", "requirement": {"beatenlevels": ["m/2"]}}]},
      {"chaptername": "Caves", "rewards": [{"id": "GEM", "amount": 10}],
       "requirement": {"beatenlevels": ["m/1", "m/2", "m/3"]},
       "levels": [{"uuid": "c/1"}, {"uuid": "c/2"}, {"uuid": "c/3"}]}]})");
  }
  // Takes the uuids from the story itself, so the level list matches the catalog: the default
  // gives m/1 to m/3, then c/1 to c/3. The list is replaced before Init, in case the model asks
  // for levels during that call.
  void LoadStory(const Json& story = Story()) {
    uuids.clear();
    for (const auto& chapter : story["chapters"])
      for (const auto& level : chapter["levels"]) uuids.push_back(level["uuid"].get<std::string>());
    StoryModeManager::Init(story);
  }

  std::set<std::string> beaten;
  std::vector<std::string> uuids;
  std::vector<RecordingConfirmDialogs::Asked> dialogs;
};

}  // namespace RewardTest
