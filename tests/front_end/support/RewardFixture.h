// The dialogs' scene flow with the reward managers on the persistent host,
// the reward screens' templates, the shipped item catalog, a signed-in
// player with a few items, and a double of the cloud's grant that applies
// the optimistic adds locally (as the online layer does) and answers when
// the test says.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "foundation/PlayerPrefs.h"
#include "front_end/rewards/RewardConfirmScreen.h"
#include "front_end/rewards/RewardManager.h"
#include "front_end/rewards/RewardPingManager.h"
#include "front_end/rewards/RewardTemplates.h"
#include "front_end/rewards/RewardOwnership.h"
#include "online/UserNeighbours.h"
#include "platform/render/GraphicsContext.h"
#include "platform/ui/Screen.h"
#include "platform/ui/support/UIRenderSupport.h"
#include "progression/Database/CatalogCheck.h"
#include "progression/Database/CatalogDatabase.h"
#include "progression/Items/ItemAssetStore.h"
#include "shell/scenes/ScenePersistent.h"
#include "shell/scenes/Scenes.h"
#include "shell/utility/UtilityCoroutine.h"
#include "widgets/support/DialogFixture.h"

namespace RewardTest {

namespace GI = TambleEngine::GraphicalInterface;
namespace Items = TambleEngine::Items;
using GI::RewardManager;
using GI::RewardPingManager;
using GI::RewardServices;
using TambleEngine::Database::CatalogDatabase;
using ItemPtr = std::shared_ptr<Items::InventoryItem>;
using Rewards = std::vector<RewardServices::Reward>;

// One grant handed to the online layer.
struct SentGrant {
  std::string cause, id;
  RewardManager::ItemAmounts optimistic;
  TambleEngine::Network::FailureCallback failure;
  std::vector<std::pair<std::string, long long>> undo;
};

class RewardFixture : public DialogFixture {
protected:
  // The dialogs' set-up, with the reward managers among the persistent ones.
  void SetUp() override {
    using namespace TambleEngine::GraphicalInterface;
    ShellFixture::SetUp();
    PageHandler::Install(nullptr);
    UIServices::Install(std::make_unique<TestSupport::RecordingUIServices>(std::make_shared<TestSupport::EventLog>()));
    MenuSoundPlayer::Install(std::make_unique<RecordingSounds>(sounds));
    ButtonInterface::ResetForTests();
    RegisterGameScenes();
    Scenes::RegisterPersistentHost([this](Platform::Engine::SceneObject& host) {
      RewardTemplates::AddManagers(host);
      AddHostManagers(host);
    });
    TambleEngine::PlayerPrefs::DeleteLocalValues();
    BeforeManagers();
    TambleEngine::PlayerPrefs::SaveLocalPlayerPrefs();
    ASSERT_TRUE(StartUpToMainMenu());
    ASSERT_TRUE(UIHandler::IsInit());
    DialogTemplates::Register();
    // The screens are drawn too: a context another suite keeps alive in this process is drawn into instead.
    Platform::UI::Screen::SetSizeOverride(screenWidth, screenHeight);
    if (Platform::Render::GraphicsContext* live = Platform::Render::GraphicsContext::Current();
        live && !RenderTest::ContextHolder()) {
      live->SetScreenSize(screenWidth, screenHeight);
    } else {
      UITest::RenderContext(screenWidth, screenHeight);
    }
    CatalogDatabase::Reset();
    Items::ItemAssetStore::Reset();
    ASSERT_TRUE(LoadShippedCatalog());
    GI::RewardTemplates::Register();
    SignIn({{"GOLD", 100}, {"AVATAR_BEAR", 1}});
    WireManagers();
  }

  void TearDown() override {
    GI::RewardConfirmScreen::ClearAllQueuedScreens();
    GI::RewardTemplates::Unregister();
    RewardPingManager::OnNewRewardAdded() = nullptr;
    RewardManager::SetShowAchievementsAutomatic(false);
    GI::RewardOwnership::SetInventorySource(nullptr);
    RewardServices::Install(nullptr);
    CatalogDatabase::Reset();
    Platform::UI::Screen::ClearSizeOverride();
    DialogFixture::TearDown();
  }

