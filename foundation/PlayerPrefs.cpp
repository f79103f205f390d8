/*
 * Holds the settings as text in memory and moves them to and from one engine preference as JSON. A
 * load fills the map, the getters read only the map, and a setter raises a flag that the next
 * Update turns into a write. All of this shares the one Store behind State(), so stored values are
 * seen only after a load.
 */
#include "foundation/PlayerPrefs.h"

#include <charconv>
#include <optional>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "foundation/Debug.h"
#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Preferences.h"

namespace TambleEngine {
namespace {

using Platform::Engine::AtomicFile;
using Platform::Engine::Preferences;
using Json = nlohmann::ordered_json;

// Both containers hold the same keys, each once; Put and Clear change them together, and saving
// relies on it.
struct Store {
  std::vector<std::string> order;  // keys in the order they first entered the map
  std::map<std::string, std::string, std::less<>> values;
  bool update = false;
  bool isNew = false;
};

Store& State() {
  static Store store;
  return store;
}

void Clear(Store& s) {
  s.values.clear();
  s.order.clear();
}

// Only a new key goes to the end of the order; overwriting a value keeps the key's old place.
void Put(Store& s, const std::string& key, std::string value) {
  const auto [it, inserted] = s.values.insert_or_assign(key, std::move(value));
  if (inserted) s.order.push_back(key);
}

// Keeps the unreadable text where the player (or a developer) can find it.
std::string KeepAside(const std::string& text) {
  const auto backup = AtomicFile::BackupName(Platform::Engine::Application::PersistentDataPath() / PlayerPrefs::localKey,
                                             "corrupt");
  std::string error;
  return AtomicFile::Write(backup, text, &error) ? "it was kept as " + backup.string()
                                                 : "it could not be kept aside (" + error + ")";
}

// Decimal integer text, surrounding white space allowed.
std::optional<int> ParseInt(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return std::nullopt;
  // Trims both ends: in " 42 " the first digit is at 1 and the last at 2, which leaves two
  // characters.
  text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed: "12abc" stops at the 'a' and is refused. So are "3000000000",
  // which overflows a 32-bit int, and a lone "+".
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

void PlayerPrefs::Initialize() {
  State().isNew = !Exists();
  LoadLocalPlayerPrefs();
}

bool PlayerPrefs::Exists() { return Preferences::HasKey(localKey); }

void PlayerPrefs::LoadLocalPlayerPrefs() {
  if (!Exists()) return;
  Store& s = State();
  Clear(s);
  const std::string text = Preferences::GetString(localKey);
  std::string problem;
  try {
    const Json stored = Json::parse(text);
    if (stored.is_object()) {
      // Values that are not strings are kept as their JSON text: 5 becomes "5" and still reads as
      // an integer, while true becomes "true", which ParseInt refuses.
      for (const auto& [key, value] : stored.items()) Put(s, key, value.is_string() ? value.get<std::string>() : value.dump());
      return;
    }
    problem = "it is not a JSON object";
  } catch (const Json::exception& e) {
    problem = std::string("it is not valid JSON (") + e.what() + ")";
  }
  // Both kinds of failure end here with the map already emptied. The text is put aside now because
  // the next save overwrites the preference.
  Debug::LogWarning(std::string("TambleEngine.PlayerPrefs.LoadLocalPlayerPrefs: The stored settings were ignored because ") +
                    problem + "; " + KeepAside(text) + ". Starting with empty settings.");
}

void PlayerPrefs::SaveLocalPlayerPrefs() {
  const Store& s = State();
  Json stored = Json::object();
  for (const auto& key : s.order) stored[key] = s.values.at(key);
  Preferences::SetString(localKey, stored.dump(2));
  Preferences::Save();
}

void PlayerPrefs::Update() {
  Store& s = State();
  if (!s.update) return;
  SaveLocalPlayerPrefs();
  // Cleared only after the save returns, so a save that throws is tried again at the next Update.
  s.update = false;
}

void PlayerPrefs::SetLocalValue(const std::string& key, int value) { SetLocalValue(key, std::to_string(value)); }

void PlayerPrefs::SetLocalValue(const std::string& key, const std::string& value) {
  Store& s = State();
  Put(s, key, value);
  s.update = true;
}

int PlayerPrefs::GetLocalValue(const std::string& key, int defaultValue) {
  const Store& s = State();
  const auto it = s.values.find(key);
  if (it == s.values.end()) return defaultValue;
  if (const auto value = ParseInt(it->second)) return *value;
  Debug::LogWarning("TambleEngine.PlayerPrefs.GetLocalValue: The value of (" + key + ") is not an integer (" +
                    it->second + "), using " + std::to_string(defaultValue) + ".");
  return defaultValue;
}

bool PlayerPrefs::GetLocalValue(const std::string& key, bool defaultValue) {
  // The default travels as 1 or 0 and comes back the same way; a stored integer other than 0
  // counts as true.
  return GetLocalValue(key, defaultValue ? 1 : 0) != 0;
}

std::string PlayerPrefs::GetLocalValue(const std::string& key, const std::string& defaultValue) {
  const Store& s = State();
  const auto it = s.values.find(key);
  return it == s.values.end() ? defaultValue : it->second;
}

bool PlayerPrefs::HasKey(const std::string& key) { return State().values.contains(key); }

void PlayerPrefs::DeleteLocalValues() {
  Store& s = State();
  Clear(s);
  if (Exists()) {
    Preferences::DeleteKey(localKey);
    Preferences::Save();
  }
  s.isNew = true;
}

bool PlayerPrefs::IsNew() { return State().isNew; }
void PlayerPrefs::SetIsNew(bool isNew) { State().isNew = isNew; }

}  // namespace TambleEngine

