/*
 * Turns a player's report into a stored row, in four steps that must keep their order. The payload
 * is checked first, then the level's row is read, then the caller's reports of the last hour are
 * counted through the reporter index, and finally the row is written under a condition. The steps
 * share no state except the tables and one reading of the clock, which dates both the counted hour
 * and the new row. Refusals leave as FunctionError, while a failed count leaves as a
 * runtime_error.
 */
#include "cloud_functions/ReportFunctions.h"

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>

#include "cloud_functions/LevelFunctions.h"
#include "cloud_functions/PrivilegedCalls.h"
#include "platform/cloud/local/LocalCloudServer.h"

namespace CloudFunctions {
namespace {

using Json = nlohmann::json;
using Platform::Cloud::CloudResult;
using Platform::Cloud::FunctionContext;
using Platform::Cloud::TableService;
using Item = TableService::Item;

using PrivilegedCalls::Now;

using PrivilegedCalls::S;

using PrivilegedCalls::Text;

// The text has a fixed width and runs from year to second in UTC, so comparing two stamps as
// strings orders them by time. The range condition in ReportLevel depends on that; fractions of a
// second are dropped.
std::string Stamp(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return buffer;
}

}  // namespace

void ReportFunctions::Register(FunctionRegistry& registry) { registry.AddFunction("ReportLevel_JS", &ReportLevel); }

void ReportFunctions::DeclareTables(Platform::Cloud::Local::LocalCloudServer& server) {
  server.DeclareTable({reportsTable, reportsKey, "", {{reporterIndex, {"reporterID", "time"}}}});
}

std::string ReportFunctions::ReportLevel(const std::string& payload, FunctionContext& context) {
  const Json request = Json::parse(payload, nullptr, false);
  // Parsing runs without exceptions, so malformed JSON yields a discarded value that is not an
  // object and gets this same refusal.
  if (!request.is_object() || !request.contains("levelID") || !request.at("levelID").is_string())
    throw FunctionError("ReportLevel_JS: \"levelID\" is missing.");
  const std::string levelId = request.at("levelID").get<std::string>();
  // The reason is optional: a missing one, or one that is not a text, becomes the empty string
  // instead of a refusal.
  const std::string reason = request.contains("reason") && request.at("reason").is_string()
                                 ? request.at("reason").get<std::string>()
                                 : std::string();
  // The size counts bytes, not characters, so 200 two-byte letters are already too long.
  if (reason.size() > maxReasonLength) throw FunctionError("ReportLevel_JS: the reason is too long.");

  const auto level = Now<Item>([&](auto reply) {
    context.table.Get({LevelFunctions::levelsTable, {{LevelFunctions::levelsKey, S(levelId)}}, "", {}}, reply);
  });
  if (!level.Ok() || level.value->empty()) throw FunctionError("ReportLevel_JS: no such level.");

  const auto now = context.now();
  TableService::Query recent;
  recent.tableName = reportsTable;
  recent.indexName = reporterIndex;
  recent.keyConditionExpression = "reporterID = :me AND #time >= :since";
  recent.names = {{"#time", "time"}};
  // The hour slides with the clock: at 12:30:00 the reports stamped 11:30:00 or later count.
  // "time" goes through the alias #time because it is a reserved word in table expressions.
  recent.values = {{":me", S(context.callerId)}, {":since", S(Stamp(now - std::chrono::hours(1)))}};
  const auto sent = Now<TableService::QueryResult>([&](auto reply) { context.table.QueryItems(recent, reply); });
  if (!sent.Ok()) throw std::runtime_error("ReportLevel_JS: reading the reports: " + sent.error.message);
  if (sent.value->items.size() >= maxReportsPerHour)
    throw FunctionError("ReportLevel_JS: too many reports, try again later.");

  // Joining caller and level into the key gives a repeated report the same key, which the
  // condition on the write below then turns down.
  Item report{{reportsKey, S(context.callerId + "|" + levelId)},
              {"levelID", S(levelId)},
              {"levelName", S(Text(*level.value, "name"))},
              {"creatorID", S(Text(*level.value, "creator_id"))},
              {"creatorUsername", S(Text(*level.value, "username"))},
              {"time", S(Stamp(now))},
              {"reason", S(reason)},
              {"status", S("Unresolved")},
              {"reporterID", S(context.callerId)}};
  const auto put = Now<Platform::Cloud::Nothing>([&](auto reply) {
    context.table.Put({reportsTable, std::move(report), {"", "attribute_not_exists(reportID)", {}, {}}}, reply);
  });
  if (!put.Ok()) throw FunctionError("ReportLevel_JS: this level is already reported.");
  return Json{{"reported", true}}.dump();
}

}  // namespace CloudFunctions
