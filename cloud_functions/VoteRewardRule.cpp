/*
 * Decides whether a player's vote earns a reward and which one. Apply splits the id into contest
 * and level, finds the contest in the catalog's event list, checks its phase, the level's creator
 * and the stored vote, and then turns the contest's reward into a list of keys and amounts. A step
 * that fails throws a FunctionError, so a list is returned only when all conditions hold. Nothing
 * is written here; AddCause hands the rule to the reward causes, and DeclareTables announces the
 * vote table to a local server.
 */
#include "cloud_functions/VoteRewardRule.h"

#include <cstdio>

#include "cloud_functions/LevelFunctions.h"
#include "cloud_functions/PlainValues.h"
#include "platform/cloud/local/LocalCloudServer.h"

namespace CloudFunctions {
namespace {

using Json = ItemFunctions::Json;
using Platform::Cloud::CloudResult;
using Platform::Cloud::FunctionContext;
using Platform::Cloud::TableService;

// Fetches one row by its text key as plain JSON. A failed read and an empty row both come back as
// none, and the result is returned straight after Get, so the callback has to run before Get does.
std::optional<Json> Row(FunctionContext& context, const char* table, const char* keyName, const std::string& key) {
  std::optional<Json> row;
  context.table.Get({table, {{keyName, TableService::AttributeValue{{"S", key}}}}, "", {}},
                    [&](const CloudResult<TableService::Item>& result) {
                      // A store that does not exist (yet) holds no vote.
                      if (result.Ok() && !result.value->empty()) row = ToPlain(*result.value);
                    });
  return row;
}

// A text attribute; a whole number reads as its digits.
std::string TextOf(const Json& row, const char* name) {
  const auto found = row.find(name);
  if (found == row.end()) return {};
  // This lets an id stored as the number 12 match the text "12" taken from the request.
  if (found->is_number_integer()) return std::to_string(found->get<long long>());
  return found->is_string() ? found->get<std::string>() : std::string();
}

// The first event whose "ID" equals the number wins. It is written out and parsed again to turn
// the catalog's JSON type into the one used here, and the copy no longer depends on the catalog
// record.
Json ContestRecord(FunctionContext& context, CatalogCopy& catalog, int contestId) {
  const auto record = catalog.Record(context, VoteRewardRule::eventList);
  if (record && record->contains("CustomData") && (*record)["CustomData"].is_object()) {
    const auto& data = (*record)["CustomData"];
    if (data.contains("Events") && data["Events"].is_array())
      for (const auto& contest : data["Events"])
        if (contest.is_object() && contest.contains("ID") && contest["ID"] == contestId)
          return Json::parse(contest.dump());
  }
  throw FunctionError("Refused: no contest " + std::to_string(contestId) + ".");
}

// Voting starts once both the opening time and the end of entries have passed, and stops at the
// end of validation. With "Open_Until" at 2030-05-01T00:00:00 and "Validate_Until" at
// 2030-05-08T00:00:00, the first moment of 1 May counts and the first of 8 May does not. A missing
// or malformed date means no voting.
bool InVoting(const Json& contest, std::chrono::system_clock::time_point now) {
  const auto openAt = VoteRewardRule::ParseUtc(TextOf(contest, "Opens_At"));
  const auto openUntil = VoteRewardRule::ParseUtc(TextOf(contest, "Open_Until"));
  const auto validateUntil = VoteRewardRule::ParseUtc(TextOf(contest, "Validate_Until"));
  return openAt && openUntil && validateUntil && *openAt <= now && *openUntil <= now && now < *validateUntil;
}

// An accepted vote: every score of its categories is 1..5.
bool AcceptedScores(const std::string& text) {
  // Parsing with exceptions off turns malformed text into a discarded value, which is not an
  // object and so fails the next test.
  const Json scores = Json::parse(text, nullptr, false);
  if (!scores.is_object() || scores.empty()) return false;
  for (const auto& [category, score] : scores.items())
    if (!score.is_number_integer() || score.get<int>() < 1 || score.get<int>() > 5) return false;
  return true;
}

}  // namespace

std::optional<std::chrono::system_clock::time_point> VoteRewardRule::ParseUtc(std::string_view text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  char separator = 0;
  // sscanf needs a terminated string, which a string_view does not promise. It stops after the
  // seconds, so whatever follows them is ignored.
  const std::string copy(text);
  if (std::sscanf(copy.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d", &year, &month, &day, &separator, &hour, &minute, &second) !=
          7 ||
      (separator != 'T' && separator != ' '))
    return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                         std::chrono::day(static_cast<unsigned>(day))};
  // The calendar check refuses days such as 30 February, which the digit pattern alone lets
  // through.
  if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return std::chrono::sys_days(date) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
         std::chrono::seconds(second);
}

ItemFunctions::Rewards VoteRewardRule::Apply(const Json&, const std::string& id, FunctionContext& context,
                                             CatalogCopy& catalog) {
  // The first "#" divides the id, so "12#abc" gives contest "12" and level "abc"; a later "#"
  // stays part of the level key. Both halves must be non-empty.
  const auto separator = id.find('#');
  if (separator == std::string::npos || separator == 0 || separator + 1 == id.size())
    throw FunctionError("Invalid request: \"id\" must be \"<contest id>#<level uuid>\".");
  const std::string contestText = id.substr(0, separator);
  const std::string levelKey = id.substr(separator + 1);
  // At most nine digits means at most 999999999, which fits an int, so the conversion below cannot
  // throw.
  if (contestText.find_first_not_of("0123456789") != std::string::npos || contestText.size() > 9)
    throw FunctionError("Invalid request: the contest id is no number.");
  const int contestId = std::stoi(contestText);

  const Json contest = ContestRecord(context, catalog, contestId);
  if (!InVoting(contest, context.now())) throw FunctionError("Refused: the contest is not in its voting phase.");
  const auto level = Row(context, LevelFunctions::levelsTable, LevelFunctions::levelsKey, levelKey);
  if (level && TextOf(*level, "creator_id") == context.callerId)
    throw FunctionError("Refused: a player's own level pays nothing.");
  // The key is built from the contest's text as sent, not from the parsed number. The row's own
  // voter, contest and level must agree with the key as well, so a row that merely sits under it
  // is not enough.
  const auto vote = Row(context, votesTable, votesKey, context.callerId + "#" + contestText + "#" + levelKey);
  if (!vote || TextOf(*vote, "voterID") != context.callerId || TextOf(*vote, "eventID") != contestText ||
      TextOf(*vote, "levelID") != levelKey || !AcceptedScores(TextOf(*vote, "scores")))
    throw FunctionError("Refused: no accepted vote of the player for this level.");

  ItemFunctions::Rewards rewards;
  const auto found = contest.find("VoteReward");
  if (found == contest.end() || !found->is_object() || found->empty())
    throw FunctionError("Refused: the contest has no vote reward.");
  for (const auto& [key, amount] : found->items()) {
    // One amount that is not a whole number refuses the entire reward, as the partly filled list
    // is never returned.
    if (!amount.is_number_integer()) throw FunctionError(ItemFunctions::rewardRefusal);
    rewards.emplace_back(key, amount.get<long long>());
  }
  return rewards;
}

void VoteRewardRule::DeclareTables(Platform::Cloud::Local::LocalCloudServer& server) {
  server.DeclareTable({votesTable, votesKey, "", {}});
}

void VoteRewardRule::AddCause(ItemFunctions::RewardCauses& causes) {
  // The lambda captures nothing, so the registered rule depends on no object's lifetime.
  causes.Add(cause, [](Json& user, const std::string& id, FunctionContext& context, CatalogCopy& catalog) {
    return Apply(user, id, context, catalog);
  });
}

}  // namespace CloudFunctions
