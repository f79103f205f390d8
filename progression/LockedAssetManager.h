// The editor's standard assets that a new player cannot use yet. The locks
// are the shipped data file "standardassets/locked_assets.json"; owning a
// standard-asset item of the catalog removes the locks of the names it
// lists, and removed locks stay removed for the run. Main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>

namespace TambleEngine::GraphicalInterface {

class LockedAssetManager {
public:
  static constexpr const char* className = "LockedAssetManager";
  static constexpr const char* unlockTerm = "Dialogue/UnlockItemAtRank";
  // How many ranks ahead a lock looks for the rank that unlocks it.
  static constexpr int nrRanksToCheck = 15;

  class Lock {
  public:
    std::string lockedAssetName;
    std::string specificInformation;

    // The authored text, else the unlock term with the rank that unlocks
    // the asset ("Dialogue/UnlockItemAtRank# <b>4</b>."), else "" when no
    // rank within reach does.
    std::string Information() const;
  };
  using AssetDict = std::map<std::string, Lock>;

  // The manager, with the shipped locks read on first use (a broken file is
  // logged and locks nothing).
  static LockedAssetManager& Instance();
  static bool IsLocked(const std::string& assetName);
  static const Lock* GetLockedInformation(const std::string& assetName);
  // Drops the locks of every standard asset the signed-in player owns.
  static void UpdateLockedAssets();
  // The same with who owns which item key.
  static void UpdateLockedAssets(const std::function<bool(const std::string& itemKey)>& owns);

  // The locks of a data file; throws on a file that cannot be read or is
  // not {"locks": [{"lockedAssetName", "specificInformation"}...]}.
  static AssetDict ReadLocks(const std::filesystem::path& file);
  static std::filesystem::path ShippedLocks();
  // Replaces the locks and answers the ones it held (tests and tools).
  AssetDict SetLocksFor(AssetDict locks) { return std::exchange(lockedAssetDict, std::move(locks)); }

private:
  AssetDict lockedAssetDict;
};

}  // namespace TambleEngine::GraphicalInterface
