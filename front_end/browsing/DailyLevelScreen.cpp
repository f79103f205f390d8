/*
 * Runs the pop-up from hidden to filled to closing. OnInit hides it and makes the reward card the
 * close button, Set fills the cards and pauses page changes, and DestroyInterface undoes the pause
 * at once but leaves the removal to a delayed call.
 */
#include "front_end/browsing/DailyLevelScreen.h"

#include <utility>

#include "foundation/Debug.h"
#include "front_end/browsing/LevelRecordViews.h"
#include "platform/ui/Color.h"
#include "shell/pages/UIHandler.h"
#include "shell/utility/UtilityCoroutine.h"
#include "widgets/DialogCreation.h"

namespace TambleEngine::GraphicalInterface {

using Platform::Engine::Handle;

DailyLevelScreen* DailyLevelScreen::CreateStandardConfirmScreen(std::string_view templateName,
                                                                std::shared_ptr<UXData> uxData) {
  return DialogCreation::Create<DailyLevelScreen>(templateName, std::move(uxData));
}

void DailyLevelScreen::OnInit() {
  BaseConfirmScreen::OnInit();
  GetSceneObject().SetActive(false);
  if (!rewardInterface) return;
  // The click action is kept by the reward card, so it goes through a handle that tests false once
  // the pop-up is gone.
  const Handle<DailyLevelScreen> self(this);
  rewardInterface->SetOnClick([self] {
    if (self) self->DestroyInterface();
  });
}

void DailyLevelScreen::Set(const Levels& levels, const DailyLevelGroup::Reward& reward, const std::string& info,
                           const std::string& rewardText, bool hideReward) {
  // Only logged: with 3 cards and 5 levels the first 3 are shown and the last 2 left out.
  if (metaDataInterfaces.size() < levels.size()) Debug::LogError(std::string(className) + tooFewInterfaces);
  if (infoText) infoText->SetText(info);
  GetSceneObject().SetActive(true);
  // Lifted when closing starts, not when the pop-up is removed.
  UIHandler::Pause();
  for (std::size_t i = 0; i < metaDataInterfaces.size(); ++i) {
    DailyLevelInterface* card = metaDataInterfaces[i].Get();
    if (!card) continue;
    card->GetSceneObject().SetActive(true);
    // Cards past the end of the list, or whose level is null, are switched off: 5 cards and 3
    // levels leave cards 3 and 4 hidden.
    if (i < levels.size() && levels[i]) {
      card->SetDailyLevel(std::make_shared<DailyLevelRecordView>(levels[i]));
      card->UpdateDailyLevelCompletedGraphics();
    } else {
      card->GetSceneObject().SetActive(false);
    }
  }
  if (RewardInterface* card = rewardInterface.Get()) {
    card->Set(reward.first, reward.second, true, rewardText);
    card->GetSceneObject().SetActive(true);
    if (hideReward) card->SetColor(Platform::UI::Color{0.0f, 0.0f, 0.0f, 1.0f}, true, ColorState::ColorTarget::ALL);
  }
  if (rewardInfoText) {
    rewardInfoText->SetText(reward.first ? reward.first->itemDescription : std::string());
    rewardInfoText->GetSceneObject().SetActive(false);
  }
  SetAnimState(shownState);
}

void DailyLevelScreen::SetAnimState(int state) {
  if (animHandler) animHandler->Get().SetInteger(animStateKey, state);
}

bool DailyLevelScreen::DestroyInterface() {
  // isDestroying turns away a second press during the removal delay, which would otherwise lift
  // the pause again and schedule another removal.
  if (!CanDestroy() || isDestroying) return false;
  UIHandler::UnPause();
  TryInvokeOnDestroyCallback();
  isDestroying = true;
  SetAnimState(closingState);
  const Handle<DailyLevelScreen> self(this);
  Utility::Coroutine::Invoke(
      [self] {
        // The base version is named outright because a plain call would land in this override
        // again and stop at isDestroying, leaving the pop-up in place.
        if (self) self->BaseConfirmScreen::DestroyInterface();
      },
      removalDelay);
  return true;
}

}  // namespace TambleEngine::GraphicalInterface
