/*
 * Handles a client's report of tutorial progress in one pass: check the request, read the caller's
 * row, look up the goals in the catalog, advance the matching entries in memory and write the
 * achievements back if a number moved. The row key comes from the context's caller id and never
 * from the payload, so a report reaches only the caller's own record. Bad requests and refusals
 * throw FunctionError, while failed table calls throw runtime_error.
 */
#include "cloud_functions/AchievementProgressFunctions.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "cloud_functions/ItemFunctions.h"
#include "cloud_functions/LevelFunctions.h"
#include "cloud_functions/PlainValues.h"
#include "cloud_functions/PrivilegedCalls.h"
#include "cloud_functions/Requests.h"

namespace CloudFunctions::AchievementProgressFunctions {
namespace {

using Platform::Cloud::FunctionContext;
using Platform::Cloud::TableService;
using Json = nlohmann::ordered_json;

// The refusal text in Ids spells this number out, as the one in Change does with maxChange, so a
// new limit has to be changed in both places.
constexpr std::size_t maxIds = 64;

// Goal by id of every achievement a client may advance.
std::map<long long, long long> TutorialGoals(FunctionContext& context, CatalogCopy& catalog) {
  std::map<long long, long long> goals;
  const auto record = catalog.Record(context, ItemFunctions::achievementList);
  if (!record || !record->contains("CustomData")) return goals;
  const auto& data = (*record)["CustomData"];
  if (!data.is_object() || !data.contains("Regular") || !data["Regular"].is_array()) return goals;
  for (const auto& element : data["Regular"]) {
    if (!element.is_object() || element.value("tutorial", false) != true) continue;
    if (!element.contains("id") || !element["id"].is_number_integer()) continue;
    // The goal is at least 1, also when the catalog gives 0 or less or leaves it out. If an id
    // appears twice, the later element wins.
    goals[element["id"].get<long long>()] = std::max(1LL, element.value("goal", 1LL));
  }
  return goals;
}

TableService::Item UserKey(const std::string& id) { return {{LevelFunctions::usersKey, PrivilegedCalls::S(id)}}; }

std::vector<long long> Ids(const Json& request) {
  const auto found = request.find("ids");
  if (found == request.end() || !found->is_array() || found->size() > maxIds)
    throw FunctionError("Invalid request: \"ids\" must be an array of at most 64 numbers.");
  std::vector<long long> ids;
  for (const auto& id : *found) {
    if (!id.is_number_integer()) throw FunctionError("Invalid request: \"ids\" must hold numbers.");
    ids.push_back(id.get<long long>());
  }
  return ids;
}

long long Change(const Json& request) {
  const auto found = request.find("change");
  if (found == request.end() || !found->is_number_integer() || found->get<long long>() < 1 ||
      found->get<long long>() > maxChange)
    throw FunctionError("Invalid request: \"change\" must be a number from 1 to 1000.");
  return found->get<long long>();
}

std::string UpdateProgress(const std::string& payload, FunctionContext& context, CatalogCopy& catalog) {
  const Json request = ParseObject(payload);
  const auto ids = Ids(request);
  const long long change = Change(request);
  const auto read = PrivilegedCalls::Now<TableService::Item>([&](auto done) {
    context.table.Get({LevelFunctions::usersTable, UserKey(context.callerId), "", {}}, done);
  });
  if (!read.Ok()) throw std::runtime_error("the user table cannot be read: " + read.error.message);
  // Checked before anything is changed, so a row without a username gains no achievements.
  if (read.value->empty() || !read.value->contains("username"))
    throw FunctionError("Refused: the player has not logged in.");
  const Json user = ToPlain(*read.value);
  Json achievements =
      user.contains("achievements") && user["achievements"].is_object() ? user["achievements"] : Json::object();

  const auto goals = TutorialGoals(context, catalog);
  bool changed = false;
  for (const long long id : ids) {
    const auto goal = goals.find(id);
    // Must come before the lookup in achievements, because operator[] would create an empty entry
    // for an id that is not a tutorial achievement.
    if (goal == goals.end()) continue;
    Json& entry = achievements[std::to_string(id)];
    if (!entry.is_object()) entry = Json::object();
    if (!entry.contains("completiondate") || !entry["completiondate"].is_string()) entry["completiondate"] = "0";
    // Any date other than "0" means the achievement is completed, and its progress is left as it
    // is.
    if (entry["completiondate"] != "0") continue;
    const long long progress =
        entry.contains("progress") && entry["progress"].is_number_integer() ? entry["progress"].get<long long>() : 0;
    // A negative stored value counts as 0 and the goal is the ceiling. With goal 5, progress 3 and
    // change 4 the result is 5; the same report again gives 5 once more, which is no change and
    // causes no write. A stored value above the goal is brought down to it.
    const long long next = std::min(goal->second, std::max(progress, 0LL) + change);
    if (next == progress) continue;
    entry["progress"] = next;
    changed = true;
  }
  if (changed) {
    TableService::UpdateItem update;
    update.tableName = LevelFunctions::usersTable;
    update.key = UserKey(context.callerId);
    update.expressions.updateExpression = "SET #a = :v";
    // An update can create a missing row. The condition makes it fail instead if the user's row
    // has gone since it was read.
    update.expressions.conditionExpression = "attribute_exists(#id)";
    update.expressions.names = {{"#a", "achievements"}, {"#id", LevelFunctions::usersKey}};
    // Replaces the whole attribute, so the map must hold every achievement read from the row and
    // not just those that moved.
    update.expressions.values = {{":v", ToTyped(achievements)}};
    const auto written =
        PrivilegedCalls::Now<TableService::Item>([&](auto done) { context.table.Update(update, done); });
    if (!written.Ok()) throw std::runtime_error("the achievements cannot be written: " + written.error.message);
  }
  return achievements.dump();
}

}  // namespace

void Register(FunctionRegistry& registry, std::shared_ptr<CatalogCopy> catalog) {
  // The lambda holds its own shared_ptr, which keeps the catalog alive as long as the registered
  // function.
  registry.AddFunction(functionName, [catalog](const std::string& payload, FunctionContext& context) {
    return UpdateProgress(payload, context, *catalog);
  });
}

}  // namespace CloudFunctions::AchievementProgressFunctions
