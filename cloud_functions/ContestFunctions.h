// The cloud's contest rules, with the contests and their phases read from
// its catalog copy's "EVENT_LIST" (by the cloud's clock):
// - "SubmitToEvent_JS" {"uuid", "eventID"}: the caller's own published
//   level enters a contest in its Submission phase; at most 3 levels of a
//   player per contest, a level in one contest at a time. The level row's
//   "enabled" (and "event") become the contest. "OnPublish_JS" applies a
//   published level's "event" through the same rule.
// - "EventVote_JS" {"uuid", "score1", "score2", "score3"}: absolute scores
//   1 to 5 for another player's level whose contest is in Submission or
//   Validation; one stored vote per (voter, level, contest), a re-vote
//   replaces it. The level row keeps the sums ("event_score_N"), the voters
//   ("event_total_votes") and the averages ("event_score_N_average",
//   "event_score_total_average").
// - "GetEventEndData_JS" {"eventID"}: a Closed contest's winners per
//   category ("score1Winner", ...: highest average, ties to more votes, then
//   to the earlier publish) and the caller's entries ("userScores").
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "cloud_functions/CatalogCopy.h"
#include "cloud_functions/FunctionRegistry.h"
#include "platform/cloud/TableService.h"

namespace Platform::Cloud::Local {
class LocalCloudServer;
}

namespace CloudFunctions {

class ContestFunctions {
public:
  enum class Phase { Submission = 0, Validation = 1, Closed = 2, NotOpened = 3 };

  static constexpr const char* votesTable = "EVENT_VOTES";
  static constexpr const char* votesKey = "voteKey";
  static constexpr const char* eventList = "EVENT_LIST";
  static constexpr int eventMinId = 10;
  static constexpr int maxSubmissions = 3;
  static constexpr int minScore = 1;
  static constexpr int maxScore = 5;

  static void Register(FunctionRegistry& registry, std::shared_ptr<CatalogCopy> catalog);
  static void DeclareTables(Platform::Cloud::Local::LocalCloudServer& server);

  // The contest's phase now; none for a contest the catalog does not list.
  static std::optional<Phase> PhaseOf(Platform::Cloud::FunctionContext& context, CatalogCopy& catalog, long long id);
  // Why the caller's level may not enter the contest, or none; the level's
  // row as stored (a publish checks the row it is about to write).
  static std::optional<std::string> SubmissionRefusal(Platform::Cloud::FunctionContext& context, CatalogCopy& catalog,
                                                      const std::string& levelKey,
                                                      const Platform::Cloud::TableService::Item& level,
                                                      long long contestId);
  // "2026-03-01T00:00:00Z"; none for other text.
  static std::optional<std::chrono::system_clock::time_point> ParseUtc(const std::string& text);

  static std::string Submit(const std::string& payload, Platform::Cloud::FunctionContext& context,
                            CatalogCopy& catalog);
  static std::string Vote(const std::string& payload, Platform::Cloud::FunctionContext& context, CatalogCopy& catalog);
  static std::string EndData(const std::string& payload, Platform::Cloud::FunctionContext& context,
                             CatalogCopy& catalog);
};

}  // namespace CloudFunctions
