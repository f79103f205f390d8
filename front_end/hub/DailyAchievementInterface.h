// The card of a daily achievement: the achievement card with "progress /
// goal", the first reward's line and a bar whose colour tells how far the
// player is. A claimed one moves to the end of its list and fades to
// nothing. Main thread only.
#pragma once

#include <string>

#include "foundation/TypeName.h"
#include "front_end/hub/AchievementInterface.h"
#include "front_end/rewards/RewardVisual.h"
#include "platform/engine/Object.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"

namespace TambleEngine::GraphicalInterface {

class DailyAchievementInterface : public AchievementInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::DailyAchievementInterface>();
  static constexpr Platform::UI::Color claimableColor{0.7592722f, 0.8490566f, 0.3003738f, 1.0f};
  // Above half way, and up to it.
  static constexpr Platform::UI::Color farColor{0.9433962f, 0.8923664f, 0.4405482f, 1.0f};
  static constexpr Platform::UI::Color nearColor{1.0f, 0.8156863f, 0.4392157f, 1.0f};

  std::string ClassName() const override { return className; }

  using AchievementInterface::Set;
  void Set(Achievement& shown) override;
  void SetClaimable() override;
  void SetOwned() override;
  void SetNotOwned() override;

  // --- Authored data ---
  Platform::Engine::Handle<Platform::UI::Image> progressBarFill;
  Platform::Engine::Handle<RewardVisual> rewardsBox;
};

}  // namespace TambleEngine::GraphicalInterface
