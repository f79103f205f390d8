// The MD5 table of downloaded files: for each file path the MD5 of its
// content, kept in "md5.txt" in the persistent data folder, so that a download
// can be skipped while the local file still has the announced content.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "foundation/FUtility.h"
#include "foundation/ISerializable.h"

namespace TambleEngine::Utility {

class FUtility::MD5 {
public:
  // The 16-byte digest as 32 upper-case hexadecimal digits.
  static std::string GenerateMD5Value(std::span<const std::uint8_t> bytes);

  // Sets the path's entry and rewrites the table file.
  static void Update(const std::string& path, const std::string& md5);
  // Removes the path's entry; rewrites the file only when one was removed.
  static void Remove(const std::string& path);
  // Looks the path up ignoring upper and lower case.
  static bool TryGetValue(const std::string& path, std::string& md5);
  // The path of the last entry with exactly this value whose file exists;
  // matching entries whose files are gone are dropped on the way.
  static std::optional<std::string> FindKey(const std::string& md5);
  // Drops every entry whose file no longer exists.
  static void SanityCheck();

  // (Re)reads the table from its file; happens on first use. A missing,
  // empty or broken file gives an empty table, written at once.
  static void Load();
  static std::string FilePath();
  // The table as it is held (a copy).
  static Json Table();
};

}  // namespace TambleEngine::Utility
