// The built-in campaign levels: the authored groups (the catalog record
// "CAMPAIGN_GROUPS" {"groups": [{"type", "reward": {"id", "amount"},
// "levels": [{"uuid", "name", "rewards"}]}]}, whose uuid is the reference
// name in the shipped "CampaignFiles"), loading a level behind the
// level-information loading screen, the introduction group for the daily
// levels, the ids of the shipped levels, and re-granting what the player
// has beaten. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "progression/CampaignLevelGroup.h"
#include "progression/DailyLevelServices.h"
#include "shell/scenes/ScenePersistentObject.h"

namespace TambleEngine::GraphicalInterface {

class CampaignManager : public ScenePersistentObject {
public:
  enum class GroupType { INTRODUCTION = 0, FIRSTCAMPAIGN = 1 };
  using CampaignGroupDict = std::map<GroupType, CampaignLevelGroup>;
  using ProjectLoaded = std::function<void(DailyLevelServices::ProjectPtr, std::shared_ptr<CampaignLevelData>)>;

  static constexpr const char* fullName = "TambleEngine.GraphicalInterface.CampaignManager";
  static constexpr const char* groupsRecord = "CAMPAIGN_GROUPS";
  static constexpr const char* introductionKey = "Random_Level_Group_Intro";
  static constexpr const char* campaignDirectory = "CampaignFiles";
  static constexpr const char* projectDirectory = "/CampaignFiles/ProjectDirectory";

  static CampaignManager* Instance();
  static const char* Name(GroupType type);

  static CampaignLevelGroup* GetLevelGroup(GroupType groupType);
  static std::shared_ptr<CampaignLevelData> GetCampaignData(GroupType groupType, int levelIndex);
  static void GetIntroductionCampaignGroup(CampaignLevelGroup*& group, GroupType& groupType);
  // The reference names of the shipped levels: files ending in ".Binary"
  // (the shipped files are named in lower case, so the case is not compared).
  static std::vector<std::string> GetAllCampaignIDs();
  static void LoadCampaignLevel(std::shared_ptr<CampaignLevelData> campaignLevelData, ProjectLoaded onProjectLoaded);
  static void LoadCampaignLevel(GroupType groupType, int levelIndex, ProjectLoaded onProjectLoaded);
  static void ClaimAllAlreadyCompletedCampaignRewards();

  // The groups of a "CAMPAIGN_GROUPS" record's data; unreadable entries are
  // skipped with an error.
  static CampaignGroupDict ReadGroups(const nlohmann::ordered_json& customData);
  // Sets the groups (otherwise they are read from the catalog on first use).
  void SetGroups(CampaignGroupDict groups) { campaignGroupDict = std::move(groups); }
  bool LoadPending() const { return static_cast<bool>(onProjectLoaded); }

private:
  CampaignGroupDict& Groups();
  void OnProjectLoaded(DailyLevelServices::ProjectPtr project);

  std::optional<CampaignGroupDict> campaignGroupDict;
  std::shared_ptr<CampaignLevelData> currentCampaignLevelData;
  ProjectLoaded onProjectLoaded;
};

}  // namespace TambleEngine::GraphicalInterface
