// The player's daily levels as the cloud keeps them, the user attribute
// "dailyLevels": {"day" (UTC "yyyy-MM-dd"), "levelSetsBeaten", "isLastReward",
// "rewardClaimed", "levels": [{"uuid", "md5", "completed"}], "reward": {"id",
// "amount"}}. Only the cloud writes it; the login answers it as "events"
// "dailyLevels".
// At a login on a new UTC day the old day's set reward, when earned and not
// claimed, is granted first; then up to 3 published levels are picked in
// hotness order (never the caller's own, story or contest levels) and the
// reward is entry min("levelSetsBeaten", n - 1) of the catalog record
// "DAILY_REWARDS" {"rewards": [{"id", "amount"}]} ("isLastReward" at the last
// entry; "GOLD" 100 without the record). On the same day a level that is not
// completed and was unpublished or changed (md5) is replaced, and its uuid
// kept in the day's "replaced" so that it is not picked again that day.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "cloud_functions/CatalogCopy.h"
#include "platform/cloud/FunctionHost.h"

namespace CloudFunctions {

class DailyLevelRecord {
public:
  using Json = nlohmann::ordered_json;

  static constexpr const char* attribute = "dailyLevels";
  static constexpr const char* rewardsRecord = "DAILY_REWARDS";
  static constexpr const char* defaultRewardKey = "GOLD";
  static constexpr long long defaultRewardAmount = 100;
  static constexpr int levelsPerDay = 3;

  // Brings the caller's record (in `user`, the plain user item) to today,
  // writes what changed and answers the record.
  static Json ForLogin(Json& user, Platform::Cloud::FunctionContext& context, CatalogCopy& catalog);

  // The record held by the plain user item, or none (null).
  static Json& Of(Json& user);
  // True when the record holds levels and every one is completed.
  static bool AllCompleted(const Json& record);
  // The record's reward as the rewards of a grant; none when unreadable.
  static bool RewardOf(const Json& record, std::string& key, long long& amount);
  // Today in UTC, by the cloud's clock.
  static std::string Today(Platform::Cloud::FunctionContext& context);
};

}  // namespace CloudFunctions
