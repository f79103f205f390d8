// Remembers which version of the application ran last on this device and
// tells whether this run is a newer one, so that tutorial states can be
// brought in line after an update. Versions compare part by part as
// numbers: "1.9.9" < "1.10.0" < "2.0.0".
//
// One instance lives under the persistent managers' host, which calls Init
// once per run.
#pragma once

#include <string>
#include <string_view>

namespace TambleEngine {

class VersionManager {
public:
  // The settings key that holds the version of the previous run.
  static constexpr const char* versionNumberPlayerPrefs = "VersionNumber";
  // This build's version text.
  static constexpr const char* applicationVersionNumber = "0.1.0";

  // applicationVersion: this run's version text (tests give their own).
  explicit VersionManager(std::string applicationVersion = applicationVersionNumber);
  ~VersionManager();
  VersionManager(const VersionManager&) = delete;
  VersionManager& operator=(const VersionManager&) = delete;

  // The live manager, or none with a logged error.
  static VersionManager* Instance();

  // Compares this run's version with the stored one, then stores this run's.
  void Init();

  static bool IsNewerVersionNumber();
  static void SetIsNewerVersionNumber(bool newer);
  static std::string CurrentVersionNumber() { return applicationVersionNumber; }

  // Negative, 0 or positive as a is older than, the same as or newer than b.
  // Missing parts count as 0; a part that is not a number counts as 0 with
  // a warning.
  static int CompareVersionNumbers(std::string_view a, std::string_view b);
  // The story chapters' version value: part i counted from the right weighs
  // 10^i, so "1.2.3" gives 123 and "0.9" gives 9. Parts weigh powers of ten,
  // not of a thousand: "1.10.0" and "2.0.0" both give 200, which is why the
  // comparison of runs uses CompareVersionNumbers instead. A part that is not
  // a number counts as 0 with a warning; a value beyond int is capped.
  static int VersionNumberToAbstractValue(std::string_view version);

  const std::string& LastPlaySessionVersionNumber() const { return lastPlaySessionVersionNumber; }

private:
  bool isNewerVersionNumber = false;
  std::string lastPlaySessionVersionNumber;
  std::string currentPlaySessionVersionNumber;
};

}  // namespace TambleEngine
