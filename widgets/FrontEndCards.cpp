#include "widgets/FrontEndCards.h"

#include <string>

namespace TambleEngine::GraphicalInterface {

void Events::EventInterface::Set(std::shared_ptr<const ContestEventView> e) {
  SetText(e ? e->GetName() : std::string());
}

void PurchasableItemInterface::Set(std::shared_ptr<const InventoryItemView> item,
                                   std::shared_ptr<Platform::Render::Texture> visual, bool isLocked) {
  if (visual) SetTexture(std::move(visual));
  SetText(item ? item->ItemName() : std::string());
  SetLocked(isLocked);
  SetSelected(false);
  SetEquipped(false);
}

void RewardCardInterface::Set(std::shared_ptr<const InventoryItemView> item, int amount, bool,
                              const std::string& titleText) {
  SetTexture(item ? item->DisplayTexture() : nullptr);
  if (!titleText.empty() || !item) {
    SetText(titleText);
  } else {
    SetText(amount >= 2 ? "x" + std::to_string(amount) : item->ItemName());
  }
}

void AchievementInterface::Set(std::shared_ptr<const AchievementView> achievement) {
  SetText(achievement ? achievement->Title() : std::string());
}

void DailyAchievementInterface::Set(std::shared_ptr<const AchievementView> achievement) {
  SetText(achievement ? achievement->Title() : std::string());
}

void RankRewardCardInterface::Set(int rank, const RankItem& rankItem) {
  SetText("Rank " + std::to_string(rank));
  SetTexture(rankItem.first ? rankItem.first->DisplayTexture() : nullptr);
}

}  // namespace TambleEngine::GraphicalInterface
