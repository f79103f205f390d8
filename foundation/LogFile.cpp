/*
 * Holds the log as one process-wide descriptor, queue and last line, all behind a single mutex
 * that each public call takes. Append puts an entry in the queue and Drain empties it into the
 * descriptor, so entries left by a failed write go out ahead of newer ones. The mutex is not
 * recursive: work run by WithFile must not call back into LogFile.
 */
#include "foundation/LogFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

#include "platform/engine/AtomicFile.h"

namespace TambleEngine {
namespace {

constexpr char byteOrderMark[] = "\xEF\xBB\xBF";

// An fd of -1 means no file is open; once Open has set it, it stays open.
struct LogState {
  std::mutex lock;
  int fd = -1;
  std::filesystem::path path;
  std::deque<std::string> queue;
  std::string lastLine = "empty";
  bool wroteFirst = false;
  bool reportedFailure = false;
};

LogState& State() {
  static LogState state;
  return state;
}

// Writes the queue in order; stops at the first entry that cannot be written.
void Drain(LogState& s) {
  while (s.fd >= 0 && !s.queue.empty()) {
    // wroteFirst is set only after a successful write, so a first entry that failed is tried again
    // with its mark.
    std::string bytes = s.wroteFirst ? std::string() : std::string(byteOrderMark);
    bytes += s.queue.front();
    bytes += '\n';
    if (!Platform::Engine::AtomicFile::WriteFully(s.fd, bytes)) {
      // The log cannot report its own failure through itself.
      if (!s.reportedFailure) std::fprintf(stderr, "TambleEngine.LogFile: cannot write %s: %s\n", s.path.c_str(), std::strerror(errno));
      // One message per run of failures; the next successful write arms it again.
      s.reportedFailure = true;
      return;
    }
    s.wroteFirst = true;
    s.reportedFailure = false;
    s.queue.pop_front();
  }
}

}  // namespace

bool LogFile::Open(const std::filesystem::path& path, std::string* error) {
  LogState& s = State();
  std::lock_guard guard(s.lock);
  if (s.fd >= 0) return true;
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  // A fresh empty file takes the old one's place in one step.
  const std::filesystem::path temp = path.string() + ".new";
  int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
  // The descriptor follows the file through the rename, so later writes land under the final name.
  if (fd >= 0 && ::rename(temp.c_str(), path.c_str()) != 0) {
    ::close(fd);
    ::unlink(temp.c_str());
    fd = -1;
  }
  // Reached when the temporary file could not be made or renamed: the log is then emptied in
  // place.
  if (fd < 0) fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = std::string("cannot create ") + path.string() + ": " + std::strerror(errno);
    return false;
  }
  s.fd = fd;
  s.path = path;
  s.queue.clear();  // entries of the time before the file existed are not the file's
  return true;
}

bool LogFile::IsOpen() {
  LogState& s = State();
  std::lock_guard guard(s.lock);
  return s.fd >= 0;
}

std::filesystem::path LogFile::Path() {
  LogState& s = State();
  std::lock_guard guard(s.lock);
  return s.path;
}

void LogFile::Append(std::string entry) {
  LogState& s = State();
  std::lock_guard guard(s.lock);
  s.lastLine = entry;
  if (s.fd < 0) return;
  s.queue.push_back(std::move(entry));
  Drain(s);
}

std::string LogFile::LastLine() {
  LogState& s = State();
  std::lock_guard guard(s.lock);
  return s.lastLine;
}

bool LogFile::WithFile(const std::function<bool(int fd)>& work) {
  LogState& s = State();
  std::lock_guard guard(s.lock);
  if (s.fd < 0) return false;
  return work(s.fd);
}

}  // namespace TambleEngine
