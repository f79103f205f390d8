/*
 * Brings a shared level from its storage key to a loaded project in two separate steps: GetProject
 * fetches the file's bytes, and LoadProject unpacks them, parses the JSON part and hands it on
 * with the binary part to ProjectHandler. The caller carries the bytes from one to the other. The
 * version functions stand apart: they turn packed and dotted texts into numbers and compare them
 * with the app's own version, which is parsed once and kept.
 */
#include "online/LevelHandler.h"

#include <charconv>

#include "editing/Project.h"
#include "editing/ProjectHandler.h"
#include "foundation/BinaryCollectionArray.h"
#include "foundation/Debug.h"
#include "foundation/FUtility.h"
#include "foundation/VersionManager.h"
#include "level/LevelDocument.h"
#include "level/LevelFormatError.h"
#include "online/NetworkManager.h"
#include "platform/engine/Application.h"
#include "shell/loading/LoadingScreenManager.h"

namespace TambleEngine::GraphicalInterface {
namespace {

constexpr int downloadAttempts = 3;

std::optional<int> Number(std::string_view digits) {
  int value = 0;
  // Nine digits at most, so the largest value, 999999999, fits a 32-bit int.
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // from_chars stops at the first foreign character without an error, so "5b" is refused only by
  // the check of the end.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::optional<LevelHandler::AppVersion> LevelHandler::currentAppVersion;

std::string LevelHandler::levelsFolderPath() {
  return Platform::Engine::Application::PersistentDataPath().string() + "/levels/";
}

void LevelHandler::GetProject(const LevelRow& row, std::function<void(const Bytes&)> finished,
                              Network::FailureCallback failure) {
  // The key is sanitized only for the local file name; the download itself uses it unchanged.
  const std::string localPath = levelsFolderPath() + TambleEngine::Utility::FUtility::SanitizePath(row.uuid);
  NetworkManager::DownloadObject(
      {}, row.uuid, localPath,
      [finished = std::move(finished)](const Bytes& bytes, const std::string&) {
        if (finished) finished(bytes);
      },
      row.md5, true, [](float progress) { LoadingScreenManager::HandleLoading(progress, "Downloading level..."); },
      std::move(failure), true, downloadAttempts, true);
}

Network::SharedLevelFile::Unpacked LevelHandler::DecompressProjectData(std::span<const std::uint8_t> stored) {
  return Network::SharedLevelFile::Unpack(stored);
}

void LevelHandler::LoadProject(std::span<const std::uint8_t> stored, ProjectCallback callback) {
  // Calling an empty std::function throws, so a callback that does nothing takes its place.
  if (!callback) callback = [](std::shared_ptr<Edit::Project>) {};
  Network::SharedLevelFile::Unpacked unpacked;
  Json json;
  try {
    unpacked = DecompressProjectData(stored);
    json = Play::LevelDocument::Parse(unpacked.json);
  } catch (const std::exception& refused) {
    Debug::LogWarning(std::string("LevelHandler.LoadProject: The level cannot be read: ") + refused.what());
    callback(nullptr);
    return;
  }
  auto project = std::make_shared<Edit::Project>(true);
  auto collection = std::make_unique<BinaryCollectionArray>(unpacked.binary);
  Editor::ProjectHandler::LoadProject(project, "Level", std::move(json), std::move(collection), true, true,
                                      std::move(callback));
}

std::optional<LevelHandler::AppVersion> LevelHandler::ParseDottedVersion(std::string_view text) {
  AppVersion version{0, 0, 0};
  std::size_t part = 0;
  std::size_t start = 0;
  while (true) {
    const auto dot = text.find('.', start);
    const auto piece = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    const auto value = Number(piece);
    if (!value || part >= version.size()) return std::nullopt;
    version[part++] = *value;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  // A bare number is the packed form or nothing, never a dotted version.
  if (part < 2) return std::nullopt;
  return version;
}

LevelHandler::AppVersion LevelHandler::GetCurrentAppVersion() {
  if (!currentAppVersion) {
    // If the app's own text does not parse, 0.0.0 is kept, against which a level from 1.5.0 is not
    // old.
    currentAppVersion = ParseDottedVersion(VersionManager::CurrentVersionNumber()).value_or(AppVersion{0, 0, 0});
  }
  return *currentAppVersion;
}

bool LevelHandler::IsOldAppVersion(std::string_view versionText) {
  return IsOldAppVersion(versionText, GetCurrentAppVersion());
}

bool LevelHandler::IsOldAppVersion(std::string_view versionText, const AppVersion& current) {
  if (versionText.empty()) return true;
  std::optional<int> major;
  std::optional<int> minor;
  // Seven digits are the shortest packed form: "1005000" splits into major "1", minor "005" and an
  // unread patch "000". A shorter bare number falls through to the warning.
  if (AllDigits(versionText) && versionText.size() >= 7) {
    major = Number(versionText.substr(0, versionText.size() - 6));
    minor = Number(versionText.substr(versionText.size() - 6, 3));
  } else if (const auto dotted = ParseDottedVersion(versionText)) {
    major = (*dotted)[0];
    minor = (*dotted)[1];
  }
  if (!major || !minor) {
    Debug::LogWarning("LevelHandler.IsOldAppVersion: The version text (" + std::string(versionText) +
                      ") is neither packed nor dotted; the level counts as current.");
    return false;
  }
  // With the patch left out, a level from 1.5.0 is current for app 1.5.3 but old for 1.6.0.
  return *major < current[0] || (*major == current[0] && *minor < current[1]);
}

}  // namespace TambleEngine::GraphicalInterface
