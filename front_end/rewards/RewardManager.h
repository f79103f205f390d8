// The one entry through which the game gives the player catalog items.
// Each grant goes to the cloud as one "GrantReward_JS" with its cause and
// id (the cloud decides what is due); the items show in the local
// inventory at once and are taken back when the cloud refuses. First-time
// items are badged; the ones to show are stacked for the reward screens.
// Claimed achievements are stacked until they can be shown. Purchases and
// mailbox claims use only the display operations. A persistent manager:
// every operation is class-wide and goes through the one instance. Main
// thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/ISerializable.h"
#include "foundation/TypeName.h"
#include "online/CloudFailures.h"
#include "progression/Achievement.h"
#include "progression/Items/InventoryItemClasses.h"
#include "progression/RewardServices.h"
#include "shell/pages/LevelReward.h"
#include "shell/scenes/ScenePersistentObject.h"

namespace TambleEngine::GraphicalInterface {

class RewardManager : public ScenePersistentObject {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::RewardManager>();
  static constexpr const char* basicRewardScreen = "BasicRewardScreen";
  static constexpr const char* questRewardScreen = "QuestRewardScreen";
  using Action = RewardServices::Action;
  using ItemPtr = RewardServices::ItemPtr;
  using VisualFeedback = RewardServices::VisualFeedback;
  using ItemAmounts = std::vector<std::pair<std::string, long long>>;
  // NetworkManager::GrantReward's shape: cause, id, granted callback, failure, optimistic adds.
  using GrantFunction =
      std::function<void(const std::string&, const std::string&, std::function<void(const ItemAmounts&)>,
                         Network::FailureCallback, ItemAmounts)>;
  // AchievementManager::DisplayAchievementPopup: shows a regular achievement, then runs the action.
  using AchievementPopup = std::function<void(const Achievement&, Action)>;

  // One granted item and how many; sliced into the seam's form where a list is handed on.
  struct Reward : RewardServices::Reward {
    Reward(ItemPtr item, int amount) : RewardServices::Reward{std::move(item), amount} {}
    // {"id": item key, "amount": n}; a record without either logs "Invalid reward data!" and gives no item.
    explicit Reward(const Json& data);
    const ItemPtr& InventoryItem() const { return inventoryItem; }
    int ItemAmount() const { return itemAmount; }
    void SetItemAmount(int amount) { itemAmount = amount; }
  };

  // The rewards attached to a level, granted once with the cause and id
  // that its maker names (a level record: "level" and the level's key).
  class LevelReward : public GraphicalInterface::LevelReward {
  public:
    LevelReward() = default;
    LevelReward(std::vector<RewardServices::Reward> initialRewards, std::string cause, std::string id);
    // The rewards with an item, validated once (the play screen's form).
    std::vector<GraphicalInterface::LevelReward::Reward> Rewards() const override;
    const std::vector<RewardServices::Reward>& RewardItems();
    void SetRewards(std::vector<RewardServices::Reward> replacement);
    // Grants the rewards (no reward screen), then runs the claim hook.
    void Claim(bool ignoreStackable) override;
    void ClearRewards() override { rewards.clear(); }
    bool HasValidatedRewards() const { return hasValidatedRewards; }
    // A new level reward with the same items, amounts and claim hook, not validated; null gives an empty one.
    static std::shared_ptr<LevelReward> Copy(const GraphicalInterface::LevelReward* source);

    std::string grantCause;
    std::string grantId;

  private:
    void Validate() const;
    mutable std::vector<RewardServices::Reward> rewards;
    mutable bool hasValidatedRewards = false;
  };

  // A reward typed in on a scene component; its pair is made on first read and kept.
  struct RewardData {
    std::string key;
    int amount = 1;
    const std::pair<std::string, int>& KeyAndAmount() {
      if (!keyAndAmount) keyAndAmount.emplace(key, amount);
      return *keyAndAmount;
    }

  private:
    std::optional<std::pair<std::string, int>> keyAndAmount;
  };

  // The coin values of play.
  struct Play {
    static constexpr int GetLevelCoinWorth() { return 5; }
    static constexpr int GetStarCoinWorth() { return 5; }
  };

