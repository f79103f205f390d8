/*
 * Shows one achievement in a pop-up and reports when the player confirms it.
 * `CreateStandardConfirmScreen` builds the screen, and `Set` must follow to fill it, reveal it and
 * pause the pages. The button goes through `Confirm`, which does nothing until the screen is
 * ready; `ForceConfirm` skips that test, runs the callback, fades the badge and ends the pause.
 */
#include "front_end/hub/AchievementInfoConfirmScreen.h"

#include <string>

#include "platform/engine/Templates.h"
#include "platform/engine/World.h"
#include "progression/AchievementGraphicDictionary.h"
#include "progression/Database/CatalogDatabase.h"
#include "progression/Items/InventoryItem.h"
#include "shell/pages/UIHandler.h"
#include "widgets/DialogCreation.h"

namespace TambleEngine::GraphicalInterface {

AchievementInfoConfirmScreen::AchievementInfoConfirmScreen() {
  activationCooldown = cooldown;
  forceCloseClicksNeeded = -1;
}

AchievementInfoConfirmScreen* AchievementInfoConfirmScreen::CreateStandardConfirmScreen(
    std::string_view textTemplateName, std::shared_ptr<UXData> uxData) {
  return DialogCreation::Create<AchievementInfoConfirmScreen>(textTemplateName, std::move(uxData));
}

void AchievementInfoConfirmScreen::OnInit() {
  BaseConfirmScreen::OnInit();
  // The click action tests a handle rather than capturing `this`, so a press after the screen is
  // gone does nothing.
  const Platform::Engine::Handle<AchievementInfoConfirmScreen> self(this);
  if (confirmButton)
    confirmButton->SetOnClick([self] {
      if (self) self->Confirm();
    });
}

void AchievementInfoConfirmScreen::Set(const Achievement& shown, Utility::ActionDelegate onConfirm) {
  // Stored before `ShowBadge`, which looks the badge up by `achievement.id`.
  achievement = shown;
  callbackConfirm = std::move(onConfirm);
  ShowBadge();
  if (titleText) titleText->SetText(shown.title);
  if (infoText) infoText->SetText(shown.description);
  // Both must hold: a goal reached but not completed still shows as unclaimed.
  const bool claimed = shown.progress.HasReachedGoal() && shown.IsCompleted();
  if (hasClaimedIndication) hasClaimedIndication->SetActive(claimed);
  if (hasNotClaimedIndication) hasNotClaimedIndication->SetActive(!claimed);
  if (!shown.rewards.empty()) {
    const Achievement::Reward& first = shown.rewards.front();
    if (rewardAmountText) rewardAmountText->SetText(std::to_string(first.amount));
    // A null item or one of another kind fails the cast; the amount is then still shown and the
    // picture left as it was.
    const auto item =
        std::dynamic_pointer_cast<Items::InventoryItem>(Database::CatalogDatabase::GetItemByKey(first.itemKey));
    if (rewardImage && item) rewardImage->SetTexture(item->DisplayTexture());
  }
  ToggleVisibilityWithEffect(true, showTime, {}, true, nullptr);
  PauseUntilClosed();
}

// Any step may come up empty, and the screen then opens without a badge.
void AchievementInfoConfirmScreen::ShowBadge() {
  if (!achievementGraphicHolder) return;
  AchievementGraphicDictionary* dictionary = AchievementGraphicDictionary::Find();
  AchievementGraphic* badge = dictionary ? dictionary->GetAchievementGraphic(achievement.id) : nullptr;
  if (!badge) return;
  Platform::Engine::SceneObject* copy =
      Platform::Engine::Templates::Instantiate(badge->templatePath, &achievementGraphicHolder->GetSceneObject());
  if (!copy) return;
  achievementGraphic = copy->GetComponent<AchievementGraphic>();
  Utility::FitRecttransformInRecttransform(*achievementGraphicHolder, Platform::UI::RectTransform::Of(*copy));
}

void AchievementInfoConfirmScreen::Confirm() {
  if (IsReady()) ForceConfirm();
}

void AchievementInfoConfirmScreen::ForceConfirm() {
  if (!TakeAnswer()) return;
  // Runs from a local copy, so the delegate in progress stays intact if the callback assigns a new
  // one through `Set`.
  const Utility::ActionDelegate confirmed = callbackConfirm;
  confirmed();
  if (achievementGraphic) achievementGraphic->FadeOut(badgeFadeTime);
  DestroyWhenReady();
  UIHandler::UnPause();
}

}  // namespace TambleEngine::GraphicalInterface
