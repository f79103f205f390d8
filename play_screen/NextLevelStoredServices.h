// The next-level queue's levels from this machine, until the online layer
// downloads shared ones: a record's uuid is a level's reference name, found
// among the shipped levels (the stored pairs under "levels" in the shipped
// root) or else in the player's project store; the level list offers the
// shipped levels. Record names may come from other players' lists, so only
// plain names (letters, digits, '_' and '-') are looked up, never paths.
// Campaign levels are the shipped campaign pairs of their reference names
// (under "campaignfiles/projectdirectory"), else the shipped levels. Answers
// come in the next frame, on the main thread; a store load answers when it
// ends.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "play_screen/NextLevelServices.h"
#include "shell/pages/BaseMetaData.h"
#include "simulation/Runner/LevelRunner.h"

namespace TambleEngine::GraphicalInterface {

// A level's record made on this machine: no avatar and no thumbnail.
class StoredLevelRecord final : public BaseMetaData {
public:
  void FetchAvatarSprite(AvatarCallback callback) override {
    if (callback) callback(nullptr, false);
  }
  void FetchThumbnail(ThumbnailCallback callback, bool) override {
    if (callback) callback(nullptr, false);
  }
};

class NextLevelStoredServices final : public NextLevelServices {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.NextLevelStoredServices";
  // The level that only holds the standard assets: not one to play.
  static constexpr const char* standardAssetsLevel = "StandardAssets";

  using Loader = Play::Simulation::LevelRunner::Loader;
  // Loads the player's project of that reference name; none when it has none.
  using StoreLoader = std::function<void(const std::string& referenceName, std::function<void(ProjectPtr)> done)>;

  NextLevelStoredServices(Loader initialLoader, StoreLoader initialStoreLoader)
      : loader(std::move(initialLoader)), storeLoader(std::move(initialStoreLoader)) {}

  void GetProject(const BaseMetaData& metadata, std::function<void(std::optional<Bytes>)> callback) override;
  void LoadProject(const Bytes& bytes, const BaseMetaData& metadata, std::function<void(ProjectPtr)> callback) override;
  std::shared_ptr<LevelReward> LevelRewardOf(const BaseMetaData&) override { return nullptr; }
  void LoadCampaignLevel(const CampaignLevelData& data,
                         std::function<void(ProjectPtr, std::shared_ptr<CampaignLevelData>)> callback) override;
  bool SetShippedMetaData(Play::Project& project, const std::string& referenceName,
                          const std::string& directoryName) override;
  void GetLevelList(const Search& search, std::function<void(LevelList)> callback) override;

  static bool IsPlainName(std::string_view name);
  // The shipped levels' names in order, the standard-asset level left out.
  static std::vector<std::string> ShippedLevels();
  // A record of the shipped or stored level of that name.
  static std::shared_ptr<BaseMetaData> Record(const std::string& referenceName);

private:
  static ProjectPtr LoadPair(const Loader& loader, const std::string& json, std::span<const std::uint8_t> bytes,
                             const std::string& name);

  Loader loader;
  StoreLoader storeLoader;
};

}  // namespace TambleEngine::GraphicalInterface
