/*
 * Adapts the general finish screen to story levels by running the base showing first and then
 * overriding parts of its result. The daily-card and reward click actions are emptied, quit gets
 * the same action as next, and a beaten level is pinged to the story services.
 */
#include "play_screen/FinishLevelScreenStory.h"

#include <utility>

#include "play_screen/FinishScreenServices.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::GraphicalInterface {

void FinishLevelScreenStory::Show(Record record, bool showLikeButton, Action next) {
  FinishLevelScreen::Show(std::move(record), showLikeButton, std::move(next));
  // The checks below use the record the base stored, because the parameter has been moved from.
  if (!currentFinishData) return;
  FinishScreenServices& services = FinishScreenServices::Current();
  services.SetOnClickedDailyLevel({});
  services.SetOnRewardClicked({});
  if (ButtonInterface* quit = quitToEditorButton.Get()) quit->SetActive(false);
  if (ButtonInterface* quit = quitButton.Get()) quit->SetOnClick(nextAction);
  if (currentFinishData->isBeaten) {
    services.PingStoryLevelBeaten(currentFinishData->metaData ? currentFinishData->metaData->uuid : std::string(),
                                  currentFinishData->isBeatenPreviously);
  }
}

void FinishLevelScreenStory::HandleDailyLevels(const Record&, Action) { SetDailyDisplayActive(false); }

void FinishLevelScreenStory::FinishAnimationInstantly() {
  // Tested before the base call, so skipping a finished showing does not dock the leaderboard a
  // second time.
  if (finishedShowing) return;
  FinishLevelScreen::FinishAnimationInstantly();
  DockLeaderboardClosed();
}

}  // namespace TambleEngine::GraphicalInterface
