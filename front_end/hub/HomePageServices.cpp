/*
 * Answers the home page's questions and carries out its actions by forwarding to the managers for
 * the user, ranks, currency, campaign, daily levels and events. Results are converted on the way
 * into the page's own types, and missing data mostly turns into null, false or an early return.
 * Callers go through Current(), which gives the services set by Install or else a built-in
 * instance. The methods here keep no data of their own; what they change lives in the managers.
 */
#include "front_end/hub/HomePageServices.h"

#include "editing/ProjectHandler.h"
#include "front_end/browsing/BrowsingServices.h"
#include "front_end/browsing/DailyLevelGraphicsManager.h"
#include "front_end/browsing/DailyLevelScreen.h"
#include "front_end/browsing/LevelRecordViews.h"
#include "front_end/hub/CharacterPreviewRenderer.h"
#include "front_end/hub/PlayerAvatarSource.h"
#include "front_end/hub/PlayerProfileManager.h"
#include "front_end/rewards/RewardPingManager.h"
#include "online/UserManager.h"
#include "progression/AchievementManager.h"
#include "progression/CampaignManager.h"
#include "progression/Currency/CurrencyManager.h"
#include "progression/Database/CatalogDatabase.h"
#include "progression/Events/Event.h"
#include "progression/InstructionStateManager.h"
#include "progression/Items/InventoryItemClasses.h"
#include "progression/RankManager.h"

