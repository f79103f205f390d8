/*
 * Connects the shell and the user record to progression. Install hands the shell a
 * CatalogProgression, the user record a CatalogUserProgression and the catalog its downloader;
 * from then on calls made through those slots are passed on to the catalog and the managers. The
 * adapters keep no progression of their own apart from one tutorial state that waits for the
 * login. Where a manager is reached through its instance and there is none, the call is dropped
 * and not repeated later.
 */
#include "progression/ProgressionInstall.h"

#include <memory>

#include "online/OnlineSetup.h"
#include "online/UserManager.h"
#include "online/UserNeighbours.h"
#include "progression/InstructionStateManager.h"
#include "platform/engine/SceneObject.h"
#include "progression/CampaignManager.h"
#include "progression/DailyLevelGroupHandler.h"
#include "progression/DailyLevelManager.h"
#include "progression/AchievementManager.h"
#include "progression/Currency/CurrencyManager.h"
#include "progression/Database/CatalogDatabase.h"
#include "progression/Inventory.h"
#include "progression/Items/InventoryItem.h"
#include "progression/Items/InventoryItemClasses.h"
#include "progression/Items/MetadataItem.h"
#include "progression/StoryMode/StoryModeManager.h"
#include "progression/RankManager.h"
#include "shell/services/ProgressionServices.h"

