/*
 * Tells the cloud about a level and appends its checksum to the file whose name GetLevelManager
 * defines. The two halves are independent: a refused checksum does not hold back the report.
 */
#include "online/LevelReports.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "foundation/Debug.h"
#include "online/GetLevelManager.h"
#include "online/NetworkManager.h"
#include "platform/engine/Application.h"

namespace TambleEngine::Network {

bool LevelReports::BlockLevel(std::string_view md5) {
  const bool valid = md5.size() == 32 && std::all_of(md5.begin(), md5.end(), [](char c) {
                       return std::isxdigit(static_cast<unsigned char>(c)) != 0;
                     });
  if (!valid) {
    Debug::LogWarning("LevelReports: not blocking a level without a valid checksum.");
    return false;
  }
  const auto path = Platform::Engine::Application::PersistentDataPath().string() + GetLevelManager::blockedLevelsFile;
  // Append mode keeps the earlier entries. If the file cannot be opened, the write does nothing
  // and the result is false.
  std::ofstream file(path, std::ios::app | std::ios::binary);
  file << md5 << ';';
  return static_cast<bool>(file);
}

void LevelReports::Report(const LevelMetaData& level, const std::string& reason) {
  NetworkManager::ReportLevel(level, reason);
  BlockLevel(level.md5);
}

}  // namespace TambleEngine::Network
