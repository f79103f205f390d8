// The cloud's "rank" cause of "GrantReward_JS": experience and the rewards
// of leaving a rank. The rank record is the cloud's; the client only reports
// what it did, and the cloud decides what the report is worth:
// - "xp#newLevel#<level>": a published level of another player (not a
//   story level), or a campaign level (the catalog's "CAMPAIGN_GROUPS" or
//   story chapters); once per level;
// - "xp#oldLevel#<level>#<yyyy-MM-dd>": a published non-campaign level of
//   another player whose "newLevel" the caller was granted, dated today
//   (UTC); once per level and day;
//   both only on a registered play of the level (PlaySessions);
// - "xp#publishedLevel#<level key>": a level the caller has published;
//   "xp#publishedLevel#trial" is refused: a trial publish leaves nothing the
//   cloud could check.
// Each adds the "XP_GAIN" amount of its type and raises the rank through
// "RANK_INFO" (nothing at the highest rank). "<r>" grants the rewards of
// leaving rank r once the caller's rank is above it. The record "rank"
// {"XP", "rank", "totalXP", "grantedRanks"} is written and replied.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "cloud_functions/CatalogCopy.h"
#include "cloud_functions/ItemFunctions.h"

namespace CloudFunctions {

class RankRule {
public:
  static constexpr const char* cause = "rank";
  static constexpr const char* rankAttribute = "rank";
  // What a rank without a readable "xpToNext" needs, as the game counts it.
  static constexpr long long missingRequirement = 10000;

  struct RankRecord {
    long long rank = 1;
    long long xp = 0;
    long long totalXP = 100;
    nlohmann::ordered_json grantedRanks = nlohmann::ordered_json::array();
  };

  static void AddCause(ItemFunctions::RewardCauses& causes);

  static ItemFunctions::Rewards Apply(nlohmann::ordered_json& user, const std::string& id,
                                      Platform::Cloud::FunctionContext& context, CatalogCopy& catalog);

  // The user item's "rank", or a new player's {1, 0, 100}.
  static RankRecord ReadRecord(const nlohmann::ordered_json& user);
  static nlohmann::ordered_json ToJson(const RankRecord& record);
  // Adds the gain through the ranks' requirements; the highest rank
  // (entries + 1) drops what is left.
  static void AddXP(RankRecord& record, long long gain, const nlohmann::json& ranks);
};

}  // namespace CloudFunctions
