/*
 * Grants rewards and decides what the player gets to see of them. Grant badges and stacks the new
 * items first, then sends the request, and TakeBack undoes both if the answer is a refusal.
 * Stacked rewards and achievements wait on the singleton manager until a ShowAll call presents
 * them in pop-ups or on the badge banner. Each showing function takes a done action and runs it
 * also when there is nothing to show, so that chains of screens keep moving. For claimed
 * achievements, NoteOwnedBeforeClaim must run before the grant and HandleClaimedAchievementVisuals
 * after it.
 */
#include "front_end/rewards/RewardManager.h"

#include <algorithm>
#include <exception>

#include "foundation/Debug.h"
#include "front_end/rewards/RewardConfirmScreen.h"
#include "front_end/rewards/RewardOwnership.h"
#include "front_end/rewards/RewardPingManager.h"
#include "online/NetworkManager.h"
#include "progression/AchievementManager.h"
#include "platform/engine/Object.h"
#include "shell/scenes/ScenePersistent.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Rewards = std::vector<RewardServices::Reward>;

// Callers may pass an empty action, and calling an empty std::function throws.
void Run(const RewardManager::Action& action) {
  if (action) action();
}

std::string TemplateOr(const std::string& templateName) {
  return templateName.empty() ? RewardManager::basicRewardScreen : templateName;
}

// The installed reward services: every operation is the manager's.
class ManagerServices final : public RewardServices {
public:
  // These forwards keep no pointer to the manager; the static functions look it up through
  // Instance() when they need it.
  void AddRewardUnsafe(const Rewards& rewards, const std::string& cause, const std::string& id,
                       bool displayRewardScreen, bool ignoreStackable, Action failure) override {
    RewardManager::AddRewardUnsafe(rewards, cause, id, displayRewardScreen, ignoreStackable, std::move(failure));
  }
  void ClaimRewardUnsafe(const Rewards& rewards, const std::string& cause, const std::string& id,
                         std::function<void(std::optional<Credited>)> answered) override {
    RewardManager::ClaimRewardUnsafe(rewards, cause, id, std::move(answered));
  }
  void RegisterRewardsToShow(const Rewards& rewards, bool pingNewItem) override {
    RewardManager::RegisterRewardsToShow(rewards, pingNewItem);
  }
  void ClearAllStackedRewards() override { RewardManager::ClearAllStackedRewards(); }
  void ShowAllStackedRewards(Action done) override { RewardManager::ShowAllStackedRewards(std::move(done)); }
  void ShowRewards(const Rewards& rewards, Action done, const std::string& templateName, bool pingNewItem) override {
    RewardManager::ShowRewards(rewards, std::move(done), templateName, pingNewItem);
  }
  void ShowReward(const ItemPtr& item, int amount, Action done, const std::string& templateName,
                  bool pingNewItem) override {
    RewardManager::ShowReward(item, amount, std::move(done), templateName, pingNewItem);
  }
  void AddRewardOnceUnsafe(const Rewards& rewards, const std::string& cause, const std::string& id,
                           bool displayRewardScreen, bool ignoreStackable,
                           std::function<void(bool alreadyGranted)> failure) override {
    RewardManager::AddRewardOnceUnsafe(rewards, cause, id, displayRewardScreen, ignoreStackable, std::move(failure));
  }
  void NoteOwnedBeforeClaim(const Achievement& achievement) override {
    RewardManager::NoteOwnedBeforeClaim(achievement);
  }
  void HandleClaimedAchievementVisuals(Achievement& achievement, VisualFeedback feedback, Action done) override {
    RewardManager::HandleClaimedAchievementVisuals(achievement, feedback, std::move(done));
  }
  void RegisterAchievementToShow(const Achievement& achievement) override {
    RewardManager::RegisterAchievementToShow(achievement);
  }
  void ShowAllStackedAchievements(Action done) override { RewardManager::ShowAllStackedAchievements(std::move(done)); }
  void ClearAllStackedAchievements() override { RewardManager::ClearAllStackedAchievements(); }
  bool ShowAchievementsAutomatic() const override { return RewardManager::ShowAchievementsAutomatic(); }
  void SetShowAchievementsAutomatic(bool value) override { RewardManager::SetShowAchievementsAutomatic(value); }
};

}  // namespace

