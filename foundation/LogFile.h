// The log file "log.txt": created anew at each start (through a temporary
// file renamed over the old one), then appended entry by entry under one
// lock, each entry reaching the file in one write before the next. The
// UTF-8 byte-order mark goes in with the first entry. Any thread.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace TambleEngine {

class LogFile {
public:
  // Creates the file (an existing one is replaced). Nothing happens when a
  // file is already open. False with the reason when it cannot be created.
  static bool Open(const std::filesystem::path& path, std::string* error = nullptr);
  static bool IsOpen();
  static std::filesystem::path Path();

  // Queues the entry and writes, in order, every queued entry followed by a
  // line break. An entry that cannot be written stays queued for the next
  // append. Entries appended before Open are kept only as the last line.
  static void Append(std::string entry);
  // The most recent entry handed to Append; "empty" before the first.
  static std::string LastLine();

  // Runs `work` on the open file (read-write descriptor) with no entry
  // written meanwhile. False when no file is open or `work` returns false.
  static bool WithFile(const std::function<bool(int fd)>& work);
};

}  // namespace TambleEngine
