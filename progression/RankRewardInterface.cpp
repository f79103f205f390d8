/*
 * Fills a rank tile from RankManager. Set with only a rank finds the reward and hands it to the
 * other overload, which writes the texts and picture, then compares the rank with the player's to
 * choose the look and the grey tint. The player's rank is read once per Set, so a later rank
 * change needs another Set.
 */
#include "progression/RankRewardInterface.h"

#include "platform/engine/SceneObject.h"

namespace TambleEngine::GraphicalInterface {
namespace {

constexpr Platform::UI::Color shown{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Platform::UI::Color grey{0.55f, 0.55f, 0.55f, 1.0f};

void ShowAll(const std::vector<Platform::UI::Image*>& images, bool active) {
  for (Platform::UI::Image* image : images)
    if (image) image->GetSceneObject().SetActive(active);
}

}  // namespace

void RankRewardInterface::Set(int rank) {
  std::optional<RankManager::Reward> reward;
  // Rank 1 has no rank below it and so shows no reward. Rank 5 takes the first reward of rank 4.
  if (rank - 1 >= 1) {
    const auto rewards = RankManager::GetRankReward(rank - 1);
    if (rewards && !rewards->empty()) reward = rewards->front();
  }
  Set(rank, reward);
}

void RankRewardInterface::Set(int rank, const std::optional<RankManager::Reward>& reward) {
  if (rankText) rankText->SetText(std::to_string(rank));
  // A reward without an item counts as none, which clears whatever a reused tile showed before.
  const bool hasReward = reward && reward->inventoryItem;
  if (rewardImage) {
    const auto& picture = hasReward ? reward->inventoryItem->DisplayTexture() : nullptr;
    rewardImage->GetSceneObject().SetActive(picture != nullptr);
    rewardImage->SetTexture(picture);
  }
  if (descriptionText) descriptionText->SetText(hasReward ? reward->inventoryItem->itemDescription : "");
  if (itemNameText) itemNameText->SetText(hasReward ? reward->inventoryItem->itemName : "");
  const int playerRank = RankManager::GetCurrentRankState().rank;
  SetGreyed(false);
  SetRankGraphicsActive(rank < playerRank    ? RankType::Previous
                        : rank == playerRank ? RankType::Current
                                             : RankType::Future);
  SetGreyed(rank > playerRank);
}

// Switches only the frames and shownType. Texts and tint stay as Set left them, so
// RankUpConfirmScreen can change a filled tile's look.
void RankRewardInterface::SetRankGraphicsActive(RankType type) {
  shownType = type;
  ShowAll(previousRankImages, type == RankType::Previous);
  ShowAll(currentRankImages, type == RankType::Current);
  ShowAll(futureRankImages, type == RankType::Future);
}

void RankRewardInterface::SetGreyed(bool value) {
  greyed = value;
  for (auto* graphic : GetSceneObject().GetComponentsInChildren<Platform::UI::Graphic>(true))
    graphic->SetTint(value ? grey : shown);
}

}  // namespace TambleEngine::GraphicalInterface
