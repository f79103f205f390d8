/*
 * Decides whether a player has earned a story chapter's reward and returns what to grant. Apply
 * finds the chapter in the catalog, checks the player's star ledger against its levels, then
 * converts its rewards into key and amount pairs. It only reads the user item, so paying and
 * remembering the payment are left to the code that calls the registered cause.
 */
#include "cloud_functions/ChapterRewardRule.h"

namespace CloudFunctions {
namespace {

using Json = ItemFunctions::Json;

// Gives null for a missing member and for a value that is not an object, so lookups can be chained
// over malformed data. The pointer refers into the object passed in, which must stay alive.
const Json* Member(const Json& object, const char* name) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(name);
  return found == object.end() ? nullptr : &*found;
}

}  // namespace

ItemFunctions::Rewards ChapterRewardRule::Apply(const Json& user, const std::string& id,
                                                Platform::Cloud::FunctionContext& context, CatalogCopy& catalog) {
  const auto record = catalog.Record(context, storyRecord);
  // Going through text turns the catalog's JSON value into the Json type used here. Without a
  // record the value is null, the lookups below find nothing, and the call ends in the "no story
  // chapter" refusal.
  const Json story = record ? Json::parse(record->dump()) : Json();
  const Json* data = Member(story, "CustomData");
  const Json* chapters = data ? Member(*data, "chapters") : nullptr;
  const Json* chapter = nullptr;
  if (chapters && chapters->is_array())
    for (const auto& candidate : *chapters)
      if (const Json* name = Member(candidate, "chaptername"); name && *name == id) chapter = &candidate;
  if (!chapter) throw FunctionError("Refused: no story chapter \"" + id + "\".");
  const Json* rewards = Member(*chapter, "rewards");
  const Json* levels = Member(*chapter, "levels");
  if (!rewards || !rewards->is_array() || rewards->empty()) throw FunctionError("Refused: the chapter has no reward.");
  if (!levels || !levels->is_array()) throw FunctionError("Refused: the chapter has no levels.");

  const Json* ledger = Member(user, "levelStars");
  for (const auto& level : *levels) {
    const Json* uuid = Member(level, "uuid");
    // Stays null when the level has no text uuid or the user has no ledger, and both are refused
    // below. Stars are stored as digits: "13" counts as beaten, "23" does not, since it lacks star
    // 1.
    const Json* stars =
        uuid && uuid->is_string() && ledger ? Member(*ledger, uuid->get<std::string>().c_str()) : nullptr;
    if (!stars || !stars->is_string() || stars->get<std::string>().find('1') == std::string::npos)
      throw FunctionError("Refused: a level of the chapter is not beaten.");
  }
  ItemFunctions::Rewards granted;
  // One malformed reward refuses the whole grant, so a chapter is never paid in part.
  for (const auto& reward : *rewards) {
    const Json* key = Member(reward, "id");
    const Json* amount = Member(reward, "amount");
    if (!key || !key->is_string() || !amount || !amount->is_number_integer())
      throw FunctionError(ItemFunctions::rewardRefusal);
    granted.emplace_back(key->get<std::string>(), amount->get<long long>());
  }
  return granted;
}

void ChapterRewardRule::AddCause(ItemFunctions::RewardCauses& causes) {
  causes.Add(cause, [](Json& user, const std::string& id, Platform::Cloud::FunctionContext& context,
                       CatalogCopy& catalog) { return Apply(user, id, context, catalog); });
}

}  // namespace CloudFunctions
