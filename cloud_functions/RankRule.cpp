/*
 * Works out what a player's rank earns: experience for a reported level, or the items of a rank
 * already left. Apply chooses between the two by the id's prefix. Both paths read the rank record
 * out of the user's JSON, change it and write it back into that same JSON, so storing the user is
 * left to the caller. Experience reports are checked against level rows, the user's grants and
 * play sessions before any gain is added, and refusals are thrown as FunctionError.
 */
#include "cloud_functions/RankRule.h"

#include <algorithm>
#include <optional>

#include "cloud_functions/CampaignRewardRule.h"
#include "cloud_functions/LevelFunctions.h"
#include "cloud_functions/LevelRewardRule.h"
#include "cloud_functions/PlainValues.h"
#include "cloud_functions/PlaySessions.h"
#include "cloud_functions/PrivilegedCalls.h"

namespace CloudFunctions {
namespace {

using Platform::Cloud::FunctionContext;
using Platform::Cloud::TableService;
using Json = nlohmann::ordered_json;

// Marks an id as an experience report, such as "xp#newLevel#abc"; an id without it is read as a
// rank number, such as "3".
constexpr const char* xpPrefix = "xp#";
constexpr const char* newLevel = "newLevel";
constexpr const char* oldLevel = "oldLevel";
constexpr const char* publishedLevel = "publishedLevel";
constexpr const char* trial = "trial";
// A rank reward whose item the catalog lacks is paid as this, as the game shows it.
constexpr const char* fallbackItem = "GOLD";
constexpr long long fallbackAmount = 200;

// A member that is missing or holds no integer gives the fallback, so a level row without
// "published" counts as not published.
long long IntegerOf(const Json& object, const char* name, long long fallback) {
  const auto found = object.find(name);
  return found != object.end() && found->is_number_integer() ? found->get<long long>() : fallback;
}

// A missing record or member gives an empty object, so callers need only check the shape of what
// they look for.
nlohmann::json CustomData(FunctionContext& context, CatalogCopy& catalog, const char* key) {
  const auto record = catalog.Record(context, key);
  if (!record || !record->contains("CustomData")) return nlohmann::json::object();
  return (*record)["CustomData"];
}

nlohmann::json Ranks(FunctionContext& context, CatalogCopy& catalog) {
  const auto data = CustomData(context, catalog, "RANK_INFO");
  if (!data.is_object() || !data.contains("ranks") || !data["ranks"].is_array())
    throw FunctionError("Refused: the catalog has no rank table.");
  return data["ranks"];
}

// Ranks count from 1 and the table from 0, so rank 1 reads entry 0. A rank outside the table, or
// an entry without an integer "xpToNext", gets the missing requirement instead of an error.
long long Requirement(const nlohmann::json& ranks, long long rank) {
  if (rank < 1 || rank > static_cast<long long>(ranks.size())) return RankRule::missingRequirement;
  const auto& entry = ranks[static_cast<std::size_t>(rank - 1)];
  if (!entry.is_object() || !entry.contains("xpToNext") || !entry["xpToNext"].is_number_integer())
    return RankRule::missingRequirement;
  return entry["xpToNext"].get<long long>();
}

// An empty key is answered as no row without asking the table. A failed read throws, so it is not
// mistaken for a level that does not exist.
std::optional<Json> LevelRow(FunctionContext& context, const std::string& levelKey) {
  if (levelKey.empty()) return std::nullopt;
  const auto answer = PrivilegedCalls::Now<TableService::Item>([&](auto done) {
    context.table.Get(
        {LevelFunctions::levelsTable, {{LevelFunctions::levelsKey, PrivilegedCalls::S(levelKey)}}, "", {}}, done);
  });
  if (!answer.Ok()) throw std::runtime_error("the level table cannot be read: " + answer.error.message);
  if (answer.value->empty()) return std::nullopt;
  return ToPlain(*answer.value);
}

bool IsCampaignLevel(FunctionContext& context, CatalogCopy& catalog, const std::string& levelKey) {
  return CampaignRewardRule::IsCampaignLevel(context, catalog, levelKey);
}

// A published level that another player made.
void RequireOthersPublishedLevel(FunctionContext& context, const std::string& levelKey) {
  const auto row = LevelRow(context, levelKey);
  if (!row || IntegerOf(*row, "published", 0) != 1) throw FunctionError("Refused: the level is not a published level.");
  if (row->value("creator_id", "") == context.callerId)
    throw FunctionError("Refused: a player's own level is worth no experience.");
  if (IntegerOf(*row, "storymode", 0) == 1)
    throw FunctionError("Refused: a story level is worth no experience as another player's level.");
}

bool WasGranted(const Json& user, const std::string& mark) {
  const auto grants = user.find("grants");
  if (grants == user.end() || !grants->is_array()) return false;
  return std::find(grants->begin(), grants->end(), Json(mark)) != grants->end();
}

// Checks that the report is earned and names the "XP_GAIN" type it is worth.
std::string CheckReport(const Json& user, const std::string& report, FunctionContext& context, CatalogCopy& catalog) {
  // Splits at the first '#': "newLevel#abc" gives the type "newLevel" and the rest "abc". The rest
  // may hold further separators, which "oldLevel" relies on.
  const auto separator = report.find('#');
  const std::string type = report.substr(0, separator);
  const std::string rest = separator == std::string::npos ? std::string() : report.substr(separator + 1);
  if (rest.empty()) throw FunctionError("Invalid request: an experience report names what it is for.");
  if (type == newLevel) {
    if (!IsCampaignLevel(context, catalog, rest)) RequireOthersPublishedLevel(context, rest);
    // Claimed after the other checks, because the claim writes to the session. Both kinds of win
    // claim under the same name, so one play earns experience once, as a first win or as a
    // repeated one.
    PlaySessions::Claim(context, rest, RankRule::cause, &catalog);
  } else if (type == oldLevel) {
    // The last '#' separates the date, so a level key that itself contains '#' stays whole.
    const auto dateAt = rest.rfind('#');
    if (dateAt == std::string::npos) throw FunctionError("Invalid request: \"oldLevel\" needs \"<level>#<date>\".");
    const std::string levelKey = rest.substr(0, dateAt);
    if (rest.substr(dateAt + 1) != LevelRewardRule::UtcDay(context.now()))
      throw FunctionError("Refused: the report is not dated today.");
    if (IsCampaignLevel(context, catalog, levelKey))
      throw FunctionError("Refused: a campaign level won again is worth nothing.");
    RequireOthersPublishedLevel(context, levelKey);
    // Rebuilds the mark of the first win, the cause followed by ":xp#newLevel#abc" for level
    // "abc". It is compared as a whole, so changing the prefix, the type name or the cause would
    // stop earlier grants from being found.
    if (!WasGranted(user, std::string(RankRule::cause) + ":" + xpPrefix + newLevel + "#" + levelKey))
      throw FunctionError("Refused: the level was never won for the first time.");
    PlaySessions::Claim(context, levelKey, RankRule::cause, &catalog);
  } else if (type == publishedLevel) {
    // A trial publish lists nothing, so nothing the cloud holds shows it was made.
    if (rest == trial) throw FunctionError("Refused: a trial publish is worth no experience.");
    // Publishing needs no play session; the row itself is the evidence, as it must be published
    // and name the caller as its creator.
    const auto row = LevelRow(context, rest);
    if (!row || row->value("creator_id", "") != context.callerId || IntegerOf(*row, "published", 0) != 1)
      throw FunctionError("Refused: the caller did not publish that level.");
  } else {
    throw FunctionError("Refused: unknown experience type.");
  }
  return type;
}

// Returns no rewards, since the gain goes straight into the user's rank record.
ItemFunctions::Rewards ExperienceFor(Json& user, const std::string& report, FunctionContext& context,
                                     CatalogCopy& catalog) {
  const std::string type = CheckReport(user, report, context, catalog);
  const auto ranks = Ranks(context, catalog);
  RankRule::RankRecord record = RankRule::ReadRecord(user);
  // The table holds what is needed to leave each rank, so the highest rank is one past its end: 10
  // entries allow rank 11.
  if (record.rank >= static_cast<long long>(ranks.size()) + 1)
    throw FunctionError("Refused: the highest rank is reached.");
  const auto gains = CustomData(context, catalog, "XP_GAIN");
  long long gain = 0;
  // A type the catalog does not price is worth 0, and a negative value is raised to 0, so a report
  // cannot take experience away.
  if (gains.is_object() && gains.contains(type) && gains[type].is_object())
    gain = std::max(0LL, gains[type].value("XP", 0LL));
  RankRule::AddXP(record, gain, ranks);
  user[RankRule::rankAttribute] = RankRule::ToJson(record);
  return {};
}

ItemFunctions::Rewards RankRewardFor(Json& user, const std::string& id, FunctionContext& context,
                                     CatalogCopy& catalog) {
  // At most six digits are taken, which rules out signs and keeps the conversion below from
  // overflowing.
  if (id.empty() || id.size() > 6 || !std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; }))
    throw FunctionError("Invalid request: a rank reward is named by its rank.");
  const long long rank = std::stoll(id);
  const auto ranks = Ranks(context, catalog);
  RankRule::RankRecord record = RankRule::ReadRecord(user);
  // Rewards belong to ranks below the current one: at rank 3, those of ranks 1 and 2 can be asked
  // for, but not those of rank 3.
  if (rank < 1 || record.rank <= rank) throw FunctionError("Refused: that rank has not been left.");
  if (rank > static_cast<long long>(ranks.size())) throw FunctionError("Refused: the rank has no rewards.");
  const auto& entry = ranks[static_cast<std::size_t>(rank - 1)];
  if (!entry.is_object() || !entry.contains("rewards") || !entry["rewards"].is_array())
    throw FunctionError("Refused: the rank has no rewards.");
  ItemFunctions::Rewards rewards;
  // One malformed reward refuses the whole rank; the user is changed only after this loop, so no
  // partial grant remains.
  for (const auto& reward : entry["rewards"]) {
    if (!reward.is_object() || !reward.contains("item") || !reward["item"].is_string())
      throw FunctionError(ItemFunctions::rewardRefusal);
    const std::string key = reward["item"].get<std::string>();
    if (catalog.Record(context, key))
      rewards.emplace_back(key, reward.value("amount", 0LL));
    else
      rewards.emplace_back(fallbackItem, fallbackAmount);
  }
  record.grantedRanks.push_back(rank);
  user[RankRule::rankAttribute] = RankRule::ToJson(record);
  return rewards;
}

}  // namespace

