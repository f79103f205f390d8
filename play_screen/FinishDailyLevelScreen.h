// The finish screen of a daily level: the day's other daily levels take the
// next button's place (pressing a card plays that level with the rest
// queued after it), and winning the last one reveals the day's reward tile,
// which leaves the play page like quitting. No score count-up and no
// contest vote. Main thread only.
#pragma once

#include <memory>

#include "platform/engine/Object.h"
#include "platform/ui/Label.h"
#include "play_screen/FinishLevelScreen.h"

namespace TambleEngine::GraphicalInterface {

class FinishDailyLevelScreen final : public FinishLevelScreen {
public:
  void Show(Record record, bool useLikeButton, Action nextAction) override;
  void HandleDailyLevels(const Record& record, Action onFinishedShowing) override;
  Routine AnimatePageCo(Record record) override;
  void FinishAnimationInstantly() override;
  // A daily level card was pressed.
  void OnClickedDailyLevel(const std::shared_ptr<BaseMetaData>& dailyLevel);

  // --- Authored data ---
  // RewardInterface: the tile that reveals the daily reward, and its text.
  Platform::Engine::Handle<ButtonInterface> toRewardButton;
  Platform::Engine::Handle<Platform::UI::Label> toRewardText;

private:
  // Whether today's group is completed; not ready counts as not completed.
  static bool DailyGroupCompleted();
  void RevealReward();
};

}  // namespace TambleEngine::GraphicalInterface
