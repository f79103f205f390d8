// The next-level queue's levels for the main menu's viewers: a record from
// the cloud's level lists (a published level's key with the stored file's
// MD5) is downloaded and loaded as a shared level, with the MD5 check, the
// unpacking caps and the level loader's checks of the online layer; every
// other record, the campaign, the shipped metadata and the level lists go to
// the services it wraps. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "play_screen/NextLevelServices.h"

namespace TambleEngine::GraphicalInterface {

class SharedLevelQueueServices final : public NextLevelServices {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.SharedLevelQueueServices";

  // What the online layer does with a shared level; the defaults are its
  // LevelHandler::GetProject and LoadProject (tests replace them).
  struct Online {
    std::function<void(const std::string& uuid, const std::string& md5, std::function<void(std::optional<Bytes>)>)>
        download;
    std::function<void(const Bytes&, std::function<void(ProjectPtr)>)> load;
  };

  explicit SharedLevelQueueServices(std::unique_ptr<NextLevelServices> initialLocal, Online initialOnline = {});

  // A record of a level list's row: a published level with its file's MD5.
  static bool IsSharedLevel(const BaseMetaData& metadata);

  void GetProject(const BaseMetaData& metadata, std::function<void(std::optional<Bytes>)> callback) override;
  void LoadProject(const Bytes& bytes, const BaseMetaData& metadata, std::function<void(ProjectPtr)> callback) override;
  std::shared_ptr<LevelReward> LevelRewardOf(const BaseMetaData& metadata) override;
  void LoadCampaignLevel(const CampaignLevelData& data,
                         std::function<void(ProjectPtr, std::shared_ptr<CampaignLevelData>)> callback) override;
  bool SetShippedMetaData(Play::Project& project, const std::string& referenceName,
                          const std::string& directoryName) override;
  void GetLevelList(const Search& search, std::function<void(LevelList)> callback) override;

private:
  std::unique_ptr<NextLevelServices> local;
  Online online;
};

}  // namespace TambleEngine::GraphicalInterface