  bool LoadShippedCatalog() {
    bool done = false;
    std::exception_ptr error;
    GI::Utility::Coroutine::SafeStartCoroutine(
        CatalogDatabase::SetDatabaseFromFileIE(TambleEngine::Database::CatalogCheck::ShippedCatalog(),
                                               [&](std::exception_ptr e) {
                                                 error = e;
                                                 done = true;
                                               }),
        true);
    return FramesUntil([&] { return done; }, 5000) && !error;
  }

  // What a test stores before the start-up initialises the managers.
  virtual void BeforeManagers() {}
  // Further persistent managers a suite needs.
  virtual void AddHostManagers(Platform::Engine::SceneObject& /*host*/) {}

  // The signed-in player's items.
  void SignIn(std::map<std::string, long long> amounts) {
    playerItems = std::make_unique<TambleEngine::Network::ItemCounts>(std::move(amounts));
    GI::RewardOwnership::SetInventorySource([this] { return playerItems.get(); });
  }

  void WireManagers() {
    manager = RewardManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(RewardPingManager::Instance(), nullptr);
    manager->grantReward = [this](const std::string& cause, const std::string& id, auto, auto failure,
                                  RewardManager::ItemAmounts optimistic) {
      SentGrant sent{cause, id, optimistic, std::move(failure), {}};
      for (const auto& [key, amount] : optimistic) sent.undo.push_back(Inventory().AddTempItem(key, amount));
      grants.push_back(std::move(sent));
    };
  }

  // The cloud refuses grant i: the local adds go again and the failure runs.
  void Refuse(std::size_t i) {
    SentGrant& sent = grants.at(i);
    for (auto undo = sent.undo.rbegin(); undo != sent.undo.rend(); ++undo) Inventory().RemoveTempItem(*undo);
    if (sent.failure) sent.failure(std::runtime_error("Refused: not earned."));
  }

  static TambleEngine::Network::Inventory& Inventory() { return *GI::RewardOwnership::PlayerInventory(); }
  static long long Amount(const std::string& key) { return Inventory().Amount(key); }
  static bool Owns(const std::string& key) { return Inventory().HasItem(key); }
  static ItemPtr Item(const std::string& key) {
    auto item = std::dynamic_pointer_cast<Items::InventoryItem>(CatalogDatabase::GetItemByKey(key));
    EXPECT_TRUE(item) << key;
    return item;
  }
  // A test item of the catalog's kinds with these tags.
  template <class Kind = Items::AvatarItem>
  static ItemPtr Made(const std::string& key, std::vector<std::string> tags, std::string name = "Made") {
    auto item = std::make_shared<Kind>();
    item->key = key;
    item->tags = std::move(tags);
    item->itemName = std::move(name);
    item->itemDescription = key + " text";
    return item;
  }
  static std::vector<std::string> Badges() {
    std::vector<std::string> keys;
    for (const auto& [key, tags] : RewardPingManager::GetNewRewards()) keys.push_back(key);
    return keys;
  }
  static std::vector<std::string> Keys(const Rewards& rewards) {
    std::vector<std::string> keys;
    for (const auto& reward : rewards) keys.push_back(reward.inventoryItem ? reward.inventoryItem->key : "<none>");
    return keys;
  }
  // The pop-up at the head of the queue, or none.
  static GI::RewardConfirmScreen* Head() {
    const auto queue = GI::RewardConfirmScreen::ScreenQueue();
    return queue.empty() ? nullptr : queue.front().Get();
  }
  static std::size_t Queued() { return GI::RewardConfirmScreen::ScreenQueue().size(); }
  static void PressPicture(GI::RewardConfirmScreen& screen) { Press(*screen.rewardDisplay); }
  static int State(GI::RewardConfirmScreen& screen) { return screen.animHandler->Get().GetInteger("STATE"); }

  std::unique_ptr<TambleEngine::Network::ItemCounts> playerItems;
  static constexpr int screenWidth = 1280;
  static constexpr int screenHeight = 720;
  RewardManager* manager = nullptr;
  std::vector<SentGrant> grants;
};

}  // namespace RewardTest
