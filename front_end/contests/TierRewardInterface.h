// One reward tier's tile on a contest page: its requirements as
// "<b>tier</b>. name: amount" lines, its reward tiles and the graphic of
// its tier index. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "foundation/TypeName.h"
#include "front_end/rewards/RewardInterface.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Label.h"
#include "progression/Events/TierReward.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::GraphicalInterface::Events {

class TierRewardInterface : public ButtonInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Events::TierRewardInterface>();

  std::string ClassName() const override { return className; }
  void Set(const EventManager::TierReward& tier);
  // "<b>2</b>. Total Score: 2.5": the amount in general decimal format.
  static std::string RequirementText(int tierDisplay, const std::string& name, float amount);

  // --- Authored data ---
  std::vector<RewardInterface*> rewardInterfaceList;
  std::vector<Platform::UI::Label*> requirementTextList;
  std::vector<Platform::Engine::SceneObject*> tierDisplayList;
};

}  // namespace TambleEngine::GraphicalInterface::Events
