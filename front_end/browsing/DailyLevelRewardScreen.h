// The daily-level pop-up shown once the completed group's reward has been
// granted: the bar is asked to hide while it is open, and a currency
// reward is held back on the bar until the pop-up closes, then flies in
// with strength BIG. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "foundation/TypeName.h"
#include "front_end/browsing/DailyLevelScreen.h"
#include "front_end/browsing/RewardCurrencyHold.h"

namespace TambleEngine::GraphicalInterface {

class DailyLevelRewardScreen : public DailyLevelScreen {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::DailyLevelRewardScreen>();
  static constexpr const char* rewardTemplate = "DailyLevelRewardScreen";

  std::string ClassName() const override { return className; }

  static DailyLevelRewardScreen* CreateStandardConfirmScreen(std::string_view templateName,
                                                             std::shared_ptr<UXData> uxData = nullptr);

  void Set(const Levels& levels, const DailyLevelGroup::Reward& reward, const std::string& info,
           const std::string& rewardText, bool hideReward) override;

private:
  RewardCurrencyHold currencyHold;
};

}  // namespace TambleEngine::GraphicalInterface
