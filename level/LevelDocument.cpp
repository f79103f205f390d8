/*
 * Turns a level's text into a JSON tree under limits on size, nesting and members per object, and
 * gives readers helpers that demand the shape of a part. The parser drives the builder by events:
 * a start event opens a frame, keys and values go to the innermost frame, and an end event drops
 * it. Faults leave as LevelFormatError, so a caller of Parse gets a complete tree or none.
 */
#include "level/LevelDocument.h"

#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "level/LevelFormatError.h"
#include "level/LevelLimits.h"

namespace TambleEngine::Play {
namespace {

constexpr std::string_view parseWhere = "TambleEngine.Play.LevelDocument.Parse: ";

[[noreturn]] void Refuse(const std::string& message) { throw LevelFormatError(std::string(parseWhere) + message); }

// Builds the document like the library's own reader does, but checks each key
// against the others of its object as it arrives and inserts without the
// ordered map's linear search.
class Builder {
public:
  Json root;

  bool null() { return Put(Json(nullptr)); }
  bool boolean(bool value) { return Put(Json(value)); }
  bool number_integer(Json::number_integer_t value) { return Put(Json(value)); }
  bool number_unsigned(Json::number_unsigned_t value) { return Put(Json(value)); }
  bool number_float(Json::number_float_t value, const std::string&) { return Put(Json(value)); }
  bool string(std::string& value) { return Put(Json(std::move(value))); }
  bool binary(Json::binary_t& value) { return Put(Json::binary(std::move(value))); }

  // The size argument is not used; members are counted in key() as they arrive.
  bool start_object(std::size_t) {
    Open(Json::object());
    frames.back().object = true;
    return true;
  }
  bool key(std::string& name) {
    Frame& frame = frames.back();
    // Counted before the key is stored, so an object may hold exactly the maximum and the next key
    // is refused.
    if (++frame.count > LevelLimits::maxObjectMembers) {
      Refuse("An object holds more than " + std::to_string(LevelLimits::maxObjectMembers) + " members.");
    }
    if (!frame.keys.insert(name).second) Refuse("Duplicate key \"" + name + "\" in one object.");
    // One slot is enough for all depths: in {"a":{"b":1}} the inner object is inserted under "a"
    // before "b" arrives.
    pendingKey = std::move(name);
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) {
    Open(Json::array());
    return true;
  }
  bool end_array() { return Close(); }
  // Refuse does not return, so no result is needed here.
  bool parse_error(std::size_t, const std::string&, const Json::exception& error) {
    Refuse(std::string("The document is not valid JSON: ") + error.what());
  }

private:
  struct Frame {
    // Points into the parent's own storage. It stays valid because a parent receives no further
    // element until this frame is closed, so nothing moves the container while it is being filled.
    Json* container = nullptr;
    bool object = false;
    std::size_t count = 0;
    std::unordered_set<std::string> keys;
  };

  // Returns the value's place in the tree, which Open keeps as the new frame's container. With no
  // frame open, the value is the root.
  Json* Insert(Json value) {
    if (frames.empty()) {
      root = std::move(value);
      return &root;
    }
    Json& parent = *frames.back().container;
    if (parent.is_array()) {
      auto& array = parent.get_ref<Json::array_t&>();
      array.push_back(std::move(value));
      return &array.back();
    }
    // Appending without a search is right only because key() has already refused duplicates.
    auto& object = parent.get_ref<Json::object_t&>();
    object.emplace_back(std::move(pendingKey), std::move(value));
    return &object.back().second;
  }
  bool Put(Json value) {
    Insert(std::move(value));
    return true;
  }
  void Open(Json container) {
    // Tested before the new frame is added: with a limit of 3, three nested containers open and
    // the fourth is refused. Plain values do not count.
    if (static_cast<int>(frames.size()) >= LevelLimits::maxDepth) {
      Refuse("Nesting deeper than " + std::to_string(LevelLimits::maxDepth) + " levels.");
    }
    Frame frame;
    // Inserted before the frame is pushed, while frames.back() is still the parent.
    frame.container = Insert(std::move(container));
    frames.push_back(std::move(frame));
  }
  bool Close() {
    frames.pop_back();
    return true;
  }

  std::vector<Frame> frames;
  std::string pendingKey;
};

}  // namespace

Json LevelDocument::Parse(std::string_view text) {
  // Tested before parsing, so an oversized text builds no tree at all.
  if (text.size() > LevelLimits::maxDocumentBytes) {
    Refuse("The document has " + std::to_string(text.size()) + " bytes, more than the " +
           std::to_string(LevelLimits::maxDocumentBytes) + " allowed.");
  }
  Builder builder;
  if (!Json::sax_parse(text, &builder)) Refuse("The document is not valid JSON.");
  // A member is not moved on return by itself; without the move the whole tree would be copied.
  return std::move(builder.root);
}

void LevelDocument::RequireObject(const Json& token, std::string_view where, std::string_view what) {
  if (!token.is_object()) throw LevelFormatError(std::string(where) + ": " + std::string(what) + " is not an object.");
}

void LevelDocument::RequireArray(const Json& token, std::string_view where, std::string_view what) {
  if (!token.is_array()) throw LevelFormatError(std::string(where) + ": " + std::string(what) + " is not an array.");
}

// An absent key gives null, but a key with another type throws, even when its value is null. The
// result points into the token and lives no longer than it.
const Json* LevelDocument::OptionalObject(const Json& token, std::string_view key, std::string_view where) {
  if (!token.is_object()) return nullptr;
  const auto found = token.find(key);
  if (found == token.end()) return nullptr;
  RequireObject(*found, where, "\"" + std::string(key) + "\"");
  return &*found;
}

// An empty array is present, so it gives a pointer and not null.
const Json* LevelDocument::OptionalArray(const Json& token, std::string_view key, std::string_view where) {
  if (!token.is_object()) return nullptr;
  const auto found = token.find(key);
  if (found == token.end()) return nullptr;
  RequireArray(*found, where, "\"" + std::string(key) + "\"");
  return &*found;
}

// Fills gaps only, and only at the top level: written {"a":1} with stored {"a":2,"b":3} becomes
// {"a":1,"b":3}. When the stored part carries "none", the written one stays as it is.
void LevelDocument::KeepStoredEnginePart(Json& written, const Json& stored) {
  if (!written.is_object() || !stored.is_object() || stored.contains("none")) return;
  written.erase("none");
  for (const auto& [key, value] : stored.items()) {
    if (!written.contains(key)) written[key] = value;
  }
}

}  // namespace TambleEngine::Play
