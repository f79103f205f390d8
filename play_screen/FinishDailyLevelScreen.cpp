/*
 * Lays the daily flow over the base finish screen. Show lets the base set itself up first and then
 * wires the level cards and hides buttons; HandleDailyLevels picks the animation from whether the
 * group is completed and a reward waits, and leads to RevealReward when one does. A pressed card
 * ends in OnClickedDailyLevel, which queues levels and starts the next. Callbacks handed to the
 * finish services hold a handle to the screen, since it may be gone when they run.
 */
#include "play_screen/FinishDailyLevelScreen.h"

#include <algorithm>
#include <utility>

#include "foundation/Debug.h"
#include "play_screen/FinishLevelPerformanceDisplay.h"
#include "play_screen/FinishLevelRewardDisplay.h"
#include "play_screen/FinishScreenServices.h"
#include "play_screen/PlayPageServices.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Engine::Seconds;
using DailyAnimation = FinishScreenServices::DailyAnimation;

}  // namespace

bool FinishDailyLevelScreen::DailyGroupCompleted() {
  if (!FinishScreenServices::Current().IsDailyReady()) {
    Debug::LogWarning(
        "TambleEngine.GraphicalInterface.FinishDailyLevelScreen: Daily levels are not ready; the daily group counts "
        "as not completed.");
    return false;
  }
  return PlayPageServices::Current().IsDailyGroupCompleted();
}

void FinishDailyLevelScreen::Show(Record record, bool showLikeButton, Action next) {
  FinishLevelScreen::Show(std::move(record), showLikeButton, std::move(next));
  // Without finish data after the base Show, no daily callback is installed and the buttons stay
  // as they are.
  if (!currentFinishData) return;
  FinishScreenServices& services = FinishScreenServices::Current();
  const Platform::Engine::Handle<FinishDailyLevelScreen> self(this);
  services.SetOnClickedDailyLevel([self](const std::shared_ptr<BaseMetaData>& level) {
    if (FinishDailyLevelScreen* screen = self.Get()) screen->OnClickedDailyLevel(level);
  });
  services.SetOnRewardClicked({});
  // Has to follow the base Show, so that it overrides whatever that set for these two buttons.
  if (ButtonInterface* quit = quitToEditorButton.Get()) quit->SetActive(false);
  if (ButtonInterface* button = nextButton.Get()) button->SetActive(false);
}

void FinishDailyLevelScreen::HandleDailyLevels(const Record&, Action onFinishedShowing) {
  if (ButtonInterface* reward = toRewardButton.Get()) reward->GetSceneObject().SetActive(false);
  if (ButtonInterface* quit = quitButton.Get()) quit->SetActive(false);
  SetDailyDisplayActive(true);
  FinishScreenServices& services = FinishScreenServices::Current();
  const bool completed = DailyGroupCompleted();
  if (completed && services.HasDailyRewardToClaim()) {
    const Platform::Engine::Handle<FinishDailyLevelScreen> self(this);
    // The caller's callback runs even if the screen has gone; only the reveal needs it alive. The
    // quit button stays off on this path, as the tile takes over leaving the page.
    services.PlayDailyAnimation(DailyAnimation::FINISHED, [self, onFinishedShowing] {
      onFinishedShowing();
      if (FinishDailyLevelScreen* screen = self.Get()) screen->RevealReward();
    });
    return;
  }
  services.PlayDailyAnimation(completed ? DailyAnimation::IDLE_FINISHED : DailyAnimation::HIGHLIGHT_WITHOUT_REWARD,
                              std::move(onFinishedShowing));
  if (ButtonInterface* quit = quitButton.Get()) quit->SetActive(true);
}

void FinishDailyLevelScreen::RevealReward() {
  ButtonInterface* tile = toRewardButton.Get();
  if (!tile) return;
  const std::optional<LevelReward::Reward> reward = FinishScreenServices::Current().CurrentDailyReward();
  if (Platform::UI::Label* text = toRewardText.Get()) {
    // RewardInterface::Set: the amount from 2 on, else the item's name.
    text->SetRichText(false);
    // An amount of 5 reads "x5", an amount of 1 shows the item's name, and no reward leaves the
    // text empty.
    text->SetText(!reward ? std::string() : reward->amount >= 2 ? "x" + std::to_string(reward->amount) : reward->item);
  }
  tile->ToggleVisibilityWithEffect(true, revealTime, {}, true);
  tile->SetHightlightIndicate(true, true);
  tile->SetOnClick([this] { QuitPlayPage(); });
}

FinishLevelScreen::Routine FinishDailyLevelScreen::AnimatePageCo(Record record) {
  // Starts from the coins that did not come from the win or its stars: 150 in total with 100 of
  // them level-only gives 50.
  int currency = std::max(0, record->totalCoinsGained - record->levelOnlyCoinsGained);
  co_await Seconds(afterScoreWait);
  currency += levelCoinWorth;
  co_await StarsCo(record, currency);
  if (FinishLevelPerformanceDisplay* performance = performanceDisplay.Get()) {
    if (ShowObject* stats = performance->sessionStatsShow.Get()) stats->SetDisplayKey("On", true);
  }
  co_await Seconds(statisticsWait);
  co_await RankExpAnimationCo(record);
  ShowLeaderboardDockingButton();
  DockLeaderboardClosed();
  FinishAnimationInstantly();
}

void FinishDailyLevelScreen::FinishAnimationInstantly() {
  // Read before the base call, so a page that has already finished is not finished again.
  if (finishedShowing) return;
  FinishLevelScreen::FinishAnimationInstantly();
  // Docked here too, so a skip that comes before the routine's own docking still ends with the
  // leaderboard closed.
  DockLeaderboardClosed();
}

void FinishDailyLevelScreen::OnClickedDailyLevel(const std::shared_ptr<BaseMetaData>& dailyLevel) {
  const FinishScreenServices::Levels levels = FinishScreenServices::Current().DailyLevelsInPlayOrder(dailyLevel);
  if (levels.empty()) return;
  // The queue has to be set before PlayNextLevel asks for the next level.
  FinishScreenServices::Current().SetNextLevels(levels);
  PlayPageServices::Current().PlayNextLevel(DailyGroupCompleted());
}

}  // namespace TambleEngine::GraphicalInterface
