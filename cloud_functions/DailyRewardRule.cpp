/*
 * Decides what the "daily" cause of a grant may do, working on the plain user item alone. AddCause
 * puts Apply among the reward causes. GrantFor then calls it, adds the rewards it returns and
 * writes the item, so a refusal thrown here leaves the stored record as it was. The level ids of a
 * day have to come first, since the plain day id pays only for a completed set.
 */
#include "cloud_functions/DailyRewardRule.h"

#include <algorithm>

#include "cloud_functions/DailyLevelRecord.h"
#include "cloud_functions/PlaySessions.h"

namespace CloudFunctions {

ItemFunctions::Rewards DailyRewardRule::Apply(ItemFunctions::Json& user, const std::string& id,
                                              Platform::Cloud::FunctionContext& context) {
  ItemFunctions::Json& record = DailyLevelRecord::Of(user);
  if (!record.is_object() || !record.contains("day") || !record["day"].is_string())
    throw FunctionError("Refused: the player has no daily levels.");
  const std::string day = record["day"].get<std::string>();
  const auto separator = id.find('#');

  if (separator == std::string::npos) {
    // The day is compared with the record and not with the clock, so a beaten set can still be
    // claimed after midnight until a login replaces the record.
    if (id != day) throw FunctionError("Refused: \"" + id + "\" is not the day of the player's daily levels.");
    if (!DailyLevelRecord::AllCompleted(record))
      throw FunctionError("Refused: the day's levels are not all completed.");
    if (record.value("rewardClaimed", false) == true) throw FunctionError("Refused: the day's reward was claimed.");
    std::string key;
    long long amount = 0;
    if (!DailyLevelRecord::RewardOf(record, key, amount)) throw FunctionError(ItemFunctions::rewardRefusal);
    // GrantFor stores the mark "daily:<day>" for this id, the same mark ForLogin looks for, so the
    // two ways cannot both pay.
    record["rewardClaimed"] = true;
    return {{key, amount}};
  }

  const std::string levelDay = id.substr(0, separator);
  const std::string level = id.substr(separator + 1);
  if (levelDay != day || day != DailyLevelRecord::Today(context))
    throw FunctionError("Refused: only today's daily levels can be completed.");
  auto& levels = record["levels"];
  if (!levels.is_array()) throw FunctionError("Refused: the player has no daily levels.");
  const auto found = std::find_if(levels.begin(), levels.end(), [&](const ItemFunctions::Json& entry) {
    return entry.is_object() && entry.value("uuid", "") == level;
  });
  if (found == levels.end()) throw FunctionError("Refused: \"" + level + "\" is not one of the player's daily levels.");
  if ((*found).value("completed", false) == true) throw FunctionError("Refused: the daily level was completed.");
  PlaySessions::Claim(context, level, cause);
  (*found)["completed"] = true;
  // This holds once per set, because a completed level was refused above. With three usable
  // rewards the count goes 0, 1, 2 and then stays at 2.
  if (DailyLevelRecord::AllCompleted(record) && record.value("isLastReward", false) != true) {
    const auto& beaten = record["levelSetsBeaten"];
    record["levelSetsBeaten"] = (beaten.is_number_integer() ? beaten.get<long long>() : 0) + 1;
  }
  return {};
}

void DailyRewardRule::AddCause(ItemFunctions::RewardCauses& causes) {
  causes.Add(cause, [](ItemFunctions::Json& user, const std::string& id, Platform::Cloud::FunctionContext& context,
                       CatalogCopy&) { return Apply(user, id, context); });
}

}  // namespace CloudFunctions
