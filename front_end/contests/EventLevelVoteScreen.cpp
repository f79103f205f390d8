/*
 * Runs the dialog in which a player scores a contest entry and is rewarded for it. Open creates it
 * hidden, and Set fills it, shows it and pauses until it closes. Confirm and close share a single
 * answer; confirm sends the scores, and the reward is granted when the vote succeeds. By then the
 * dialog may be gone, so the callbacks of the vote carry copies of what they need, while the
 * button callbacks hold a handle and check it first.
 */
#include "front_end/contests/EventLevelVoteScreen.h"

#include <stdexcept>
#include <utility>

#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "front_end/contests/ContestServices.h"
#include "progression/Currency/CurrencyManager.h"
#include "progression/Events/TierReward.h"
#include "progression/RewardServices.h"
#include "platform/ui/Localization.h"
#include "platform/ui/RectTransform.h"
#include "shell/pages/UIHandler.h"
#include "widgets/DialogCreation.h"

namespace TambleEngine::GraphicalInterface::Events {

using Platform::Engine::Handle;

EventLevelVoteScreen* EventLevelVoteScreen::CreateStandardConfirmScreen(std::string_view templatePath,
                                                                        std::shared_ptr<UXData> uxData) {
  EventLevelVoteScreen* screen = DialogCreation::Create<EventLevelVoteScreen>(templatePath, std::move(uxData));
  if (screen) screen->SetActive(false);
  return screen;
}

void EventLevelVoteScreen::OnInit() { BaseConfirmScreen::OnInit(); }

// Gives null when the contest or level is missing or the dialog can't be created; otherwise the
// dialog is already showing.
EventLevelVoteScreen* EventLevelVoteScreen::Open(const EventManager::EventPtr& contest,
                                                 std::shared_ptr<BaseMetaData> level,
                                                 const std::string& informationTerm, const std::string& rewardTerm) {
  if (!contest || !level) return nullptr;
  EventLevelVoteScreen* screen = CreateStandardConfirmScreen(templateName);
  if (!screen) return nullptr;
  const Platform::UI::Localization& texts = Platform::UI::Localization::Instance();
  screen->Set(contest, std::move(level), contest->voteRewardList, texts.Translate(informationTerm),
              texts.Translate(rewardTerm));
  return screen;
}

std::string EventLevelVoteScreen::VoteRewardId(int contestId, const std::string& levelKey) {
  // The separator keeps pairs apart that would otherwise read alike: contest 1 with level 23 gives
  // 1#23, contest 12 with level 3 gives 12#3.
  return std::to_string(contestId) + "#" + levelKey;
}

void EventLevelVoteScreen::Set(EventManager::EventPtr contest, std::shared_ptr<BaseMetaData> level, Rewards rewards,
                               const std::string& infoText, const std::string& rewardPrompt) {
  e = std::move(contest);
  metaData = std::move(level);
  voteRewardList = std::move(rewards);
  SetActive(true);
  // Both ways out, the close button and a submitted vote, have to call UIHandler::UnPause.
  PauseUntilClosed();
  std::vector<VoteInterface::VoteOption> options;
  if (e) {
    for (const std::string& name : e->scoreTypeNameList) options.emplace_back(name, startIndex);
  }
  if (levelVoteInterface) {
    const Handle<EventLevelVoteScreen> self(this);
    levelVoteInterface->Set(
        std::move(options), nrScores, {},
        [self](const std::vector<int>& scores) {
          if (self) self->OnVotesChanged(scores);
        },
        infoText);
  }
  HandleRewardDisplay(voteRewardList, rewardPrompt);
  const Handle<EventLevelVoteScreen> self(this);
  for (const auto& button : confirmButtons) {
    if (!button) continue;
    button->SetOnClick([self] {
      if (self) self->OnVoteSubmitted();
    });
  }
  if (onCloseButton) {
    onCloseButton->SetOnClick([self] {
      // IsReady is asked before TakeAnswer, so a press that comes too early does not use up the
      // answer.
      if (!self || !self->IsReady() || !self->TakeAnswer()) return;
      self->DestroyInterface();
      UIHandler::UnPause();
    });
  }
  SetConfirmButtonHighlight(true);
}

void EventLevelVoteScreen::HandleRewardDisplay(const Rewards& rewards, const std::string& prompt) {
  // Rewards beyond the last tile are not shown but still granted, since the full list is stored: 3
  // rewards on 2 tiles log an error and show 2.
  if (rewards.size() > rewardDisplays.size()) {
    Debug::LogError(ClassName() +
                    ": Tried handling reward displays, but there were not enough displays to display them all.");
  }
  if (rewardPromptText) rewardPromptText->SetText(prompt);
  for (std::size_t i = 0; i < rewardDisplays.size(); ++i) {
    RewardInterface* tile = rewardDisplays[i].Get();
    if (!tile) continue;
    const bool shown = i < rewards.size();
    tile->GetSceneObject().SetActive(shown);
    if (shown) tile->Set(rewards[i].first, rewards[i].second, false, "");
  }
}

void EventLevelVoteScreen::SetConfirmButtonHighlight(bool on) {
  for (const auto& button : confirmButtons) {
    if (!button) continue;
    button->SetIntervalEffectActive(on, true, true);
    button->ToggleGrayedGraphics(!on);
  }
}

void EventLevelVoteScreen::OnVotesChanged(const std::vector<int>& scores) {
  currValues = scores;
  SetConfirmButtonHighlight(true);
}

void EventLevelVoteScreen::OnVoteSubmitted() {
  if (!levelVoteInterface) return;
  bool changed = false;
  // Read afresh, so a confirm without an earlier change does not depend on OnVotesChanged. An
  // empty result leaves the dialog open with its answer unused.
  currValues = levelVoteInterface->GetVoteValues(changed);
  if (currValues.empty()) {
    levelVoteInterface->PlayClickedEffect(false);
    return;
  }
  // One answer per dialog: a second press while it closes sends nothing.
  if (!TakeAnswer()) return;
  while (currValues.size() < 3) currValues.push_back(startIndex + 1);
  const int contestId = e ? e->id : EventManager::noEventId;
  const std::string levelKey = metaData ? metaData->uuid : std::string();
  // Copied while the dialog still exists, for the grant that follows the vote.
  const Rewards rewards = voteRewardList;
  const Platform::UI::Vector3 from = DialogPosition();
  // The padding above makes these three indexes valid: with two values read, startIndex + 1 is
  // sent as the third score.
  ContestServices::Current().VoteOnEventLevel(
      levelKey, contestId, currValues[0], currValues[1], currValues[2],
      [rewards, contestId, levelKey, from] { GrantVoteReward(rewards, contestId, levelKey, from); },
      [](const std::exception&) {
        ErrorHandler::ErrorExceptionInterface::DoException(std::runtime_error(voteFailedText), false);
      });
  // Closes without waiting for the vote's answer; a failed vote is reported as an error and brings
  // no reward.
  DestroyWhenReady();
  UIHandler::UnPause();
}

void EventLevelVoteScreen::AddVoteReward() {
  GrantVoteReward(voteRewardList, e ? e->id : EventManager::noEventId, metaData ? metaData->uuid : std::string(),
                  DialogPosition());
}

// Works from its arguments alone, as the dialog that sent the vote may no longer exist.
void EventLevelVoteScreen::GrantVoteReward(const Rewards& rewards, int contestId, const std::string& levelKey,
                                           Platform::UI::Vector3 from) {
  std::vector<RewardServices::Reward> granted;
  for (const auto& [item, amount] : rewards) {
    // Dropping empty items here lets the loop below read the item's key unchecked.
    if (item) granted.push_back({item, amount});
  }
  if (!granted.empty()) {
    RewardServices::Current().AddRewardUnsafe(granted, voteCause, VoteRewardId(contestId, levelKey), true, false, [] {
      ErrorHandler::ErrorExceptionInterface::DoException(std::runtime_error(rewardFailedText), false);
    });
  }
  ContestServices& services = ContestServices::Current();
  services.UpdateCurrencyDisplay();
  for (const auto& reward : granted) {
    CurrencyManager::CurrencyType type = CurrencyManager::CurrencyType::GOLD;
    // HasItemCurrency fills in the type for an item that is a currency; other items and amounts of
    // zero or less emit nothing.
    if (reward.itemAmount > 0 && services.HasItemCurrency(reward.inventoryItem->key, type))
      services.Emit(type, from, CurrencyParticleController::EmitStrength::MEDIUM, reward.itemAmount);
  }
}

Platform::UI::Vector3 EventLevelVoteScreen::DialogPosition() {
  return Platform::UI::RectTransform::Of(GetSceneObject()).Position();
}

}  // namespace TambleEngine::GraphicalInterface::Events