// A user without a readable rank record gets the defaults, and stored values are raised to at
// least rank 1 and 0 XP, so the table lookups start from a valid rank.
RankRule::RankRecord RankRule::ReadRecord(const Json& user) {
  RankRecord record;
  const auto found = user.find(rankAttribute);
  if (found == user.end() || !found->is_object()) return record;
  record.rank = std::max(1LL, IntegerOf(*found, "rank", 1));
  record.xp = std::max(0LL, IntegerOf(*found, "XP", 0));
  record.totalXP = IntegerOf(*found, "totalXP", record.totalXP);
  const auto granted = found->find("grantedRanks");
  if (granted != found->end() && granted->is_array()) record.grantedRanks = *granted;
  return record;
}

// These names must stay the same as those ReadRecord looks up, or stored progress would read as
// defaults.
Json RankRule::ToJson(const RankRecord& record) {
  Json json = Json::object();
  json["XP"] = record.xp;
  json["rank"] = record.rank;
  json["totalXP"] = record.totalXP;
  json["grantedRanks"] = record.grantedRanks;
  return json;
}

// Raises the rank as often as the gain allows. With requirements of 100 and 150, rank 1 at 80 XP
// and a gain of 50, the first 20 fill rank 1 and the other 30 become the XP of rank 2.
void RankRule::AddXP(RankRecord& record, long long gain, const nlohmann::json& ranks) {
  const long long maxRank = static_cast<long long>(ranks.size()) + 1;
  if (record.rank >= maxRank) return;
  record.totalXP += gain;
  // Stored XP may exceed the requirement if the table has changed. Capping it keeps `left` from
  // going negative, which would otherwise add to the remaining gain.
  record.xp = std::min(record.xp, Requirement(ranks, record.rank));
  while (gain > 0) {
    const long long left = Requirement(ranks, record.rank) - record.xp;
    // A gain that exactly fills the rank moves up: with 20 left, a gain of 20 leads to the next
    // rank at 0 XP.
    if (gain < left) {
      record.xp += gain;
      gain = 0;
    } else {
      gain -= left;
      ++record.rank;
      record.xp = 0;
    }
    // At the highest rank the rest of the gain is dropped from `xp`, though `totalXP` has already
    // counted it in full.
    if (record.rank >= maxRank) break;
  }
}

ItemFunctions::Rewards RankRule::Apply(Json& user, const std::string& id, FunctionContext& context,
                                       CatalogCopy& catalog) {
  if (id.starts_with(xpPrefix))
    return ExperienceFor(user, id.substr(std::string_view(xpPrefix).size()), context, catalog);
  return RankRewardFor(user, id, context, catalog);
}

void RankRule::AddCause(ItemFunctions::RewardCauses& causes) { causes.Add(cause, &RankRule::Apply); }

}  // namespace CloudFunctions
