/*
 * Fills the coin line and the item showers of a finish screen and brings them to their final
 * state. HandleRewards comes first, because it stores the rewards that later calls use as caps;
 * SetCurrency then raises the coins, and FinishRewardsInstantly or ShowCredit sets the closing
 * amount.
 */
#include "play_screen/FinishLevelRewardDisplay.h"

#include <algorithm>

#include "shell/effects/UITweens.h"

namespace TambleEngine::GraphicalInterface {
namespace {

constexpr const char* on = "On";
constexpr const char* allRewardsCollected = "AllRewardsCollected";
// RewardManager::Play::GetLevelCoinWorth.
constexpr int levelCoinWorth = 5;

std::vector<LevelReward::Reward> RewardsOf(const FinishLevelManager::FinishData& record) {
  return record.levelReward ? record.levelReward->Rewards() : std::vector<LevelReward::Reward>{};
}

}  // namespace

void FinishLevelRewardDisplay::RewardShower::Set(const LevelReward::Reward& shown, bool displayRewardName) {
  // Stored before SetAmount, which reads both the item and the cap from it.
  reward = shown;
  if (Platform::UI::Label* name = nameText.Get()) {
    name->SetText(displayRewardName ? reward.item : std::string());
  }
  SetAmount(reward.amount, false);
  SetVisible(true);
}

void FinishLevelRewardDisplay::RewardShower::SetAmount(int amount, bool pop) {
  if (!HasReward()) return;
  if (Platform::UI::Label* text = amountText.Get()) {
    // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined when
    // its bounds are reversed.
    text->SetText("+" + std::to_string(std::clamp(amount, 0, std::max(0, reward.amount))));
  }
  if (pop) Pop();
}

void FinishLevelRewardDisplay::RewardShower::SetVisible(bool visible) {
  if (Platform::UI::RectTransform* rect = root.Get()) rect->GetSceneObject().SetActive(visible);
}

void FinishLevelRewardDisplay::RewardShower::Pop() {
  Platform::UI::RectTransform* rect = root.Get();
  if (!rect) return;
  // Ends a tween still running on this rect, so that two punches do not work on its scale at once.
  UITweens::Runner().Kill(rect, true);
  UITweens::PunchScale(*rect, {ShowObject::popStrength, ShowObject::popStrength, ShowObject::popStrength},
                       ShowObject::popTime, 0, ShowObject::popElasticity);
}

void FinishLevelRewardDisplay::HandleRewards(const FinishData& record, bool showLevelRewards) {
  currencyRewardShower.Set({coinItem, CoinsShown(record)}, false);
  // The count starts at the worth of a win, capped by the run's coins: 15 coins start at "+5", 0
  // coins at "+0".
  currencyRewardShower.SetAmount(levelCoinWorth, true);
  if (ShowObject* area = rewardShow.Get()) area->SetDisplayKey("", false);
  if (!showLevelRewards) return;
  for (RewardShower& shower : levelRewardShowers) {
    // An emptied reward makes HasReward false, so FinishRewardsInstantly does not pop showers left
    // over from a longer list.
    shower.reward = {};
    shower.SetVisible(false);
  }
  const std::vector<LevelReward::Reward> rewards = RewardsOf(record);
  for (std::size_t i = 0; i < rewards.size() && i < levelRewardShowers.size(); ++i) {
    levelRewardShowers[i].Set(rewards[i], false);
  }
}

void FinishLevelRewardDisplay::SetCurrency(int amount) {
  if (ShowObject* area = rewardShow.Get()) area->SetDisplayKey(on, true);
  currencyRewardShower.SetAmount(amount, true);
}

void FinishLevelRewardDisplay::ShowCredit(const FinishData& record) {
  if (!currencyRewardShower.HasReward()) return;
  // The cap has to move first: with an estimate of 10 and a credit of 15, SetAmount would
  // otherwise stay at "+10".
  currencyRewardShower.reward.amount = CoinsShown(record);
  currencyRewardShower.SetAmount(currencyRewardShower.reward.amount, true);
}

void FinishLevelRewardDisplay::FinishRewardsInstantly(const FinishData& record) {
  currencyRewardShower.reward.amount = CoinsShown(record);
  currencyRewardShower.SetAmount(CoinsShown(record), true);
  ShowObject* area = rewardShow.Get();
  if (!RewardsOf(record).empty()) {
    if (area && area->GetCurrentKey() != on) area->SetDisplayKey(on, true);
    for (RewardShower& shower : levelRewardShowers) {
      if (shower.HasReward()) shower.Pop();
    }
  } else if (record.allStarsCompleted && record.nrNewStars < 1 && area) {
    area->SetDisplayKey(allRewardsCollected, true);
    area->PlayPop();
  }
}

}  // namespace TambleEngine::GraphicalInterface
