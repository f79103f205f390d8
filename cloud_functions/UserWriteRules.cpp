/*
 * Judges a client's write to a user row by comparing the row before and after it. Both states
 * become plain JSON; a changed avatar is looked up in the catalog, and newly set progress bits
 * must be open to the client or granted by catalog records the player holds. Register attaches
 * this to the users' table and shares the catalog copy with the stored check. An empty result lets
 * the write pass, a text refuses it.
 */
#include "cloud_functions/UserWriteRules.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "cloud_functions/PlainValues.h"
#include "cloud_functions/UserFunctions.h"

namespace CloudFunctions::UserWriteRules {
namespace {

using Platform::Cloud::FunctionContext;
using Platform::Cloud::TableService;
using Json = nlohmann::ordered_json;

Json Plain(const TableService::Item* item) { return item ? ToPlain(*item) : Json::object(); }

// A missing or non-integer value counts as no flags set.
long long Flags(const Json& user) {
  const auto found = user.find("progress");
  return found != user.end() && found->is_number_integer() ? found->get<long long>() : 0;
}

bool Owns(const Json& user, const std::string& key) {
  const auto inventory = user.find("inventory");
  if (inventory == user.end() || !inventory->is_object()) return false;
  const auto amount = inventory->find(key);
  // An inventory entry with amount 0 does not count as owned.
  return amount != inventory->end() && amount->is_number() && amount->get<double>() > 0;
}

bool IsAvatar(const nlohmann::json& record) {
  const auto tags = record.find("Tags");
  return tags != record.end() && tags->is_array() && std::find(tags->begin(), tags->end(), "Avatar") != tags->end();
}

// The flags a record's item grants: its "CustomData" "progress" numbers.
long long GrantedFlags(const nlohmann::json& record) {
  const auto custom = record.find("CustomData");
  if (custom == record.end() || !custom->is_object()) return 0;
  const auto progress = custom->find("progress");
  if (progress == custom->end()) return 0;
  long long flags = 0;
  const auto add = [&flags](const nlohmann::json& value) {
    // Negative numbers are skipped because their high bits are set and would grant flags the
    // record never names.
    if (value.is_number_integer() && value.get<long long>() > 0) flags |= value.get<long long>();
  };
  if (progress->is_array()) {
    for (const auto& value : *progress) add(value);
  } else {
    add(*progress);
  }
  return flags;
}

}  // namespace

std::optional<std::string> Check(const TableService::Item* before, const TableService::Item& after,
                                 FunctionContext& context, CatalogCopy& catalog) {
  const Json old = Plain(before);
  const Json now = ToPlain(after);

  const std::string avatar = TextOr(now, "avatarID");
  // An unchanged avatar is not looked up again, so other attributes can still be written after its
  // item has left the catalog. Clearing the avatar passes as well.
  if (!avatar.empty() && avatar != TextOr(old, "avatarID")) {
    const auto record = catalog.Record(context, avatar);
    if (!record || !IsAvatar(*record)) return "avatarID must name an avatar item";
  }

  // Only bits that are newly set and not open to the client remain; clearing a flag is never
  // counted. With 4 stored and 100 (4 + 32 + 64) written, 4 is old and 32 is a client flag, so 64
  // is left to be earned.
  const long long added = Flags(now) & ~Flags(old) & ~clientFlags;
  if (added == 0) return std::nullopt;
  long long held = 0;  // the flags the player's progress items grant
  for (const auto& [key, record] : catalog.Records(context)) {
    // The inventory is the cloud's: the access rules keep a client from changing it.
    if (Owns(old, key)) held |= GrantedFlags(record);
  }
  // Every remaining bit must be covered: with 64 and 512 added and only 64 held, 512 is left and
  // the write is refused.
  if ((added & ~held) != 0) return "progress flags the player has not earned";
  return std::nullopt;
}

void Register(FunctionRegistry& registry, std::shared_ptr<CatalogCopy> catalog) {
  registry.AddWriteCheck(UserFunctions::usersTable,
                         [catalog](const TableService::Item* before, const TableService::Item& after,
                                   FunctionContext& context) { return Check(before, after, context, *catalog); });
}

}  // namespace CloudFunctions::UserWriteRules
