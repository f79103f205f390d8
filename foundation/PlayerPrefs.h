// The key-value store for per-device settings: every value is text in one
// map, stored as one JSON object (indented by two spaces, keys in the order
// they first entered the map) under the engine preference "playerPrefs".
// Integers are decimal text, booleans the integers 0 and 1. Changes mark the
// store dirty; Update writes it (once per frame, after all updates, and on
// pause). Main thread only.
//
// A stored value that is not a JSON object is kept aside (the file
// "playerPrefs.corrupt-<time>" in the data folder), reported with a warning,
// and the store starts empty. A value that does not parse as the type asked
// for gives the default and a warning.
#pragma once

#include <string>
#include <string_view>

namespace TambleEngine {

class PlayerPrefs {
public:
  static constexpr const char* localKey = "playerPrefs";

  // Sets IsNew when the preference is absent, then loads. Called once at start-up.
  static void Initialize();
  static bool Exists();
  // When the preference exists: empties the map and fills it from it.
  static void LoadLocalPlayerPrefs();
  // Stores the map under the preference and writes the preferences file.
  static void SaveLocalPlayerPrefs();
  // Writes the store when it changed since the last write.
  static void Update();

  static void SetLocalValue(const std::string& key, int value);
  static void SetLocalValue(const std::string& key, const std::string& value);
  static void SetLocalValue(const std::string& key, const char* value) { SetLocalValue(key, std::string(value)); }
  static int GetLocalValue(const std::string& key, int defaultValue);
  static bool GetLocalValue(const std::string& key, bool defaultValue);
  static std::string GetLocalValue(const std::string& key, const std::string& defaultValue);
  static std::string GetLocalValue(const std::string& key, const char* defaultValue) {
    return GetLocalValue(key, std::string(defaultValue));
  }
  static bool HasKey(const std::string& key);
  // Empties the map, deletes the preference and sets IsNew; writes nothing
  // until the next change.
  static void DeleteLocalValues();

  static bool IsNew();
  static void SetIsNew(bool isNew);
};

}  // namespace TambleEngine
