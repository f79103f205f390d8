// The pop-up that celebrates a beaten chapter once its rewards have been
// granted: the chapter's name and first reward; currency rewards are held
// back on the bar until it closes and then fly in. Closing runs the
// destroy actions once (the story page's continuation among them), sets
// "STATE" to 0 and removes it 0.8 s later. It neither hides the bar nor
// pauses page changes. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "foundation/TypeName.h"
#include "front_end/browsing/RewardCurrencyHold.h"
#include "front_end/rewards/RewardInterface.h"
#include "platform/engine/Object.h"
#include "platform/ui/Label.h"
#include "progression/StoryMode/Chapter.h"
#include "shell/effects/UIAnimator.h"
#include "shell/pages/BaseConfirmScreen.h"

namespace TambleEngine::GraphicalInterface {

class StoryModeChapterFinishScreen : public BaseConfirmScreen {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::StoryModeChapterFinishScreen>();
  static constexpr const char* finishTemplate = "StoryModeChapterFinishScreen";
  static constexpr const char* missingRewardText = "Chapter was missing reward. Destroying screen...";
  static constexpr const char* appearSound = "UI_RankUp_Confetti_FANFARE";
  static constexpr const char* knockSound = "Gameplay_Cannon_Explosion";
  static constexpr const char* happySound = "GroundChaser_Hit_VO";
  static constexpr float removalDelay = 0.8f;
  static constexpr float showEffectTime = 0.4f;
  static constexpr int shownState = 1;
  static constexpr int closingState = 0;

  std::string ClassName() const override { return className; }

  // The pop-up from the template, inactive; none when creation failed.
  static StoryModeChapterFinishScreen* CreateStandardConfirmScreen(std::string_view templateName,
                                                                   std::shared_ptr<UXData> uxData = nullptr);

  void Set(const StoryModeManager::Chapter& chapter);
  bool DestroyInterface() override;

  // --- Hooks called by the clips ---
  void PlayAudioAppear();
  void PlayAudioKnock();
  void PlayAudioHappy();

  // --- Authored data ---
  Platform::Engine::Handle<Platform::UI::Label> chapterText;
  Platform::Engine::Handle<RewardInterface> rewardInterface;
  Platform::Engine::Handle<UIAnimator> animHandler;
  std::string animStateKey = "STATE";

private:
  void SetAnimState(int state);

  RewardCurrencyHold currencyHold;
};

}  // namespace TambleEngine::GraphicalInterface
