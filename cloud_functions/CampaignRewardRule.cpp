/*
 * Decides what a campaign claim pays, either for a whole group (an id starting with groupPrefix)
 * or for stars on one level ("<level>#<stars>"). Levels are looked up in the catalog's groups
 * first and then in the story chapters. The user's ledger of stars makes sure that a star pays
 * once: a level claim adds to it, and a group claim reads it to see that the levels are beaten.
 * Apply changes the user record only in memory, and refusals leave as FunctionError.
 */
#include "cloud_functions/CampaignRewardRule.h"

#include <string_view>

#include "cloud_functions/LevelRewardRule.h"
#include "cloud_functions/PlainValues.h"
#include "cloud_functions/PlaySessions.h"

namespace CloudFunctions {
namespace {

using Json = ItemFunctions::Json;
// Maps a level's uuid to the star digits already rewarded, such as "13". A '1' in the text means
// the level has been won.
constexpr const char* ledgerAttribute = "levelStars";

// The groups of the cloud's catalog copy; none without the record.
Json Groups(Platform::Cloud::FunctionContext& context, CatalogCopy& catalog) {
  const auto record = catalog.Record(context, CampaignRewardRule::groupsRecord);
  if (!record || !record->contains("CustomData") || !(*record)["CustomData"].is_object()) return Json::array();
  // value returns an nlohmann::json, which is carried over to this file's Json type through its
  // text. Anything other than an array ends as an empty list, so callers can iterate without
  // checking.
  const Json groups = Json::parse((*record)["CustomData"].value("groups", nlohmann::json::array()).dump());
  return groups.is_array() ? groups : Json::array();
}

Json Levels(const Json& group) {
  const auto levels = group.find("levels");
  return levels != group.end() && levels->is_array() ? *levels : Json::array();
}

// Rewards of a {"id", "amount"} entry; refused when it is not readable.
void AddReward(ItemFunctions::Rewards& rewards, const Json& reward) {
  const std::string key = reward.is_object() ? TextOr(reward, "id") : std::string();
  const auto amount = reward.is_object() ? reward.find("amount") : reward.end();
  if (key.empty() || amount == reward.end() || !amount->is_number_integer())
    throw FunctionError(ItemFunctions::rewardRefusal);
  rewards.emplace_back(key, amount->get<long long>());
}

// Uses the first group of the given type. Each level it lists needs a '1' in the ledger, and the
// first one without it refuses the claim.
ItemFunctions::Rewards GroupReward(const Json& ledger, const std::string& type, const Json& groups) {
  for (const auto& group : groups) {
    if (!group.is_object() || TextOr(group, "type") != type) continue;
    for (const auto& level : Levels(group)) {
      const std::string uuid = level.is_object() ? TextOr(level, "uuid") : std::string();
      if (uuid.empty() || TextOr(ledger, uuid.c_str()).find('1') == std::string::npos)
        throw FunctionError("Refused: not every level of the group " + type + " is beaten.");
    }
    ItemFunctions::Rewards rewards;
    // A group without a reward passes null here, which AddReward refuses, so the claim fails
    // rather than paying nothing.
    AddReward(rewards, group.value("reward", Json()));
    return rewards;
  }
  throw FunctionError("Refused: no campaign group " + type + ".");
}

// The story's chapters as groups of levels: the cloud's own story levels
// are campaign content, paid from the catalog record "STORYMODE".
Json StoryChapters(Platform::Cloud::FunctionContext& context, CatalogCopy& catalog) {
  const auto record = catalog.Record(context, CampaignRewardRule::storyRecord);
  if (!record || !record->contains("CustomData") || !(*record)["CustomData"].is_object()) return Json::array();
  const Json chapters = Json::parse((*record)["CustomData"].value("chapters", nlohmann::json::array()).dump());
  return chapters.is_array() ? chapters : Json::array();
}

// The level's record in the groups (a bare key is read too), or none.
std::optional<Json> FindLevel(const Json& groups, const std::string& uuid) {
  for (const auto& group : groups) {
    if (!group.is_object()) continue;
    for (const auto& level : Levels(group)) {
      if (level.is_object() && TextOr(level, "uuid") == uuid) return level;
      // A bare key is wrapped into an object so that callers get one shape. It has no "rewards",
      // so such a level pays only coins.
      if (level.is_string() && level.get<std::string>() == uuid) return Json{{"uuid", uuid}};
    }
  }
  return std::nullopt;
}

std::optional<Json> FindCampaignLevel(Platform::Cloud::FunctionContext& context, CatalogCopy& catalog,
                                      const Json& groups, const std::string& uuid) {
  // The story record is read only when the groups do not have the level.
  if (auto level = FindLevel(groups, uuid)) return level;
  return FindLevel(StoryChapters(context, catalog), uuid);
}

}  // namespace

bool CampaignRewardRule::IsCampaignLevel(Platform::Cloud::FunctionContext& context, CatalogCopy& catalog,
                                         const std::string& uuid) {
  // An empty uuid is turned away before the catalog is read.
  return !uuid.empty() && FindCampaignLevel(context, catalog, Groups(context, catalog), uuid).has_value();
}

ItemFunctions::Rewards CampaignRewardRule::Apply(Json& user, const std::string& id,
                                                 Platform::Cloud::FunctionContext& context, CatalogCopy& catalog) {
  const Json groups = Groups(context, catalog);
  // A reference into user, so the merged stars land in the caller's record. A missing or
  // unreadable ledger becomes an empty object.
  Json& ledger = user[ledgerAttribute];
  if (!ledger.is_object()) ledger = Json::object();
  if (id.starts_with(groupPrefix)) return GroupReward(ledger, id.substr(std::string_view(groupPrefix).size()), groups);

  // Splits at the last '#', so a level key may contain one itself: "a#b#12" is level "a#b" with
  // stars "12". A separator at position 0 would mean an empty level key.
  const auto separator = id.rfind('#');
  if (separator == std::string::npos || separator == 0)
    throw FunctionError("Invalid request: \"id\" must be \"<level>#<stars>\".");
  const std::string uuid = id.substr(0, separator);
  const std::string stars = id.substr(separator + 1);
  if (!LevelRewardRule::IsStarsText(stars))
    throw FunctionError("Invalid request: the stars must be digits of \"123\" in order.");
  if (stars.find('1') == std::string::npos) throw FunctionError("Refused: a level is only won with its first star.");
  const auto level = FindCampaignLevel(context, catalog, groups, uuid);
  if (!level) throw FunctionError("Refused: \"" + uuid + "\" is no campaign level.");
  // Comes after the checks of the id and the level, so a malformed or unknown claim never reaches
  // the play session, and before the ledger is changed.
  PlaySessions::Claim(context, uuid, cause, &catalog);

  const std::string owned = TextOr(ledger, uuid.c_str());
  std::string merged;
  long long fresh = 0;
  // Walking "123" in order keeps the merged digits sorted and free of duplicates. Owned "13" with
  // a claim of "12" merges to "123" with one fresh star, as the 1 was already paid.
  for (const char star : std::string_view("123")) {
    const bool had = owned.find(star) != std::string::npos;
    if (had || stars.find(star) != std::string::npos) merged += star;
    if (!had && stars.find(star) != std::string::npos) ++fresh;
  }
  if (fresh == 0) throw FunctionError("Refused: these stars were already rewarded.");
  const bool firstWin = owned.find('1') == std::string::npos;
  ledger[uuid] = merged;

  // The first win adds one extra share of coins. Claiming "12" on a new level pays 3 *
  // coinsPerStar, and adding the third star later pays 1 * coinsPerStar.
  ItemFunctions::Rewards rewards{
      {LevelRewardRule::coinKey, LevelRewardRule::coinsPerStar * (fresh + (firstWin ? 1 : 0))}};
  // The level's own rewards belong to the first win alone, so later stars bring just coins.
  if (firstWin && level->contains("rewards") && (*level)["rewards"].is_array())
    for (const auto& reward : (*level)["rewards"]) AddReward(rewards, reward);
  return rewards;
}

// Registers Apply under the same cause that it passes to PlaySessions::Claim.
void CampaignRewardRule::AddCause(ItemFunctions::RewardCauses& causes) {
  causes.Add(cause, [](Json& user, const std::string& id, Platform::Cloud::FunctionContext& context,
                       CatalogCopy& catalog) { return Apply(user, id, context, catalog); });
}

}  // namespace CloudFunctions