bool RewardManager::showAchievementsAutomatic = false;

// --- Reward ---

RewardManager::Reward::Reward(const Json& data) : RewardServices::Reward{} {
  // Anything that is not an object yields end() twice, so it fails the test below just like a
  // missing field, before either iterator is read. An amount written as text, such as "2", is
  // refused too. A refused record keeps a null item, which Validate and Grant drop later.
  const auto id = data.is_object() ? data.find("id") : data.end();
  const auto amount = data.is_object() ? data.find("amount") : data.end();
  if (id == data.end() || amount == data.end() || !id->is_string() || !amount->is_number_integer()) {
    // The record comes from the downloaded catalog: a broken one costs only its reward.
    Debug::LogError("Invalid reward data!");
    return;
  }
  inventoryItem = RewardOwnership::CatalogItem(id->get<std::string>());
  itemAmount = amount->get<int>();
}

// --- LevelReward ---

RewardManager::LevelReward::LevelReward(std::vector<RewardServices::Reward> initialRewards, std::string cause,
                                        std::string id)
    : grantCause(std::move(cause)), grantId(std::move(id)), rewards(std::move(initialRewards)) {}

void RewardManager::LevelReward::Validate() const {
  if (hasValidatedRewards) return;
  // Runs backwards so that an erase never shifts an entry still to be checked: A, null, null, B is
  // tested from B down and ends as A, B.
  for (std::size_t i = rewards.size(); i-- > 0;) {
    if (rewards[i].inventoryItem) continue;
    rewards.erase(rewards.begin() + static_cast<std::ptrdiff_t>(i));
    Debug::LogError(std::string(::TambleEngine::Utility::TypeName<RewardManager::LevelReward>()) +
                    ": Found null reward, removing from rewards.");
  }
  hasValidatedRewards = true;
}

std::vector<GraphicalInterface::LevelReward::Reward> RewardManager::LevelReward::Rewards() const {
  // The loop below reads each item's key unchecked, so null entries have to be gone first.
  Validate();
  std::vector<GraphicalInterface::LevelReward::Reward> shown;
  for (const auto& reward : rewards) shown.push_back({reward.inventoryItem->key, reward.itemAmount});
  return shown;
}

const std::vector<RewardServices::Reward>& RewardManager::LevelReward::RewardItems() {
  Validate();
  return rewards;
}

void RewardManager::LevelReward::SetRewards(std::vector<RewardServices::Reward> replacement) {
  rewards = std::move(replacement);
  // The new list may hold nulls again, so the next reader has to validate afresh.
  hasValidatedRewards = false;
}

void RewardManager::LevelReward::Claim(bool ignoreStackable) {
  Validate();
  // The grant asks for no reward screen and passes no failure action. RunOnClaimed follows in any
  // case, also for an empty list, and does not wait for the answer.
  if (!rewards.empty()) RewardManager::AddRewardUnsafe(rewards, grantCause, grantId, false, ignoreStackable, nullptr);
  RunOnClaimed();
}

// A null source gives an empty reward, not a null pointer. A source of this class hands over its
// item pointers, cause and id; another kind only knows keys, so its items are looked up in the
// catalog and cause and id stay at their defaults. The validated flag is not carried over, so the
// copy checks its own list.
std::shared_ptr<RewardManager::LevelReward> RewardManager::LevelReward::Copy(
    const GraphicalInterface::LevelReward* source) {
  auto copy = std::make_shared<LevelReward>();
  if (!source) return copy;
  if (const auto* items = dynamic_cast<const LevelReward*>(source)) {
    copy->rewards = items->rewards;
    copy->grantCause = items->grantCause;
    copy->grantId = items->grantId;
  } else {
    for (const auto& reward : source->Rewards())
      copy->rewards.push_back({RewardOwnership::CatalogItem(reward.item), reward.amount});
  }
  copy->onClaimed = source->onClaimed;
  return copy;
}

// --- The manager ---

