/*
 * Runs level contests: entering a level, voting on it and reading the results. Register binds the
 * three request handlers, which share one catalog copy and take the contest's phase from PhaseOf
 * before acting. A level row carries both its contest, in "enabled", and its running vote totals,
 * while single votes sit in a table of their own. Vote needs the stored vote to correct those
 * totals when a player votes again, and EndData ranks the levels by the averages Vote left in the
 * rows.
 */
#include "cloud_functions/ContestFunctions.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <vector>

#include "cloud_functions/LevelFunctions.h"
#include "cloud_functions/LevelListFunctions.h"
#include "cloud_functions/PlainValues.h"
#include "cloud_functions/PrivilegedCalls.h"
#include "cloud_functions/Requests.h"
#include "platform/cloud/local/LocalCloudServer.h"

namespace CloudFunctions {
namespace {

using Json = nlohmann::ordered_json;
using Platform::Cloud::FunctionContext;
using Platform::Cloud::TableService;
using Item = TableService::Item;
using PrivilegedCalls::N;
using PrivilegedCalls::Now;
using PrivilegedCalls::S;
using PrivilegedCalls::Text;
using Phase = ContestFunctions::Phase;

// Index i stands for score i + 1 in this array, the next one and the request's "score1" to
// "score3", so the order must stay the same in all of them.
constexpr std::array<const char*, 3> sumNames = {"event_score_1", "event_score_2", "event_score_3"};
constexpr std::array<const char*, 3> averageNames = {"event_score_1_average", "event_score_2_average",
                                                     "event_score_3_average"};

std::optional<Item> Level(FunctionContext& context, const std::string& levelKey) {
  return PrivilegedCalls::Find(context, LevelFunctions::levelsTable, {{LevelFunctions::levelsKey, S(levelKey)}});
}

// A missing attribute, or one not stored as a number, counts as 0. A level nobody has voted on
// therefore starts from zero sums without any set-up.
double NumberOf(const Item& item, const std::string& name) {
  const auto found = item.find(name);
  if (found == item.end() || !found->second.contains("N")) return 0;
  return std::stod(found->second.at("N").get<std::string>());
}

// A level without "enabled" gives 0, which lies below eventMinId and so means no contest.
long long ContestOf(const Item& level) { return static_cast<long long>(NumberOf(level, "enabled")); }

bool IsPublished(const std::optional<Item>& level) { return level && NumberOf(*level, "published") == 1; }

void Put(FunctionContext& context, const std::string& table, Item item) {
  const auto put = Now<Platform::Cloud::Nothing>([&](auto reply) {
    context.table.Put({table, std::move(item), {}}, reply);
  });
  if (!put.Ok()) throw std::runtime_error("writing " + table + ": " + put.error.message);
}

// Numbers written as text or with a fraction, such as "12" or 3.0, are refused, not converted.
long long IntegerMember(const Json& request, const char* name) {
  const auto found = request.find(name);
  if (found == request.end() || !found->is_number_integer())
    throw FunctionError(std::string("Invalid request: \"") + name + "\" must be a whole number.");
  return found->get<long long>();
}

// The player's published levels, by the user item's "creations".
std::vector<std::pair<std::string, Item>> CreationsOf(FunctionContext& context, const std::string& player) {
  // Keys whose level row is gone or unpublished are skipped, so such levels do not use up a
  // player's submissions.
  std::vector<std::pair<std::string, Item>> levels;
  const auto user = PrivilegedCalls::Find(context, LevelFunctions::usersTable, {{LevelFunctions::usersKey, S(player)}});
  if (!user || !user->contains("creations") || !user->at("creations").contains("L")) return levels;
  for (const auto& entry : user->at("creations").at("L")) {
    if (!entry.contains("S")) continue;
    const std::string key = entry.at("S").get<std::string>();
    if (auto level = Level(context, key); IsPublished(level)) levels.emplace_back(key, std::move(*level));
  }
  return levels;
}

// The listed levels of a contest.
std::vector<Item> ContestLevels(FunctionContext& context, long long contestId) {
  // The query selects by the published flag alone, so the contest is filtered in the loop below.
  TableService::Query query;
  query.tableName = LevelFunctions::levelsTable;
  query.indexName = LevelListFunctions::publishedIndex;
  query.keyConditionExpression = "published = :one";
  query.values = {{":one", N(1)}};
  const auto found = Now<TableService::QueryResult>([&](auto reply) { context.table.QueryItems(query, reply); });
  if (!found.Ok()) throw std::runtime_error("reading the levels: " + found.error.message);
  std::vector<Item> levels;
  for (const auto& item : found.value->items)
    if (ContestOf(item) == contestId) levels.push_back(item);
  return levels;
}

void SetContest(FunctionContext& context, const std::string& levelKey, long long contestId) {
  TableService::UpdateItem update;
  update.tableName = LevelFunctions::levelsTable;
  update.key = {{LevelFunctions::levelsKey, S(levelKey)}};
  // The condition makes the update fail if the row has vanished since it was read, instead of
  // bringing back a row that holds little more than a contest number.
  update.expressions = {"SET enabled = :contest, #event = :contest",
                        "attribute_exists(uuid)",
                        {{"#event", "event"}},
                        {{":contest", N(contestId)}}};
  const auto done = Now<Item>([&](auto reply) { context.table.Update(update, reply); });
  if (!done.Ok()) throw std::runtime_error("entering the contest: " + done.error.message);
}

}  // namespace

std::optional<std::chrono::system_clock::time_point> ContestFunctions::ParseUtc(const std::string& text) {
  std::tm utc{};
  char zone = 0;
  int consumed = 0;
  // Seven conversions must succeed; %n is not counted among them but stores how many characters
  // were read. Comparing that with the length refuses trailing text: "2026-03-01T00:00:00Z" reads
  // 20 of 20 characters, and one more character would fail.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%n", &utc.tm_year, &utc.tm_mon, &utc.tm_mday, &utc.tm_hour,
                  &utc.tm_min, &utc.tm_sec, &zone, &consumed) != 7 ||
      zone != 'Z' || static_cast<std::size_t>(consumed) != text.size())
    return std::nullopt;
  // std::tm counts years from 1900 and months from 0, so 2026-03 becomes 126 and 2. timegm then
  // reads the fields as UTC, where mktime would apply the server's time zone.
  utc.tm_year -= 1900;
  utc.tm_mon -= 1;
  return std::chrono::system_clock::from_time_t(timegm(&utc));
}

