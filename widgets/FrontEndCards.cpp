/*
 * Fills the plain front-end cards from read-only views, as titles, pictures and keyword looks. The
 * Set methods accept a missing view and then show an empty or title-only card, so shelf items can
 * pass on what they have without checking it first.
 */
#include "widgets/FrontEndCards.h"

#include <string>

#include "platform/ui/Localization.h"

namespace TambleEngine::GraphicalInterface {

void Events::EventInterface::Set(std::shared_ptr<const ContestEventView> e) {
  // Clears the looks of the contest shown before. Its type name matters most, since the code below
  // only switches the new type's on and would leave the old one lit.
  SetAllCustomHighlightDeactive();
  if (!e) {
    SetCustomHighlightActive(true, "NULL_EVENT", false);
    SetCustomHighlightActive(false, "VALID_EVENT", false);
    // The entry for no contest says so, so that choosing it is a choice a player can read.
    SetText(Platform::UI::Localization::Instance().Translate(noContestTerm));
    return;
  }
  using Phase = ContestEventView::EventPhase;
  SetCustomHighlightActive(true, "VALID_EVENT", false);
  SetCustomHighlightActive(true, e->GetTypeName(), false);
  SetText(e->GetName());
  const Phase phase = e->CurrentPhase();
  SetCustomHighlightActive(phase == Phase::Submission, "PHASE_SUBMISSION", false);
  SetCustomHighlightActive(phase == Phase::Validation, "PHASE_VALIDATION", false);
  SetCustomHighlightActive(phase == Phase::Closed, "PHASE_CLOSED", false);
  // The icon may arrive after the card is gone; the handle then tests false and the callback does
  // nothing.
  const Platform::Engine::Handle<EventInterface> self(this);
  e->FetchSmallIcon([self](std::shared_ptr<Platform::Render::Texture> texture) {
    if (self && texture) self->SetTexture(std::move(texture));
  });
}

void Events::EventInterface::SetSelected(bool selected) {
  SetHightlightIndicate(selected, true);
  SetCustomHighlightActive(selected, "SELECTED", false);
  SetCustomHighlightActive(!selected, "UNSELECTED", false);
}

void PurchasableItemInterface::Set(std::shared_ptr<const InventoryItemView> item,
                                   std::shared_ptr<Platform::Render::Texture> visual, bool isLocked) {
  // Without a visual the present picture stays, whereas the reward card below passes the null on.
  if (visual) SetTexture(std::move(visual));
  SetText(item ? item->ItemName() : std::string());
  SetLocked(isLocked);
  // Set drops the selection, so a caller that wants the item selected must call SetSelected
  // afterwards, as PurchasableItemContent::FillOfKind does.
  SetSelected(false);
  SetEquipped(false);
}

void RewardCardInterface::Set(std::shared_ptr<const InventoryItemView> item, int amount, bool,
                              const std::string& titleText) {
  SetTexture(item ? item->DisplayTexture() : nullptr);
  // A title wins over the item's data. Without one, an amount of 3 reads "x3" and an amount of 1
  // shows the item's name.
  if (!titleText.empty() || !item) {
    SetText(titleText);
  } else {
    SetText(amount >= 2 ? "x" + std::to_string(amount) : item->ItemName());
  }
}

void AchievementCardInterface::Set(std::shared_ptr<const AchievementView> achievement) {
  SetText(achievement ? achievement->Title() : std::string());
}

void DailyAchievementCardInterface::Set(std::shared_ptr<const AchievementView> achievement) {
  SetText(achievement ? achievement->Title() : std::string());
}

void RankRewardCardInterface::Set(int rank, const RankItem& rankItem) {
  SetText("Rank " + std::to_string(rank));
  SetTexture(rankItem.first ? rankItem.first->DisplayTexture() : nullptr);
}

}  // namespace TambleEngine::GraphicalInterface
