/*
 * Turns a blueprint's two halves, JSON text and bytes, into one file and back. Write and Read both
 * start at PathOf, which admits only plain names, and both apply the same size limit. Read goes
 * from the cheapest check to the dearest: file kind and size, then text, outer JSON, the two
 * members and Base64. Each failure returns early with its reason in `error`.
 */
#include "editing/BlueprintFile.h"

#include <algorithm>
#include <system_error>

#include "editing/Base64.h"
#include "foundation/ISerializable.h"
#include "foundation/SafeText.h"
#include "level/LevelDocument.h"
#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"

namespace TambleEngine::Edit {
namespace {

// Compares plain ASCII ranges, so the locale has no say. Without dots and slashes a name cannot
// step out of the blueprint folder.
bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// The member as a string, or none.
const std::string* StringMember(const Json& document, const char* key) {
  const auto found = document.find(key);
  return found != document.end() && found->is_string() ? found->get_ptr<const std::string*>() : nullptr;
}

}  // namespace

bool BlueprintFile::IsValidName(std::string_view name) {
  // The test for empty is needed because all_of is true for an empty range.
  return !name.empty() && name.size() <= maxNameLength && std::all_of(name.begin(), name.end(), IsNameCharacter);
}

std::optional<std::filesystem::path> BlueprintFile::PathOf(std::string_view name, std::string& error) {
  if (!IsValidName(name)) {
    // The refused name is cut to maxNameLength characters, so an overlong one cannot swell the
    // message.
    error = "The blueprint file name \"" + Utility::SafeText(name.substr(0, maxNameLength)) +
            "\" may hold only letters, digits, \"_\" and \"-\".";
    return std::nullopt;
  }
  return Platform::Engine::Application::PersistentDataPath() / folderName / std::string(name);
}

bool BlueprintFile::Write(std::string_view name, const Contents& contents, std::string& error) {
  const std::optional<std::filesystem::path> path = PathOf(name, error);
  if (!path) return false;
  Json document = Json::object();
  document["json"] = contents.json;
  document["binary"] = Utility::Base64::Encode(contents.bytes);
  const std::string text = document.dump(2);
  // A file this size could not be read back.
  if (text.size() > maxFileBytes) {
    error = "The blueprint file would have " + std::to_string(text.size()) + " bytes, more than the " +
            std::to_string(maxFileBytes) + " allowed.";
    return false;
  }
  return Platform::Engine::AtomicFile::Write(*path, text, &error);
}

std::optional<BlueprintFile::Contents> BlueprintFile::Read(std::string_view name, std::string& error) {
  const std::optional<std::filesystem::path> path = PathOf(name, error);
  if (!path) return std::nullopt;
  // With an error code the filesystem calls report failure here instead of throwing. A failing
  // file_size is caught by the same test below as a missing file or a folder.
  std::error_code failure;
  const bool regular = std::filesystem::is_regular_file(*path, failure);
  const std::uintmax_t size = regular ? std::filesystem::file_size(*path, failure) : 0;
  if (!regular || failure) {
    error = "There is no blueprint file \"" + std::string(name) + "\".";
    return std::nullopt;
  }
  if (size > maxFileBytes) {
    error = "The blueprint file \"" + std::string(name) + "\" has " + std::to_string(size) + " bytes, more than the " +
            std::to_string(maxFileBytes) + " allowed.";
    return std::nullopt;
  }
  const std::optional<std::string> text = Platform::Engine::AtomicFile::Read(*path);
  // It may have grown between the two looks.
  if (!text || text->size() > maxFileBytes) {
    error = "The blueprint file \"" + std::string(name) + "\" could not be read.";
    return std::nullopt;
  }
  Json document;
  // A parse exception ends here and becomes a reason like the other failures.
  try {
    document = Play::LevelDocument::Parse(*text);
  } catch (const std::exception& refused) {
    error = "The blueprint file \"" + std::string(name) + "\" is not JSON: " + refused.what();
    return std::nullopt;
  }
  // An array or a number at the top level leaves both pointers null and is refused like an object
  // without the members.
  const std::string* json = document.is_object() ? StringMember(document, "json") : nullptr;
  const std::string* binary = document.is_object() ? StringMember(document, "binary") : nullptr;
  if (json == nullptr || binary == nullptr) {
    error = "The blueprint file \"" + std::string(name) + "\" lacks the texts \"json\" and \"binary\".";
    return std::nullopt;
  }
  std::optional<std::vector<std::uint8_t>> bytes = Utility::Base64::Decode(*binary);
  if (!bytes) {
    error = "The blueprint file \"" + std::string(name) + "\" holds no standard Base64 under \"binary\".";
    return std::nullopt;
  }
  // The JSON half is copied because `json` points into `document`, which ends with this call. Its
  // text is handed on unparsed; only the outer document was parsed here.
  return Contents{*json, std::move(*bytes)};
}

}  // namespace TambleEngine::Edit
