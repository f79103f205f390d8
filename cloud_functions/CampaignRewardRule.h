// The cloud's "campaign" cause of "GrantReward_JS", priced from the cloud's
// copy of the catalog record "CAMPAIGN_GROUPS" {"groups": [{"type",
// "reward": {"id", "amount"}, "levels": [{"uuid", "name", "rewards"}]}]}:
// - id "<level>#<stars>" (digits of "123" in order, always with "1"), on a
//   level of the groups or of the story's chapters ("STORYMODE" {"chapters":
//   [{"levels": [{"uuid", "rewards"}]}]}) the caller has a registered play of, pays
//   the stars of that campaign level the caller was not paid before, in the
//   per-star ledger "levelStars" that published levels use too: 5 "GOLD" for
//   a new star 1 plus 5 per new star, and the level's "rewards" with a new
//   star 1; a report with no new star is refused;
// - id "group#<type>" grants the group's reward once, when the ledger holds
//   star 1 of every level of the group.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "cloud_functions/ItemFunctions.h"

namespace CloudFunctions {

class CampaignRewardRule {
public:
  static constexpr const char* cause = "campaign";
  static constexpr const char* groupsRecord = "CAMPAIGN_GROUPS";
  static constexpr const char* groupPrefix = "group#";
  // The story's record: its chapters' levels are campaign levels too.
  static constexpr const char* storyRecord = "STORYMODE";

  static void AddCause(ItemFunctions::RewardCauses& causes);
  // Whether a level of the catalog's groups or of the story's chapters has this uuid.
  static bool IsCampaignLevel(Platform::Cloud::FunctionContext& context, CatalogCopy& catalog, const std::string& uuid);
  // The rule on the plain user item; throws FunctionError on a refusal.
  static ItemFunctions::Rewards Apply(ItemFunctions::Json& user, const std::string& id,
                                      Platform::Cloud::FunctionContext& context, CatalogCopy& catalog);
};

}  // namespace CloudFunctions
