/*
 * Keeps the player's item in the user table from first login to deletion. Login reads the item,
 * creates or completes it when needed, and builds the reply from a plain copy with the internal
 * fields taken out. Renaming and deletion work on the same item, with its key built from the
 * caller's identity and not from the payload. The conditions on the writes guard against another
 * request changing the item in between. The text checks at the end decide which names, offsets and
 * versions are accepted.
 */
#include "cloud_functions/UserFunctions.h"

#include <nlohmann/json.hpp>

#include "cloud_functions/DailyLevelRecord.h"
#include "cloud_functions/PlainValues.h"
#include "cloud_functions/Requests.h"

namespace CloudFunctions::UserFunctions {
namespace {

using Platform::Cloud::CloudResult;
using Platform::Cloud::FunctionContext;
using Platform::Cloud::Nothing;
using Platform::Cloud::StorageService;
using Platform::Cloud::TableService;
using Json = nlohmann::ordered_json;
using Typed = TableService::AttributeValue;

TableService::Item UserKey(const std::string& id) { return {{"userID", Typed{{"S", id}}}}; }

// A read failure throws instead of returning nothing, because Login would take an empty result for
// a new player. The local is filled by the callback, so this relies on the reply arriving before
// Get returns.
std::optional<TableService::Item> ReadUser(FunctionContext& context) {
  std::optional<TableService::Item> item;
  TableService::GetItem get{usersTable, UserKey(context.callerId), "", {}};
  context.table.Get(get, [&](const CloudResult<TableService::Item>& result) {
    if (!result.Ok()) throw std::runtime_error("the user table cannot be read: " + result.error.message);
    if (!result.value->empty()) item = *result.value;
  });
  return item;
}

// The single source of a new player's fields, used both to create an item and to fill up an
// incomplete one. A field added here therefore reaches both kinds of new player.
TableService::Item DefaultUser(FunctionContext& context, const std::map<std::string, long long>& allocations) {
  Json inventory = Json::object();
  for (const auto& [key, amount] : allocations) inventory[key] = amount;
  const Json plain = {
      {"userID", context.callerId}, {"username", placeholderName}, {"inventory", inventory},        {"progress", 0},
      {"creations", Json::array()}, {"likes", Json::array()},      {"achievements", Json::object()}};
  TableService::Item item;
  for (const auto& [name, value] : plain.items()) item[name] = ToTyped(value);
  return item;
}

TableService::Item NewUser(FunctionContext& context, const std::map<std::string, long long>& allocations) {
  const TableService::Item item = DefaultUser(context, allocations);
  // A second device of one identity logging in at the same moment must not overwrite the first's item.
  TableService::PutItem put{usersTable, item, {"", "attribute_not_exists(#id)", {{"#id", "userID"}}, {}}};
  // When the condition fails this throws, so the login that came second ends with an error and not
  // with a reply built from an item that was never stored.
  context.table.Put(put, [](const CloudResult<Nothing>& result) {
    if (!result.Ok()) throw std::runtime_error("the new user cannot be stored: " + result.error.message);
  });
  return item;
}

// An item that other functions made before the identity's first login (a
// publish adds to "creations") gets the fields a new player starts with,
// keeping what it holds.
TableService::Item CompleteUser(FunctionContext& context, TableService::Item item,
                                const std::map<std::string, long long>& allocations) {
  // emplace does nothing for a name already present. An item holding "userID" and a filled
  // "creations" keeps both and gains the username, inventory and other defaults.
  for (auto& [name, value] : DefaultUser(context, allocations)) item.emplace(name, std::move(value));
  // The whole item is written back, so the condition requires that the row still exists and has
  // not been given a username since it was read. Otherwise this write could undo a completion done
  // by another login.
  TableService::PutItem put{usersTable,
                            item,
                            {"", "attribute_exists(#id) AND attribute_not_exists(#name)",
                             {{"#id", "userID"}, {"#name", "username"}},
                             {}}};
  context.table.Put(put, [](const CloudResult<Nothing>& result) {
    if (!result.Ok()) throw std::runtime_error("the user cannot be completed: " + result.error.message);
  });
  return item;
}

std::string Login(const std::string& payload, FunctionContext& context, CatalogCopy& catalog) {
  const Json request = ParseObject(payload);
  // The offset and the version are only checked for their form; neither value is used further in
  // this method.
  if (!IsUtcOffset(TextMember(request, "utcOffset")))
    throw FunctionError("Invalid request: \"utcOffset\" must be a whole number of hours from -12 to 14.");
  if (!IsDottedVersion(TextMember(request, "kqVersion")))
    throw FunctionError("Invalid request: \"kqVersion\" must be a dotted version.");
  auto item = ReadUser(context);
  // The username marks a finished item. A row that has none, made by another function before the
  // first login, still counts as a new player.
  const bool isNew = !item || !item->contains("username");
  if (!item)
    item = NewUser(context, catalog.InitialAllocations(context));
  else if (isNew)
    item = CompleteUser(context, std::move(*item), catalog.InitialAllocations(context));
  Json userData = ToPlain(*item);
  // Has to run before the erasures below, while the copy still holds the user's ID and the stored
  // record of the day.
  const Json dailyLevels = DailyLevelRecord::ForLogin(userData, context, catalog);
  userData.erase("userID");
  // The day's record travels in "events"; the client never holds it as its own data.
  userData.erase(DailyLevelRecord::attribute);
  Json reply = Json::object();
  reply["events"] = {{"newUser", isNew ? 1 : 0}, {"dailyLevels", dailyLevels}};
  reply["userData"] = std::move(userData);
  reply["catalogVersion"] = catalog.Version(context);
  return reply.dump();
}

std::string UpdateUsername(const std::string& payload, FunctionContext& context) {
  const std::string name = TextMember(ParseObject(payload), "username");
  if (const auto refusal = NameRefusal(name); !refusal.empty()) throw FunctionError("Invalid username: " + refusal);
  TableService::UpdateItem update;
  update.tableName = usersTable;
  update.key = UserKey(context.callerId);
  // An update creates a missing item by default, so the condition is what keeps a rename from
  // leaving a row with nothing but a key and a name.
  update.expressions = {"SET #name = :name",
                        "attribute_exists(#id)",
                        {{"#name", "username"}, {"#id", "userID"}},
                        {{":name", Typed{{"S", name}}}}};
  bool stored = false;
  context.table.Update(update, [&](const CloudResult<TableService::Item>& result) { stored = result.Ok(); });
  if (!stored) throw FunctionError("Invalid username: the user does not exist.");
  return Json{{"username", name}}.dump();
}

// The caller's published levels and their thumbnails, from the keys the user
// item lists; only keys under the caller's own folder are touched.
void DeleteLevels(FunctionContext& context, const TableService::Item& item) {
  const auto creations = item.find("creations");
  if (creations == item.end()) return;
  const Json keys = ToPlain(creations->second);
  if (!keys.is_array()) return;
  // The trailing slash matters: without it, the folder of caller "p1" would also match the keys of
  // a caller "p12".
  const std::string folder = "levels/" + context.callerId + "/";
  for (const auto& key : keys) {
    if (!key.is_string()) continue;
    const std::string level = key.get<std::string>();
    if (!level.starts_with(folder) || !level.ends_with(".lvl")) continue;
    // For "levels/p1/x7.lvl" the length is 16 - 10 - 4 = 2, giving "x7" and the thumbnail
    // "thumbnails/p1/x7.jpg". The prefix and suffix tests above cannot overlap, since one ends in
    // a slash and the other has none, so the subtraction cannot wrap around.
    const std::string reference = level.substr(folder.size(), level.size() - folder.size() - 4);
    for (const std::string& object : {level, "thumbnails/" + context.callerId + "/" + reference + ".jpg"}) {
      context.storage.Delete("", object, {});
      context.Log("Deleted " + object);
    }
  }
}

// The order matters: the levels go before the item, because the item holds the list of their keys,
// and the account goes last, so a failure to remove the item leaves the identity in place for
// another attempt. Leaving out "deleteLevels" keeps the levels.
std::string DeleteUser(const std::string& payload, FunctionContext& context) {
  const Json request = ParseObject(payload);
  if (TextMember(request, "userID") != context.callerId)
    throw FunctionError("Access denied: a player can only delete their own account.");
  const auto deleteLevels = request.find("deleteLevels");
  if (deleteLevels != request.end() && !deleteLevels->is_boolean())
    throw FunctionError("Invalid request: \"deleteLevels\" must be true or false.");
  // Checked before the first deletion, so that a context without accounts does not lose the
  // player's data halfway through.
  if (!context.accounts) throw std::runtime_error("accounts cannot be deleted here");
  if (const auto item = ReadUser(context)) {
    if (deleteLevels != request.end() && deleteLevels->get<bool>()) DeleteLevels(context, *item);
    context.table.Delete({usersTable, UserKey(context.callerId), {}}, [](const CloudResult<Nothing>& result) {
      if (!result.Ok()) throw std::runtime_error("the user cannot be removed: " + result.error.message);
    });
  }
  // Runs even when there is no user item, so an identity that never logged in can be deleted too.
  context.accounts->DeleteAccount(context.callerId);
  return "true";
}

// The number of code points of valid UTF-8 text; none when it is not valid
// or holds a control character.
std::optional<int> PlainCharacters(std::string_view text) {
  int count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The leading bits of the first byte give the length of the sequence. A continuation byte or
    // an invalid lead gives 0, which is refused before it could stall the loop.
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    if (length == 0 || i + length > text.size()) return std::nullopt;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for two, three or four
    // bytes. For C3 A9 this gives 3, and the loop below makes (3 << 6) | 0x29 = 0xE9.
    char32_t point = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next >> 6) != 0x2) return std::nullopt;
      point = (point << 6) | (next & 0x3F);
    }
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // The table holds the smallest code point each length may encode, which refuses overlong
    // forms: C0 AF would decode to 0x2F, below 0x80. Surrogates and values past the end of Unicode
    // are refused as well.
    if (point < smallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return std::nullopt;
    // Covers both control ranges, the delete character and the Unicode line and paragraph
    // separators, which would break a name over several lines.
    if (point < 0x20 || (point >= 0x7F && point < 0xA0) || point == 0x2028 || point == 0x2029) return std::nullopt;
    i += length;
  }
  return count;
}

}  // namespace

