/*
 * Shows the first level of a list and plays the whole list from there. The list overload of Set
 * stores the queue and passes its front to the level overload, which fills the reward and starts
 * the description typing before the base takes the level. PlayCurrentLevel later hands the stored
 * queue to NextLevelManager, so a list must be set before either a level or play makes sense.
 */
#include "front_end/browsing/StoryModeLevelViewer.h"

#include <memory>
#include <stdexcept>
#include <utility>

#include "front_end/browsing/ViewerErrors.h"
#include "front_end/browsing/StoryModeLevelBrowser.h"
#include "front_end/rewards/RewardOwnership.h"
#include "online/User.h"
#include "play_screen/NextLevelManager.h"
#include "shell/services/MenuSoundPlayer.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface {

void StoryModeLevelViewer::Set(const BaseMetaData::List& levels, bool useReportButton) {
  levelList = levels;
  hasLevelList = true;
  // The list is stored and flagged first, because the level overload refuses to run without it. An
  // empty list passes null, which shows no reward and an empty description.
  Set(levelList.empty() ? nullptr : levelList.front(), useReportButton);
  SetCurrentPlayType(PlayType::STORY);
}

void StoryModeLevelViewer::Set(MetaDataPtr level, bool useReportButton) {
  if (!hasLevelList) {
    ViewerErrors::ReportNested(nullListText, std::string(className) + invalidMethodText, true);
    return;
  }
  const auto rewards =
      level && level->LevelReward() ? level->LevelReward()->Rewards() : std::vector<LevelReward::Reward>{};
  const bool showReward = level && !rewards.empty() && !Network::User::PlayInformation::IsLevelBeaten(level->uuid);
  if (rewardDisplay) {
    if (showReward) {
      rewardDisplay->ToggleVisibilityWithEffect(true, rewardEffectTime, {}, true);
      rewardDisplay->Set(RewardOwnership::CatalogItem(rewards.front().item), rewards.front().amount, false, "");
    } else {
      rewardDisplay->SetActive(false);
    }
  }
  // Two typing routines would write to the same label, so the earlier one stops before the next
  // begins.
  if (displayTextCo.IsRunning()) displayTextCo.Stop();
  MenuSoundPlayer::PlayIfNamed(shelfSound);
  if (levelDescriptionText) {
    // Another player's text: shown as typed, never read as markup.
    levelDescriptionText->SetRichText(false);
    levelDescriptionText->SetText("");
  }
  // Reads the description while level is still held; the base call below moves the pointer away.
  displayTextCo = Utility::Coroutine::SafeStartCoroutine(
      *this, DisplayDescriptionIE(level ? level->levelDescription : std::string()), false);
  ProjectViewerTab::Set(std::move(level), useReportButton);
}

// The text comes by value, so the routine keeps its own copy across the waits.
Platform::Engine::Routine StoryModeLevelViewer::DisplayDescriptionIE(std::string description) {
  co_await Platform::Engine::Seconds(descriptionDelay);
  MenuSoundPlayer::PlayIfNamed(bubbleSound);
  Platform::UI::Label* label = levelDescriptionText;
  co_await Utility::Coroutine::DisplayTextContinuouslyIE(
      std::move(description), letterSeconds,
      [label](const std::string& shown) {
        if (label) label->SetText(shown);
      },
      false);
}

void StoryModeLevelViewer::OnEnter() {
  ProjectViewerTab::OnEnter();
  if (unpublishButton) unpublishButton->SetActive(false);
}

// The list given to Set is the queue; the base's class-wide list stays the browser's.
void StoryModeLevelViewer::HandleLevelsToPlay() {}

void StoryModeLevelViewer::PlayCurrentLevel() {
  if (levelList.empty()) {
    ViewerErrors::ReportNested(noLevelsText, nullLevelListText, false);
    return;
  }
  // The browser is looked up when play reports, not captured, so a page that is gone is skipped.
  // The reported state is ignored.
  auto callback = std::make_shared<ReportCallback>([](ReportCallback::ReportCallbackState) {
    if (auto* story = UIHandler::TryGetUIObject<StoryModeLevelBrowser>()) story->GoTo();
  });
  NextLevelManager::Set(levelList, std::move(callback), {});
  NextLevelManager::PlayNextLevel(true);
}

}  // namespace TambleEngine::GraphicalInterface
