/*
 * Fills a shelf with achievement cards on each entry to the page and claims a card when it is
 * pressed. AchievementItems builds the sorted entries, UpdateShelf gives them to the shelf along
 * with the press handler, and SelectAchievement finds the pressed card and asks it to claim.
 */
#include "front_end/hub/RegularAchievementTab.h"

#include <algorithm>

#include "front_end/hub/AchievementInterface.h"
#include "front_end/hub/ProfileServices.h"

namespace TambleEngine::GraphicalInterface::MainMenu {

void RegularAchievementTab::OnInitPage() {
  UIObject::OnInitPage();
  if (closeButton) closeButton->SetOnClick([this] { Back(); });
}

void RegularAchievementTab::OnEnter() {
  UIObject::OnEnter();
  UpdateShelf();
}

// The sort is stable, so achievements that compare equal keep the order the profile services gave
// them.
std::vector<std::shared_ptr<Shelf::AchievementContent>> RegularAchievementTab::AchievementItems() {
  std::vector<Achievement*> shown = ProfileServices::Current().RegularAchievements();
  // Null entries go first, because the loop below dereferences each pointer.
  std::erase(shown, nullptr);
  std::vector<std::shared_ptr<Shelf::AchievementContent>> items;
  for (Achievement* achievement : shown)
    items.push_back(
        std::make_shared<Shelf::AchievementContent>(std::make_shared<AchievementInterface::RecordView>(*achievement)));
  // The shelves' achievement ordering: unfinished first, the nearest to done leading.
  std::stable_sort(items.begin(), items.end(),
                   [](const auto& a, const auto& b) { return Shelf::SortingModeAchivementContent(*a, *b) < 0; });
  return items;
}

void RegularAchievementTab::UpdateShelf() {
  if (!achievementShelf) return;
  achievementShelf->SetPointerUp([this](const std::shared_ptr<Shelf::BaseContent>& item) { SelectAchievement(item); });
  achievementShelf->SetBaseContents(AchievementItems(), shelfName);
  // The callback waits for a later activation, by which time the shelf may be gone; the handle
  // lets it check.
  const Platform::Engine::Handle<ClickShelf> shelf(achievementShelf);
  achievementShelf->SetOnNextTimeActivated([shelf] {
    if (shelf) shelf->AnimateAll(animateInterval);
  });
  ShakeScreen(1.0f, 1.0f);
}

void RegularAchievementTab::SelectAchievement(const std::shared_ptr<Shelf::BaseContent>& item) {
  // A null item, an entry without a card, or a card of another type all end as null here, and the
  // press is ignored.
  auto* card = item ? dynamic_cast<AchievementInterface*>(item->GetBaseInterface()) : nullptr;
  if (!card) return;
  // The state is read before TryClaim, while it still shows what the player pressed. A second
  // shake comes from the claim's callback.
  if (card->State() == AchievementInterface::AchievementState::Claimable) ShakeScreen(1.0f, 1.0f);
  const Platform::Engine::Handle<RegularAchievementTab> self(this);
  card->TryClaim([self] {
    if (self) self->ShakeScreen(1.0f, 1.0f);
  });
}

}  // namespace TambleEngine::GraphicalInterface::MainMenu
