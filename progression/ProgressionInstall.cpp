#include "progression/ProgressionInstall.h"

#include <memory>

#include "online/OnlineSetup.h"
#include "online/UserNeighbours.h"
#include "platform/engine/SceneObject.h"
#include "progression/CampaignManager.h"
#include "progression/DailyLevelGroupHandler.h"
#include "progression/DailyLevelManager.h"
#include "progression/Database/CatalogDatabase.h"
#include "progression/Items/InventoryItem.h"
#include "progression/Items/MetadataItem.h"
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

// What the user record reads of the catalog and hands to the daily levels and
// the campaign; the rank, achievement and story managers arrive with their
// own work and take nothing yet.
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
  void InitializeDailyLevels(const std::optional<Json>& record) override {
    if (DailyLevelManager* manager = DailyLevelManager::Instance())
      manager->InitializeLevels(record ? std::optional(DailyLevelManager::Json::parse(record->dump())) : std::nullopt,
                                {});
  }
  std::vector<std::string> GetAllCampaignIDs() override {
    return GraphicalInterface::CampaignManager::GetAllCampaignIDs();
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

void AddManagers(Platform::Engine::SceneObject& host) {
  Platform::Engine::SceneObject::Create("DailyLevelManager", &host)->AddComponent<DailyLevelManager>();
  Platform::Engine::SceneObject::Create("DailyLevelGroupHandler", &host)->AddComponent<DailyLevelGroupHandler>();
  Platform::Engine::SceneObject::Create("CampaignManager", &host)->AddComponent<GraphicalInterface::CampaignManager>();
}

void Install() {
  ProgressionServices::Install(std::make_unique<CatalogProgression>());
  Network::UserProgression::Install(std::make_unique<CatalogUserProgression>());
  CatalogDatabase::SetDownloader(DownloadCatalog);
}

}  // namespace TambleEngine::Progression
