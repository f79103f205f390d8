// What the daily levels and the campaign ask of the layers around them: the
// login, the day's level rows, the cloud's "daily" cause, the player's
// beaten levels, the daily-level cards' reward flag and the campaign
// project loads (the project store is not reachable from here). The
// program's own form goes through the online layer; tests install doubles.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "online/User.h"
#include "shell/pages/LevelMetaData.h"

namespace TambleEngine::Edit {
class Project;
}

namespace TambleEngine {

class DailyLevelServices {
public:
  using Json = nlohmann::ordered_json;
  using Rows = std::vector<std::shared_ptr<LevelMetaData>>;
  using Beaten = Network::User::PlayInformation::BeatLevels::LevelData;
  using ProjectPtr = std::shared_ptr<Edit::Project>;

  virtual ~DailyLevelServices() = default;

  // UserManager::WaitAsyncLogin and HasLoggedIn.
  virtual void WaitAsyncLogin(std::function<void()> callback);
  virtual bool HasLoggedIn();
  // GetLevelManager::GetLevelList: no search text, page 0, HOTNESS, the
  // included uuids in order, no story mode, contest 0, no forced refresh.
  virtual void GetDailyLevelList(const std::vector<std::string>& include, std::function<void(const Rows&)> callback);
  // "GrantReward_JS" with cause "daily": the reply's "dailyLevels" record,
  // or none when the cloud refused or failed.
  virtual void ReportDaily(const std::string& id, std::function<void(std::optional<Json> record)> callback);
  // User::PlayInformation::GetBeatenLevel.
  virtual std::optional<Beaten> GetBeatenLevel(const std::string& uuid);
  // DailyLevelGraphicsManager::HasRewardToClaim, a flag until its cards exist.
  virtual void SetHasRewardToClaim(bool value) { hasRewardToClaim = value; }
  virtual bool HasRewardToClaim() const { return hasRewardToClaim; }
  // ProjectHandler::LoadProject of a shipped campaign level (STREAMING,
  // "CampaignFiles", standard assets included): the project, or none when
  // its files are missing or refused. Without the project store, none.
  virtual void LoadCampaignProject(const std::string& referenceName, std::function<void(ProjectPtr)> callback);

  static DailyLevelServices& Current();
  // None puts the program's own form back.
  static void Install(std::unique_ptr<DailyLevelServices> services);

private:
  bool hasRewardToClaim = false;
};

}  // namespace TambleEngine
