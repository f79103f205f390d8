// The catalog fixture plus the currency bar on a persistent host and a
// signed-in player: GOLD, GEM and project slots, avatars at 100 GOLD, and
// the player signed in on the embedded cloud (answering the functions of a
// given host), and recording doubles of the reward screens, the dialogs, the error dialog,
// the loading screens, analytics and the gameplay sounds.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/ErrorDialog.h"
#include "foundation/ErrorExceptionInterface.h"
#include "online/Analytics.h"
#include "online/ClientAWSManager.h"
#include "online/NetworkManager.h"
#include "online/support/OnlineCloudFixture.h"
#include "online/MultiTypeDictionary.h"
#include "online/User.h"
#include "online/UserManager.h"
#include "progression/Currency/CurrencyBarTemplate.h"
#include "progression/Currency/CurrencyHandler.h"
#include "progression/Currency/CurrencyManager.h"
#include "progression/Currency/CurrencySounds.h"
#include "progression/ProgressionInstall.h"
#include "progression/RewardServices.h"
#include "progression/support/CatalogFixture.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/scenes/ScenePersistent.h"
#include "shell/services/ConfirmDialogService.h"

namespace ProgressionTest {

namespace GI = TambleEngine::GraphicalInterface;
using Type = GI::CurrencyManager::CurrencyType;
using Strength = GI::CurrencyParticleController::EmitStrength;

// Signs a player in on an embedded cloud, loads a small shop catalog and starts the currency bar,
// with the screens and services around it replaced by doubles. The doubles write lines of text
// into one shared list, so a test can check what happened and also in which order across services.
// They hold references to that list, which therefore has to outlive them. SetUp installs the
// doubles and the cloud; a test then calls StartShop, which loads the catalog, signs in and
// creates the bar in that order. TearDown first lets pending cloud work finish and then takes
// things down.
struct CurrencyRecords {
  std::vector<std::string> notes;
};

class CurrencyRecordingRewards final : public GI::RewardServices {
public:
  explicit CurrencyRecordingRewards(CurrencyRecords& initial) : records(initial) {}
  // Reports the reward as finished at once, so a chain of rewards runs through without a screen. A
  // null item is recorded as "null"; a GOLD reward of 5 with no template gives "reward GOLD 5 ''".
  void ShowReward(const ItemPtr& item, int amount, Action done, const std::string& templateName, bool) override {
    records.notes.push_back("reward " + (item ? item->key : std::string("null")) + " " + std::to_string(amount) + " '" +
                            templateName + "'");
    Run(done);
  }
  CurrencyRecords& records;
};

// Records the dialog but calls neither of its two callbacks, so whatever waits for an answer stays
// waiting.
class RecordingConfirm final : public GI::ConfirmDialogService {
public:
  explicit RecordingConfirm(CurrencyRecords& initial) : records(initial) {}
  void Show(const std::string& templateName, const std::string& text, GI::Utility::ActionDelegate,
            GI::Utility::ActionDelegate) override {
    records.notes.push_back("dialog " + templateName + " " + text);
  }
  CurrencyRecords& records;
};

class RecordingErrors final : public TambleEngine::ErrorHandler::ErrorDialogFactory {
public:
  explicit RecordingErrors(CurrencyRecords& initial) : records(initial) {}
  // Reports that no dialog is open, so an earlier error is never offered for reuse.
  std::shared_ptr<TambleEngine::ErrorHandler::ErrorDialog> FindOpenDialog() override { return nullptr; }
  // The quit flag becomes the first word of the note, "fatal" or "error", which lets a test tell
  // the two apart. No dialog object is made.
  std::shared_ptr<TambleEngine::ErrorHandler::ErrorDialog> Create(const std::exception& exception, bool quit,
                                                                  std::function<void()>) override {
    records.notes.push_back(std::string(quit ? "fatal " : "error ") + exception.what());
    return nullptr;
  }
  CurrencyRecords& records;
};

class RecordingLoading final : public GI::LoadingScreenManager::Screens {
public:
  using Manager = GI::LoadingScreenManager;
  explicit RecordingLoading(CurrencyRecords& initial) : records(initial) {}
  // Calls the first callback before returning, so work that waits for the loading screen to appear
  // begins immediately. The second callback is dropped.
  void BeginLoading(const std::string& text, Manager::LoadingType type, bool, float, bool,
                    GI::Utility::ActionDelegate began, GI::Utility::ActionDelegate,
                    const std::optional<std::string>&) override {
    // The type is written as its number, so reordering the enum's values would change the expected
    // notes.
    records.notes.push_back("loading " + text + " " + std::to_string(static_cast<int>(type)));
    if (began) began();
  }
  void HandleLoading(float, const std::string&) override {}
  void EndLoading(Manager::EndLoadingType type, const std::optional<std::string>&) override {
    records.notes.push_back("end loading " + std::to_string(static_cast<int>(type)));
  }
  // Stays false even between BeginLoading and EndLoading, so code that asks this sees no screen.
  bool IsShowingLoadingScreen() const override { return false; }
  CurrencyRecords& records;
};

class RecordingSounds final : public GI::CurrencySounds {
public:
  explicit RecordingSounds(CurrencyRecords& initial) : records(initial) {}
  void PlayGameplaySound(const std::string& name) override { records.notes.push_back("sound " + name); }
  CurrencyRecords& records;
};

class RecordingAnalytics final : public Platform::Device::EngineAnalyticsService {
public:
  explicit RecordingAnalytics(CurrencyRecords& initial) : records(initial) {}
  // Writes the properties as JSON text. The ordered type keeps them in the order they were added,
  // so the note can be compared as a whole string.
  void CustomEvent(const std::string& name, const nlohmann::ordered_json& properties) override {
    // The identity id differs per run.
    auto shown = properties;
    // Erasing by key throws on anything but an object, hence the check first.
    if (shown.is_object()) shown.erase("cognito_id");
    records.notes.push_back("event " + name + " " + shown.dump());
  }
  void StandardEvent(const std::string&, const nlohmann::ordered_json&) override {}
  CurrencyRecords& records;
};

// Builds a purchase record under the key "BUY_" plus the item's key. Parts keep their order and
// are not merged, so a currency given twice appears twice. The result is a JSON value and not
// text, so callers dump it when they build the archive.
inline Json Price(const std::string& key, std::vector<std::pair<std::string, int>> parts) {
  // Starting from an explicit array makes an empty price come out as [] and not as null.
  Json currencies = Json::array();
  for (const auto& [currency, amount] : parts)
    currencies.push_back({{"Amount", amount}, {"Item", {{"Key", currency}}}});
  return Json{{"Key", "BUY_" + key},
              {"Tags", {"Purchase"}},
              {"Type", "VIRTUALPURCHASE"},
              {"Costs", {{"Items", Json::array()}, {"Currencies", currencies}}}};
}

// Returns the record as text, ready for an archive. The asset must be registered in the item store
// under the same path.
inline std::string Currency(const std::string& key, const std::string& asset, int initial, int max) {
  return Record(key, {"Currency"}, "CURRENCY",
                {{"Initial", initial}, {"Max", max}, {"CustomData", {{"asset", asset}}}});
}

// Adds a signed-in player and a running currency bar to the catalog. Things are set up from the
// cloud outwards, and what is built later borrows from what came before, so the order in TearDown
// matters as much as the one in SetUp.
class CurrencyFixture : public CatalogFixture {
protected:
  // The shop's records, the slot equation given.
  static Entries ShopCatalog(const std::string& equation) {
    // GOLD starts at 100, the exact price of AVATAR_ONE. The price of AVATAR_TWO names GOLD twice,
    // 100 and 50, with 3 GEM between them, so its GOLD total of 150 appears only when the parts
    // are added up.
    return {{"gold.json", Currency("GOLD", "Test/Gold", 100, 999999)},
            {"gem.json", Currency("GEM", "Test/Gem", 5, 99999)},
            {"slots.json", Currency("PROJECT_SLOTS", "Test/Slots", 3, 20)},
            {"slotdata.json",
             Record("PROJECT_SLOTS_DATA", {"Config"}, "METADATA", {{"CustomData", {{"equation", equation}}}})},
            {"one.json", Inventory("AVATAR_ONE", {"Avatar"}, "Test/Avatar1")},
            {"two.json", Inventory("AVATAR_TWO", {"Avatar"}, "Test/Avatar2")},
            {"buyone.json", Price("AVATAR_ONE", {{"GOLD", 100}}).dump()},
            {"buytwo.json", Price("AVATAR_TWO", {{"GOLD", 100}, {"GEM", 3}, {"GOLD", 50}}).dump()}};
  }