// Finds the contest by id in the catalog's event list and places the current time between its
// three dates. An id below eventMinId, an unlisted one or a date that cannot be parsed gives no
// phase, which the handlers here treat as a refusal.
std::optional<Phase> ContestFunctions::PhaseOf(FunctionContext& context, CatalogCopy& catalog, long long id) {
  if (id < eventMinId) return std::nullopt;
  const auto record = catalog.Record(context, eventList);
  if (!record) return std::nullopt;
  const auto events = record->value("CustomData", nlohmann::json::object()).value("Events", nlohmann::json::array());
  for (const auto& event : events) {
    if (!event.is_object() || !event.contains("ID") || !event["ID"].is_number_integer() || event["ID"] != id) continue;
    const auto opens = ParseUtc(event.value("Opens_At", ""));
    const auto submitUntil = ParseUtc(event.value("Open_Until", ""));
    const auto voteUntil = ParseUtc(event.value("Validate_Until", ""));
    if (!opens || !submitUntil || !voteUntil) return std::nullopt;
    const auto now = context.now();
    // A date itself already belongs to the later phase. With dates of 1, 8 and 15 March at
    // midnight, 1 March 00:00:00 is Submission, 8 March 00:00:00 is Validation and 15 March
    // 00:00:00 is Closed. Closed is tested before Submission, so the voting end wins if the
    // catalog puts it before the submission end.
    if (*opens > now) return Phase::NotOpened;
    if (*voteUntil <= now) return Phase::Closed;
    if (*submitUntil > now) return Phase::Submission;
    return Phase::Validation;
  }
  return std::nullopt;
}

