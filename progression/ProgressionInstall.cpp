#include "progression/ProgressionInstall.h"

#include <memory>

#include "online/OnlineSetup.h"
#include "online/UserNeighbours.h"
#include "progression/AchievementManager.h"
#include "progression/Database/CatalogDatabase.h"
#include "progression/Items/InventoryItem.h"
#include "progression/Items/MetadataItem.h"
#include "progression/RankManager.h"
#include "shell/services/ProgressionServices.h"

namespace TambleEngine::Progression {
namespace {

using Database::CatalogDatabase;
using GraphicalInterface::ProgressionServices;

class CatalogProgression final : public ProgressionServices {
public:
  Platform::Engine::Routine CatalogInitIE() override { return CatalogDatabase::InitIE(); }
  // The currency bar and the tutorial state arrive with their managers.
  void UpdateCurrencyDisplay() override {}
  void SetRunTutorialState(InstructionValue) override {}
};

// What the user record reads of the catalog, and the rank and achievements
// it sets; the daily, story and campaign managers arrive with their own work.
class CatalogUserProgression final : public Network::NoUserProgression {
public:
  std::string CachedVersion() override { return CatalogDatabase::CachedVersion(); }
  void DownloadDatabase(std::function<void()> done, const std::string& announcedVersion) override {
    CatalogDatabase::DownloadDatabase(std::move(done), announcedVersion);
  }
  std::optional<CatalogItem> GetItemByKey(const std::string& key) override {
    const auto item = CatalogDatabase::GetItemByKey(key);
    if (!item) return std::nullopt;
    CatalogItem view;
    view.tags = item->tags;
    view.isInventoryItem = std::dynamic_pointer_cast<Items::InventoryItem>(item) != nullptr;
    if (const auto metadata = std::dynamic_pointer_cast<Items::MetadataItem>(item))
      view.metadata = Network::UserProgression::Json::parse(metadata->CustomData().dump());
    return view;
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
};

void DownloadCatalog(CatalogDatabase::DownloadRequest request) {
  Network::DownloadStoredObject(request.remoteKey, request.localPath,
                                [request](std::optional<std::vector<std::uint8_t>> bytes, const std::string& error) {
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