RewardManager* RewardManager::Instance() {
  auto* manager = ScenePersistent::GetSingletonComponent<RewardManager>();
  if (!manager) {
    Debug::LogError(std::string(className) +
                    ": Instance wasn't found, please make sure there is an instance in the scene from start.");
  }
  return manager;
}

void RewardManager::Init() {
  if (IsInitialized()) return;
  ScenePersistentObject::Init();
  if (!coinItem && coinItemKey.empty()) Debug::LogError(std::string(className) + ": Missing variable.");
  RewardServices::Install(std::make_unique<ManagerServices>());
  // A regular stacked achievement shows on the achievement manager's badge banner.
  if (!displayAchievementPopup) {
    // Set only when no other display function was given before Init. It must run done in every
    // case, since ShowAllStackedAchievements moves on from there.
    displayAchievementPopup = [](const Achievement& achievement, Action done) {
      AchievementManager* achievements = AchievementManager::Instance();
      if (!achievements) return Run(done);
      auto shown = std::make_shared<Achievement>(achievement);  // the banner holds it while it shows
      // The callback captures shown only to keep the copy alive, because the banner is handed a
      // reference to it.
      achievements->DisplayAchievementPopup(*shown, [shown, done] { Run(done); });
    };
  }
}

void RewardManager::OnDestroy() {
  // An instance that was never initialized installed nothing, so it must not remove services that
  // another one put in place.
  if (IsInitialized()) RewardServices::Install(nullptr);
}

std::shared_ptr<Items::BaseCurrencyItem> RewardManager::CoinItem() {
  auto* manager = Instance();
  if (!manager) return nullptr;
  // Looked up on first use and then kept. A key that names something other than a currency gives
  // null through the cast, and the lookup is tried again on the next call.
  if (!manager->coinItem && !manager->coinItemKey.empty()) {
    manager->coinItem =
        std::dynamic_pointer_cast<Items::BaseCurrencyItem>(RewardOwnership::CatalogItem(manager->coinItemKey));
  }
  return manager->coinItem;
}

void RewardManager::SetShowAchievementsAutomatic(bool value) {
  showAchievementsAutomatic = value;
  // Achievements stacked while the switch was off would otherwise stay there until someone asked
  // for them.
  if (value) ShowAllStackedAchievements(nullptr);
}

void RewardManager::AddRewardUnsafe(const std::vector<std::pair<ItemPtr, int>>& pairs, const std::string& cause,
                                    const std::string& id, bool displayRewardScreen, bool ignoreStackable,
                                    Action failure) {
  Rewards rewards;
  for (const auto& [item, amount] : pairs) {
    if (!item) Debug::LogError(std::string(className) + ": Tried awarding reward but it didn't exist.");
    // A null item is passed on all the same; Grant skips it, so the other pairs still go through.
    rewards.push_back({item, amount});
  }
  AddRewardUnsafe(rewards, cause, id, displayRewardScreen, ignoreStackable, std::move(failure));
}

void RewardManager::AddRewardUnsafe(const Rewards& rewards, const std::string& cause, const std::string& id,
                                    bool displayRewardScreen, bool ignoreStackable, Action failure) {
  Grant(rewards, cause, id, displayRewardScreen, ignoreStackable, [failure](const std::exception&) { Run(failure); });
}

void RewardManager::AddRewardOnceUnsafe(const Rewards& rewards, const std::string& cause, const std::string& id,
                                        bool displayRewardScreen, bool ignoreStackable,
                                        std::function<void(bool alreadyGranted)> failure) {
  Grant(rewards, cause, id, displayRewardScreen, ignoreStackable, [failure](const std::exception& refused) {
    // The refusal is recognized by a piece of its message text, so alreadyGrantedRefusal has to
    // match the wording the request fails with.
    if (failure) failure(std::string(refused.what()).find(alreadyGrantedRefusal) != std::string::npos);
  });
}

void RewardManager::ClaimRewardUnsafe(const Rewards& rewards, const std::string& cause, const std::string& id,
                                      std::function<void(std::optional<RewardServices::Credited>)> answered) {
  // Nothing goes on the reward stack here, and currencies are included. The caller gets nullopt
  // for a refusal but an empty list when no valid item was left to grant, so the two can be told
  // apart.
  Grant(
      rewards, cause, id, false, false,
      [answered](const std::exception&) {
        if (answered) answered(std::nullopt);
      },
      [answered](const ItemAmounts& granted) {
        if (answered) answered(granted);
      });
}

