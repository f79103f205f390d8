/*
 * Drives an achievement card: it shows the record, derives one of three states from it and styles
 * the card to match. `Set` fills texts, bar and badge but leaves the styling to
 * `ValidateStateGraphics`, which runs through `ToggleGraphicsOnly` and after a claim. The cached
 * `achievementState` is only as fresh as the last `ValidateAchievementState`. `TryClaim` hands the
 * claim to the manager, whose answer emits the currency, restyles the card and then invokes the
 * callbacks.
 */
#include "front_end/hub/AchievementInterface.h"

#include <string>

#include "foundation/Debug.h"
#include "platform/engine/Templates.h"
#include "platform/engine/World.h"
#include "progression/AchievementGraphic.h"
#include "progression/AchievementGraphicDictionary.h"
#include "progression/AchievementManager.h"
#include "progression/Currency/CurrencyParticleController.h"
#include "shell/utility/Utility.h"

namespace TambleEngine::GraphicalInterface {

using Platform::Engine::Handle;

// A `RecordView` is unwrapped to its record, which the state and the claim need; any other view,
// null included, goes to the base card.
void AchievementInterface::Set(std::shared_ptr<const AchievementView> shown) {
  if (const auto* view = dynamic_cast<const RecordView*>(shown.get())) {
    Set(view->Record());
  } else {
    AchievementCardInterface::Set(std::move(shown));
  }
}

void AchievementInterface::Set(Achievement& shown) {
  // Kept as a plain pointer, not a copy, so later state checks see the record's current progress;
  // the record must outlive this card's use of it.
  achievement = &shown;
  achievementID = shown.id;
  if (titleText) titleText->SetText(shown.title);
  ShowBadge();
  if (progressText) progressText->SetText(std::to_string(shown.progress.current));
  if (progressBarImage) progressBarImage->SetFillAmount(shown.progress.GetPercentage());
  if (descriptionText) descriptionText->SetText(shown.description);
}

void AchievementInterface::ShowBadge() {
  if (!graphicsHolder) return;
  // The old copy goes first, so filling a card again does not stack badges; the handle is cleared
  // so that a failed lookup leaves none.
  if (badgeCopy) Platform::Engine::World::Destroy(badgeCopy.Get());
  badgeCopy = nullptr;
  AchievementGraphicDictionary* dictionary = AchievementGraphicDictionary::Find();
  AchievementGraphic* badge = dictionary ? dictionary->GetAchievementGraphic(achievementID) : nullptr;
  Platform::Engine::SceneObject* copy =
      badge ? Platform::Engine::Templates::Instantiate(badge->templatePath, &graphicsHolder->GetSceneObject())
            : nullptr;
  if (!copy) {
    Debug::LogError(std::string(ClassName()) + ": Missing graphics of achievement.");
    return;
  }
  badgeCopy = copy;
  Utility::FitRecttransformInRecttransform(*graphicsHolder, Platform::UI::RectTransform::Of(*copy));
}

AchievementInterface::AchievementState AchievementInterface::State() {
  ValidateAchievementState();
  return achievementState;
}

// Progress decides first: an unreached goal is InProgress even if completed, while a reached one
// is Owned when completed and Claimable otherwise. A card with no record counts as InProgress.
void AchievementInterface::ValidateAchievementState() {
  if (!achievement || !achievement->progress.HasReachedGoal()) {
    achievementState = AchievementState::InProgress;
  } else {
    achievementState = achievement->IsCompleted() ? AchievementState::Owned : AchievementState::Claimable;
  }
}

void AchievementInterface::ToggleGraphicsOnly(bool active) {
  // The base call comes first, so the state's styling has the last word on the graphics.
  AchievementCardInterface::ToggleGraphicsOnly(active);
  ValidateStateGraphics();
}

void AchievementInterface::ValidateStateGraphics() {
  ValidateAchievementState();
  switch (achievementState) {
    case AchievementState::Claimable: SetClaimable(); break;
    case AchievementState::Owned: SetOwned(); break;
    case AchievementState::InProgress: SetNotOwned(); break;
  }
}

void AchievementInterface::SetGraphicBaseColor(Platform::UI::Graphic* graphic, Platform::UI::Color color) {
  if (!graphic) return;
  if (GraphicObject* registered = FindGraphicObject(graphic)) {
    registered->SetBaseColor(color);
  } else {
    graphic->SetColor(color);
  }
}

void AchievementInterface::SetClaimable() {
  SetInteractable(true, true, true);
  SetIntervalEffectActive(true, false, true);
  SetHightlightIndicate(true, true);
  SetHighlightLocked(false, true);
  SetIndicationsActive(achievementState);
  // The bar takes the owned colour already here, since the goal is reached; only InProgress uses
  // the unowned colour.
  SetGraphicBaseColor(progressBarImage.Get(), progressBarOwnedColor);
}

void AchievementInterface::SetOwned() {
  SetInteractable(true, true, true);
  // Nothing is left to claim, so the click action is emptied.
  SetOnClick({});
  SetIntervalEffectActive(false, false, true);
  SetHightlightIndicate(false, true);
  SetHighlightLocked(false, true);
  SetIndicationsActive(achievementState);
  SetGraphicBaseColor(progressBarImage.Get(), progressBarOwnedColor);
}

void AchievementInterface::SetNotOwned() {
  SetInteractable(true, false, true);
  SetIntervalEffectActive(false, false, true);
  SetHightlightIndicate(false, true);
  SetHighlightLocked(true, true);
  SetIndicationsActive(achievementState);
  SetGraphicBaseColor(progressBarImage.Get(), progressBarUnownedColor);
}

// InProgress matches neither list, so both go off.
void AchievementInterface::SetIndicationsActive(AchievementState state) {
  for (const auto& indication : claimableIndications) {
    if (indication) indication->SetActive(state == AchievementState::Claimable);
  }
  for (const auto& indication : ownedIndications) {
    if (indication) indication->SetActive(state == AchievementState::Owned);
  }
}

void AchievementInterface::TryClaim(Utility::ActionDelegate callback) {
  ValidateAchievementState();
  onClaimCallback.Add(std::move(callback));
  if (achievementState != AchievementState::Claimable) return;
  AchievementManager* manager = AchievementManager::Instance();
  if (!manager) return;
  // The card may be gone by the time the manager answers, hence the handle. `OnClaimed` comes
  // before the callbacks, so they find a visible card already restyled.
  const Handle<AchievementInterface> self(this);
  manager->ClaimAchievement(achievementID, RewardServices::VisualFeedback::INSTANT, [self] {
    if (!self) return;
    self->OnClaimed();
    self->onClaimCallback.Invoke();
  });
}

void AchievementInterface::OnClaimed() {
  // A card that is not visible neither emits nor restyles here; `State` still recomputes the state
  // when asked.
  if (!GetSceneObject().ActiveInHierarchy()) return;
  if (achievement) {
    for (const Achievement::Reward& reward : achievement->rewards) {
      CurrencyManager::CurrencyType type{};
      // A currency reward of 50 emits 50; an amount of 0, or an item that is no currency, emits
      // nothing. `type` is read only after the lookup returns true.
      if (reward.amount > 0 && RewardCurrency(reward.itemKey, type)) EmitCurrency(type, reward.amount);
    }
  }
  ValidateStateGraphics();
}

bool AchievementInterface::RewardCurrency(const std::string& itemKey, CurrencyManager::CurrencyType& type) const {
  return CurrencyManager::HasItemCurrency(itemKey, type);
}

void AchievementInterface::EmitCurrency(CurrencyManager::CurrencyType type, std::int32_t amount) {
  CurrencyManager::Emit(type, MyRectTransform()->Position(), CurrencyParticleController::EmitStrength::MEDIUM, amount);
}

}  // namespace TambleEngine::GraphicalInterface