  void SetUp() override {
    CatalogFixture::SetUp();
    namespace Items = TambleEngine::Items;
    // The base fixture registers the gold and avatar assets. These two complete the set that the
    // shop catalog refers to.
    Items::ItemAssetStore::Register("Test/Gem", std::make_shared<Items::CurrencyRegularPremiumItem>());
    Items::ItemAssetStore::Register("Test/Slots", std::make_shared<Items::CurrencySpecialItem>());
    // Comes before the doubles, so that the ones installed below are what stays in place.
    TambleEngine::Progression::Install();
    GI::RewardServices::Install(std::make_unique<CurrencyRecordingRewards>(records));
    GI::ConfirmDialogService::Install(std::make_unique<RecordingConfirm>(records));
    GI::CurrencySounds::Install(std::make_unique<RecordingSounds>(records));
    GI::LoadingScreenManager::Install(std::make_unique<RecordingLoading>(records));
    TambleEngine::ErrorHandler::ErrorExceptionInterface::SetDialogFactory(std::make_unique<RecordingErrors>(records));
    // The switch is global, so its old value is kept and put back in TearDown.
    analyticsWasActive = TambleEngine::Analytics::AnalyticsActive;
    TambleEngine::Analytics::AnalyticsActive = true;
    TambleEngine::Analytics::SetEngineService(std::make_unique<RecordingAnalytics>(records));
    NetworkManager::Reset();
    TambleEngine::Network::UserManager::Reset();
    cloud.SetUp();
  }

