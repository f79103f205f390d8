/*
 * Checks, stores and ranks the runs played on a level. HandleScore validates the type and level
 * key and then branches: an ADD passes through the chain of checks in Add, may replace the
 * caller's row, and is answered from a board read afresh after the write, while the two fetches
 * just read. Placements are not stored; they come from sorting the level's rows on each request.
 * What the caller did wrong leaves as FunctionError, while a failed board read or score write
 * leaves as a runtime_error.
 */
#include "cloud_functions/ScoreFunctions.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "cloud_functions/LevelFunctions.h"
#include "cloud_functions/PlainValues.h"
#include "cloud_functions/PlaySessions.h"
#include "cloud_functions/PrivilegedCalls.h"
#include "cloud_functions/Requests.h"
#include "platform/cloud/local/LocalCloudServer.h"

namespace CloudFunctions {
namespace {

using Json = nlohmann::ordered_json;
using Platform::Cloud::FunctionContext;
using Platform::Cloud::TableService;
using Item = TableService::Item;
using PrivilegedCalls::Now;
using PrivilegedCalls::S;

long long NowMillis(FunctionContext& context) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(context.now().time_since_epoch()).count();
}

std::optional<Json> ReadPlain(FunctionContext& context, const std::string& table, Item key) {
  const auto item = PrivilegedCalls::Find(context, table, std::move(key));
  if (!item) return std::nullopt;
  return ToPlain(*item);
}

// The level's stored rows, best first; equal scores by who reached them first.
std::vector<Json> Board(FunctionContext& context, const std::string& level) {
  TableService::Query query;
  query.tableName = ScoreFunctions::scoresTable;
  query.keyConditionExpression = "levelID = :level";
  query.values = {{":level", S(level)}};
  const auto found = Now<TableService::QueryResult>([&](auto reply) { context.table.QueryItems(query, reply); });
  if (!found.Ok()) throw std::runtime_error("HandleScore_JS: reading the board: " + found.error.message);
  std::vector<Json> rows;
  for (const auto& item : found.value->items) rows.push_back(ToPlain(item));
  // Rows without a score or an "achieved" time count as 0 here, so the comparison stays a valid
  // ordering even for incomplete rows.
  std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
    if (a.value("score", 0LL) != b.value("score", 0LL)) return a.value("score", 0LL) > b.value("score", 0LL);
    return a.value("achieved", 0LL) < b.value("achieved", 0LL);
  });
  return rows;
}

// Name and avatar are read from the user item at reply time, so a renamed player shows up under
// the new name without touching the score row. It costs one user read per row, and a deleted user
// leaves both texts empty.
Json ReplyRow(FunctionContext& context, const Json& stored, int placement) {
  const std::string player = stored.value(ScoreFunctions::playerKey, "");
  const auto user = ReadPlain(context, LevelFunctions::usersTable, {{LevelFunctions::usersKey, S(player)}});
  const auto text = [&](const char* name) {
    return user && user->contains(name) && (*user)[name].is_string() ? (*user)[name].get<std::string>() : "";
  };
  return Json{{"userID", player},
              {"username", text("username")},
              {"avatarID", text("avatarID")},
              {"score", stored.value("score", 0LL)},
              {"placement", placement},
              {"deaths", stored.value("deaths", 0LL)},
              {"stars", stored.value("stars", 0LL)},
              {"time", stored.value("time", 0.0)},
              {"collectiblesPercentage", stored.value("collectiblesPercentage", 0.0)}};
}

Json TopReply(FunctionContext& context, const std::string& level) {
  const auto rows = Board(context, level);
  Json reply = Json::array();
  for (std::size_t at = 0; at < rows.size(); ++at) {
    const bool own = rows[at].value(ScoreFunctions::playerKey, "") == context.callerId;
    // The placement is the index plus one even for a row outside the top. A caller at index 14 is
    // appended as the eleventh entry with placement 15, so a reply holds at most eleven rows as
    // long as the caller has one row per level.
    if (at < static_cast<std::size_t>(ScoreFunctions::topRows) || own)
      reply.push_back(ReplyRow(context, rows[at], static_cast<int>(at) + 1));
  }
  return reply;
}

