// The cloud's rule for the reward of voting in a contest, "GrantReward_JS"
// {"cause": "vote", "id": "<contest id>#<level uuid>"}: the contest must be
// in the cloud's copy of the catalog's "EVENT_LIST" and in its voting
// phase by the cloud's clock, the level must not be the caller's, and the
// vote store (written by "EventVote_JS") must hold the caller's accepted
// vote for that level in that contest. Its "VoteReward" is paid once per
// player, contest and level by the shared grant function. Without the vote
// store every claim is refused.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "cloud_functions/ItemFunctions.h"

namespace Platform::Cloud::Local {
class LocalCloudServer;
}

namespace CloudFunctions {

class VoteRewardRule {
public:
  static constexpr const char* cause = "vote";
  static constexpr const char* eventList = "EVENT_LIST";
  static constexpr const char* votesTable = "EVENT_VOTES";
  static constexpr const char* votesKey = "voteKey";

  static void AddCause(ItemFunctions::RewardCauses& causes);
  // The vote store's table, keyed "<voter id>#<contest id>#<level uuid>".
  static void DeclareTables(Platform::Cloud::Local::LocalCloudServer& server);
  static ItemFunctions::Rewards Apply(const ItemFunctions::Json& user, const std::string& id,
                                      Platform::Cloud::FunctionContext& context, CatalogCopy& catalog);
  // "yyyy-MM-ddTHH:mm:ss" (a "Z" or fractions may follow) as UTC; none when it is not that.
  static std::optional<std::chrono::system_clock::time_point> ParseUtc(std::string_view text);
};

}  // namespace CloudFunctions