// Checks without writing anything, so that a publish can use it on a row not yet stored. The cheap
// checks on the row and the phase come before the one that reads the player's other levels.
std::optional<std::string> ContestFunctions::SubmissionRefusal(FunctionContext& context, CatalogCopy& catalog,
                                                               const std::string& levelKey, const Item& level,
                                                               long long contestId) {
  if (Text(level, "creator_id") != context.callerId) return "only the level's creator may submit it";
  // An empty phase is unequal to Submission, so an unknown contest is refused here as well.
  if (PhaseOf(context, catalog, contestId) != Phase::Submission) return "the contest takes no submissions";
  const long long current = ContestOf(level);
  // Entering the same contest again is accepted before the limit is counted, so repeating a
  // submission does no harm even for a player who already has three entries.
  if (current == contestId) return std::nullopt;
  if (current >= eventMinId) return "the level is already in a contest";
  long long entered = 0;
  // The level itself is left out of the count. With two other entries it may become the third;
  // with three it is refused.
  for (const auto& [key, other] : CreationsOf(context, context.callerId))
    if (key != levelKey && ContestOf(other) == contestId) ++entered;
  if (entered >= maxSubmissions) return "the player has submitted " + std::to_string(maxSubmissions) + " levels";
  return std::nullopt;
}

std::string ContestFunctions::Submit(const std::string& payload, FunctionContext& context, CatalogCopy& catalog) {
  const Json request = ParseObject(payload);
  const std::string levelKey = TextMember(request, "uuid");
  const long long contestId = IntegerMember(request, "eventID");
  const auto level = Level(context, levelKey);
  // This check must come before the level is dereferenced below, as it also covers a level that
  // was not found.
  if (!IsPublished(level)) throw FunctionError("Refused: the level is not a published level.");
  if (const auto refusal = SubmissionRefusal(context, catalog, levelKey, *level, contestId))
    throw FunctionError("Refused: " + *refusal + ".");
  SetContest(context, levelKey, contestId);
  return Json{{"submitted", true}}.dump();
}

// Stores the caller's vote and updates the totals in the level row by the difference to that
// caller's earlier vote. All checks come before the first write, so a refused vote changes
// nothing.
std::string ContestFunctions::Vote(const std::string& payload, FunctionContext& context, CatalogCopy& catalog) {
  const Json request = ParseObject(payload);
  const std::string levelKey = TextMember(request, "uuid");
  std::array<long long, 3> scores{};
  for (std::size_t i = 0; i < scores.size(); ++i) {
    scores[i] = IntegerMember(request, ("score" + std::to_string(i + 1)).c_str());
    if (scores[i] < minScore || scores[i] > maxScore) throw FunctionError("Refused: a score is from 1 to 5.");
  }
  auto level = Level(context, levelKey);
  if (!IsPublished(level)) throw FunctionError("Refused: the level is not a published level.");
  if (Text(*level, "creator_id") == context.callerId) throw FunctionError("Refused: nobody votes on their own level.");
  const long long contestId = ContestOf(*level);
  const auto phase = PhaseOf(context, catalog, contestId);
  // A level outside any contest has no phase, which differs from both values and is refused too.
  if (phase != Phase::Submission && phase != Phase::Validation)
    throw FunctionError("Refused: the level's contest takes no votes.");

  const std::string voteKey = context.callerId + "#" + std::to_string(contestId) + "#" + levelKey;
  // The earlier vote has to be read before the new one is put under the same key, since its scores
  // are needed to correct the sums.
  const auto previous = PrivilegedCalls::Find(context, votesTable, {{votesKey, S(voteKey)}});
  std::array<long long, 3> before{};
  if (previous) {
    // With exceptions switched off, unreadable text gives a discarded value that is not an object,
    // so the earlier scores then count as 0.
    const Json stored = Json::parse(Text(*previous, "scores"), nullptr, false);
    for (std::size_t i = 0; i < before.size(); ++i)
      before[i] = stored.is_object() ? stored.value(std::to_string(i + 1), 0LL) : 0;
  }
  Json scoreText = Json::object();
  for (std::size_t i = 0; i < scores.size(); ++i) scoreText[std::to_string(i + 1)] = scores[i];
  const long long updated = std::chrono::duration_cast<std::chrono::seconds>(context.now().time_since_epoch()).count();
  Put(context, votesTable,
      {{votesKey, S(voteKey)},
       {"voterID", S(context.callerId)},
       {"eventID", S(std::to_string(contestId))},
       {"levelID", S(levelKey)},
       {"scores", S(scoreText.dump())},
       {"updated", N(updated)}});

  // A repeated vote leaves the number of voters alone and only exchanges scores. If two voters
  // gave 3 and 4, the sum is 7; when the first changes 3 to 5 it becomes 7 - 3 + 5 = 9, and the
  // average 9 / 2 = 4.5.
  const auto voters = static_cast<long long>(NumberOf(*level, "event_total_votes")) + (previous ? 0 : 1);
  (*level)["event_total_votes"] = N(voters);
  double total = 0;
  for (std::size_t i = 0; i < scores.size(); ++i) {
    const auto sum = static_cast<long long>(NumberOf(*level, sumNames[i])) - before[i] + scores[i];
    const double average = static_cast<double>(sum) / static_cast<double>(voters);
    // The overall value is the mean of the three category averages: 4.5, 3 and 3 give 10.5 / 3 =
    // 3.5.
    total += average;
    (*level)[sumNames[i]] = N(sum);
    (*level)[averageNames[i]] = ToTyped(average);
  }
  (*level)["event_score_total_average"] = ToTyped(total / 3.0);
  // The row is written back with the attributes it was read with, plus the new totals. It is moved
  // from here, so nothing after this line may use it.
  Put(context, LevelFunctions::levelsTable, std::move(*level));
  return Json{{"voted", true}, {"update", previous.has_value()}}.dump();
}

