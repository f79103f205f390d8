// The rewards on a finish screen: the coin line (the coins of the run,
// counted up as the stars pop) and the level's item rewards. The reward
// area shows "On" while coins come in and "AllRewardsCollected" when a
// level whose stars were all earned before gives nothing more. A shower
// never shows more than its reward's amount. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "play_screen/FinishLevelManager.h"
#include "widgets/ShowObject.h"

namespace TambleEngine::GraphicalInterface {

class FinishLevelRewardDisplay final : public Platform::Engine::Component {
public:
  using FinishData = FinishLevelManager::FinishData;

  static constexpr const char* coinItem = "Coins";

  // RewardManager::RewardShower: one reward's picture and "+" amount.
  struct RewardShower {
    Platform::Engine::Handle<Platform::UI::RectTransform> root;
    Platform::Engine::Handle<Platform::UI::Label> amountText;
    Platform::Engine::Handle<Platform::UI::Label> nameText;
    LevelReward::Reward reward;

    void Set(const LevelReward::Reward& shown, bool displayRewardName);
    // "+" and the amount, capped at the reward's amount.
    void SetAmount(int amount, bool pop);
    void SetVisible(bool visible);
    void Pop();
    bool HasReward() const { return !reward.item.empty(); }
  };

  void HandleRewards(const FinishData& record, bool showLevelRewards);
  void SetCurrency(int amount);
  void FinishRewardsInstantly(const FinishData& record);
  // The coins the cloud credited the run, once it answered.
  void ShowCredit(const FinishData& record);
  // What the coins count up to: the cloud's credit once known, the run's due until then.
  static int CoinsShown(const FinishData& record) { return record.creditedCoins.value_or(record.totalCoinsGained); }

  // --- Authored data ---
  Platform::Engine::Handle<ShowObject> rewardShow;
  RewardShower currencyRewardShower;
  std::vector<RewardShower> levelRewardShowers;
};

}  // namespace TambleEngine::GraphicalInterface
