// The cloud's rule for a story chapter's reward, "GrantReward_JS"
// {"cause": "chapter", "id": "<chapter name>"}: the chapter must be in the
// cloud's copy of the catalog's "STORYMODE" with rewards, and the caller
// must hold star 1 of every one of its levels in the per-star ledger
// ("levelStars", kept by the "level" rule). The shared grant function pays
// it once per player.
#pragma once

#include <string>

#include "cloud_functions/ItemFunctions.h"

namespace CloudFunctions {

class ChapterRewardRule {
public:
  static constexpr const char* cause = "chapter";
  static constexpr const char* storyRecord = "STORYMODE";

  static void AddCause(ItemFunctions::RewardCauses& causes);
  // The chapter's rewards when `user` has beaten all its levels; throws FunctionError otherwise.
  static ItemFunctions::Rewards Apply(const ItemFunctions::Json& user, const std::string& id,
                                      Platform::Cloud::FunctionContext& context, CatalogCopy& catalog);
};

}  // namespace CloudFunctions
