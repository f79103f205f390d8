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
#include "online/User.h"
#include "shell/pages/BaseMetaData.h"
#include "shell/pages/LevelMetaData.h"
#include "shell/pages/ReportCallback.h"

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
  // User::AddProgress on the signed-in player.
  virtual void AddProgress(Network::User::Progress flag);

  static BrowsingServices& Current();
  // None puts the default back.
  static void Install(std::unique_ptr<BrowsingServices> services);
};

}  // namespace TambleEngine::GraphicalInterface
