#include "cloud_functions/DailyLevelRecord.h"

#include <algorithm>

#include "cloud_functions/ItemFunctions.h"
#include "cloud_functions/LevelFunctions.h"
#include "cloud_functions/LevelListFunctions.h"
#include "cloud_functions/LevelRewardRule.h"
#include "cloud_functions/PlainValues.h"
#include "cloud_functions/PrivilegedCalls.h"

namespace CloudFunctions {
namespace {

using Platform::Cloud::FunctionContext;
using Platform::Cloud::TableService;
using Json = DailyLevelRecord::Json;
using PrivilegedCalls::Now;

long long Number(const Json& value) {
  if (value.is_number_integer()) return value.get<long long>();
  if (value.is_string()) {
    try {
      return std::stoll(value.get<std::string>());
    } catch (const std::exception&) {
      return 0;
    }
  }
  return 0;
}

// A published level row as the daily pick sees it: its key, checksum, creator and contest.
struct Row {
  std::string uuid;
  std::string md5;
  std::string creator;
  long long contest = 0;
};

// Only published levels of other players outside contests; story levels are not under "levels/".
bool Usable(const Row& row, const std::string& caller) {
  return row.uuid.starts_with("levels/") && !row.md5.empty() && row.creator != caller &&
         row.contest < LevelListFunctions::eventMinId;
}

std::optional<Row> PublishedRow(FunctionContext& context, const std::string& uuid) {
  const auto found = Now<TableService::Item>([&](auto reply) {
    context.table.Get({LevelFunctions::levelsTable, {{LevelFunctions::levelsKey, PrivilegedCalls::S(uuid)}}, "", {}},
                      reply);
  });
  if (!found.Ok()) throw std::runtime_error("reading a daily level: " + found.error.message);
  if (found.value->empty()) return std::nullopt;
  const Json level = ToPlain(*found.value);
  if (Number(level.value("published", Json())) != 1) return std::nullopt;
  return Row{TextOr(level, "uuid"), TextOr(level, "md5"), TextOr(level, "creator_id"),
             Number(level.value("event", Json()))};
}

// True while the level's row is published with the checksum it was picked with; a
// row that cannot be read keeps the level for now.
bool StillPublished(FunctionContext& context, const Json& level) {
  try {
    const auto row = PublishedRow(context, TextOr(level, "uuid"));
    return row && row->md5 == TextOr(level, "md5");
  } catch (const std::runtime_error& failure) {
    context.Log(std::string("A daily level cannot be checked: ") + failure.what());
    return true;
  }
}

// Page 0 of the hot list, as the level browser would get it.
std::vector<Row> HotRows(FunctionContext& context) {
  Json rows;
  try {
    rows = Json::parse(LevelListFunctions::GetLevelList(Json{{"orderby", "HOTNESS"}, {"listpage", 0}}.dump(), context),
                       nullptr, false);
  } catch (const std::exception& failure) {
    // The login goes on without new daily levels; the next login picks again.
    context.Log(std::string("The daily levels cannot be picked: ") + failure.what());
  }
  std::vector<Row> result;
  if (!rows.is_array()) return result;
  for (const auto& row : rows)
    if (row.is_object())
      result.push_back(
          {TextOr(row, "uuid"), TextOr(row, "md5"), TextOr(row, "creator_id"), Number(row.value("eventID", ""))});
  return result;
}

// The reward for a player with that many sets beaten, and whether it is the last one.
Json DayReward(FunctionContext& context, CatalogCopy& catalog, long long setsBeaten, bool& isLast) {
  isLast = false;
  const auto record = catalog.Record(context, DailyLevelRecord::rewardsRecord);
  Json rewards;
  if (record && record->contains("CustomData") && (*record)["CustomData"].is_object())
    rewards = Json::parse((*record)["CustomData"].value("rewards", nlohmann::json()).dump());
  std::vector<Json> usable;
  if (rewards.is_array())
    for (const auto& reward : rewards)
      if (reward.is_object() && !TextOr(reward, "id").empty() && Number(reward.value("amount", Json())) > 0)
        usable.push_back({{"id", reward["id"]}, {"amount", Number(reward["amount"])}});
  if (usable.empty())
    return {{"id", DailyLevelRecord::defaultRewardKey}, {"amount", DailyLevelRecord::defaultRewardAmount}};
  const auto last = static_cast<long long>(usable.size()) - 1;
  const long long index = std::clamp(setsBeaten, 0LL, last);
  isLast = index == last;
  return usable[static_cast<std::size_t>(index)];
}

}  // namespace

std::string DailyLevelRecord::Today(FunctionContext& context) { return LevelRewardRule::UtcDay(context.now()); }

Json& DailyLevelRecord::Of(Json& user) {
  Json& record = user[attribute];
  if (!record.is_object()) record = nullptr;
  return record;
}

bool DailyLevelRecord::AllCompleted(const Json& record) {
  const auto levels = record.find("levels");
  if (levels == record.end() || !levels->is_array() || levels->empty()) return false;
  return std::all_of(levels->begin(), levels->end(),
                     [](const Json& level) { return level.is_object() && level.value("completed", false) == true; });
}

bool DailyLevelRecord::RewardOf(const Json& record, std::string& key, long long& amount) {
  const auto reward = record.find("reward");
  if (reward == record.end() || !reward->is_object()) return false;
  key = TextOr(*reward, "id");
  amount = Number(reward->value("amount", Json()));
  return !key.empty() && amount > 0;
}

Json DailyLevelRecord::ForLogin(Json& user, FunctionContext& context, CatalogCopy& catalog) {
  const std::string today = Today(context);
  const Json stored = Of(user);
  Json record = stored.is_object() ? stored : Json::object();
  const long long setsBeaten = std::max(0LL, Number(record.value("levelSetsBeaten", Json())));
  const bool newDay = TextOr(record, "day") != today;

  if (newDay && AllCompleted(record) && record.value("rewardClaimed", false) != true) {
    // The set was beaten but its reward never claimed: it is the player's all the same.
    std::string key;
    long long amount = 0;
    const std::string mark = std::string("daily:") + TextOr(record, "day");
    Json& grants = user["grants"];
    if (!grants.is_array()) grants = Json::array();
    if (RewardOf(record, key, amount) && std::find(grants.begin(), grants.end(), mark) == grants.end()) {
      Json inventory = user.value("inventory", Json::object());
      if (!inventory.is_object()) inventory = Json::object();
      try {
        ItemFunctions::AddRewards(inventory, {{key, amount}}, context, catalog);
        user["inventory"] = inventory;
        // Looked up again: adding "inventory" to the record moves its other members.
        user["grants"].push_back(mark);
        context.Log("Granted the unclaimed daily reward of " + TextOr(record, "day"));
      } catch (const FunctionError& refused) {
        // A reward the catalog no longer holds is not a reason to refuse the login.
        context.Log("The unclaimed daily reward of " + TextOr(record, "day") + " cannot be granted: " + refused.what());
      }
    }
  }

  std::vector<Json> kept;
  std::vector<std::string> dropped;
  std::size_t wanted = levelsPerDay;
  if (newDay) {
    bool isLast = false;
    record = Json::object();
    record["day"] = today;
    record["levelSetsBeaten"] = setsBeaten;
    record["reward"] = DayReward(context, catalog, setsBeaten, isLast);
    record["isLastReward"] = isLast;
    record["rewardClaimed"] = false;
  } else {
    // Levels replaced earlier today stay out of the day's picks.
    for (const auto& uuid : record.value("replaced", Json::array()))
      if (uuid.is_string()) dropped.push_back(uuid.get<std::string>());
    const Json levels = record.value("levels", Json::array());
    if (levels.is_array() && !levels.empty()) wanted = std::min<std::size_t>(levels.size(), levelsPerDay);
    for (const auto& level : levels) {
      if (!level.is_object()) continue;
      const bool completed = level.value("completed", false) == true;
      // A completed level stays; an open one only while it is published as it was picked.
      if (completed || StillPublished(context, level))
        kept.push_back(level);
      else
        dropped.push_back(TextOr(level, "uuid"));
    }
  }
  if (kept.size() < wanted) {
    for (const Row& row : HotRows(context)) {
      if (kept.size() >= wanted) break;
      const bool held =
          std::any_of(kept.begin(), kept.end(), [&](const Json& level) { return TextOr(level, "uuid") == row.uuid; });
      const bool gone = std::find(dropped.begin(), dropped.end(), row.uuid) != dropped.end();
      if (held || gone || !Usable(row, context.callerId)) continue;
      kept.push_back({{"uuid", row.uuid}, {"md5", row.md5}, {"completed", false}});
    }
  }
  record["levels"] = kept;
  if (!dropped.empty()) record["replaced"] = dropped;
  // The stored item keeps its members in another order.
  if (nlohmann::json::parse(record.dump()) != nlohmann::json::parse(stored.dump())) {
    user[attribute] = record;
    ItemFunctions::WriteUser(context, context.callerId, user);
  }
  return record;
}

}  // namespace CloudFunctions
