// The finish screen of a story level: quit and next both report success
// from the play page (back to the chapter map), a won level is reported to
// the chapter, and no daily levels, likes or editor buttons show. Main
// thread only.
#pragma once

#include "play_screen/FinishLevelScreen.h"

namespace TambleEngine::GraphicalInterface {

class FinishLevelScreenStory final : public FinishLevelScreen {
public:
  void Show(Record record, bool useLikeButton, Action nextAction) override;
  void HandleDailyLevels(const Record& record, Action onFinishedShowing) override;
  void FinishAnimationInstantly() override;
};

}  // namespace TambleEngine::GraphicalInterface
