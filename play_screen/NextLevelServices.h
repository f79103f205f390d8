// What the next-level queue needs of the layers above it: the download and
// loading of shared levels (online), the campaign loader and its shipped
// metadata (progression and the project store), and the level lists
// (online). Those layers install their own; until one is installed every
// request fails, so that the queue reports instead of waiting. Answers come
// on the main thread, possibly later.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/pages/CampaignLevelData.h"
#include "play_screen/FinishLevelManager.h"

namespace TambleEngine::Play {
class Project;
}  // namespace TambleEngine::Play

namespace TambleEngine::GraphicalInterface {

class NextLevelServices {
public:
  using Bytes = std::vector<std::uint8_t>;
  using ProjectPtr = std::shared_ptr<Play::Project>;
  using LevelList = std::vector<std::shared_ptr<BaseMetaData>>;

  // GetLevelManager::Search: what a list request asks for.
  struct Search {
    std::string order = "RANDOMHOT";
    std::string text;
    int page = 0;
    std::string sharedLevel;
    std::vector<std::string> includedLevels;
    bool storyMode = false;
    int contest = 0;
  };

  virtual ~NextLevelServices() = default;

  // LevelHandler::GetProject: the level file's bytes, or none on failure.
  virtual void GetProject(const BaseMetaData& metadata, std::function<void(std::optional<Bytes>)> callback) = 0;
  // LevelHandler::LoadProject: a level from the bytes, or none.
  virtual void LoadProject(const Bytes& bytes, const BaseMetaData& metadata,
                           std::function<void(ProjectPtr)> callback) = 0;
  // The reward that a shared level's record carries, or none.
  virtual std::shared_ptr<LevelReward> LevelRewardOf(const BaseMetaData& metadata) = 0;
  // CampaignManager::LoadCampaignLevel: the level and its record, either may be none.
  virtual void LoadCampaignLevel(const CampaignLevelData& data,
                                 std::function<void(ProjectPtr, std::shared_ptr<CampaignLevelData>)> callback) = 0;
  // ProjectFileManager::LoadProjectMetaData (referenceName, STREAMING,
  // directoryName) and Project::SetProjectMetaData; false when unreadable.
  virtual bool SetShippedMetaData(Play::Project& project, const std::string& referenceName,
                                  const std::string& directoryName) = 0;
  // GetLevelManager::GetLevelList (search, callback, no forced refresh).
  virtual void GetLevelList(const Search& search, std::function<void(LevelList)> callback) = 0;

  static NextLevelServices& Current();
  // None puts the failing stand-in back.
  static void Install(std::unique_ptr<NextLevelServices> services);
};

}  // namespace TambleEngine::GraphicalInterface
