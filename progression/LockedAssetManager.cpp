/*
 * Keeps a map of locked asset names, filled once from the shipped file and only shrunk by the
 * ownership updates. The static queries and updates all work on the single Instance.
 */
#include "progression/LockedAssetManager.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "foundation/Debug.h"
#include "online/UserManager.h"
#include "platform/engine/Application.h"
#include "progression/Database/CatalogDatabase.h"
#include "progression/Items/InventoryItemClasses.h"
#include "progression/RankManager.h"

namespace TambleEngine::GraphicalInterface {

std::string LockedAssetManager::Lock::Information() const {
  // An authored text wins, so the rank lookup runs only for locks without one.
  if (!specificInformation.empty()) return specificInformation;
  const int rank = RankManager::GetStandardAssetUnlockRank(lockedAssetName, nrRanksToCheck);
  if (rank < 0) return {};
  return std::string(unlockTerm) + "# <b>" + std::to_string(rank) + "</b>.";
}

std::filesystem::path LockedAssetManager::ShippedLocks() {
  return Platform::Engine::Application::StreamingAssetsPath() / "standardassets" / "locked_assets.json";
}

LockedAssetManager::AssetDict LockedAssetManager::ReadLocks(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file.string() + " cannot be read");
  const nlohmann::json data = nlohmann::json::parse(in);
  AssetDict locks;
  for (const nlohmann::json& entry : data.at("locks")) {
    Lock lock{entry.at("lockedAssetName").get<std::string>(), entry.value("specificInformation", std::string())};
    // A name listed twice keeps its last entry.
    locks[lock.lockedAssetName] = std::move(lock);
  }
  return locks;
}

LockedAssetManager& LockedAssetManager::Instance() {
  static LockedAssetManager manager = [] {
    LockedAssetManager shipped;
    // Caught inside the initializer so that it completes with an empty map; an escaping exception
    // would make the next call to Instance read the file again.
    try {
      shipped.lockedAssetDict = ReadLocks(ShippedLocks());
    } catch (const std::exception& broken) {
      Debug::LogError(std::string(className) + ": The locked assets could not be read: " + broken.what());
    }
    return shipped;
  }();
  return manager;
}

bool LockedAssetManager::IsLocked(const std::string& assetName) {
  return Instance().lockedAssetDict.contains(assetName);
}

// The pointer refers into the map: do not keep it across UpdateLockedAssets, which may erase that
// lock. Null means the asset is not locked.
const LockedAssetManager::Lock* LockedAssetManager::GetLockedInformation(const std::string& assetName) {
  const AssetDict& locks = Instance().lockedAssetDict;
  const auto found = locks.find(assetName);
  return found == locks.end() ? nullptr : &found->second;
}

void LockedAssetManager::UpdateLockedAssets() {
  // With nobody signed in the locks stay as they are.
  if (!Network::UserManager::User) return;
  Network::Inventory& owned = Network::UserManager::User->Inventory();
  UpdateLockedAssets([&owned](const std::string& itemKey) { return owned.HasItem(itemKey); });
}

void LockedAssetManager::UpdateLockedAssets(const std::function<bool(const std::string& itemKey)>& owns) {
  AssetDict& locks = Instance().lockedAssetDict;
  for (const auto& item : Database::CatalogDatabase::GetItemsWithTags({"StandardAsset"})) {
    const auto asset = std::dynamic_pointer_cast<Items::StandardAssetItem>(item);
    // The tag alone does not guarantee the class; items of another class are skipped.
    if (!asset || !owns(asset->key)) continue;
    // Erasing a name that has no lock does nothing, so the update can be repeated and items may
    // list the same name.
    for (const std::string& name : asset->assetNameArray) locks.erase(name);
  }
}

}  // namespace TambleEngine::GraphicalInterface
