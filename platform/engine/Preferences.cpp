/*
 * Serves preference reads and writes from one JSON object held in memory. The first access that
 * needs a value loads the file through Values(), and later ones reuse that copy. Setters and
 * deletions change the copy and raise a dirty flag, and Save turns the copy into text and lowers
 * the flag once the write succeeds. Reload drops both the copy and the flag, so changes not yet
 * saved are lost.
 */
#include "platform/engine/Preferences.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Log.h"

namespace Platform::Engine {
namespace {

using Json = nlohmann::ordered_json;

struct PreferenceState {
  std::optional<Json> values;  // none until first use
  bool dirty = false;
  std::string lastError;  // a failing disk is reported once, not every frame
};

PreferenceState& State() {
  static PreferenceState state;
  return state;
}

void Warn(const std::string& message) { Log::Write(Log::Type::Warning, "Platform.Engine.Preferences." + message); }

// Returns a JSON object on every path, so callers can look up keys without checking the type. A
// missing file gives an empty object without a warning.
Json LoadFile() {
  const auto path = Preferences::FilePath();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return Json::object();
  const auto text = AtomicFile::Read(path);
  std::string problem;
  if (!text) {
    problem = "it cannot be read";
  } else {
    try {
      Json parsed = Json::parse(*text);
      if (parsed.is_object()) return parsed;
      problem = "it does not hold a JSON object";
    } catch (const Json::exception& e) {
      problem = std::string("it is not valid JSON (") + e.what() + ")";
    }
  }
  const auto backup = AtomicFile::BackupName(path, "corrupt");
  // Moving the bad file away keeps the next Save from replacing it. A successful rename clears ec,
  // so the message below reports the outcome of the rename alone.
  std::filesystem::rename(path, backup, ec);
  Warn("Load: The preferences file (" + path.string() + ") was ignored because " + problem + "; " +
       (ec ? "it could not be kept aside (" + ec.message() + ")" : "it was kept as " + backup.string()) +
       ". Starting with empty preferences.");
  return Json::object();
}

Json& Values() {
  PreferenceState& s = State();
  if (!s.values) s.values = LoadFile();
  return *s.values;
}

// Adds the key or overwrites it, whatever type it held. Storing an equal value still marks the
// preferences dirty.
void Set(std::string_view key, Json value) {
  Values()[std::string(key)] = std::move(value);
  State().dirty = true;
}

}  // namespace

std::filesystem::path Preferences::FilePath() { return Application::PersistentDataPath() / fileName; }

bool Preferences::HasKey(std::string_view key) { return Values().contains(key); }

void Preferences::DeleteKey(std::string_view key) {
  Json& values = Values();
  // Deleting an absent key erases nothing and so causes no write.
  if (values.erase(std::string(key)) > 0) State().dirty = true;
}

void Preferences::DeleteAll() {
  Values() = Json::object();
  State().dirty = true;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
  const Json& values = Values();
  const auto it = values.find(key);
  return it != values.end() && it->is_string() ? it->get<std::string>() : std::string(defaultValue);
}

int Preferences::GetInt(std::string_view key, int defaultValue) {
  const Json& values = Values();
  const auto it = values.find(key);
  return it != values.end() && it->is_number_integer() ? it->get<int>() : defaultValue;
}

double Preferences::GetFloat(std::string_view key, double defaultValue) {
  const Json& values = Values();
  const auto it = values.find(key);
  // The type test is strict: after SetInt(key, 2) this gives the default, not 2.0. A float 2.0 is
  // written as 2.0, so it is still a float when read back.
  return it != values.end() && it->is_number_float() ? it->get<double>() : defaultValue;
}

void Preferences::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }
void Preferences::SetInt(std::string_view key, int value) { Set(key, value); }
void Preferences::SetFloat(std::string_view key, double value) { Set(key, value); }

bool Preferences::Save() {
  PreferenceState& s = State();
  if (!s.dirty || !s.values) return true;
  std::string error;
  if (!AtomicFile::Write(FilePath(), s.values->dump(2), &error)) {
    // The same error text on repeated tries warns once. A different text, or the same one after a
    // successful write, warns again.
    if (error != s.lastError) Warn("Save: The preferences could not be written: " + error + ".");
    s.lastError = error;
    return false;
  }
  s.lastError.clear();
  s.dirty = false;
  return true;
}

bool Preferences::HasUnsavedChanges() { return State().dirty; }

void Preferences::Reload() {
  PreferenceState& s = State();
  s.values.reset();
  s.dirty = false;
}

}  // namespace Platform::Engine
