// The cloud's functions that change what a player owns, on the caller's
// item of the user table; the client only asks, the cloud decides:
// - "BuyItem_JS" {"itemKey", "currencyKey"}: one of the item for its price
//   in that currency under the catalog rules of PurchaseRules.h; refused
//   without a price, below the price or at the item's cap. Reply
//   {"inventory": {...}}.
// - "GrantReward_JS" {"cause", "id"}: the rewards of a cause the player has
//   earned, at most once per (cause, id). Reply {"granted": [{"key",
//   "amount"}], "inventory": {...}}, and "rank" where the player has one.
// - "ClaimAchievement_JS" {"achievementID"}: the "achievement" cause;
//   true when granted now, false otherwise.
// - "ReadMessage_JS" {"id"}: marks the caller's own message read.
// - "DeleteMessage_JS" {"id"}: removes the caller's own message; refused
//   while it holds rewards not yet redeemed. Both answer {"id"}.
// Each call is one transaction: a refusal leaves the item as it was.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "cloud_functions/CatalogCopy.h"
#include "cloud_functions/FunctionRegistry.h"

namespace CloudFunctions::ItemFunctions {

using Json = nlohmann::ordered_json;
using Rewards = std::vector<std::pair<std::string, long long>>;

inline constexpr const char* rewardRefusal = "Couldn't add one of the rewards";
inline constexpr const char* achievementList = "ACHIEVEMENT_LIST";

// The causes of a grant by name. A rule decides whether the caller has
// earned the reward named by the id: it answers the rewards and marks the
// player's item (plain form) as granted, or throws FunctionError.
class RewardCauses {
public:
  using Rule = std::function<Rewards(Json& user, const std::string& id, Platform::Cloud::FunctionContext& context,
                                     CatalogCopy& catalog)>;
  // "achievement" and "message".
  static std::shared_ptr<RewardCauses> Standard();

  void Add(const std::string& cause, Rule rule) { rules_[cause] = std::move(rule); }
  const Rule* Find(const std::string& cause) const {
    const auto found = rules_.find(cause);
    return found == rules_.end() ? nullptr : &found->second;
  }

private:
  std::map<std::string, Rule> rules_;
};

void Register(FunctionRegistry& registry, std::shared_ptr<CatalogCopy> catalog,
              std::shared_ptr<RewardCauses> causes = RewardCauses::Standard());

// The consumers of the like and play-and-win queues, counting for the
// message's authenticated sender on other players' levels only: one like
// per (player, level), its first ever moving achievement 2115; at most one
// play and one win per (player, level) in ten minutes of the cloud's clock.
void RegisterCounts(FunctionRegistry& registry, const std::string& likeLevelQueue = "KQ_LikeLevelQueue",
                    const std::string& playAndWinQueue = "KQ_PlayAndWinLevel");

// Cloud-side only: writes the attributes a grant may change of the user's
// plain item (the others stay as stored).
void WriteUser(Platform::Cloud::FunctionContext& context, const std::string& userId, const Json& user);
// Cloud-side only: adds the rewards to the inventory, a stack up to its cap;
// refuses all of them (FunctionError) when one names no catalog item or a
// non-positive amount.
void AddRewards(Json& inventory, const Rewards& rewards, Platform::Cloud::FunctionContext& context,
                CatalogCopy& catalog);
// Cloud-side only: adds to the player's progress of an achievement (kept in
// the item's "achievements" as {"progress", "completiondate"}).
void AdvanceAchievement(Platform::Cloud::FunctionContext& context, const std::string& userId, int achievementId,
                        int amount);
// Cloud-side only: appends a message to the player's "mailbox", giving it a
// fresh "ID" and "Redeemed" false; answers the id.
std::string PostMessage(Platform::Cloud::FunctionContext& context, const std::string& userId, Json message);

}  // namespace CloudFunctions::ItemFunctions