  class RewardShower;

  // The manager among the persistent managers; logs and gives null when there is none.
  static RewardManager* Instance();
  // Logs when the coin item is not set; installs the manager as the game's reward services.
  void Init() override;
  static std::shared_ptr<Items::BaseCurrencyItem> CoinItem();

  static bool ShowAchievementsAutomatic() { return showAchievementsAutomatic; }
  // True also shows what was stacked.
  static void SetShowAchievementsAutomatic(bool value);

  static void AddRewardUnsafe(const std::vector<std::pair<ItemPtr, int>>& pairs, const std::string& cause,
                              const std::string& id, bool displayRewardScreen, bool ignoreStackable, Action failure);
  static void AddRewardUnsafe(const std::vector<RewardServices::Reward>& rewards, const std::string& cause,
                              const std::string& id, bool displayRewardScreen, bool ignoreStackable, Action failure);
  // The same for a grant the cloud pays once: `failure` learns whether the
  // cloud refused it because it had been granted already.
  static void AddRewardOnceUnsafe(const std::vector<RewardServices::Reward>& rewards, const std::string& cause,
                                  const std::string& id, bool displayRewardScreen, bool ignoreStackable,
                                  std::function<void(bool alreadyGranted)> failure);
  // A grant without a reward screen whose `answered` learns what the cloud
  // credited, or nothing when it refused.
  static void ClaimRewardUnsafe(const std::vector<RewardServices::Reward>& rewards, const std::string& cause,
                                const std::string& id,
                                std::function<void(std::optional<RewardServices::Credited>)> answered);
  // The cloud's refusal of a replayed grant.
  static constexpr const char* alreadyGrantedRefusal = "already granted";
  static void RegisterRewardsToShow(const std::vector<RewardServices::Reward>& rewards, bool pingNewItem);
  static void ClearAllStackedRewards();
  static void ShowAllStackedRewards(Action done);
  static void ShowRewards(const std::vector<RewardServices::Reward>& rewards, Action done,
                          const std::string& templateName, bool pingNewItem);
  static void ShowReward(const ItemPtr& item, int amount, Action done, const std::string& templateName,
                         bool pingNewItem);

  // Keys of the achievement's rewards the player owns now, before its grant.
  static void NoteOwnedBeforeClaim(const Achievement& achievement);
  static void HandleClaimedAchievementVisuals(Achievement& achievement, VisualFeedback feedback, Action done);
  static void RegisterAchievementToShow(const Achievement& achievement);
  static void ShowAllStackedAchievements(Action done);
  static void ClearAllStackedAchievements();

  static std::vector<RewardServices::Reward> RewardsToShow();
  static std::vector<Achievement> AchievementsToShow();

  // --- Set up by the scene ---
  std::shared_ptr<Items::BaseCurrencyItem> coinItem;
  // The catalog key that the coin item is taken from once the catalog has it.
  std::string coinItemKey;
  GrantFunction grantReward;
  AchievementPopup displayAchievementPopup;

protected:
  void OnDestroy() override;

private:
  static void Grant(const std::vector<RewardServices::Reward>& rewards, const std::string& cause, const std::string& id,
                    bool displayRewardScreen, bool ignoreStackable, std::function<void(const std::exception&)> refused,
                    std::function<void(const ItemAmounts&)> granted = {});
  struct StackedReward {
    RewardServices::Reward reward;
    std::uint64_t grant = 0;
  };
  static void Stack(const std::vector<RewardServices::Reward>& rewards, bool pingNewItem, std::uint64_t grant);
  static void ShowClaimedAchievement(const Achievement& achievement, Action done);
  void TakeBack(std::uint64_t grant, const std::vector<std::string>& badged,
                const std::vector<RewardServices::Reward>& shown);

  std::vector<Achievement> achievementsToShow;
  std::vector<StackedReward> rewardsToShow;
  // Per achievement id: the keys of its rewards owned before its grant.
  std::vector<std::pair<std::int32_t, std::set<std::string>>> ownedBeforeClaim;
  std::uint64_t grants = 0;
  static bool showAchievementsAutomatic;
};

}  // namespace TambleEngine::GraphicalInterface
