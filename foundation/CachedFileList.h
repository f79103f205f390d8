// Bounds a download folder by deleting its least recently used files:
// "levels" keeps at most 10 files, "thumbnails" at most 12 MiB.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "foundation/FUtility.h"

namespace TambleEngine::Utility {

class FUtility::CachedFileList {
public:
  struct CacheFileInfo {
    std::string FileInfo;                    // the file's full path
    std::int64_t CachedLastWriteTicks = 0;   // last write time in 100 ns ticks, copied before each sort
  };

  static constexpr int levelsCountLimit = 10;
  static constexpr std::int64_t thumbnailsByteLimit = 12582912;
  static constexpr int noCountLimit = std::numeric_limits<std::int32_t>::max();
  static constexpr std::int64_t noByteLimit = std::numeric_limits<std::int64_t>::max();

  // Reports a file as used in its folder's list, when its folder has one.
  static void Update(const std::string& filePath);
  // The list of the folder that holds the file, made on first use; null for
  // a folder that is not cached (names are compared exactly).
  static CachedFileList* GetCachedFileList(const std::string& filePath);

  // Lists the files directly in the folder, then trims it to its limits.
  CachedFileList(const std::string& folderPath, const std::optional<std::string>& pattern, int countLimit,
                 std::int64_t byteLimit);

  // Touches the file (its last write time becomes now) and trims the folder.
  void UpdateFile(const std::string& filePath);
  void UpdateCache();

  const std::vector<CacheFileInfo>& Entries() const { return cacheList; }

private:
  int countLimit;
  std::int64_t byteLimit;
  std::vector<CacheFileInfo> cacheList;  // newest first after every update
};

}  // namespace TambleEngine::Utility
