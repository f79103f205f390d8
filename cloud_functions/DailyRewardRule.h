// The cloud's "daily" cause of "GrantReward_JS", on the caller's own record
// "dailyLevels" (DailyLevelRecord); the client only reports:
// - id "<day>#<level>" marks one of the caller's levels of that day
//   completed, today only, and grants nothing; the completion that finishes
//   the set raises "levelSetsBeaten" by 1 unless "isLastReward";
// - id "<day>" grants the day's reward once, when every level of the
//   record is completed, and marks it "rewardClaimed".
// The reply carries the record as "dailyLevels".
#pragma once

#include <string>

#include "cloud_functions/ItemFunctions.h"

namespace CloudFunctions {

class DailyRewardRule {
public:
  static constexpr const char* cause = "daily";

  static void AddCause(ItemFunctions::RewardCauses& causes);
  // The rule on the plain user item; throws FunctionError on a refusal.
  static ItemFunctions::Rewards Apply(ItemFunctions::Json& user, const std::string& id,
                                      Platform::Cloud::FunctionContext& context);
};

}  // namespace CloudFunctions