// A number written as 3.0 is not an integer to the parser and is refused. An unsigned value too
// large for long long turns negative in the conversion and then fails the lower bound, which is 0
// for the callers here.
long long IntegerMember(const Json& request, const char* name, long long low, long long high) {
  const auto found = request.find(name);
  if (found == request.end() || !found->is_number_integer())
    throw FunctionError(std::string("Invalid request: \"") + name + "\" must be a whole number.");
  const long long value = found->get<long long>();
  if (value < low || value > high) throw FunctionError(std::string("Refused: \"") + name + "\" is out of range.");
  return value;
}

double NumberMember(const Json& request, const char* name) {
  const auto found = request.find(name);
  if (found == request.end() || !found->is_number() || !std::isfinite(found->get<double>()))
    throw FunctionError(std::string("Invalid request: \"") + name + "\" must be a number.");
  return found->get<double>();
}

void Add(const Json& request, FunctionContext& context, const std::string& level) {
  if (TextMember(request, "userID") != context.callerId)
    throw FunctionError("Refused: a score is only added for the caller.");
  const auto row = ReadPlain(context, LevelFunctions::levelsTable, {{LevelFunctions::levelsKey, S(level)}});
  // A level that does not exist and one that is not published get the same refusal.
  if (!row || row->value("published", 0LL) != 1) throw FunctionError("Refused: the level is not a published level.");
  const long long stars = IntegerMember(request, "stars", 0, 3);
  const long long deaths = IntegerMember(request, "deaths", 0, 1'000'000);
  const long long score = IntegerMember(request, "score", 0, 1'000'000'000);
  const double share = NumberMember(request, "collectiblesPercentage");
  if (share < 0 || share > 1) throw FunctionError("Refused: \"collectiblesPercentage\" is out of range.");
  // The level's own counts bound the run: stars 2 and 3 are half and all of
  // its collectables, which take time to gather.
  const long long collectables = std::max(0LL, row->value(LevelFunctions::collectablesAttribute, 0LL));
  // With a share of 0.6 the limit is 1 + 1 + 0 = 2 stars, and with a full share it is 3. A level
  // with no recorded collectables skips this test, since its stars cannot be tied to a share.
  if (collectables > 0 && stars > 1 + (share >= 0.5 ? 1 : 0) + (share >= 1 ? 1 : 0))
    throw FunctionError("Refused: \"stars\" are more than the collectables gathered allow.");
  // The time is narrowed to single precision once, and the minimum, the bound and the stored row
  // all use that same value.
  const auto time = static_cast<float>(NumberMember(request, "completedTime"));
  // The small addition keeps rounding from losing a collectable: 0.29 * 100 is 28.999999999999996
  // in double precision and would otherwise be floored to 28 instead of 29.
  const auto gathered = static_cast<long long>(std::floor(share * static_cast<double>(collectables) + 1e-6));
  if (!(time >= ScoreFunctions::MinimumTime(gathered))) throw FunctionError("Refused: \"completedTime\" is too short.");
  // The play is claimed after the checks on the request's own numbers, so a request they refuse
  // never gets this far. The session supplies the elapsed time that the next check needs.
  const PlaySessions::Session session = PlaySessions::Claim(context, level, "score");
  // With a slack of one second, a play that lasted 30 s on the cloud's clock accepts a completed
  // time of up to 31 s.
  if (static_cast<double>(time) >
      session.ElapsedSeconds() + std::chrono::duration<double>(ScoreFunctions::startSlack).count())
    throw FunctionError("Refused: \"completedTime\" is longer than the play lasted.");
  const int bound =
      ScoreFunctions::ScoreBound(static_cast<int>(stars), static_cast<int>(deaths), share >= 1 ? 1 : 0, time);
  if (score > bound) throw FunctionError("Refused: the score is higher than the run allows.");

  const Item key{{ScoreFunctions::levelKey, S(level)}, {ScoreFunctions::playerKey, S(context.callerId)}};
  const auto stored = ReadPlain(context, ScoreFunctions::scoresTable, key);
  const long long now = NowMillis(context);
  const long long interval = std::chrono::duration_cast<std::chrono::milliseconds>(ScoreFunctions::addInterval).count();
  // The interval runs from the last accepted ADD, not from the last improvement. After one at 10.0
  // s, another at 14.9 s is refused and one at 15.0 s passes; a first score has no wait.
  if (stored && now - stored->value("lastAdd", 0LL) < interval)
    throw FunctionError("Refused: a score was added for this level a moment ago.");

  // Starting from the stored row keeps the old best whole when the new run is no better. An equal
  // score does not replace it, so its earlier "achieved" time survives and keeps its place among
  // ties.
  Json best = stored ? *stored : Json::object();
  if (!stored || score > stored->value("score", 0LL)) {
    best = Json{{ScoreFunctions::levelKey, level},
                {ScoreFunctions::playerKey, context.callerId},
                {"score", score},
                {"deaths", deaths},
                {"stars", stars},
                {"time", static_cast<double>(time)},
                {"collectiblesPercentage", share},
                {"achieved", now}};
  }
  // Set for a run that did not improve the row too, because the interval check above reads it at
  // the next ADD.
  best["lastAdd"] = now;
  Item item;
  // The write replaces the whole row, so the item has to carry all the fields and not just the
  // changed ones.
  for (const auto& [name, value] : best.items()) item[name] = ToTyped(value);
  const auto put = Now<Platform::Cloud::Nothing>([&](auto reply) {
    context.table.Put({ScoreFunctions::scoresTable, std::move(item), {}}, reply);
  });
  if (!put.Ok()) throw std::runtime_error("HandleScore_JS: storing the score: " + put.error.message);
}

}  // namespace

