/*
 * Answers the level cards' questions without state of its own, by passing each on to the online
 * layer or the level browser, once Install has handed an instance to the LevelCardServices base.
 */
#include "front_end/browsing/BrowsingCardServices.h"

#include <memory>

#include "front_end/browsing/LevelBrowser.h"
#include "online/LevelHandler.h"
#include "online/NetworkManager.h"
#include "online/User.h"
#include "shell/pages/LevelMetaData.h"

namespace TambleEngine::GraphicalInterface {

std::optional<LevelCardServices::Stars> BrowsingCardServices::GetBeatenLevel(const std::string& levelKey) const {
  const auto record = Network::User::PlayInformation::GetBeatenLevel(levelKey);
  // A level without a record gives no Stars at all, which a caller can tell apart from a record
  // whose three flags are false.
  if (!record) return std::nullopt;
  return Stars{record->star1Completed, record->star2Completed, record->star3Completed};
}

bool BrowsingCardServices::IsOwnCreation(const std::string& levelKey) const {
  return Network::User::IsOwnCreation(levelKey);
}

bool BrowsingCardServices::IsOldAppVersion(const BaseMetaData& level) const {
  // Only online level records carry a version.
  const auto* online = dynamic_cast<const LevelMetaData*>(&level);
  // The null check comes first: a level of another type answers false, and no version is read from
  // it.
  return online && LevelHandler::IsOldAppVersion(online->appVersion);
}

bool BrowsingCardServices::HasVotedOnLevel(const std::string& levelKey, int contestId) const {
  return NetworkManager::HasVotedOnLevel(levelKey, contestId);
}

bool BrowsingCardServices::IsLevelBrowserCurrent() const {
  return dynamic_cast<LevelBrowser*>(UIObject::CurrentUIObject()) != nullptr;
}

bool BrowsingCardServices::PositivePageDirection() const { return LevelBrowser::PositivePageDirection(); }

void BrowsingCardServices::Install() { LevelCardServices::Install(std::make_unique<BrowsingCardServices>()); }

}  // namespace TambleEngine::GraphicalInterface
