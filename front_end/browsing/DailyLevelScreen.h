// The pop-up listing a daily group's levels with their completed looks and
// the group's reward. The home page opens it from "DailyLevelRewardInfoScreen"
// before the group is completed; pressing the reward card closes it. Page
// changes are paused while it is open; closing lifts the pause, runs the
// destroy actions once, sets the animator's "STATE" to 0 and removes the
// pop-up 0.45 s later. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/TypeName.h"
#include "platform/engine/Object.h"
#include "platform/ui/Label.h"
#include "progression/DailyLevelGroup.h"
#include "shell/effects/UIAnimator.h"
#include "shell/pages/BaseConfirmScreen.h"
#include "front_end/rewards/RewardInterface.h"
#include "widgets/DailyLevelInterface.h"

namespace TambleEngine::GraphicalInterface {

class DailyLevelScreen : public BaseConfirmScreen {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::DailyLevelScreen>();
  static constexpr const char* infoTemplate = "DailyLevelRewardInfoScreen";
  static constexpr const char* infoTextBeforeCompleted = "Complete the Daily Quest to gain this reward!";
  static constexpr const char* tooFewInterfaces = ": Too few interfaces to display all daily levels.";
  static constexpr float removalDelay = 0.45f;
  static constexpr int shownState = 1;
  static constexpr int closingState = 0;
  using Levels = std::vector<DailyLevelGroup::LevelPtr>;

  std::string ClassName() const override { return className; }

  // The pop-up from the template, inactive until Set; none when creation failed.
  static DailyLevelScreen* CreateStandardConfirmScreen(std::string_view templateName,
                                                       std::shared_ptr<UXData> uxData = nullptr);

  virtual void Set(const Levels& levels, const DailyLevelGroup::Reward& reward, const std::string& info,
                   const std::string& rewardText, bool hideReward);
  bool DestroyInterface() override;

  // --- Authored data ---
  std::vector<Platform::Engine::Handle<DailyLevelInterface>> metaDataInterfaces;
  Platform::Engine::Handle<RewardInterface> rewardInterface;
  Platform::Engine::Handle<Platform::UI::Label> infoText;
  Platform::Engine::Handle<Platform::UI::Label> rewardInfoText;
  Platform::Engine::Handle<UIAnimator> animHandler;
  std::string animStateKey = "STATE";

protected:
  void OnInit() override;
  void SetAnimState(int state);
};

}  // namespace TambleEngine::GraphicalInterface
