/*
 * Moves values, blobs and resource lists between JSON documents and the project model. Blobs live
 * in a BinaryCollection and the JSON holds only an index and length pointing to them, so a
 * document is readable only with its own collection. Member is the common lookup and reports a
 * missing member by the address of one shared value. The list loaders resolve the identifier to a
 * class, check that the list is an array, then turn each entry into a real resource or a
 * placeholder.
 */
#include "foundation/JUtility.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/Debug.h"
#include "foundation/IProjectResources.h"

namespace TambleEngine::Utility {
namespace {

std::optional<std::type_index> LookUpType(IProjectResources& project, const std::string& identifier) {
  auto type = project.IdentifierToType(identifier, project.IsEditProject());
  if (!type) Debug::Log("TambleEngine.Utility.JUtility.JsonToResource: Could not get resource type from " + identifier);
  return type;
}

// A value outside 32 bits must not wrap into a valid range: it becomes the
// largest value, which no collection can satisfy.
std::uint32_t ToRangeValue(std::int64_t value) {
  // A plain cast would turn 4294967297 into 1, a believable index or length.
  if (value < 0 || value > 0xFFFFFFFFll) return 0xFFFFFFFFu;
  return static_cast<std::uint32_t>(value);
}

// Reads the entry with the Edit flag whatever flag the load itself uses, and fills the placeholder
// before its ownership passes to the project.
void LoadDummy(const Json& entry, IProjectResources& project, BinaryCollection& collection, std::type_index type) {
  std::unique_ptr<ISerializable> dummy = project.CreateDummy();
  dummy->Deserialize(entry, collection, SerializeAttribute::Flag::Edit);
  project.AddDummy(std::move(dummy), type);
}

}  // namespace

// Callers compare the address, not the value: a member stored as JSON null is also null but lives
// elsewhere, so it counts as present.
const Json& JUtility::Absent() {
  static const Json none;
  return none;
}

// The result refers into token, or to Absent when token is no object or lacks the name, so it must
// not outlive token.
const Json& JUtility::Member(const Json& token, std::string_view name) {
  if (!token.is_object()) return Absent();
  const auto found = token.find(name);
  return found == token.end() ? Absent() : *found;
}

// If Append returns 4 for 300 bytes, the reference is {"index": 4, "length": 300}, the form
// JsonToBinary and RequireBinary read back.
Json JUtility::BinaryToJson(std::span<const std::uint8_t> bytes, BinaryCollection& collection) {
  const int index = collection.Append(bytes);
  Json reference = Json::object();
  reference["index"] = index;
  reference["length"] = bytes.size();
  return reference;
}

// Reports a missing index or length by logging and returning false, where RequireBinary throws; a
// failed range lookup also comes back as false.
bool JUtility::JsonToBinary(const Json& token, BinaryCollection& collection, std::vector<std::uint8_t>& bytes) {
  std::int64_t index = 0;
  std::int64_t length = 0;
  if (!Get(token, "index", index) || !Get(token, "length", length)) {
    Debug::LogError("TambleEngine.Utility.JUtility.JsonToBinary: Token is not a binary reference.");
    return false;
  }
  return collection.Get(ToRangeValue(index), ToRangeValue(length), bytes);
}

void JUtility::RequireBinary(const Json& token, BinaryCollection& collection, std::vector<std::uint8_t>& bytes) {
  std::int64_t index = 0;
  std::int64_t length = 0;
  // Members of the wrong kind throw here already, naming themselves.
  const bool reference = Get(token, "index", index) && Get(token, "length", length);
  if (reference && collection.Get(ToRangeValue(index), ToRangeValue(length), bytes)) return;
  constexpr std::size_t quoted = 120;
  // With the replace handler, invalid UTF-8 in the token cannot make dump throw and hide the real
  // error.
  std::string text = token.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (text.size() > quoted) text = text.substr(0, quoted) + "...";
  throw std::invalid_argument("TambleEngine.Utility.JUtility.JsonToBinary: The blob " + text +
                              (reference ? " does not fit the binary part." : " is not a binary reference."));
}

// A missing member leaves value as it was, while an explicit null is still passed to Deserialize.
void JUtility::Get(const Json& token, std::string_view name, ISerializable& value, BinaryCollection& collection) {
  const Json& member = Member(token, name);
  if (&member != &Absent()) value.Deserialize(member, collection, SerializeAttribute::Flag::Edit);
}

// Call this only inside a catch block: the bare throw below picks up the exception in flight, and
// without one the program terminates. Exceptions other than out_of_range and type_error pass
// through unchanged.
void JUtility::RethrowNamed(std::string_view name, const Json& member) {
  const auto describe = [&](const Json::exception& error) {
    std::string text = error.what();
    // Drops the library's "[json.exception...] " prefix because create adds a fresh one; otherwise
    // the message would carry it twice.
    const auto end = text.find("] ");
    if (end != std::string::npos) text.erase(0, end + 2);
    return "member \"" + std::string(name) + "\": " + text;
  };
  try {
    throw;
  } catch (const Json::out_of_range& error) {
    throw Json::out_of_range::create(error.id, describe(error), &member);
  } catch (const Json::type_error& error) {
    throw Json::type_error::create(error.id, describe(error), &member);
  }
}

void JUtility::ThrowNotANumber(const Json& value) {
  throw Json::type_error::create(302, std::string("type must be number, but is ") + value.type_name(), &value);
}

void JUtility::ThrowNamedKind(std::string_view name, const Json& member, std::string_view kind) {
  throw Json::type_error::create(
      302, "member \"" + std::string(name) + "\": type must be " + std::string(kind) + ", but is " + member.type_name(),
      &member);
}

// Null means the member is missing; a member of another kind, JSON null included, throws. The
// pointer refers into token.
const Json* JUtility::OptionalObject(const Json& token, std::string_view name) {
  const Json& member = Member(token, name);
  if (&member == &Absent()) return nullptr;
  if (!member.is_object()) ThrowNamedKind(name, member, "object");
  return &member;
}

const Json* JUtility::OptionalArray(const Json& token, std::string_view name) {
  const Json& member = Member(token, name);
  if (&member == &Absent()) return nullptr;
  if (!member.is_array()) ThrowNamedKind(name, member, "array");
  return &member;
}

void JUtility::ThrowOutOfRange(const Json& value) {
  throw Json::out_of_range::create(406, "number " + value.dump() + " is out of range for its field", &value);
}

// Needed before iterating, as the library also lets a loop run over an object's values or over
// null as an empty range, which would hide a malformed list.
void JUtility::RequireArray(const Json& token) {
  if (!token.is_array()) {
    throw Json::type_error::create(302, std::string("type must be array, but is ") + token.type_name(), &token);
  }
}

void JUtility::WarnArrayTooShort(std::size_t tokenCount, std::size_t arrayCount) {
  Debug::LogWarning("TambleEngine.Utility.JUtility.TokenToArray: Token holds " + std::to_string(tokenCount) +
                    " elements but the array only " + std::to_string(arrayCount) + "; the rest is left out.");
}

void JUtility::JsonToResource(const Json& entry, IProjectResources& project, BinaryCollection& collection,
                              std::type_index type, SerializeAttribute::Flag flag) {
  // Only the presence of the key counts, not its value.
  if (entry.is_object() && entry.contains("dummy")) {
    LoadDummy(entry, project, collection, type);
    return;
  }
  ISerializable* resource = project.CreateResource(type);
  if (resource == nullptr) {
    // The entry cannot be kept: stop the load rather than lose it silently.
    throw std::runtime_error(std::string("TambleEngine.Utility.JUtility.JsonToResource: Unable to create resource of type ") +
                             type.name() + ".");
  }
  // The project already owns the resource here, so if this throws, a partly filled resource stays
  // in it.
  resource->Deserialize(entry, collection, flag);
}

bool JUtility::JsonToResource(const Json& list, IProjectResources& project, BinaryCollection& collection,
                              const std::string& identifier, SerializeAttribute::Flag flag) {
  const auto type = LookUpType(project, identifier);
  // An unknown identifier returns before the list is looked at; an empty list of a known class
  // still returns true.
  if (!type) return false;
  RequireArray(list);
  for (const Json& entry : list) JsonToResource(entry, project, collection, *type, flag);
  return true;
}

bool JUtility::JsonToResource(const Json& list, IProjectResources& project, BinaryCollection& collection,
                              const std::string& identifier, const std::vector<std::string>& loadList,
                              SerializeAttribute::Flag flag) {
  const auto type = LookUpType(project, identifier);
  if (!type) return false;
  RequireArray(list);
  for (const Json& entry : list) {
    // Declared inside the loop so that one entry's name cannot carry over to the next.
    std::string name;
    Get(entry, "name", name);
    // Names must match exactly. A listed entry can still become a placeholder, when it carries the
    // "dummy" key; unlisted ones become placeholders regardless.
    if (std::find(loadList.begin(), loadList.end(), name) != loadList.end()) {
      JsonToResource(entry, project, collection, *type, flag);
    } else {
      LoadDummy(entry, project, collection, *type);
    }
  }
  return true;
}

int JUtility::JsonToResources(const Json& list, IProjectResources& project, BinaryCollection& collection,
                              const std::string& identifier, int startIndex, int amount,
                              SerializeAttribute::Flag flag) {
  const auto type = LookUpType(project, identifier);
  if (!type) return 0;
  RequireArray(list);
  const auto size = static_cast<std::int64_t>(list.size());
  int loaded = 0;
  // With 10 entries, startIndex 8 and amount 5, entries 8 and 9 are loaded and 2 is returned. A
  // negative start counts as 0, an amount of 0 or less loads nothing, and placeholders count as
  // loaded.
  for (std::int64_t i = std::max(startIndex, 0); i < size && loaded < amount; ++i, ++loaded) {
    JsonToResource(list[static_cast<std::size_t>(i)], project, collection, *type, flag);
  }
  return loaded;
}

}  // namespace TambleEngine::Utility
