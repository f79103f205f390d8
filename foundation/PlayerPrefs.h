// The key-value store for per-device settings: every value is text in one
// map, stored as one JSON object under the engine preference "playerPrefs".
#pragma once

#include <string>
#include <string_view>

namespace TambleEngine {

class PlayerPrefs {
public:
  static constexpr const char* localKey = "playerPrefs";

  static void Initialize();
  static bool Exists();
  static void LoadLocalPlayerPrefs();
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
  static void DeleteLocalValues();

  static bool IsNew();
  static void SetIsNew(bool isNew);
};

}  // namespace TambleEngine
