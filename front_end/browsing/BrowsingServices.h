// What the browsing pages need of the online layer, the play screen and the
// editor: the player's identity and likes, reports and shares, the level
// lists, the next-level queue and the music, and unpublishing (the editor's,
// which the front end may not include). The default answers through the
// online layer and the play screen and unpublishes nothing; the program
// installs its own, tests a recording double. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "online/GetLevelManager.h"
#include "online/LeaderboardDataManager.h"
#include "progression/DailyLevel.h"
#include "online/User.h"
#include "shell/pages/BaseMetaData.h"
#include "shell/pages/LevelMetaData.h"
#include "shell/pages/ReportCallback.h"
#include "shell/pages/UIElement.h"

namespace TambleEngine::GraphicalInterface {

class BrowsingServices {
public:
  using Search = Network::GetLevelManager::Search;
  using ListCallback = Network::GetLevelManager::Callback;

  virtual ~BrowsingServices() = default;

  // NetworkManager::CognitoID.
  virtual std::string CognitoID() const;
  // LevelHandler::IsLikingProject and ToggleLikeProject.
  virtual bool IsLikingProject(const std::string& levelKey) const;
  virtual void ToggleLikeProject(const std::string& levelKey);
  // NetworkManager::ReportLevel: the cloud stamps reporter and time.
  virtual void ReportLevel(const LevelMetaData& level, const std::string& reason);
  // SocialLinkManager::PromptShareLevel for another player's level.
  virtual void PromptShareLevel(const std::string& levelKey, const std::string& levelName, int contestId);
  // CreateManager::UnPublishLevel: asks, removes, then `finished`. The
  // default has no editor and removes nothing.
  virtual void UnPublishLevel(const std::string& levelKey, std::function<void()> finished);
  // NextLevelManager::Set with no out-of-levels action, then PlayNextLevel(false).
  virtual void PlayLevels(const BaseMetaData::List& levels, std::shared_ptr<ReportCallback> callback);
  // AudioManager::SetMusicPaused, fading.
  virtual void PauseMusic();
  // GetLevelManager::GetLevelList and ClearLevelLists.
  virtual bool GetLevelList(const Search& search, ListCallback callback, bool forceRefresh);
  virtual void ClearLevelLists();
  // The online daily-level group's levels in its order, once the group is
  // ready (DailyLevelGroupHandler::AddOnGroupReady of ONLINE).
  using DailyLevels = std::vector<std::shared_ptr<DailyLevel>>;
  virtual void WhenDailyLevelsReady(std::function<void(const DailyLevels&)> ready);
  // DailyLevelGraphicsManager::SetCurrentLevelSet(ONLINE).
  virtual void UseOnlineDailyLevels();
  // DailyLevelViewer::Set (the level, the group's levels, no report
  // button), then the move to it from the card's rectangle. The default
  // has no daily viewer and logs.
  virtual void OpenDailyLevelViewer(const std::shared_ptr<DailyLevel>& level, const DailyLevels& group,
                                    std::shared_ptr<UIElement::UXData> uxData);
  // LeaderboardDataManager::SetPlayerScore: submits the run and answers
  // with the level's board, none when there is no record at all.
  using Board = std::shared_ptr<Network::LeaderboardDataManager::LeaderboardData>;
  virtual void SetPlayerScore(const Network::LeaderboardDataManager::FinishRecord& record,
                              std::function<void(Board)> answer);
  // The key of the player's equipped item tagged "Avatar", "" without one.
  virtual std::string EquippedAvatarKey() const;
  // The sprite of the catalog's avatar item of that key; none for a key
  // without an avatar item.
  virtual std::shared_ptr<const Platform::UI::Sprite> AvatarSprite(const std::string& itemKey) const;
  // User::AddProgress on the signed-in player.
  virtual void AddProgress(Network::User::Progress flag);

  static BrowsingServices& Current();
  // None puts the default back.
  static void Install(std::unique_ptr<BrowsingServices> services);
};

}  // namespace TambleEngine::GraphicalInterface
