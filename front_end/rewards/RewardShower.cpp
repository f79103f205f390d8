/*
 * Shows one reward as a picture with a short text and lets a screen count the amount up. Set comes
 * first: it stores the reward that caps the numbers given to SetAmount later, and the flag that
 * lets a name stand in for a number. The picture and the text are each checked before use, so an
 * indicator with just one of them works too.
 */
#include "front_end/rewards/RewardShower.h"

#include <algorithm>
#include <string>

#include "front_end/rewards/RewardSprites.h"
#include "platform/ui/RectTransform.h"
#include "shell/effects/UITweens.h"

namespace TambleEngine::GraphicalInterface {
namespace {

void Punch(Platform::UI::RectTransform& rect) {
  using Shower = RewardManager::RewardShower;
  // Comes before the scale is read, since a scale taken in mid-pop would carry over into the next
  // one.
  UITweens::Runner().Kill(&rect, true);
  const Platform::UI::Vector3 scale = rect.LocalScale();
  // The punch grows with the rect: a scale of 2 is punched by 3.
  UITweens::PunchScale(rect, {scale.x * Shower::popScale, scale.y * Shower::popScale, scale.z * Shower::popScale},
                       Shower::popTime, Shower::popVibrato, Shower::popElasticity);
}

}  // namespace

Platform::UI::Vector3 RewardManager::RewardShower::WorldPosition() const {
  return rewardDisplayImage ? Platform::UI::RectTransform::Of(rewardDisplayImage->GetSceneObject()).Position()
                            : Platform::UI::Vector3{};
}

void RewardManager::RewardShower::Set(const RewardServices::Reward& shown, bool showName) {
  reward = shown;
  displayRewardName = showName;
  if (rewardDisplayImage) {
    if (reward.inventoryItem && reward.inventoryItem->SmallDisplayTexture())
      rewardDisplayImage->SetSprite(RewardSprites::WholeTexture(reward.inventoryItem->SmallDisplayTexture()));
    rewardDisplayImage->SetEnabled(true);
  }
  if (rewardDisplayText) rewardDisplayText->SetEnabled(true);
  SetAmount(reward.itemAmount, false);
  SetVisible(true);
}

// For a reward of 5, an amount of 3 shows "+3" and 8 shows "+5". At 1 or below the item's name
// replaces the number if Set asked for names.
void RewardManager::RewardShower::SetAmount(int amount, bool pop) {
  if (!reward.inventoryItem) return;
  const int shown = std::min(amount, reward.itemAmount);
  if (rewardDisplayText) {
    rewardDisplayText->SetText(shown <= 1 && displayRewardName ? reward.inventoryItem->itemName
                                                               : "+" + std::to_string(shown));
  }
  if (pop) Pop();
}

void RewardManager::RewardShower::SetVisible(bool visible) {
  if (rewardDisplayImage) rewardDisplayImage->GetSceneObject().SetActive(visible);
  if (rewardDisplayText) rewardDisplayText->GetSceneObject().SetActive(visible);
}

void RewardManager::RewardShower::Pop() {
  if (rewardDisplayImage) Punch(Platform::UI::RectTransform::Of(rewardDisplayImage->GetSceneObject()));
  if (rewardDisplayText) Punch(Platform::UI::RectTransform::Of(rewardDisplayText->GetSceneObject()));
}

}  // namespace TambleEngine::GraphicalInterface
