/*
 * Turns a reported level finish into coins and achievement progress on the player's user item.
 * Apply holds the whole decision and changes only the JSON object it is given; it neither adds the
 * coins to the inventory nor stores the item. Grant wraps it for the standalone function: it reads
 * the caller's item, runs Apply, adds the coins and writes the item back. AddCause instead hands
 * Apply to a shared dispatcher, which must do the adding and storing itself.
 */
#include "cloud_functions/LevelRewardRule.h"

#include <ctime>
#include <nlohmann/json.hpp>

#include "cloud_functions/LevelFunctions.h"
#include "cloud_functions/PlainValues.h"
#include "cloud_functions/PlaySessions.h"

namespace CloudFunctions {
namespace {

using Platform::Cloud::CloudResult;
using Platform::Cloud::FunctionContext;
using Platform::Cloud::Nothing;
using Platform::Cloud::TableService;
using Json = nlohmann::ordered_json;
using Typed = TableService::AttributeValue;

constexpr const char* ledgerAttribute = "levelStars";
constexpr const char* firstWinsAttribute = "firstWins";

std::optional<TableService::Item> Read(FunctionContext& context, const char* table, const char* keyName,
                                       const std::string& key) {
  // Filled by the reply, which has to run before Get returns, since the variable is handed back
  // right after. An empty item means the key was not found and gives no value; a failed read
  // throws.
  std::optional<TableService::Item> item;
  context.table.Get({table, {{keyName, Typed{{"S", key}}}}, "", {}},
                    [&](const CloudResult<TableService::Item>& result) {
                      if (!result.Ok())
                        throw std::runtime_error(std::string("reading ") + table + ": " + result.error.message);
                      if (!result.value->empty()) item = *result.value;
                    });
  return item;
}

// Missing, null and non-integer values count as 0, which lets counters start without being set up
// first.
long long NumberOf(const Json& value) { return value.is_number_integer() ? value.get<long long>() : 0; }

// Returns a copy, so a caller that changes it must assign it back to the user item. A member of
// another type is treated as an empty object.
Json ObjectOf(const Json& user, const char* name) {
  const auto found = user.find(name);
  return found != user.end() && found->is_object() ? *found : Json::object();
}

}  // namespace

bool LevelRewardRule::IsStarsText(std::string_view stars) {
  if (stars.empty() || stars.size() > 3) return false;
  char last = '0';
  for (const char star : stars) {
    // Each digit must be greater than the one before, starting from '0', which rules out repeats
    // and wrong order at once: "13" passes, "21", "11" and "0" fail.
    if (star <= last || star > '3') return false;
    last = star;
  }
  return true;
}

// The day serves as a key that is compared as text, so its format must stay the same as in the
// stored "firstWins". Using UTC makes the day change independent of the server's time zone.
std::string LevelRewardRule::UtcDay(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char day[16];
  std::strftime(day, sizeof day, "%Y-%m-%d", &utc);
  return day;
}

std::vector<std::string> LevelRewardRule::FirstWinAchievements(std::string_view levelType) {
  std::vector<std::string> ids{"2110", "2111", "2112", "2220", "2221", "2222", "2223", "2224"};
  if (levelType.ends_with("CLASSIC")) ids.insert(ids.end(), {"2211", "2212", "2213", "2214"});
  return ids;
}

const std::vector<std::string>& LevelRewardRule::AllStarsAchievements() {
  static const std::vector<std::string> ids{"2120", "2121", "2122"};
  return ids;
}

long long LevelRewardRule::Apply(Json& user, const std::string& id, FunctionContext& context) const {
  // Splits at the last "#", so a level key may contain one itself: "a#b#12" gives the key "a#b"
  // and the stars "12". An empty key is refused here, empty stars by IsStarsText.
  const auto separator = id.rfind('#');
  if (separator == std::string::npos || separator == 0)
    throw FunctionError("Invalid request: \"id\" must be \"<level>#<stars>\".");
  const std::string levelKey = id.substr(0, separator);
  const std::string stars = id.substr(separator + 1);
  if (!IsStarsText(stars)) throw FunctionError("Invalid request: the stars must be digits of \"123\" in order.");
  if (stars.find('1') == std::string::npos) throw FunctionError("Refused: a level is only won with its first star.");

  const auto row = Read(context, LevelFunctions::levelsTable, LevelFunctions::levelsKey, levelKey);
  // A missing row becomes an empty object so that the lookup in the next condition has something
  // to read.
  const Json level = row ? ToPlain(*row) : Json::object();
  if (!row || NumberOf(level.value("published", Json())) != 1)
    throw FunctionError("Refused: the level is not a published level.");
  if (TextOr(level, "creator_id") == context.callerId)
    throw FunctionError("Refused: a player's own level pays nothing.");
  if (NumberOf(level.value("storymode", Json())) == 1)
    throw FunctionError("Refused: a story level is paid by the story, not as another player's level.");

  Json ledger = ObjectOf(user, ledgerAttribute);
  const std::string owned = TextOr(ledger, levelKey.c_str());
  // Only stars not yet in the ledger are worth anything: with "1" owned, a report of "12" leaves
  // "2" as new. A report without a new star is refused before the play is claimed.
  std::string fresh;
  for (const char star : stars)
    if (owned.find(star) == std::string::npos) fresh += star;
  if (fresh.empty()) throw FunctionError("Refused: these stars were already rewarded.");
  PlaySessions::Claim(context, levelKey, cause);
  const bool firstWin = fresh.find('1') != std::string::npos;

  if (firstWin) {
    Json wins = ObjectOf(user, firstWinsAttribute);
    const std::string today = UtcDay(context.now());
    // A count from another day is ignored, so the limit starts afresh without a reset job. With a
    // limit of 50, a stored 49 still passes and becomes 50, and the next first win that day is
    // refused.
    const long long count = TextOr(wins, "day") == today ? NumberOf(wins.value("count", Json())) : 0;
    if (count >= firstWinsPerDay_) throw FunctionError("Refused: too many first wins today.");
    // The refusals all stand before this first change to the user object, so a refused report
    // leaves it as it was.
    user[firstWinsAttribute] = {{"day", today}, {"count", count + 1}};
  }

  // Joins old and new stars in the fixed order of "123", so "13" owned and "2" new give "123", and
  // a later report with fewer stars does not lose any.
  std::string merged;
  for (const char star : std::string_view("123"))
    if (owned.find(star) != std::string::npos || fresh.find(star) != std::string::npos) merged += star;
  ledger[levelKey] = merged;
  user[ledgerAttribute] = ledger;

  std::vector<std::string> advanced;
  if (firstWin) advanced = FirstWinAchievements(TextOr(level, "type"));
  // The report itself must hold all three stars. A "13" after an earlier "12" fills the ledger but
  // does not advance these achievements.
  if (stars == "123") advanced.insert(advanced.end(), AllStarsAchievements().begin(), AllStarsAchievements().end());
  Json achievements = ObjectOf(user, "achievements");
  for (const auto& achievement : advanced) {
    // Starts from the stored entry so that its other members survive; only the progress goes up by
    // one.
    Json entry = achievements.contains(achievement) && achievements[achievement].is_object() ? achievements[achievement]
                                                                                             : Json::object();
    entry["progress"] = NumberOf(entry.value("progress", Json())) + 1;
    achievements[achievement] = entry;
  }
  user["achievements"] = achievements;
  // A first report of "12" pays 5 * (2 + 1) = 15. Adding star 3 later pays 5, as star 1 is no
  // longer new.
  return coinsPerStar * (static_cast<long long>(fresh.size()) + (firstWin ? 1 : 0));
}

std::string LevelRewardRule::Grant(const std::string& id, FunctionContext& context) const {
  auto stored = Read(context, LevelFunctions::usersTable, LevelFunctions::usersKey, context.callerId);
  if (!stored || !stored->contains("username")) throw FunctionError("Refused: the player has not logged in.");
  Json user = ToPlain(*stored);
  // Must be copied before Apply changes the user, because the reply lists the achievements that
  // differ from this state.
  const Json before = ObjectOf(user, "achievements");
  const long long coins = Apply(user, id, context);
  Json inventory = ObjectOf(user, "inventory");
  inventory[coinKey] = NumberOf(inventory.value(coinKey, Json())) + coins;
  user["inventory"] = inventory;

  TableService::Item item;
  // The put replaces the whole item, so the members Apply did not touch have to be written back as
  // well.
  for (const auto& [name, value] : user.items()) item[name] = ToTyped(value);
  // The condition lets the write succeed only while the user item still exists, so an item deleted
  // since the read is not created anew.
  TableService::PutItem put{LevelFunctions::usersTable, item, {"", "attribute_exists(#id)", {{"#id", "userID"}}, {}}};
  context.table.Put(put, [](const CloudResult<Nothing>& result) {
    if (!result.Ok()) throw std::runtime_error("the reward cannot be stored: " + result.error.message);
  });
  context.Log("Granted " + std::to_string(coins) + " " + coinKey + " for " + id);

  Json reply = Json::object();
  reply["granted"] = {{coinKey, coins}};
  Json advanced = Json::array();
  // The contains test has to come first: reading a missing key of a const JSON object with [] is
  // undefined.
  for (const auto& [achievement, entry] : user["achievements"].items())
    if (!before.contains(achievement) || before[achievement] != entry) advanced.push_back(achievement);
  reply["achievements"] = advanced;
  reply["inventory"] = inventory;
  return reply.dump();
}

void LevelRewardRule::Register(FunctionRegistry& registry, int firstWinsPerDay) {
  const LevelRewardRule rule(firstWinsPerDay);
  registry.AddFunction("GrantReward_JS", [rule](const std::string& payload, FunctionContext& context) {
    const Json request = Json::parse(payload, nullptr, false);
    // Broken JSON parses to a value that is not an object and is refused here too. The contains
    // tests protect the lookups on the const request.
    if (!request.is_object() || !request.contains("cause") || !request["cause"].is_string() ||
        !request.contains("id") || !request["id"].is_string())
      throw FunctionError("Invalid request: \"cause\" and \"id\" must be texts.");
    if (request["cause"] != cause) throw FunctionError("Invalid request: unknown cause.");
    return rule.Grant(request["id"].get<std::string>(), context);
  });
}

void LevelRewardRule::AddCause(ItemFunctions::RewardCauses& causes, int firstWinsPerDay) {
  causes.Add(cause, [rule = LevelRewardRule(firstWinsPerDay)](nlohmann::ordered_json& user, const std::string& id,
                                                              Platform::Cloud::FunctionContext& context, CatalogCopy&) {
    // Only names the coins as a reward; unlike Grant, nothing is added to the inventory or stored
    // here.
    return ItemFunctions::Rewards{{coinKey, rule.Apply(user, id, context)}};
  });
}

}  // namespace CloudFunctions