namespace TambleEngine::GraphicalInterface::MainMenu {
namespace {

// A function-local static is created at first use, so Install and Current work whatever the order
// of static initialisation.
std::unique_ptr<HomePageServices>& Installed() {
  static std::unique_ptr<HomePageServices> services;
  return services;
}

using State = InstructionStateManager::StateDictID;

// Converts by number, so both enums must keep equal numbers for equal states.
// SetReadyToShowDailyLevelOnline relies on the same match in the other direction.
HomePageServices::Value ToValue(InstructionStateManager::Value value) {
  return static_cast<HomePageServices::Value>(static_cast<int>(value));
}

template <class Item>
std::shared_ptr<Item> Equipped(const char* tag) {
  // Each step may come up empty: no user, nothing equipped under the tag, or a catalog item of
  // another type, which the cast turns into null. Callers get null for all of these.
  if (!Network::UserManager::User) return nullptr;
  const auto key = Network::UserManager::User->GetCurrentlyEquippedItemWithTags({tag});
  return key ? std::dynamic_pointer_cast<Item>(Database::CatalogDatabase::GetItemByKey(*key)) : nullptr;
}

}  // namespace

bool HomePageServices::HasNewSkinOrAvatar() const {
  return RewardPingManager::HasNewSkin() || RewardPingManager::HasNewAvatar();
}

std::function<void()> HomePageServices::OnNewRewardAdded() const { return RewardPingManager::OnNewRewardAdded(); }

// Replaces the stored action instead of adding to it. A caller who wants to keep the earlier one
// has to fetch it with OnNewRewardAdded first and call it from the new action.
void HomePageServices::SetOnNewRewardAdded(std::function<void()> action) {
  RewardPingManager::OnNewRewardAdded() = std::move(action);
}

bool HomePageServices::HasClaimableRegularAchievement() const {
  AchievementManager* manager = AchievementManager::Instance();
  // Without a manager nothing counts as claimable.
  return manager && manager->HasClaimable(AchievementManager::AchievementType::REGULAR);
}

int HomePageServices::CurrentRank() const { return RankManager::GetCurrentRankState().rank; }
float HomePageServices::RankProgress() const { return RankManager::GetCurrentRankState().GetRankProgress(); }
void HomePageServices::ClaimAllAlreadyCompletedCampaignRewards() {
  CampaignManager::ClaimAllAlreadyCompletedCampaignRewards();
}
void HomePageServices::RetroactiveAwardRankRewards() { RankManager::RetroactiveAwardRankRewards(); }

std::shared_ptr<const Platform::UI::Sprite> HomePageServices::EquippedAvatarSprite() const {
  return PlayerAvatarSource().EquippedAvatarSprite();
}

std::shared_ptr<Platform::Render::Texture2D> HomePageServices::EquippedAvatarBorderTexture() const {
  const auto border = Equipped<Items::AvatarBorderItem>("AvatarBorder");
  return border ? border->visual : nullptr;
}

HomePageServices::Counts HomePageServices::NavigationCounts() const {
  Counts counts;
  // Without a user the two counts in this block keep the defaults of Counts, while projects, gold
  // and rank are still filled in below.
  if (const auto& user = Network::UserManager::User) {
    // The list of beaten levels may be absent, which counts as 0.
    counts.beatenUserLevels = user->PlayInfo().beatLevels ? user->PlayInfo().beatLevels->GetCount() : 0;
    counts.publishedCreations = static_cast<std::int32_t>(user->GetCreations().size());
  }
  counts.visibleProjects = static_cast<std::int32_t>(
      Editor::ProjectHandler::UserOwned::GetProjectMetaDataList(false, ProjectMetaData::KeywordFlag::None, false)
          .size());
  counts.ownedGold = CurrencyManager::GetAmount(CurrencyManager::CurrencyType::GOLD);
  counts.rank = CurrentRank();
  return counts;
}

// The group passed by the handler is dropped, as the page only needs the signal. ready is called
// untested, so it must hold a function: calling an empty std::function throws.
void HomePageServices::WaitForGroup(GroupType group, std::function<void()> ready) {
  DailyLevelGroupHandler::AddOnGroupReady(group, [ready = std::move(ready)](DailyLevelGroup&) { ready(); });
}

bool HomePageServices::IsGroupCompleted(GroupType group) const { return DailyLevelGroupHandler::IsCompleted(group); }
bool HomePageServices::IsCurrentGroupCompleted() const { return DailyLevelGroupHandler::IsCompleted(std::nullopt); }

HomePageServices::Value HomePageServices::ReadyToShowDailyLevelOnline() const {
  return ToValue(InstructionStateManager::GetState(State::ReadyToShowDailyLevelOnline));
}

void HomePageServices::SetReadyToShowDailyLevelOnline(Value value) {
  InstructionStateManager::SetState(State::ReadyToShowDailyLevelOnline,
                                    static_cast<InstructionStateManager::Value>(static_cast<int>(value)));
}

HomePageServices::Value HomePageServices::HasStoryMode() const {
  return ToValue(InstructionStateManager::GetState(State::HasStoryMode));
}

bool HomePageServices::HasLevelBrowserAccess() const {
  // The user is tested first, so without one the answer is false and no progress is read.
  return Network::UserManager::User &&
         Network::UserManager::User->HasProgressed(Network::User::Progress::LEVELBROWSER_ACCESS);
}

void HomePageServices::SetDailyLevelSet(GroupType group) { DailyLevelGraphicsManager::SetCurrentLevelSet(group); }
bool HomePageServices::HasPresentedDailyLevels() const {
  return DailyLevelGraphicsManager::HasPresentedDailyLevelCurrSession();
}
void HomePageServices::SetPresentedDailyLevels(bool presented) {
  DailyLevelGraphicsManager::SetHasPresentedDailyLevelCurrSession(presented);
}

void HomePageServices::SetDailyLevelActions(std::function<void(DailyLevelInterface&)> level,
                                            std::function<void()> reward) {
  DailyLevelGraphicsManager::SetOnClickedDailyLevel(std::move(level));
  // The wrapper drops the card argument and accepts an empty reward action; the level action above
  // is handed on as it is.
  DailyLevelGraphicsManager::SetOnRewardClicked([reward = std::move(reward)](RewardInterface&) {
    if (reward) reward();
  });
}

std::vector<HomePageServices::Contest> HomePageServices::Contests() const {
  std::vector<Contest> contests;
  for (const auto& [id, event] : Events::EventManager::EventDict()) {
    if (!event) continue;
    // Nothing is fetched here: each contest carries a function that asks for the small icon when
    // the page calls it. It captures its own copy of event, because it runs after the loop
    // variable is gone, and the inner callback is copied since the texture may arrive later.
    contests.push_back({event->CurrentPhase(), [event = event](TextureCallback callback) {
                          event->OnTextureFetched(
                              Events::EventManager::Event::TextureType::SmallIcon,
                              [callback](const Events::EventManager::Event::Texture& texture) { callback(texture); });
                        }});
  }
  return contests;
}

// The reference holds only until the next Install, which destroys the services installed before,
// so callers should ask again instead of storing it.
HomePageServices& HomePageServices::Current() {
  static HomePageServices gameServices;
  return Installed() ? *Installed() : gameServices;
}

void HomePageServices::OpenDailyLevel(DailyLevelInterface& card, Origin origin) {
  // Only a card whose level is a DailyLevelRecordView with a level behind it can be opened; for
  // other cards the press does nothing.
  const auto view = std::dynamic_pointer_cast<const DailyLevelRecordView>(card.GetDailyLevel());
  if (!view || !view->Level()) return;
  BrowsingServices::DailyLevels group;
  // The group is optional: when the levels are not available, the viewer still opens the pressed
  // level, with an empty group.
  if (const auto levels = DailyLevelGroupHandler::GetDailyLevels(std::nullopt, false))
    group.assign(levels->begin(), levels->end());
  BrowsingServices::Current().OpenDailyLevelViewer(view->Level(), group, std::move(origin));
}

void HomePageServices::OpenDailyRewardInfo(const std::string& templateName, const std::string& text) {
  const auto levels = DailyLevelGroupHandler::GetDailyLevels(std::nullopt, false);
  const auto reward = DailyLevelGroupHandler::GetCurrentReward();
  // Checked before the screen is created, so that no dialog appears without levels and a reward to
  // fill it.
  if (!levels || !reward) return;
  DailyLevelScreen* screen = DailyLevelScreen::CreateStandardConfirmScreen(templateName);
  if (!screen) return;
  // The reward's first part may be null, so it is tested before its key is read; a reward without
  // it counts as not hidden.
  const bool hidden = reward->first && DailyLevelGraphicsManager::IsHiddenReward(reward->first->key);
  screen->Set(*levels, *reward, text, "", hidden);
}

void HomePageServices::HideCharacterPreview() { CharacterPreviewRenderer::Hide(); }

void HomePageServices::GoToProfile(Origin origin) { PlayerProfile::PlayerProfileManager::MoveTo(std::move(origin)); }

// Passing null removes the installed services, and Current() falls back to the built-in ones.
void HomePageServices::Install(std::unique_ptr<HomePageServices> services) { Installed() = std::move(services); }

}  // namespace TambleEngine::GraphicalInterface::MainMenu