namespace TambleEngine::Progression {
namespace {

using Database::CatalogDatabase;
using GraphicalInterface::ProgressionServices;

class CatalogProgression final : public ProgressionServices {
public:
  Platform::Engine::Routine CatalogInitIE() override { return CatalogDatabase::InitIE(); }
  // The currency bar refreshes where the host carries it.
  void UpdateCurrencyDisplay() override {
    // Without a currency manager the request is dropped, not kept for later.
    if (GraphicalInterface::CurrencyManager::Exists()) GraphicalInterface::CurrencyManager::UpdateCurrencyDisplay();
  }
  // Every section writes the state when it starts, the entry section before
  // the login has completed: that write waits for the login (the last one
  // wins) instead of ending the game.
  void SetRunTutorialState(InstructionValue value) override {
    using GraphicalInterface::InstructionStateManager;
    // The two enums are separate types and the cast carries over the bare number, so both must
    // keep the same numbering.
    const auto state = static_cast<InstructionStateManager::Value>(value);
    if (Network::UserManager::HasLoggedIn()) {
      InstructionStateManager::SetState(InstructionStateManager::StateDictID::RunTutorial, state);
      return;
    }
    // Read before the slot is overwritten, since a filled slot means that a login callback is
    // already registered. If A and then B arrive before the login, A registers the callback, B
    // only replaces the value, and the callback writes B once.
    const bool waiting = pendingRunTutorial->has_value();
    *pendingRunTutorial = state;
    if (waiting) return;
    // The callback holds the shared slot and not this object, so it stays valid even if the object
    // is destroyed before the login completes.
    Network::UserManager::WaitAsyncLogin([pending = pendingRunTutorial] {
      if (!pending->has_value()) return;
      const auto held = **pending;
      // Emptied before the write, because this callback is spent: a later call that still finds no
      // login must see a free slot and register a new wait.
      pending->reset();
      InstructionStateManager::SetState(InstructionStateManager::StateDictID::RunTutorial, held);
    });
  }
  void SetDictValue(const std::string& key, InstructionValue value, bool withAnalytics) override {
    using GraphicalInterface::InstructionStateManager;
    // Unlike the tutorial state, this value is passed on at once, whether or not the login has
    // completed.
    InstructionStateManager::SetDictValue(key, static_cast<InstructionStateManager::Value>(value), withAnalytics);
  }

private:
  std::shared_ptr<std::optional<GraphicalInterface::InstructionStateManager::Value>> pendingRunTutorial =
      std::make_shared<std::optional<GraphicalInterface::InstructionStateManager::Value>>();
};

// What the user record reads of the catalog and hands to the story chapters,
// the daily levels, the campaign, the rank and the achievements.
class CatalogUserProgression final : public Network::NoUserProgression {
public:
  std::string CachedVersion() override { return CatalogDatabase::CachedVersion(); }
  void DownloadDatabase(std::function<void()> done, const std::string& announcedVersion) override {
    CatalogDatabase::DownloadDatabase(std::move(done), announcedVersion);
  }
  // An unknown key gives no value. A known item that carries no metadata still gives a view, with
  // the metadata left at its default.
  std::optional<CatalogItem> GetItemByKey(const std::string& key) override {
    const auto item = CatalogDatabase::GetItemByKey(key);
    if (!item) return std::nullopt;
    CatalogItem view;
    view.tags = item->tags;
    view.isInventoryItem = std::dynamic_pointer_cast<Items::InventoryItem>(item) != nullptr;
    // Dumping and parsing again rebuilds the metadata in the JSON type of the user record.
    if (const auto metadata = std::dynamic_pointer_cast<Items::MetadataItem>(item))
      view.metadata = Network::UserProgression::Json::parse(metadata->CustomData().dump());
    return view;
  }
  std::shared_ptr<const Platform::UI::Sprite> AvatarSprite(const std::string& key) override {
    // A cast of a null pointer is null again, so an unknown key and an item of another kind both
    // end in no sprite.
    const auto avatar = std::dynamic_pointer_cast<Items::AvatarItem>(CatalogDatabase::GetItemByKey(key));
    return avatar ? avatar->Sprite() : nullptr;
  }
  void InitStoryMode(const Json& story) override { StoryModeManager::Init(story); }
  // A missing record is passed on as no value, so the manager can tell it from a record that is
  // there but empty.
  void InitializeDailyLevels(const std::optional<Json>& record) override {
    if (DailyLevelManager* manager = DailyLevelManager::Instance())
      manager->InitializeLevels(record ? std::optional(DailyLevelManager::Json::parse(record->dump())) : std::nullopt,
                                {});
  }
  std::vector<std::string> GetAllCampaignIDs() override {
    return GraphicalInterface::CampaignManager::GetAllCampaignIDs();
  }
  void InitializeRankFromServer(int rank, int xp, int totalXP) override {
    GraphicalInterface::RankManager::InitializeFromServer(rank, xp, totalXP);
  }
  void SetGrantedRanks(const std::vector<int>& ranks) override {
    GraphicalInterface::RankManager::SetGrantedRanks(ranks);
  }
  void SetAchievementOnlineData(const Json& data) override {
    if (auto* manager = GraphicalInterface::AchievementManager::Instance()) manager->SetOnlineData(data);
  }
  void InitRegularAchievement(int id, int progress, std::optional<std::string> completionDate) override {
    if (auto* manager = GraphicalInterface::AchievementManager::Instance())
      manager->InitRegularAchievement(id, progress, completionDate);
  }
  void UpdateAchievementProgress(int id, int amount) override {
    if (auto* manager = GraphicalInterface::AchievementManager::Instance())
      manager->UpdateAchievementProgress({id}, amount, false, {});
  }
  std::unique_ptr<Network::Inventory> MakeInventory(std::map<std::string, long long> amounts) override {
    return std::make_unique<Items::Inventory>(amounts);
  }
};

// The request is copied into the callback because the answer may come after this function has
// returned.
void DownloadCatalog(CatalogDatabase::DownloadRequest request) {
  Network::DownloadStoredObject(request.remoteKey, request.localPath,
                                [request](std::optional<std::vector<std::uint8_t>> bytes, const std::string& error) {
                                  // A failed download goes to onFailure if there is one. Without
                                  // it the missing bytes go on to onBytes, which therefore has to
                                  // accept an empty optional.
                                  if (!bytes && request.onFailure) {
                                    request.onFailure(std::runtime_error("The catalog download failed: " + error));
                                    return;
                                  }
                                  if (request.onBytes) request.onBytes(std::move(bytes), request.localPath);
                                });
}

}  // namespace

void Install() {
  ProgressionServices::Install(std::make_unique<CatalogProgression>());
  Network::UserProgression::Install(std::make_unique<CatalogUserProgression>());
  CatalogDatabase::SetDownloader(DownloadCatalog);
}

}  // namespace TambleEngine::Progression
