// The engine's stored key-value preferences: strings, integers and floats by
// key, kept in "preferences.json" in the persistent data folder. Changes are
// held in memory and written by Save (the frame driver saves at the end of
// every frame that changed something, and on pause and quit). The file is
// replaced whole through a temporary file, so it is never half-written.
// A file that cannot be read as a JSON object is kept aside as
// "preferences.json.corrupt-<time>", reported with a warning, and the
// preferences start empty. Main thread only.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Platform::Engine {

class Preferences {
public:
  static constexpr const char* fileName = "preferences.json";

  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // A value stored under the key with another type reads as the default.
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static int GetInt(std::string_view key, int defaultValue = 0);
  static double GetFloat(std::string_view key, double defaultValue = 0.0);
  static void SetString(std::string_view key, std::string_view value);
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, double value);

  // Writes the file when something changed since the last write. False when
  // the write failed (logged as a warning; the changes stay pending).
  static bool Save();
  static bool HasUnsavedChanges();

  // Forgets what is in memory; the next use reads the file again, as a new
  // run of the program would (tests).
  static void Reload();
  static std::filesystem::path FilePath();
};

}  // namespace Platform::Engine