// Picks the winners with one pass over the contest's levels per category, so the same level can
// win more than one.
std::string ContestFunctions::EndData(const std::string& payload, FunctionContext& context, CatalogCopy& catalog) {
  const Json request = ParseObject(payload);
  const long long contestId = IntegerMember(request, "eventID");
  if (PhaseOf(context, catalog, contestId) != Phase::Closed) throw FunctionError("Refused: the contest is not closed.");
  const auto levels = ContestLevels(context, contestId);
  Json reply = Json::object();
  for (std::size_t i = 0; i < averageNames.size(); ++i) {
    const Item* best = nullptr;
    for (const auto& level : levels) {
      // Levels without a vote cannot win, so a contest nobody voted in reports empty winner lists.
      if (NumberOf(level, "event_total_votes") < 1) continue;
      if (!best) {
        best = &level;
        continue;
      }
      const double average = NumberOf(level, averageNames[i]);
      const double bestAverage = NumberOf(*best, averageNames[i]);
      const double votes = NumberOf(level, "event_total_votes");
      const double bestVotes = NumberOf(*best, "event_total_votes");
      // Votes matter only when the averages are exactly equal: at 4.5 each, a level with 6 votes
      // beats one with 2. The dates are compared as text, which puts the earlier first when they
      // share one fixed-width, year-first format. On a full tie the level met first stays.
      if (average > bestAverage || (average == bestAverage && votes > bestVotes) ||
          (average == bestAverage && votes == bestVotes && Text(level, "creation_date") < Text(*best, "creation_date")))
        best = &level;
    }
    // The winner is sent as an array of one row or none.
    nlohmann::json winners = nlohmann::json::array();
    if (best) winners.push_back(LevelListFunctions::RowOf(*best));
    reply["score" + std::to_string(i + 1) + "Winner"] = winners;
  }
  nlohmann::json own = nlohmann::json::array();
  // The caller's own entries are listed whether or not they received votes.
  for (const auto& level : levels)
    if (Text(level, "creator_id") == context.callerId) own.push_back(LevelListFunctions::RowOf(level));
  reply["userScores"] = own;
  return reply.dump();
}

// The handlers capture the shared pointer by value, so the catalog copy lives as long as the
// registry keeps them, and a refresh made by one serves the others.
void ContestFunctions::Register(FunctionRegistry& registry, std::shared_ptr<CatalogCopy> catalog) {
  registry.AddFunction("SubmitToEvent_JS", [catalog](const std::string& payload, FunctionContext& context) {
    return Submit(payload, context, *catalog);
  });
  registry.AddFunction("EventVote_JS", [catalog](const std::string& payload, FunctionContext& context) {
    return Vote(payload, context, *catalog);
  });
  registry.AddFunction("GetEventEndData_JS", [catalog](const std::string& payload, FunctionContext& context) {
    return EndData(payload, context, *catalog);
  });
}

void ContestFunctions::DeclareTables(Platform::Cloud::Local::LocalCloudServer& server) {
  server.DeclareTable({votesTable, votesKey, "", {}});
}

}  // namespace CloudFunctions