void RewardManager::Grant(const Rewards& rewards, const std::string& cause, const std::string& id,
                          bool displayRewardScreen, bool ignoreStackable,
                          std::function<void(const std::exception&)> refused,
                          std::function<void(const ItemAmounts&)> granted) {
  RewardManager* manager = Instance();
  Rewards displayList;
  std::vector<std::string> badged;
  ItemAmounts optimistic;
  std::set<std::string> grantedHere;
  for (const auto& reward : rewards) {
    const ItemPtr& item = reward.inventoryItem;
    if (!item || item->key.empty()) {
      Debug::LogError(std::string(className) + ": Tried rewarding null reward, ignoring...");
      continue;
    }
    const bool stackable = item->Stackable();
    // Such an item is left out altogether: it is neither shown nor sent.
    if (ignoreStackable && stackable) continue;
    // Ownership from before this reward: an earlier reward of this grant already counts.
    const bool owned = RewardOwnership::Owns(item->key) || grantedHere.contains(item->key);
    // If a hat the player lacks comes twice in one grant, the first is shown and badged. The
    // second finds its key in grantedHere and is not shown, yet both are sent.
    if (!owned || stackable) {
      if (item->displayReward) displayList.push_back(reward);
      // Only badges that this grant really placed are noted: the item had none before, and the
      // second check confirms that registering took effect. A refusal then leaves older badges
      // alone.
      if (!owned && !RewardPingManager::GetNewReward(item->key, false)) {
        RewardPingManager::RegisterNewReward(item);
        if (RewardPingManager::GetNewReward(item->key, false)) badged.push_back(item->key);
      }
    }
    grantedHere.insert(item->key);
    optimistic.emplace_back(item->key, reward.itemAmount);
  }
  // The number ties stacked entries to this request. 0 marks entries from RegisterRewardsToShow,
  // which belong to no grant and must survive any refusal.
  const std::uint64_t grant = manager ? ++manager->grants : 0;
  // Has to come before the send: a refusal that arrives at once would otherwise find nothing to
  // take back, and the entries would be stacked afterwards.
  if (displayRewardScreen && !displayList.empty()) Stack(displayList, false, grant);
  // No request goes out, so no answer would come; success with no amounts is reported here to
  // release the caller.
  if (optimistic.empty()) {
    if (granted) granted({});
    return;
  }
  // A manager can bring its own send function; without one, or without a manager, the network
  // manager's is used.
  const GrantFunction send =
      manager && manager->grantReward ? manager->grantReward : GrantFunction(&NetworkManager::GrantReward);
  // The manager may be gone when the answer arrives. The rollback is then skipped, but the caller
  // still hears of the refusal.
  const Platform::Engine::Handle<RewardManager> self(manager);
  send(
      cause, id, std::move(granted),
      [self, grant, badged, shown = displayRewardScreen ? displayList : Rewards{},
       refused](const std::exception& error) {
        if (self) self->TakeBack(grant, badged, shown);
        if (refused) refused(error);
      },
      std::move(optimistic));
}

void RewardManager::TakeBack(std::uint64_t grant, const std::vector<std::string>& badged, const Rewards& shown) {
  if (!badged.empty()) RewardPingManager::ClearNewRewards(&badged);
  // If grants 4 and 5 both stacked a reward, refusing 5 leaves the entry of 4 in place.
  std::erase_if(rewardsToShow, [grant](const StackedReward& stacked) { return stacked.grant == grant; });
  // The stacked ones may already wait on a screen of their own.
  std::vector<const Items::InventoryItem*> refused;
  // Pop-ups know no grant numbers, so waiting ones are searched by item object. The list is empty
  // when the grant asked for no reward screen.
  for (const auto& reward : shown) refused.push_back(reward.inventoryItem.get());
  if (!refused.empty()) RewardConfirmScreen::DropUnshownItems(refused);
}

