/*
 * Shows a chapter's name and first reward in a pop-up that is built hidden, filled and shown by
 * Set, and taken down by DestroyInterface. Closing works in two steps: the destroy callbacks run
 * at once, while the object stays until the closing animation has had its time.
 */
#include "front_end/browsing/StoryModeChapterFinishScreen.h"

#include <stdexcept>
#include <utility>

#include "foundation/ErrorExceptionInterface.h"
#include "platform/ui/RectTransform.h"
#include "shell/services/MenuSoundPlayer.h"
#include "shell/utility/UtilityCoroutine.h"
#include "widgets/DialogCreation.h"

namespace TambleEngine::GraphicalInterface {

using Platform::Engine::Handle;

StoryModeChapterFinishScreen* StoryModeChapterFinishScreen::CreateStandardConfirmScreen(
    std::string_view templateName, std::shared_ptr<UXData> uxData) {
  auto* screen = DialogCreation::Create<StoryModeChapterFinishScreen>(templateName, std::move(uxData));
  if (screen) screen->GetSceneObject().SetActive(false);
  return screen;
}

void StoryModeChapterFinishScreen::Set(const StoryModeManager::Chapter& chapter) {
  GetSceneObject().SetActive(true);
  ToggleVisibilityWithEffect(true, showEffectTime, {}, true);
  if (chapterText) chapterText->SetText(chapter.name);
  if (!chapter.HasReward()) {
    ErrorHandler::ErrorExceptionInterface::DoException(std::runtime_error(missingRewardText), false);
    // Closed without a press: the story page's continuation must not wait for one.
    DestroyWhenReady();
    return;
  }
  // Only the first reward gets the card, but the currency check below looks at the whole list.
  const auto& first = chapter.chapterRewards.front();
  if (rewardInterface) rewardInterface->Set(first.inventoryItem, first.itemAmount, true, "");
  const bool wasAbsoluteVisible = CurrencyManager::GetAbsoluteVisible();
  CurrencyManager::CurrencyAmounts awarded;
  if (CurrencyManager::HasItemCurrency(chapter.chapterRewards, awarded)) {
    currencyHold.Hold(awarded, Platform::UI::RectTransform::Of(GetSceneObject()).Position(), wasAbsoluteVisible);
    // Hung on the destroy callbacks, the release comes at the start of closing and not after the
    // removal delay.
    AddOnDestroyCallback([this] { currencyHold.Release(); });
  }
  SetAnimState(shownState);
}

void StoryModeChapterFinishScreen::SetAnimState(int state) {
  if (animHandler) animHandler->Get().SetInteger(animStateKey, state);
}

bool StoryModeChapterFinishScreen::DestroyInterface() {
  // Once isDestroying is set, a further call returns false, so neither the callbacks nor the
  // delayed removal start again.
  if (!CanDestroy() || isDestroying) return false;
  TryInvokeOnDestroyCallback();
  isDestroying = true;
  SetAnimState(closingState);
  // The screen may be gone before the delay ends, hence the handle. The base version is called by
  // name because this override would stop at isDestroying.
  const Handle<StoryModeChapterFinishScreen> self(this);
  Utility::Coroutine::Invoke(
      [self] {
        if (self) self->BaseConfirmScreen::DestroyInterface();
      },
      removalDelay);
  return true;
}

void StoryModeChapterFinishScreen::PlayAudioAppear() { MenuSoundPlayer::PlayIfNamed(appearSound); }
void StoryModeChapterFinishScreen::PlayAudioKnock() { MenuSoundPlayer::PlayIfNamed(knockSound); }
void StoryModeChapterFinishScreen::PlayAudioHappy() { MenuSoundPlayer::PlayIfNamed(happySound); }

}  // namespace TambleEngine::GraphicalInterface
