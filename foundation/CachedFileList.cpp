/*
 * Keeps one list per cached folder, made when a file in it is first looked up and held until the
 * program ends. Use is recorded in the files themselves: reporting a file sets its last write time
 * to now, and trimming reads those times back, sorts by them and deletes from the old end. The
 * order therefore survives a restart, when the lists are built anew from the folder.
 */
#include "foundation/CachedFileList.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>

namespace TambleEngine::Utility {
namespace fs = std::filesystem;

namespace {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;

std::map<std::string, std::unique_ptr<FUtility::CachedFileList>>& Lists() {
  static std::map<std::string, std::unique_ptr<FUtility::CachedFileList>> cachedFileListDictionary;
  return cachedFileListDictionary;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // unsigned char keeps bytes above 127 from reaching tolower as negative values, which it does
  // not accept.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

std::int64_t LastWriteTicks(const std::string& path) {
  std::error_code error;
  const auto time = fs::last_write_time(path, error);
  // 0 stands for 1970, so a file whose time can't be read sorts behind those written since and is
  // deleted before them.
  if (error) return 0;
  return std::chrono::duration_cast<Ticks>(std::chrono::file_clock::to_sys(time).time_since_epoch()).count();
}

std::int64_t FileLength(const std::string& path) {
  std::error_code error;
  const auto size = fs::file_size(path, error);
  return error ? 0 : static_cast<std::int64_t>(size);
}

}  // namespace

void FUtility::CachedFileList::Update(const std::string& filePath) {
  if (CachedFileList* list = GetCachedFileList(filePath)) list->UpdateFile(filePath);
}

FUtility::CachedFileList* FUtility::CachedFileList::GetCachedFileList(const std::string& filePath) {
  const fs::path folder = fs::path(filePath).parent_path();
  const std::string folderName = folder.filename().string();
  auto& lists = Lists();
  if (const auto found = lists.find(folder.string()); found != lists.end()) return found->second.get();
  std::unique_ptr<CachedFileList> list;
  if (folderName == "levels") {
    list = std::make_unique<CachedFileList>(folder.string(), std::nullopt, levelsCountLimit, noByteLimit);
  } else if (folderName == "thumbnails") {
    list = std::make_unique<CachedFileList>(folder.string(), std::nullopt, noCountLimit, thumbnailsByteLimit);
  } else {
    return nullptr;
  }
  return lists.emplace(folder.string(), std::move(list)).first->second.get();
}

FUtility::CachedFileList::CachedFileList(const std::string& folderPath, const std::optional<std::string>& pattern,
                                         int initialCountLimit, std::int64_t initialByteLimit)
    : countLimit(initialCountLimit), byteLimit(initialByteLimit) {
  // 0 is only a placeholder; UpdateCache reads the real times before it sorts.
  for (const std::string& file : GetFiles(folderPath, pattern)) cacheList.push_back({file, 0});
  UpdateCache();
}

void FUtility::CachedFileList::UpdateFile(const std::string& filePath) {
  if (filePath.empty()) return;
  std::error_code error;
  if (fs::is_regular_file(filePath, error)) {
    const auto entry = std::find_if(cacheList.begin(), cacheList.end(),
                                    [&](const CacheFileInfo& info) { return EqualsIgnoringCase(info.FileInfo, filePath); });
    if (entry == cacheList.end()) cacheList.push_back({filePath, 0});
    // The new time moves the file towards the front in the sort that follows, away from the end
    // where files are deleted.
    fs::last_write_time(filePath, fs::file_time_type::clock::now(), error);
  }
  UpdateCache();
}

void FUtility::CachedFileList::UpdateCache() {
  // Entries whose file has gone leave the list first, or they would count towards countLimit.
  std::erase_if(cacheList, [](const CacheFileInfo& info) {
    std::error_code error;
    return !fs::is_regular_file(info.FileInfo, error);
  });
  std::int64_t total = 0;
  for (CacheFileInfo& info : cacheList) {
    total += FileLength(info.FileInfo);
    info.CachedLastWriteTicks = LastWriteTicks(info.FileInfo);
  }
  std::stable_sort(cacheList.begin(), cacheList.end(), [](const CacheFileInfo& a, const CacheFileInfo& b) {
    return a.CachedLastWriteTicks > b.CachedLastWriteTicks;
  });
  // Both limits must hold; a folder bounded by only one gets a value out of reach for the other.
  // An eleventh level deletes one file, and a lone 13 MiB thumbnail (13631488 > 12582912) is
  // deleted itself, even if just reported.
  while (!cacheList.empty() &&
         (cacheList.size() > static_cast<std::size_t>(countLimit) || total > byteLimit)) {
    const CacheFileInfo oldest = cacheList.back();
    cacheList.pop_back();
    // Must come before the removal: afterwards FileLength gives 0 and total would not shrink.
    total -= FileLength(oldest.FileInfo);
    std::error_code ignored;
    fs::remove(oldest.FileInfo, ignored);
  }
}

}  // namespace TambleEngine::Utility