void RewardManager::Stack(const Rewards& rewards, bool pingNewItem, std::uint64_t grant) {
  RewardManager* manager = Instance();
  for (const auto& reward : rewards) {
    const ItemPtr& item = reward.inventoryItem;
    // Currencies are never stacked: the currency bar shows them.
    if (!item || item->Stackable() || !item->displayReward) continue;
    // Without a manager nothing is stacked, though the badge below is still registered.
    if (manager) manager->rewardsToShow.push_back({reward, grant});
    if (pingNewItem) RewardPingManager::RegisterNewReward(item);
  }
}

void RewardManager::RegisterRewardsToShow(const Rewards& rewards, bool pingNewItem) { Stack(rewards, pingNewItem, 0); }

void RewardManager::ClearAllStackedRewards() {
  if (auto* manager = Instance()) manager->rewardsToShow.clear();
}

std::vector<RewardServices::Reward> RewardManager::RewardsToShow() {
  Rewards shown;
  if (auto* manager = Instance())
    for (const auto& stacked : manager->rewardsToShow) shown.push_back(stacked.reward);
  return shown;
}

std::vector<Achievement> RewardManager::AchievementsToShow() {
  auto* manager = Instance();
  return manager ? manager->achievementsToShow : std::vector<Achievement>{};
}

void RewardManager::ShowAllStackedRewards(Action done) {
  // A snapshot, so the list handed to the pop-up does not depend on the stack that is cleared
  // afterwards. Badges are not requested again when it is shown.
  const Rewards stacked = RewardsToShow();
  if (stacked.empty()) {
    Run(done);
    return;
  }
  ShowRewards(
      stacked, [done] { Run(done); }, basicRewardScreen, false);
  ClearAllStackedRewards();
}

void RewardManager::ShowRewards(const Rewards& rewards, Action done, const std::string& templateName,
                                bool pingNewItem) {
  if (rewards.empty()) {
    Run(done);
    return;
  }
  if (pingNewItem) RewardPingManager::RegisterNewRewards(rewards);
  RewardConfirmScreen* screen = RewardConfirmScreen::CreateStandardConfirmScreen(TemplateOr(templateName));
  if (!screen) {
    Run(done);  // the loader has logged the missing template; a chain waiting on it goes on
    return;
  }
  // Must precede Set: if every reward has amount 0, Set can open and close the pop-up within the
  // call, and a callback added later would miss it.
  screen->AddOnDestroyCallback([done] { Run(done); });
  screen->Set(rewards);
}

void RewardManager::ShowReward(const ItemPtr& item, int amount, Action done, const std::string& templateName,
                               bool pingNewItem) {
  // Here the badge is registered when the pop-up closes, whereas ShowRewards does it before
  // opening. The missing-template path runs the same action, so badge and done are not lost.
  const auto closed = [item, amount, done, pingNewItem] {
    if (pingNewItem) RewardPingManager::RegisterNewReward(item);
    Run(done);
  };
  RewardConfirmScreen* screen = RewardConfirmScreen::CreateStandardConfirmScreen(TemplateOr(templateName));
  if (!screen) {
    closed();
    return;
  }
  screen->AddOnDestroyCallback(closed);
  screen->Set(item, amount, "");
}

// --- Claimed achievements ---

void RewardManager::NoteOwnedBeforeClaim(const Achievement& achievement) {
  RewardManager* manager = Instance();
  if (!manager) return;
  std::set<std::string> owned;
  for (const auto& reward : achievement.rewards)
    if (RewardOwnership::Owns(reward.itemKey)) owned.insert(reward.itemKey);
  // Replaces an earlier note for the same achievement, so a repeated claim is judged by the latest
  // state.
  std::erase_if(manager->ownedBeforeClaim, [&](const auto& entry) { return entry.first == achievement.id; });
  manager->ownedBeforeClaim.emplace_back(achievement.id, std::move(owned));
}

