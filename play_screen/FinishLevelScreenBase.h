// Base of every finish screen. Its two class-wide values are shared by all
// of them: OnFinishedAnimating, a one-shot action run once when a screen's
// showing has finished, and DoYieldAnimation, which holds the stars of a
// showing while the daily-level presentation plays. Main thread only.
#pragma once

#include <memory>

#include "play_screen/FinishLevelManager.h"
#include "shell/pages/UIElement.h"
#include "shell/utility/Utility.h"

namespace TambleEngine::GraphicalInterface {

class PlayManager;

class FinishLevelScreenBase : public UIElement {
public:
  using Record = std::shared_ptr<FinishLevelManager::FinishData>;

  static const Utility::ActionDelegate& OnFinishedAnimating();
  static void SetOnFinishedAnimating(Utility::ActionDelegate action);
  static bool DoYieldAnimation();
  static void SetDoYieldAnimation(bool value);
  // Runs OnFinishedAnimating when set and clears it first.
  static void InvokeOnFinishedAnimating();

  bool IsIndependentUIElement() const override { return false; }
  const Record& CurrentFinishData() const { return currentFinishData; }

protected:
  void OnSetInactive() override;
  void OnClear() override;

  // The play page the screen is shown over, while the screen is open.
  PlayManager* OpenPlayPage() const;
  std::string TypeName() const;

  Record currentFinishData;
};

}  // namespace TambleEngine::GraphicalInterface
