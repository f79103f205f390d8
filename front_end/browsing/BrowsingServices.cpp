/*
 * Forwards what the browsing pages ask for to the online layer, the play screen and the catalog,
 * mostly in one call with the arguments passed through. Pages reach it through Current(), which
 * picks the installed instance or a built-in default, so a replacement changes the answers without
 * the pages knowing. Requests about the signed-in player check for a user first and fall back to
 * an empty answer or to doing nothing. Unpublishing and the daily-level viewer have no counterpart
 * here and end in a logged warning.
 */
#include "front_end/browsing/BrowsingServices.h"

#include <utility>

#include "foundation/Debug.h"
#include "front_end/browsing/DailyLevelGraphicsManager.h"
#include "online/LevelHandler.h"
#include "online/NetworkManager.h"
#include "online/SocialLinkManager.h"
#include "online/UserManager.h"
#include "play_screen/AudioManager.h"
#include "play_screen/NextLevelManager.h"
#include "progression/DailyLevelGroupHandler.h"
#include "progression/Database/CatalogDatabase.h"
#include "progression/Items/InventoryItemClasses.h"

namespace TambleEngine::GraphicalInterface {
namespace {

// Holds the installed instance as a function-local static, so it is constructed on first use, even
// when another static's initialiser asks for it.
std::unique_ptr<BrowsingServices>& Installed() {
  static std::unique_ptr<BrowsingServices> services;
  return services;
}

}  // namespace

std::string BrowsingServices::CognitoID() const { return ::NetworkManager::CognitoID(); }

bool BrowsingServices::IsLikingProject(const std::string& levelKey) const {
  return LevelHandler::IsLikingProject(levelKey);
}

void BrowsingServices::ToggleLikeProject(const std::string& levelKey) { LevelHandler::ToggleLikeProject(levelKey); }

void BrowsingServices::ReportLevel(const LevelMetaData& level, const std::string& reason) {
  ::NetworkManager::ReportLevel(level, reason);
}

void BrowsingServices::PromptShareLevel(const std::string& levelKey, const std::string& levelName, int contestId) {
  Network::SocialLinkManager::PromptShareLevel(levelKey, levelName,
                                               Network::SocialLinkManager::InviteType::OTHERS_LEVEL, {}, contestId);
}

// The finish callback is dropped without being called, so a page must not count on it to leave a
// waiting state.
void BrowsingServices::UnPublishLevel(const std::string& levelKey, std::function<void()>) {
  Debug::LogWarning("BrowsingServices: no editor to unpublish " + levelKey + " with.");
}

void BrowsingServices::PlayLevels(const BaseMetaData::List& levels, std::shared_ptr<ReportCallback> callback) {
  // The queue has to be filled before PlayNextLevel, which takes its level from it.
  NextLevelManager::Set(levels, std::move(callback), {});
  NextLevelManager::PlayNextLevel(false);
}

void BrowsingServices::PauseMusic() {
  if (AudioManager* audio = AudioManager::Instance()) audio->SetMusicPaused(true, false);
}

bool BrowsingServices::GetLevelList(const Search& search, ListCallback callback, bool forceRefresh) {
  return Network::GetLevelManager::GetLevelList(search, std::move(callback), forceRefresh);
}

void BrowsingServices::ClearLevelLists() { Network::GetLevelManager::ClearLevelLists(); }

void BrowsingServices::WhenDailyLevelsReady(std::function<void(const DailyLevels&)> ready) {
  DailyLevelGroupHandler::AddOnGroupReady(
      DailyLevelGroupHandler::GroupType::ONLINE,
      [ready = std::move(ready)](DailyLevelGroup& group) { ready(group.GetDailyLevels(false)); });
}

void BrowsingServices::UseOnlineDailyLevels() {
  DailyLevelGraphicsManager::SetCurrentLevelSet(DailyLevelGraphicsManager::GroupType::ONLINE);
}

void BrowsingServices::OpenDailyLevelViewer(const std::shared_ptr<DailyLevel>& level, const DailyLevels&,
                                            std::shared_ptr<UIElement::UXData>) {
  Debug::LogWarning("BrowsingServices: no daily-level viewer to show " + level->MetaData()->uuid + " in.");
}

void BrowsingServices::SetPlayerScore(const Network::LeaderboardDataManager::FinishRecord& record,
                                      std::function<void(Board)> answer) {
  Network::LeaderboardDataManager::SetPlayerScore(&record, std::move(answer));
}

std::string BrowsingServices::EquippedAvatarKey() const {
  // Without a signed-in user the key is "", the same answer as for a user with no avatar equipped.
  if (!Network::UserManager::User) return {};
  return Network::UserManager::User->GetCurrentlyEquippedItemWithTags({"Avatar"}).value_or("");
}

std::shared_ptr<const Platform::UI::Sprite> BrowsingServices::AvatarSprite(const std::string& itemKey) const {
  // The cast yields null both for an unknown key and for an item of another class, so one test
  // covers the two cases.
  auto avatar = std::dynamic_pointer_cast<Items::AvatarItem>(Database::CatalogDatabase::GetItemByKey(itemKey));
  return avatar ? avatar->Sprite() : nullptr;
}

void BrowsingServices::AddProgress(Network::User::Progress flag) {
  if (Network::UserManager::User) Network::UserManager::User->AddProgress(flag);
}

// The reference stays valid until the next Install, which destroys the instance it replaces; fetch
// it again instead of storing it.
BrowsingServices& BrowsingServices::Current() {
  static BrowsingServices fallback;
  return Installed() ? *Installed() : fallback;
}

void BrowsingServices::Install(std::unique_ptr<BrowsingServices> services) { Installed() = std::move(services); }

}  // namespace TambleEngine::GraphicalInterface
