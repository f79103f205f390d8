// Whole-file writes that never leave a half-written file in place of a good
// one: the bytes go to a temporary file beside the target, which is flushed
// to disk and then renamed over the target.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Engine {

class AtomicFile {
public:
  // Creates missing parent folders. On failure returns false, leaves the
  // target as it was and puts the reason into `error` when given.
  static bool Write(const std::filesystem::path& target, std::string_view bytes, std::string* error = nullptr);
  // The whole file, or none when it cannot be read.
  static std::optional<std::string> Read(const std::filesystem::path& path);
  // Writes all the bytes to an open descriptor, going on after short writes.
  static bool WriteFully(int fd, std::string_view bytes);
  // Appends one line (ending in a line break) to the file, created
  // owner-only when missing. One write per line under one lock, so lines
  // from several writers of the process never mix.
  static bool AppendLine(const std::filesystem::path& path, std::string_view line);
  // A free name beside `path` for keeping a damaged file aside:
  // path + "." + tag + "-" + local time "yyyyMMdd-HHmmss", with a counter when taken.
  static std::filesystem::path BackupName(const std::filesystem::path& path, std::string_view tag);
};

}  // namespace Platform::Engine