  void TearDown() override {
    // Comes first, so that callbacks still under way run while the user and the network manager
    // exist.
    Settle();
    // Goes from the borrower to the lender: the network manager was built from the client's
    // services, and the client from the cloud's server, so each is dropped before what it uses.
    TambleEngine::Network::UserManager::Reset();
    NetworkManager::Reset();
    client.reset();
    cloud.TearDown();
    TambleEngine::Analytics::SetEngineService(nullptr);
    TambleEngine::Analytics::AnalyticsActive = analyticsWasActive;
    // Releases doubles that refer to this fixture's records before the fixture itself is
    // destroyed.
    GI::RewardServices::Install(nullptr);
    GI::ConfirmDialogService::Install(nullptr);
    GI::CurrencySounds::Install(nullptr);
    GI::LoadingScreenManager::Install(nullptr);
    CatalogFixture::TearDown();
  }

  // The catalog, the player with these amounts and the bar on an adopted host.
  void StartShop(const Json& inventory, const std::string& equation = "100 * x + 200", int controllers = 1,
                 std::shared_ptr<Platform::Cloud::FunctionHost> functions = nullptr) {
    Entries entries = ShopCatalog(equation);
    // Added behind the shop's own records, so extraRecords has to be filled before StartShop is
    // called.
    entries.insert(entries.end(), extraRecords.begin(), extraRecords.end());
    // Load returns a null pointer on success, so false is the good result. A failed assertion here
    // ends only StartShop and not the calling test, which leaves manager and the handlers null.
    ASSERT_FALSE(Load(entries));
    // The player exists before the bar is made, so the handlers start with amounts to read.
    SignIn(inventory, std::move(functions));
    Platform::Engine::SceneObject& host = MakeHost({});
    manager = &GI::CurrencyBarTemplate::AddManager(host, controllers);
    GI::Utility::Coroutine::SafeStartCoroutine(GI::ScenePersistent::InitializeIE(), true);
    ASSERT_TRUE(FramesUntil([this] { return manager->IsInitialized(); }));
    // Looked up only after the manager reports that it is initialized.
    gold = GI::CurrencyManager::TryGetHandler(Type::GOLD);
    gem = GI::CurrencyManager::TryGetHandler(Type::GEM);
    // The manager wakes its handlers once the player is logged in, also when the login came first.
    ASSERT_TRUE(
        FramesUntil([this] { return gold->GetSceneObject().ActiveSelf() && gem->GetSceneObject().ActiveSelf(); }));
  }

