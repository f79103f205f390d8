// The cloud's rule for the reward of winning a published level,
// "GrantReward_JS" {"cause": "level", "id": "<level key>#<stars>"}. The
// client only reports a finish; the cloud cannot replay the run, so it
// decides what the report is worth:
// - the level must be a published (moderated) row of another player, not
//   one of the cloud's story levels (campaign content), and the caller must
//   have a registered play of it (PlaySessions);
// - the stars are digits of "123" in order and hold "1";
// - each star of a level is paid once per player (the per-star ledger
//   "levelStars" on the user item): 5 "GOLD" for a new star 1 plus 5 per new
//   star; a report with no new star is refused;
// - a new star 1 advances the first-win achievements (and the classic ones
//   for a "...CLASSIC" level), and "123" with a new star the all-stars ones;
// - first wins are capped per player and UTC day ("firstWins").
// The reply is what was granted and the new inventory.
#pragma once

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "cloud_functions/ItemFunctions.h"
#include "cloud_functions/FunctionRegistry.h"

namespace CloudFunctions {

class LevelRewardRule {
public:
  static constexpr const char* cause = "level";
  static constexpr const char* coinKey = "GOLD";
  static constexpr long long coinsPerStar = 5;
  static constexpr int defaultFirstWinsPerDay = 50;

  explicit LevelRewardRule(int firstWinsPerDay = defaultFirstWinsPerDay) : firstWinsPerDay_(firstWinsPerDay) {}

  // Registers "GrantReward_JS" answering the "level" cause; any other cause
  // is refused (their rules register under the same function elsewhere).
  static void Register(FunctionRegistry& registry, int firstWinsPerDay = defaultFirstWinsPerDay);
  // Adds the rule as the "level" cause of the shared "GrantReward_JS".
  static void AddCause(ItemFunctions::RewardCauses& causes, int firstWinsPerDay = defaultFirstWinsPerDay);

  // The rule on the player's user item in plain form: checks the claim
  // id, marks the ledger, the day's first wins and the achievements on
  // `user` and answers the "GOLD" it is worth; throws FunctionError on a
  // refusal. The shape of a grant cause's rule, so a dispatcher of causes
  // can run it and write the item itself.
  long long Apply(nlohmann::ordered_json& user, const std::string& id, Platform::Cloud::FunctionContext& context) const;
  // Apply on the caller's stored item, with the coins added to its
  // inventory and the item written; nothing is written on a refusal.
  std::string Grant(const std::string& id, Platform::Cloud::FunctionContext& context) const;

  // The achievements a first win advances, and the all-stars ones.
  static std::vector<std::string> FirstWinAchievements(std::string_view levelType);
  static const std::vector<std::string>& AllStarsAchievements();
  // "1", "12", "123", "13", ... : digits of "123" in order, none repeated.
  static bool IsStarsText(std::string_view stars);
  // "YYYY-MM-DD" of a time in UTC.
  static std::string UtcDay(std::chrono::system_clock::time_point time);

private:
  int firstWinsPerDay_;
};

}  // namespace CloudFunctions
