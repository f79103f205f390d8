/*
 * Passes the shell's calls on to the online managers and holds no state of its own. Login,
 * statistics and shared-link calls go straight through to static functions. Calls that change or
 * list the player's creations, items and play history go through UserManager::User, which can be
 * null; changes are then dropped and lookups come back empty. A refresh of the player's own levels
 * runs through the user's creation retriever, whose records are cut down to plain rows for the
 * shell.
 */
#include "online/CloudFrontDoor.h"

#include <filesystem>

#include <algorithm>

#include "online/CreationRetriever.h"
#include "online/User.h"

#include "online/NetworkManager.h"
#include "online/SocialLinkManager.h"
#include "online/StatisticsManager.h"
#include "online/UserManager.h"

namespace TambleEngine::Network {

Platform::Engine::Routine CloudFrontDoor::InitIE() { return NetworkManager::InitIE(); }

bool CloudFrontDoor::HasLoggedIn() const { return UserManager::HasLoggedIn(); }

void CloudFrontDoor::WaitAsyncLogin(GraphicalInterface::Utility::ActionDelegate action) {
  // The wrapper makes an empty action harmless: the wait is still registered, and nothing runs at
  // its end.
  UserManager::WaitAsyncLogin([action] {
    if (action) action();
  });
}

void CloudFrontDoor::CheckSmartLink(std::function<void(bool)> answer) {
  SocialLinkManager::CheckSmartLink(std::move(answer));
}

void CloudFrontDoor::PromptUserToPlaySharedLevel() { SocialLinkManager::PromptUserToPlaySharedLevel(); }

void CloudFrontDoor::SoftOpen() { SocialLinkManager::SoftOpen(); }

void CloudFrontDoor::PromptShareLevel(const std::string& levelKey, const std::string& levelName, int eventId) {
  SocialLinkManager::PromptShareLevel(levelKey, levelName, SocialLinkManager::InviteType::MY_LEVEL, {}, eventId);
}

bool CloudFrontDoor::StatisticsRecording() const { return StatisticsManager::Recording(); }

void CloudFrontDoor::StatisticsReset(GraphicalInterface::PlayingProject& project) { StatisticsManager::Reset(project); }

void CloudFrontDoor::StatisticsStopRecording() { StatisticsManager::StopRecording(); }

Platform::Engine::Routine CloudFrontDoor::StartLevelUploadIE(UploadSuccess success, UploadFailure failure,
                                                             std::shared_ptr<Edit::Project> project) {
  return NetworkManager::StartLevelUploadIE(std::move(success), std::move(failure), std::move(project), {});
}

bool CloudFrontDoor::HasCreation(const std::string& levelKey) const { return User::IsOwnCreation(levelKey); }

void CloudFrontDoor::AddCreation(const std::string& levelKey) {
  if (UserManager::User) UserManager::User->AddCreation(levelKey);
}

namespace {
// "levels/<owner>/<reference name>.lvl" → the reference name.
std::string ReferenceNameOf(const std::string& levelKey) { return std::filesystem::path(levelKey).stem().string(); }
}  // namespace

// Names keep the order of the creation list and are not made unique. The stem drops the folders
// and the last extension, so "levels/abc/Castle.lvl" gives "Castle" and "levels/abc/a.b.lvl" gives
// "a.b".
std::vector<std::string> CloudFrontDoor::GetLevelReferenceNameList() const {
  std::vector<std::string> names;
  if (!UserManager::User) return names;
  for (const std::string& key : UserManager::User->GetCreations()) names.push_back(ReferenceNameOf(key));
  return names;
}

void CloudFrontDoor::EquipItem(const std::string& itemKey, const std::string& tagToReplace) {
  if (UserManager::User) UserManager::User->EquipItem(itemKey, tagToReplace);
}

// The reverse of the name list: it returns the full level key, not a bare id. If two keys end in
// the same reference name, the first in the creation list wins; no match and no user both give an
// empty string.
std::string CloudFrontDoor::GetLevelUUID(const std::string& referenceName) const {
  if (!UserManager::User) return "";
  for (const std::string& key : UserManager::User->GetCreations()) {
    if (ReferenceNameOf(key) == referenceName) return key;
  }
  return "";
}

void CloudFrontDoor::FetchOwnLevels(std::function<void(const std::vector<OwnLevelRow>&)> arrived) {
  // Without a user, `arrived` is not called at all, so a caller can't count on an answer.
  if (!UserManager::User || !arrived) return;
  // The final `true` forces a refresh, which aborts the searches of one still under way; requests
  // already queued there stay queued and are answered by the new refresh.
  UserManager::User->CreationRetriever().FetchAll(
      [arrived](const CreationRetriever::LevelList& levels) {
        std::vector<OwnLevelRow> rows;
        for (const auto& level : levels) {
          // The row is filled by position, so this order must match the fields of OwnLevelRow;
          // `enabled` supplies the contest id.
          if (level) rows.push_back({level->uuid, level->Likes(), level->plays, level->enabled});
        }
        arrived(rows);
      },
      true);
}

void CloudFrontDoor::RemoveCreation(const std::string& levelKey) {
  if (UserManager::User) UserManager::User->RemoveCreation(levelKey);
}

void CloudFrontDoor::RemoveRecentlyPlayed(const std::string& levelKey) {
  if (UserManager::User) UserManager::User->PlayInfo().RemoveRecentlyPlayed(levelKey);
}

void CloudFrontDoor::RemoveLevel(const std::string& levelKey, std::function<void()> succeeded,
                                 std::function<void(const std::exception&)> failed) {
  NetworkManager::RemoveLevel(levelKey, std::move(succeeded), std::move(failed));
}

void CloudFrontDoor::InviteToLevel(const std::string& levelKey, const std::string& thumbnailURL,
                                   const std::string& levelName, InviteType type,
                                   GraphicalInterface::Utility::ActionDelegate finished, int contestId) {
  // The two InviteType enums are separate types, so the value is mapped by name; whatever is not
  // MY_LEVEL goes out as OTHERS_LEVEL.
  SocialLinkManager::InviteToLevel(levelKey, thumbnailURL, levelName,
                                   type == InviteType::MY_LEVEL ? SocialLinkManager::InviteType::MY_LEVEL
                                                                : SocialLinkManager::InviteType::OTHERS_LEVEL,
                                   std::move(finished), {}, contestId);
}

}  // namespace TambleEngine::Network