  // The player signed in on the embedded cloud with these amounts.
  void SignIn(const Json& inventory, std::shared_ptr<Platform::Cloud::FunctionHost> functions = nullptr) {
    // Set before the client is created and logs in, so the first call already finds the given
    // functions. Without a host the server keeps the one it has.
    if (functions) cloud.server->SetFunctionHost(std::move(functions));
    client = std::make_unique<Platform::Cloud::Local::LocalCloudClient>(cloud.server, cloud.DataFolder("ann"));
    // Takes the addresses of the client's storage and queue, so the client member must live as
    // long as this manager.
    NetworkManager::aws = std::make_unique<TambleEngine::Network::ClientAWSManager>(TambleEngine::Network::CloudClients{
        client->Identity(), client->Sync(), client->Functions(), client->Table(), cloud.DataFolder("ann"),
        &client->Storage(), "tamble-levels", &client->Queue()});
    NetworkManager::aws->LoginToAWS();
    // The login finishes in the background, so its callbacks are run before the user is built.
    Settle();
    // A login reply written by hand, with no achievements or events and the test's inventory
    // passed through unchanged.
    Json reply = {{"events", Json::object()},
                  {"userData", {{"username", "Ann"}, {"inventory", inventory}, {"achievements", Json::object()}}},
                  {"catalogVersion", "1"}};
    TambleEngine::Network::UserManager::User =
        std::make_unique<TambleEngine::Network::User>(MultiTypeDictionary::FromJson(reply));
    // Lets any work started by creating the user finish, so a test begins with nothing pending.
    Settle();
  }

  // Runs until the cloud and the dispatcher have nothing left to do.
  void Settle() {
    // TearDown calls this too, also when SetUp stopped before the cloud had a server.
    if (!cloud.server) return;
    // A callback can send new cloud work, and that work can queue further callbacks, so one pass
    // is not enough. If a pass runs one callback, the cloud is waited for again, and only a pass
    // that runs none ends the loop.
    do {
      cloud.server->WaitUntilIdle();
    } while (Platform::Engine::MainThreadDispatcher::RunPending() > 0);
  }

  // Needs a signed-in player, because it dereferences the current user.
  TambleEngine::Network::Inventory& Owned() { return TambleEngine::Network::UserManager::User->Inventory(); }
  std::shared_ptr<TambleEngine::Items::InventoryItem> Item(const std::string& key) {
    // Null when the key leads to an item of another kind, such as a metadata record, so callers
    // should check before using the result.
    return std::dynamic_pointer_cast<TambleEngine::Items::InventoryItem>(CatalogDatabase::GetItemByKey(key));
  }

  // More catalog records for StartShop.
  Entries extraRecords;
  TestSupport::EmbeddedCloud cloud;
  std::unique_ptr<Platform::Cloud::Local::LocalCloudClient> client;
  CurrencyRecords records;
  // These pointers do not own anything. They are null until StartShop has set them and point to
  // objects belonging to the bar and its host.
  GI::CurrencyManager* manager = nullptr;
  GI::CurrencyHandler* gold = nullptr;
  GI::CurrencyHandler* gem = nullptr;
  bool analyticsWasActive = false;
};

}  // namespace ProgressionTest
