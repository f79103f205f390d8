/*
 * Rebuilds the rank shelf each time the page is entered, so a rank gained since the last visit
 * shows up. RankItems reads ranks and rewards from the profile services and wraps each reward's
 * item in a CatalogItemView; UpdateShelf hands the list to the shelf and scrolls it. The scroll
 * relies on the list holding one entry per rank, in order from rank 1.
 */
#include "front_end/hub/RankPreviewTab.h"

#include <algorithm>
#include <string>

#include "foundation/Debug.h"
#include "front_end/hub/MenuChangeEvent.h"
#include "front_end/hub/ProfileServices.h"
#include "progression/Items/InventoryItem.h"

namespace TambleEngine::GraphicalInterface::MainMenu {
namespace {

// A catalog item as the rank card reads it.
class CatalogItemView final : public InventoryItemView {
public:
  // Shares ownership, so the item lives as long as its card needs it. It must not be null, since
  // the accessors use it unchecked; RankItems tests for that before wrapping.
  explicit CatalogItemView(std::shared_ptr<Items::InventoryItem> shown) : item(std::move(shown)) {}
  Kind GetKind() const override { return Kind::Other; }
  const std::string& ItemName() const override { return item->itemName; }
  const std::string& Key() const override { return item->key; }
  int SortingIndex() const override { return item->SortingIndex(); }
  std::shared_ptr<Platform::Render::Texture> DisplayTexture() const override { return item->DisplayTexture(); }

private:
  std::shared_ptr<Items::InventoryItem> item;
};

}  // namespace

void RankPreviewTab::OnInitPage() {
  UIObject::OnInitPage();
  if (closeButton) closeButton->SetOnClick([this] { Back(); });
}

void RankPreviewTab::OnEnter() {
  UIObject::OnEnter();
  UpdateShelf();
  MenuChangeEvent::Send(MenuChangeEvent::changedTo, pageName,
                        {{"user_rank", static_cast<std::int32_t>(ProfileServices::Current().CurrentRank())}});
}

std::vector<std::shared_ptr<Shelf::RankContent>> RankPreviewTab::RankItems() {
  ProfileServices& services = ProfileServices::Current();
  // Shows one rank ahead without passing the top: at rank 4 of 10 the last is 5, at rank 10 it
  // stays 10.
  const int last = std::min(services.MaxRank(), services.CurrentRank() + 1);
  std::vector<std::shared_ptr<Shelf::RankContent>> items;
  // Rank 1 is added outside the loop because it has no reward to look up.
  items.push_back(std::make_shared<Shelf::RankContent>(1, RankRewardCardInterface::RankItem{nullptr, 0}));
  for (int rank = 2; rank <= last; ++rank) {
    // Rewards are looked up one below the rank they lead to: rank 2 reads entry 1.
    const auto rewards = services.GetRankReward(rank - 1);
    if (!rewards || rewards->empty() || !rewards->front().inventoryItem) {
      // The table promises a reward for every rank past the first; one without is shown bare.
      Debug::LogWarning(std::string(fullClassName) + ": Rank " + std::to_string(rank) + " has no reward.");
      // The entry is kept, not skipped, because a gap would shift every later rank away from index
      // rank - 1.
      items.push_back(std::make_shared<Shelf::RankContent>(rank, RankRewardCardInterface::RankItem{nullptr, 0}));
      continue;
    }
    const RewardServices::Reward& first = rewards->front();
    items.push_back(std::make_shared<Shelf::RankContent>(
        rank,
        RankRewardCardInterface::RankItem{std::make_shared<CatalogItemView>(first.inventoryItem), first.itemAmount}));
  }
  return items;
}

void RankPreviewTab::UpdateShelf() {
  if (!rankShelf) return;
  rankShelf->SetShelfName(shelfName);
  rankShelf->SetBaseContents(RankItems(), "");
  // Ranks count from 1 and shelf entries from 0, so rank 4 scrolls to index 3.
  rankShelf->SetScrollTargetIndex(ProfileServices::Current().CurrentRank() - 1);
}

}  // namespace TambleEngine::GraphicalInterface::MainMenu
