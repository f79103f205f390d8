// What progression asks of the reward granting, which lives with the hub's
// reward screens: granting catalog items through the cloud, stacking them
// for the reward screens and showing claimed achievements. The program
// installs the hub's reward manager; the stand-in grants nothing, shows
// nothing and runs each completion action at once, so a caller never waits
// on a screen that does not exist.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "progression/Achievement.h"
#include "progression/Items/InventoryItem.h"

namespace TambleEngine::GraphicalInterface {

class RewardServices {
public:
  using Action = std::function<void()>;
  using ItemPtr = std::shared_ptr<Items::InventoryItem>;

  // One granted item and how many of it (RewardManager::Reward).
  struct Reward {
    ItemPtr inventoryItem;
    int itemAmount = 0;
  };
  // RewardManager::VisualFeedback.
  enum class VisualFeedback { NONE = 0, INSTANT = 1, DELAYED = 2 };

  virtual ~RewardServices() = default;

  // RewardManager::AddRewardUnsafe: the cloud decides what a grant gives,
  // so the caller names why it is due ("level", "rank", "daily", "chapter",
  // "campaign", "vote", "achievement", "message") and which one; the items
  // are added locally at once and taken back if the cloud refuses. `failure`
  // is handed to the online layer unchanged.
  virtual void AddRewardUnsafe(const std::vector<Reward>& rewards, const std::string& cause, const std::string& id,
                               bool displayRewardScreen, bool ignoreStackable, Action failure);
  // AddRewardUnsafe for a grant that is made once, whose failure action
  // learns whether the cloud refused because it had already been granted.
  // The stand-in forwards to AddRewardUnsafe, whose failure says nothing of
  // that (false).
  virtual void AddRewardOnceUnsafe(const std::vector<Reward>& rewards, const std::string& cause, const std::string& id,
                                   bool displayRewardScreen, bool ignoreStackable,
                                   std::function<void(bool alreadyGranted)> failure);
  // What the cloud paid of each item key.
  using Credited = std::vector<std::pair<std::string, long long>>;
  // AddRewardUnsafe without a reward screen whose `answered` learns what the
  // cloud credited, or nothing when it refused. The stand-in grants nothing
  // and so credits nothing.
  virtual void ClaimRewardUnsafe(const std::vector<Reward>& rewards, const std::string& cause, const std::string& id,
                                 std::function<void(std::optional<Credited>)> answered);
  // RewardManager::RegisterRewardsToShow / ClearAllStackedRewards /
  // ShowAllStackedRewards.
  virtual void RegisterRewardsToShow(const std::vector<Reward>& rewards, bool pingNewItem);
  virtual void ClearAllStackedRewards() {}
  virtual void ShowAllStackedRewards(Action done);
  // RewardManager::ShowRewards / ShowReward; "" is "BasicRewardScreen".
  virtual void ShowRewards(const std::vector<Reward>& rewards, Action done, const std::string& templateName,
                           bool pingNewItem);
  virtual void ShowReward(const ItemPtr& item, int amount, Action done, const std::string& templateName,
                          bool pingNewItem);
  // RewardManager::HandleClaimedAchievementVisuals (also with NONE the
  // completion action runs, at once) / RegisterAchievementToShow
  // / ShowAllStackedAchievements / ClearAllStackedAchievements.
  virtual void HandleClaimedAchievementVisuals(Achievement& achievement, VisualFeedback feedback, Action done);
  // Called before a claim's rewards are granted: which of them the player
  // owns decides afterwards what the claimed-achievement screen shows (a new
  // avatar is owned once granted, yet it is shown).
  virtual void NoteOwnedBeforeClaim(const Achievement&) {}
  virtual void RegisterAchievementToShow(const Achievement&) {}
  virtual void ShowAllStackedAchievements(Action done);
  virtual void ClearAllStackedAchievements() {}
  // RewardManager::ShowAchievementsAutomatic.
  virtual bool ShowAchievementsAutomatic() const { return false; }
  virtual void SetShowAchievementsAutomatic(bool) {}

  static RewardServices& Current();
  // None puts the stand-in back.
  static void Install(std::unique_ptr<RewardServices> services);

protected:
  static void Run(const Action& action) {
    if (action) action();
  }
};

}  // namespace TambleEngine::GraphicalInterface
