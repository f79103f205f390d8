// What the shell needs of the online layer: the front door's start-up with
// the cloud login, the player's login state, the social-link checks and the
// play-performance statistics. The online layer installs its own; until
// then LocalOnlineFrontDoor signs in the local guest. Main thread only.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Routine.h"
#include "shell/utility/Utility.h"

namespace TambleEngine::Edit {
class Project;
}  // namespace TambleEngine::Edit

namespace TambleEngine::GraphicalInterface {

class PlayingProject;

class OnlineFrontDoor {
public:
  virtual ~OnlineFrontDoor() = default;

  // NetworkManager::InitIE: sets up the cloud client and logs in; ends
  // once the front door is initialised.
  virtual Platform::Engine::Routine InitIE() = 0;
  // UserManager::HasLoggedIn and WaitAsyncLogin: the action runs at once
  // when logged in, otherwise once the login has completed.
  virtual bool HasLoggedIn() const = 0;
  virtual void WaitAsyncLogin(Utility::ActionDelegate action) = 0;
  // SocialLinkManager: whether a complete shared-level link opened the app
  // (answered through the action), the offer of that level, and the check
  // for a link that reopened the app.
  virtual void CheckSmartLink(std::function<void(bool)> answer) = 0;
  virtual void PromptUserToPlaySharedLevel() = 0;
  virtual void SoftOpen() = 0;
  // StatisticsManager: recording of play-performance statistics.
  virtual bool StatisticsRecording() const = 0;
  virtual void StatisticsReset(PlayingProject& project) = 0;
  virtual void StatisticsStopRecording() = 0;

  // Publishing: NetworkManager::StartLevelUploadIE (serialise, thumbnail,
  // level file, moderation); the success gets the level key, its name and
  // the thumbnail's address; every failure reaches the failure action.
  using UploadSuccess =
      std::function<void(const std::string& levelKey, const std::string& levelName, const std::string& thumbnailURL)>;
  using UploadFailure = std::function<void(const std::exception&)>;
  virtual Platform::Engine::Routine StartLevelUploadIE(UploadSuccess success, UploadFailure failure,
                                                       std::shared_ptr<Edit::Project> project);
  // User: the player's published levels (GetCreations, AddCreation).
  virtual bool HasCreation(const std::string&) const { return false; }
  virtual void AddCreation(const std::string&) {}
  // SocialLinkManager::InviteToLevel; the finished action runs once the
  // invitation is done or refused.
  enum class InviteType { MY_LEVEL = 0, OTHER_LEVEL = 1 };
  virtual void InviteToLevel(const std::string& levelKey, const std::string& thumbnailURL, const std::string& levelName,
                             InviteType type, Utility::ActionDelegate finished, int contestId);

  // Without a cloud nothing can be uploaded: the failure says so.
  static constexpr const char* noCloudText = "Publishing needs the online services.";

  // User: the player's published creations. The local stand-in has none.
  virtual std::vector<std::string> GetLevelReferenceNameList() const { return {}; }
  // The published level key of a reference name, or "" when none.
  virtual std::string GetLevelUUID(const std::string& /*referenceName*/) const { return ""; }
  virtual bool IsOwnCreation(const std::string& levelKey) const { return HasCreation(levelKey); }
  virtual void RemoveCreation(const std::string& /*levelKey*/) {}
  // User::EquipItem: the item becomes the equipped one, in place of the
  // equipped item that carries the tag. The local stand-in keeps nothing.
  virtual void EquipItem(const std::string& /*itemKey*/, const std::string& /*tagToReplace*/) {}
  // User::PlayInformation::RemoveRecentlyPlayed.
  virtual void RemoveRecentlyPlayed(const std::string& /*levelKey*/) {}
  // NetworkManager::RemoveLevel: exactly one of the two runs. The local
  // stand-in has no cloud and fails.
  virtual void RemoveLevel(const std::string& levelKey, std::function<void()> succeeded,
                           std::function<void(const std::exception&)> failed);
  // A fetched row of the player's own published levels.
  struct OwnLevelRow {
    std::string uuid;
    int likes = 0;
    int plays = 0;
    int contestId = 0;
  };
  // CreationRetriever::FetchAll with update: the rows arrive through the
  // action. The local stand-in has none and never answers.
  virtual void FetchOwnLevels(std::function<void(const std::vector<OwnLevelRow>&)> /*arrived*/) {}
  // SocialLinkManager::PromptShareLevel with the invite type MY_LEVEL.
  virtual void PromptShareLevel(const std::string& /*levelKey*/, const std::string& /*levelName*/, int /*eventId*/) {}

  static OnlineFrontDoor& Current();
  // None puts the local front door back.
  static void Install(std::unique_ptr<OnlineFrontDoor> frontDoor);
};

// The desktop front door on the local stand-in of the cloud: the login signs
// the local guest into the installed online services, no link ever opens
// the app, and statistics are only switched on and off.
class LocalOnlineFrontDoor final : public OnlineFrontDoor {
public:
  Platform::Engine::Routine InitIE() override;
  bool HasLoggedIn() const override;
  void WaitAsyncLogin(Utility::ActionDelegate action) override;
  void CheckSmartLink(std::function<void(bool)> answer) override;
  void PromptUserToPlaySharedLevel() override {}
  void SoftOpen() override {}
  bool StatisticsRecording() const override { return recording_; }
  void StatisticsReset(PlayingProject&) override { recording_ = true; }
  void StatisticsStopRecording() override { recording_ = false; }
  bool HasCreation(const std::string& levelKey) const override;
  void AddCreation(const std::string& levelKey) override;

private:
  bool recording_ = false;
  std::vector<std::string> creations_;
};

}  // namespace TambleEngine::GraphicalInterface
