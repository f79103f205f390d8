// The next-level queue's levels once the online layer is up: records whose
// uuid is a plain reference name are the machine's own (shipped levels and
// the player's projects, answered by the stored services); any other uuid
// is a shared level's storage key, downloaded with its row's MD5 checked and
// loaded with the shared-level loader's checks. Level lists come from the
// cloud. Main thread only.
#pragma once

#include <memory>

#include "play_screen/NextLevelStoredServices.h"

namespace TambleEngine::GraphicalInterface {

class NextLevelOnlineServices final : public NextLevelServices {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.NextLevelOnlineServices";

  explicit NextLevelOnlineServices(std::unique_ptr<NextLevelStoredServices> initialLocal)
      : local(std::move(initialLocal)) {}

  void GetProject(const BaseMetaData& metadata, std::function<void(std::optional<Bytes>)> callback) override;
  void LoadProject(const Bytes& bytes, const BaseMetaData& metadata, std::function<void(ProjectPtr)> callback) override;
  std::shared_ptr<LevelReward> LevelRewardOf(const BaseMetaData& metadata) override;
  void LoadCampaignLevel(const CampaignLevelData& data,
                         std::function<void(ProjectPtr, std::shared_ptr<CampaignLevelData>)> callback) override {
    local->LoadCampaignLevel(data, std::move(callback));
  }
  bool SetShippedMetaData(Play::Project& project, const std::string& referenceName,
                          const std::string& directoryName) override {
    return local->SetShippedMetaData(project, referenceName, directoryName);
  }
  void GetLevelList(const Search& search, std::function<void(LevelList)> callback) override;

  // Whether the record names a shared level rather than one of this machine.
  static bool IsShared(const BaseMetaData& metadata);

private:
  std::unique_ptr<NextLevelStoredServices> local;
};

}  // namespace TambleEngine::GraphicalInterface