void RewardManager::HandleClaimedAchievementVisuals(Achievement& achievement, VisualFeedback feedback, Action done) {
  // Comes before the feedback test, so badges are registered even when nothing is to be shown.
  RewardPingManager::RegisterNewRewards(achievement);
  if (feedback == VisualFeedback::NONE) {
    // Nothing is shown, but whoever waits on the claim goes on.
    Run(done);
    return;
  }
  // What the player owned before the claim's grant decides; without a note, what is owned now.
  std::optional<std::set<std::string>> ownedBefore;
  if (RewardManager* manager = Instance()) {
    auto& notes = manager->ownedBeforeClaim;
    const auto note =
        std::find_if(notes.begin(), notes.end(), [&](const auto& entry) { return entry.first == achievement.id; });
    if (note != notes.end()) {
      // Moved out before the erase destroys it. A note serves one claim only.
      ownedBefore = std::move(note->second);
      notes.erase(note);
    }
  }
  std::vector<Achievement::Reward> kept;
  for (const auto& reward : achievement.rewards) {
    const auto item = RewardOwnership::CatalogItem(reward.itemKey);
    // Say the player had the hat before, and the claim grants hat and cape. By now both may count
    // as owned, but the note holds only the hat, so the cape is kept and the hat dropped.
    // Currencies are kept either way.
    const bool owned = ownedBefore ? ownedBefore->contains(reward.itemKey) : RewardOwnership::Owns(reward.itemKey);
    if ((item && item->Stackable()) || !owned) kept.push_back(reward);
  }
  // Changes the caller's achievement: from here on it lists only the rewards worth showing.
  achievement.rewards = kept;
  if (kept.empty()) {
    Run(done);
    return;
  }
  if (feedback == VisualFeedback::INSTANT || showAchievementsAutomatic) {
    ShowClaimedAchievement(achievement, std::move(done));
    return;
  }
  // Stacking does not hold up the caller: done runs now, not when the achievement is finally
  // shown.
  RegisterAchievementToShow(achievement);
  Run(done);
}

void RewardManager::ShowClaimedAchievement(const Achievement& achievement, Action done) {
  // Daily achievements get the quest template. In both cases the achievement's description
  // replaces the items' own texts, even when it is empty.
  const bool daily = achievement.type == Achievement::AchievementType::Daily;
  RewardConfirmScreen* screen =
      RewardConfirmScreen::CreateStandardConfirmScreen(daily ? questRewardScreen : basicRewardScreen);
  if (!screen) {
    Run(done);
    return;
  }
  screen->AddOnDestroyCallback([done] { Run(done); });
  screen->Set(achievement.rewards, achievement.description);
}

void RewardManager::RegisterAchievementToShow(const Achievement& achievement) {
  RewardManager* manager = Instance();
  if (!manager) return;
  auto& stacked = manager->achievementsToShow;
  // One entry per achievement id; a repeat is ignored and registers no badges.
  if (std::any_of(stacked.begin(), stacked.end(), [&](const Achievement& a) { return a.id == achievement.id; })) return;
  stacked.push_back(achievement);
  RewardPingManager::RegisterNewRewards(achievement);
}

void RewardManager::ShowAllStackedAchievements(Action done) {
  RewardManager* manager = Instance();
  if (!manager || manager->achievementsToShow.empty()) {
    if (manager) manager->achievementsToShow.clear();
    Run(done);
    return;
  }
  // A copy, because the entry stays at the front while it is shown and is erased by the callback
  // below.
  const Achievement first = manager->achievementsToShow.front();
  // Each closing removes the front entry and calls this function again. With A and B stacked, A
  // shows, closes and is erased, then B does the same, and the empty stack finally runs done. The
  // manager is looked up anew and the stack tested, since either may have gone or been cleared in
  // the meantime.
  const Action next = [done] {
    if (RewardManager* current = Instance()) {
      auto& stacked = current->achievementsToShow;
      if (!stacked.empty()) stacked.erase(stacked.begin());
    }
    ShowAllStackedAchievements(done);
  };
  if (first.type == Achievement::AchievementType::Daily || !manager->displayAchievementPopup) {
    ShowClaimedAchievement(first, next);
  } else {
    manager->displayAchievementPopup(first, next);
  }
}

void RewardManager::ClearAllStackedAchievements() {
  // The pop-up queue is shared, so waiting pop-ups for ordinary rewards lose their turn as well.
  RewardConfirmScreen::ClearAllQueuedScreens();
  if (auto* manager = Instance()) manager->achievementsToShow.clear();
}

}  // namespace TambleEngine::GraphicalInterface
