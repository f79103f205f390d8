/*
 * Decides whether a client may touch a table item, an object, a queue message or a dataset,
 * answering with the reason for a refusal or with none. A privileged caller passes every public
 * check before anything else is looked at. For tables, TableKey ties the key to the caller, while
 * TableWrite compares the item before and after the change, attribute by attribute. The object
 * checks share OwnArea, which matches a key against the caller's own folders. No state is kept
 * between calls.
 */
#include "platform/cloud/local/AccessRules.h"

#include <set>

#include "platform/cloud/local/Expressions.h"

namespace Platform::Cloud::Local::AccessRules {
namespace {

// The progress flags a client may set: every single flag, or all of them.
constexpr long long definedProgressFlags = 1 | 2 | 4 | 16 | 32 | 64 | 128;
// Accepted as a whole although it has bits outside the defined flags, such as 8. Once stored it
// cannot be lowered: a change to 247, all defined flags together, would drop bits and is refused.
constexpr long long allProgress = 2147483647;

struct ObjectArea {
  const char* prefix;
  std::size_t maxBytes;
  bool ownerReads;
};
// The client may write only below its own identity in these areas.
constexpr ObjectArea ownAreas[] = {
    {"levels/", 16u << 20, true},
    {"thumbnails/", 2u << 20, true},
    {"logs/", 8u << 20, false},
};
// Areas the cloud publishes for every client to read.
constexpr const char* sharedAreas[] = {"Configs/", "Events/"};

// The key must hold userID alone, as a text value equal to the identity; a number or a second key
// attribute fails.
bool IsOwnItem(const Caller& caller, const TableService::Item& key) {
  if (key.size() != 1) return false;
  const auto id = key.find(userKey);
  return id != key.end() && id->second == Value{{"S", caller.identityId}};
}

// Finds the area whose folder for this caller holds the key, or null. For identity "id1",
// "levels/id1/a" matches, while "levels/id12/a" fails at the closing slash and "levels/id1/" fails
// because no name follows it.
const ObjectArea* OwnArea(const Caller& caller, const std::string& key) {
  for (const auto& area : ownAreas) {
    const std::string prefix = std::string(area.prefix) + caller.identityId + "/";
    if (key.starts_with(prefix) && key.size() > prefix.size()) return &area;
  }
  return nullptr;
}

Refusal CheckProgress(const Value* before, const Value* after) {
  if (!after) return before ? Refusal("progress flags may not be removed") : std::nullopt;
  const auto value = WholeNumber(*after);
  if (!value || *value < 0) return "progress must be a whole number of flags";
  if (*value != allProgress && (*value & ~definedProgressFlags) != 0) return "progress holds undefined flags";
  const auto old = before ? WholeNumber(*before) : std::optional<long long>(0);
  // Bits set before but not now block the write: 3 to 7 gives 3 & ~7 = 0 and passes, 3 to 5 leaves
  // 2 and is refused.
  if (old && (*old & ~*value) != 0) return "progress flags may not be removed";
  return std::nullopt;
}

Refusal CheckAvatar(const Value* after, const TableService::Item& stored) {
  if (!after || !after->contains("S")) return "avatarID must be a text";
  // Looks in the item as it stood before the write, so a new item has no avatar to choose. An
  // empty id reads as a list step with index -1, finds nothing and is refused.
  const Value* amount = Find(stored, {{"inventory", -1}, {after->at("S").get<std::string>(), -1}});
  const auto owned = amount ? WholeNumber(*amount) : std::nullopt;
  if (!owned || *owned <= 0) return "the avatar is not in the inventory";
  return std::nullopt;
}

}  // namespace

Refusal TableKey(const Caller& caller, const std::string& table, const TableService::Item& key) {
  if (caller.privileged) return std::nullopt;
  if (table != usersTable) return "the table " + table + " belongs to the cloud";
  if (!IsOwnItem(caller, key)) return "only the caller's own item may be used";
  return std::nullopt;
}

Refusal TableWrite(const Caller& caller, const std::optional<TableService::Item>& before,
                   const std::optional<TableService::Item>& after) {
  if (caller.privileged) return std::nullopt;
  if (!after) return "a client may not delete its item";
  const TableService::Item empty;
  const TableService::Item& old = before ? *before : empty;
  // Names from both sides are gathered so that an attribute missing from the new item is checked
  // as a removal.
  std::set<std::string> names;
  for (const auto& [name, value] : old) names.insert(name);
  for (const auto& [name, value] : *after) names.insert(name);
  for (const std::string& name : names) {
    const auto was = old.find(name);
    const auto now = after->find(name);
    const Value* oldValue = was == old.end() ? nullptr : &was->second;
    const Value* newValue = now == after->end() ? nullptr : &now->second;
    // Lets a client write back an item that still carries the cloud's attributes, as long as their
    // values are unchanged.
    if (oldValue && newValue && *oldValue == *newValue) continue;
    if (name == userKey && !oldValue) continue;  // the key of a new item
    Refusal refusal;
    if (name == "progress")
      refusal = CheckProgress(oldValue, newValue);
    else if (name == "avatarID")
      refusal = CheckAvatar(newValue, old);
    else
      refusal = "the attribute " + name + " is written only by the cloud";
    if (refusal) return refusal;
  }
  return std::nullopt;
}

Refusal BatchRead(const Caller& caller, const std::string& table, const TableService::KeysAndProjection& request) {
  if (caller.privileged) return std::nullopt;
  if (table != usersTable) return "the table " + table + " belongs to the cloud";
  bool othersNamed = false;
  // One foreign key puts the whole request, own items included, under the projection limits below.
  for (const auto& key : request.keys) othersNamed = othersNamed || !IsOwnItem(caller, key);
  if (!othersNamed) return std::nullopt;
  if (request.projectionExpression.empty()) return "other players' items may be read only for their public names";
  static const std::set<std::string> publicNames = {"userID", "avatarID", "username"};
  for (const Path& path : ParseProjection(request.projectionExpression, request.names)) {
    // Only a single-step path can pass; a step further into a public name is refused too.
    if (path.size() != 1 || !publicNames.count(path.front().name))
      return "other players' " + PathText(path) + " may not be read";
  }
  return std::nullopt;
}

Refusal ObjectPut(const Caller& caller, const std::string& key, std::size_t size) {
  if (caller.privileged) return std::nullopt;
  const ObjectArea* area = OwnArea(caller, key);
  if (!area) return "a client may store objects only under its own levels, thumbnails and logs";
  if (size > area->maxBytes) return "the object is larger than its area allows";
  return std::nullopt;
}

Refusal ObjectRead(const Caller& caller, const std::string& key, bool isPublic) {
  if (caller.privileged) return std::nullopt;
  // Comes before the public test, so a log stays refused even when it is marked public.
  if (key.starts_with("logs/")) return "logs are not readable by clients";
  if (isPublic) return std::nullopt;
  for (const char* shared : sharedAreas)
    if (key.starts_with(shared)) return std::nullopt;
  const ObjectArea* area = OwnArea(caller, key);
  if (area && area->ownerReads) return std::nullopt;
  return "the object is not public";
}

Refusal ObjectDelete(const Caller& caller, const std::string& key) {
  if (caller.privileged || OwnArea(caller, key)) return std::nullopt;
  return "a client may delete only its own objects";
}

Refusal Message(const Caller& caller, const QueueService::Message& message) {
  if (caller.privileged) return std::nullopt;
  const auto sender = message.stringAttributes.find("cognitoid");
  // A message without the attribute is refused just like one that names somebody else.
  if (sender == message.stringAttributes.end() || sender->second != caller.identityId)
    return "the message's cognitoid is not the caller";
  if (message.body.size() > static_cast<std::size_t>(maxMessageBytes)) return "the message body is too large";
  return std::nullopt;
}

Refusal Dataset(const Caller& caller, const std::string& identityId) {
  if (caller.privileged || identityId == caller.identityId) return std::nullopt;
  return "only the caller's own datasets may be used";
}

}  // namespace Platform::Cloud::Local::AccessRules
