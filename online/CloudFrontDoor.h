// The shell's front door served by the online layer: start-up through
// NetworkManager::InitIE, the login state of the user manager, the play
// statistics through StatisticsManager, and shared links and invites
// through SocialLinkManager (on the desktop no link opens the app).
#pragma once

#include "shell/services/OnlineFrontDoor.h"

namespace TambleEngine::Network {

class CloudFrontDoor final : public GraphicalInterface::OnlineFrontDoor {
public:
  Platform::Engine::Routine InitIE() override;
  bool HasLoggedIn() const override;
  void WaitAsyncLogin(GraphicalInterface::Utility::ActionDelegate action) override;
  void CheckSmartLink(std::function<void(bool)> answer) override;
  void PromptUserToPlaySharedLevel() override;
  void SoftOpen() override;
  void PromptShareLevel(const std::string& levelKey, const std::string& levelName, int eventId) override;
  bool StatisticsRecording() const override;
  void StatisticsReset(GraphicalInterface::PlayingProject& project) override;
  void StatisticsStopRecording() override;
  Platform::Engine::Routine StartLevelUploadIE(UploadSuccess success, UploadFailure failure,
                                               std::shared_ptr<Edit::Project> project) override;
  bool HasCreation(const std::string& levelKey) const override;
  void AddCreation(const std::string& levelKey) override;
  // The player's creations, named by the reference names their keys end in.
  std::vector<std::string> GetLevelReferenceNameList() const override;
  std::string GetLevelUUID(const std::string& referenceName) const override;
  void EquipItem(const std::string& itemKey, const std::string& tagToReplace) override;
  void RemoveCreation(const std::string& levelKey) override;
  void RemoveRecentlyPlayed(const std::string& levelKey) override;
  void RemoveLevel(const std::string& levelKey, std::function<void()> succeeded,
                   std::function<void(const std::exception&)> failed) override;
  // The user's creation retriever refreshed: each level's uuid, likes, plays and contest id.
  void FetchOwnLevels(std::function<void(const std::vector<OwnLevelRow>&)> arrived) override;
  // The desktop has no share sheet: the view closes and the finished action
  // runs on the next frame update.
  void InviteToLevel(const std::string& levelKey, const std::string& thumbnailURL, const std::string& levelName,
                     InviteType type, GraphicalInterface::Utility::ActionDelegate finished, int contestId) override;
};

}  // namespace TambleEngine::Network
