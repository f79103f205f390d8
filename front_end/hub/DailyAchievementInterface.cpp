/*
 * Fills the daily card from an achievement and gives the claimable, owned and not-owned states
 * their own look. Unset handles are skipped, so a card may lack some of its parts.
 */
#include "front_end/hub/DailyAchievementInterface.h"

namespace TambleEngine::GraphicalInterface {

void DailyAchievementInterface::Set(Achievement& shown) {
  AchievementInterface::Set(shown);
  if (progressBarFill) progressBarFill->SetFillAmount(shown.progress.GetPercentage());
  if (titleText) titleText->SetText(shown.title);
  if (descriptionText) descriptionText->SetText(shown.description);
  if (progressText)
    progressText->SetText(std::to_string(shown.progress.current) + " / " + std::to_string(shown.progress.goal));
  // Without rewards the box keeps what it showed before, as front() needs a non-empty list.
  if (rewardsBox && !shown.rewards.empty()) rewardsBox->Set(shown.rewards.front());
}

void DailyAchievementInterface::SetClaimable() {
  AchievementInterface::SetClaimable();
  SetGraphicBaseColor(progressBarFill.Get(), claimableColor);
}

void DailyAchievementInterface::SetOwned() {
  AchievementInterface::SetOwned();
  GetSceneObject().SetAsLastSibling();
  SetColor({0.0f, 0.0f, 0.0f, 0.0f}, true, ColorState::ColorTarget::ALL);
}

// Sets the whole state itself instead of calling the base version first as the other two do.
void DailyAchievementInterface::SetNotOwned() {
  SetInteractable(false, false, true);
  SetIntervalEffectActive(false, false, true);
  SetHightlightIndicate(true, true);
  // No achievement counts as 0. A fraction of 0.6 gives farColor, exactly 0.5 still nearColor.
  const float reached = achievement ? achievement->progress.GetPercentage() : 0.0f;
  SetGraphicBaseColor(progressBarFill.Get(), reached > 0.5f ? farColor : nearColor);
}

}  // namespace TambleEngine::GraphicalInterface
