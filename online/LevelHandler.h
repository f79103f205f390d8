// The reading side of shared levels: downloading a published level file
// into the device's level folder, unpacking it and loading it as an
// editable project, and the test that marks levels made with an older app.
// A downloaded file is another player's: its bytes must have the row's MD5,
// it unpacks under a size cap with a checked length, and the level loader
// checks the rest before anything plays. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "online/CloudFailures.h"
#include "online/SharedLevelFile.h"

namespace TambleEngine::Edit {
class Project;
}

namespace TambleEngine::GraphicalInterface {

class LevelHandler {
public:
  using Bytes = std::vector<std::uint8_t>;
  using ProjectCallback = std::function<void(std::shared_ptr<Edit::Project>)>;
  // Major, minor, patch.
  using AppVersion = std::array<int, 3>;

  // What the download needs of a level-list row.
  struct LevelRow {
    std::string uuid;  // the level file's storage key
    std::string md5;   // the MD5 of the stored file
  };

  static std::string levelsFolderPath();

  // Downloads the level file (prioritised, reused while its MD5 matches,
  // three attempts, the dialog on the last failure) and hands over its bytes.
  static void GetProject(const LevelRow& row, std::function<void(const Bytes&)> finished,
                         Network::FailureCallback failure);
  // Throws SharedLevelFile::Error naming what is wrong with the bytes.
  static Network::SharedLevelFile::Unpacked DecompressProjectData(std::span<const std::uint8_t> stored);
  // Loads the level as the project "Level" with the standard assets and only
  // its used resources; a file that cannot be read is logged once and the
  // callback gets no project.
  static void LoadProject(std::span<const std::uint8_t> stored, ProjectCallback callback);

  // A level row's version text against the app's own: empty is old; the
  // packed form (major, then minor and patch in three digits each) and a
  // dotted text compare by major and minor; any other text is not old, with
  // a warning.
  static bool IsOldAppVersion(std::string_view versionText);
  static bool IsOldAppVersion(std::string_view versionText, const AppVersion& current);
  static AppVersion GetCurrentAppVersion();
  // "1.5.0" as the major, minor and patch numbers; none for any other text.
  static std::optional<AppVersion> ParseDottedVersion(std::string_view text);

  // Likes or unlikes a level of another player (the ever-liked list moves
  // the like achievement once per level); own levels are left alone.
  static void ToggleLikeProject(const std::string& levelKey);
  static bool IsLikingProject(const std::string& levelKey);

private:
  static std::optional<AppVersion> currentAppVersion;
};

}  // namespace TambleEngine::GraphicalInterface