// Gathering 10 collectables gives 1 + 0.25 * 10 = 3.5 seconds; a negative count is treated as
// none.
float ScoreFunctions::MinimumTime(long long gathered) {
  return minCompletedTime + secondsPerCollectable * static_cast<float>(std::max(0LL, gathered));
}

// For 3 stars, 2 deaths, everything collected and 4 s, the terms are 2250 + 5000 + 3750 = 11000,
// and the factor 3 * 3 gives 99000. From 20 deaths on the death term is 0. Without stars the bound
// is 0, so such a run can only report a score of 0.
int ScoreFunctions::ScoreBound(int stars, int deaths, int collectableValue, float playTime) {
  const int deathTerm = std::max(0, 2500 - 125 * deaths);
  // Clamping the time to one second avoids a division by zero and caps this term at 7500. The cast
  // drops the fraction, so changing the order or precision of these operations can shift the bound
  // by a point.
  const int timeTerm = static_cast<int>((1.0F / std::sqrt(std::max(playTime, minCompletedTime))) * 7500.0F);
  const float starFactor = 1.0F + 0.5F + 1.5F;
  const auto total = static_cast<float>(deathTerm + 5000 * collectableValue + timeTerm);
  return static_cast<int>((starFactor * static_cast<float>(stars)) * total);
}

void ScoreFunctions::Register(FunctionRegistry& registry) { registry.AddFunction("HandleScore_JS", &HandleScore); }

void ScoreFunctions::DeclareTables(Platform::Cloud::Local::LocalCloudServer& server) {
  // Level as partition key and player as sort key give one row per pair, and let Board fetch a
  // whole level with a single key condition.
  server.DeclareTable({scoresTable, levelKey, playerKey, {}});
}

std::string ScoreFunctions::HandleScore(const std::string& payload, FunctionContext& context) {
  const Json request = ParseObject(payload);
  const std::string type = TextMember(request, "type");
  const std::string level = TextMember(request, levelKey);
  // Deriving the thumbnail key doubles as the format check: a text that yields none is refused
  // before a table is touched.
  if (!LevelFunctions::ThumbnailKeyOf(level)) throw FunctionError("Invalid request: \"levelID\" is not a level key.");
  if (type == "ADD") {
    Add(request, context, level);
    return TopReply(context, level).dump();
  }
  if (type == "FETCHTOP") return TopReply(context, level).dump();
  if (type == "FETCHUSER") {
    // The whole board is read and sorted even for one row, because the placement depends on all
    // the others.
    const auto rows = Board(context, level);
    for (std::size_t at = 0; at < rows.size(); ++at)
      if (rows[at].value(playerKey, "") == context.callerId)
        return Json::array({ReplyRow(context, rows[at], static_cast<int>(at) + 1)}).dump();
    return "[]";
  }
  throw FunctionError("Invalid request: unknown \"type\".");
}

}  // namespace CloudFunctions
