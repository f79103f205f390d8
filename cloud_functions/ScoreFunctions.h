// "HandleScore_JS": the boards of published levels, kept by the cloud under
// the caller's identity. {"type": "ADD" | "FETCHTOP" | "FETCHUSER",
// "levelID", ...}:
// - ADD {"userID" (the caller), "score", "deaths", "stars",
//   "completedTime", "collectiblesPercentage"}: a run on a published level,
//   its numbers in range and its score no higher than the score rule allows
//   for its own stars, deaths, share and time; one ADD per player and level
//   in 5 s; the best score per player and level is kept. The run must be
//   the caller's registered play of the level (PlaySessions), its stars
//   within what the level's collectables allow, its time no longer than the
//   play lasted on the cloud's clock (with `startSlack` for the start's
//   trip) and no shorter than MinimumTime of what it gathered.
// - ADD and FETCHTOP answer the top 10 rows and the caller's row when it is
//   outside them; FETCHUSER the caller's row or an empty array.
// A row: "userID", "username", "avatarID" (from the user items), "score",
// "placement" (rank by score, ties to the earlier), "deaths", "stars",
// "time", "collectiblesPercentage".
#pragma once

#include <chrono>
#include <string>

#include "cloud_functions/FunctionRegistry.h"

namespace Platform::Cloud::Local {
class LocalCloudServer;
}

namespace CloudFunctions {

class ScoreFunctions {
public:
  static constexpr const char* scoresTable = "KQ_Highscores";
  static constexpr const char* levelKey = "levelID";
  static constexpr const char* playerKey = "userID";
  static constexpr int topRows = 10;
  static constexpr std::chrono::seconds addInterval{5};
  static constexpr float minCompletedTime = 1.0F;
  static constexpr float secondsPerCollectable = 0.25F;
  static constexpr std::chrono::seconds startSlack{1};

  static void Register(FunctionRegistry& registry);
  static void DeclareTables(Platform::Cloud::Local::LocalCloudServer& server);
  static std::string HandleScore(const std::string& payload, Platform::Cloud::FunctionContext& context);

  // The highest score a run may claim: the game's score rule, in the same
  // single precision, for its stars, deaths, collectable value (1 only
  // when everything was collected) and play time.
  // The shortest run a level allows: a second, and a quarter of one for
  // each collectable the run gathered.
  static float MinimumTime(long long gathered);
  static int ScoreBound(int stars, int deaths, int collectableValue, float playTime);
};

}  // namespace CloudFunctions