// An empty result means the name is accepted. The length counts code points and not bytes, so four
// two-byte letters are long enough. The text check comes first because the count exists only for
// valid text.
std::string NameRefusal(std::string_view name) {
  const auto characters = PlainCharacters(name);
  if (!characters) return "control characters and invalid text are not allowed.";
  if (*characters < minNameLength || *characters > maxNameLength) return "it must be 4 to 15 characters long.";
  if (name.find_first_of("<>") != std::string_view::npos) return "\"<\" and \">\" are not allowed.";
  return {};
}

// "-12", "0" and "14" pass, while "+2", "15" and "-13" do not. The limit of two digits keeps stoi
// within range, and "-0" is accepted as zero.
bool IsUtcOffset(std::string_view text) {
  std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
  if (digits.empty() || digits.size() > 2) return false;
  for (const char c : digits)
    if (c < '0' || c > '9') return false;
  const int hours = std::stoi(std::string(digits)) * (text.starts_with('-') ? -1 : 1);
  return hours >= -12 && hours <= 14;
}

// "0.1.0" and a plain "7" pass; "1..2" and "1." do not. Refusing a leading dot up front is also
// what keeps the look at the previous character inside the text.
bool IsDottedVersion(std::string_view text) {
  if (text.empty() || text.size() > 32 || text.front() == '.' || text.back() == '.') return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '.' && text[i - 1] == '.') return false;
    if (text[i] != '.' && (text[i] < '0' || text[i] > '9')) return false;
  }
  return true;
}

void Register(FunctionRegistry& registry, std::shared_ptr<CatalogCopy> catalog) {
  // The lambda holds its own shared pointer, so the catalog lives at least as long as the
  // registered function.
  registry.AddFunction("UserLogin_JS", [catalog](const std::string& payload, FunctionContext& context) {
    return Login(payload, context, *catalog);
  });
  registry.AddFunction("UpdateUsername_JS", UpdateUsername);
  registry.AddFunction("DeleteUser", DeleteUser);
}

}  // namespace CloudFunctions::UserFunctions
