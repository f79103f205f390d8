// The pop-up after a rank-up: the new rank, the tile of the rank left and
// the tile of the rank reached with its reward, with a fanfare. Closing
// runs its destroy actions at once (the rank manager's callback chain),
// brings every rank bar to the current rank, plays the closing state and
// removes the pop-up half a second later.
#pragma once

#include <memory>
#include <string>

#include "foundation/TypeName.h"
#include "platform/engine/Object.h"
#include "platform/ui/Label.h"
#include "progression/RankRewardInterface.h"
#include "shell/effects/UIAnimator.h"
#include "shell/pages/BaseConfirmScreen.h"

namespace TambleEngine::GraphicalInterface {

class RankUpConfirmScreen : public BaseConfirmScreen {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::RankUpConfirmScreen>();
  static constexpr const char* templateName = "RankUpScreen";
  static constexpr float showTime = 0.4f;
  static constexpr float removeDelay = 0.5f;
  // The animator's "STATE" while shown and while closing.
  static constexpr int shownState = 1;
  static constexpr int closingState = 0;

  std::string ClassName() const override { return className; }

  // The game's "RankUpScreen" template, drawn in code.
  static void RegisterTemplate();
  // The pop-up of the named template (under the UI's essential assets),
  // inactive; none when the template is missing or holds no such pop-up.
  static RankUpConfirmScreen* CreateStandardConfirmScreen(const std::string& textTemplateName,
                                                          std::shared_ptr<UXData> uxData);

  void Set(int newRank);
  bool DestroyInterface() override;
  // Enter and Esc confirm the pop-up.
  void Update() override;
  bool IsClosing() const { return closing; }

  // Called at the animation's key frames.
  void AnimSetPreviousAsCurrentRank();
  void AnimSetCurrentAsCurrentRank();
  void PlayAudioAppear() const;
  void PlayAudioKnock() const;
  void PlayAudioHappyNewRank() const;

  // --- Authored data ---
  Platform::UI::Label* levelText = nullptr;
  RankRewardInterface* prevRankDisplay = nullptr;
  RankRewardInterface* newRankDisplay = nullptr;
  Platform::Engine::Handle<UIAnimator> animHandler;
  std::string animStateKey = "STATE";

private:
  void SetAnimState(int state);

  bool closing = false;
};

}  // namespace TambleEngine::GraphicalInterface
