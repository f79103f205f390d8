/*
 * Replaces, reads and appends to files with plain system calls and streams. Write fills a
 * temporary file, flushes it and renames it over the target, in that order, and removes it when
 * one of these steps fails. Write and AppendLine share WriteFully, which hides short and
 * interrupted writes.
 */
#include "platform/engine/AtomicFile.h"

#include "platform/engine/WallClock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <mutex>
#include <unistd.h>

namespace Platform::Engine {
namespace {

// Reads errno, so it must run before clean-up calls such as close and unlink, which may overwrite
// it.
bool Fail(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + std::strerror(errno);
  return false;
}

}  // namespace

bool AtomicFile::Write(const std::filesystem::path& target, std::string_view bytes, std::string* error) {
  std::error_code ec;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  // Lying beside the target keeps the file on the same file system, which rename needs in order to
  // replace atomically. The process id keeps separate processes from using the same name.
  const std::filesystem::path temp = target.string() + ".tmp-" + std::to_string(::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(error, "cannot create " + temp.string());
  if (!WriteFully(fd, bytes)) {
    const bool result = Fail(error, "cannot write " + temp.string());
    ::close(fd);
    ::unlink(temp.c_str());
    return result;
  }
  // The data must reach the disk before the rename; otherwise a crash could leave the target's
  // name on incomplete content.
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    const bool result = Fail(error, "cannot flush " + temp.string());
    ::unlink(temp.c_str());
    return result;
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const bool result = Fail(error, "cannot replace " + target.string());
    ::unlink(temp.c_str());
    return result;
  }
  return true;
}

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool AtomicFile::WriteFully(int fd, std::string_view bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    // A result of 0 counts as failure too, since retrying without progress could loop forever.
    if (n <= 0) return false;
    // If 4 of 10 bytes were taken, the next round writes 6 from offset 4.
    written += static_cast<std::size_t>(n);
  }
  return true;
}

bool AtomicFile::AppendLine(const std::filesystem::path& path, std::string_view line) {
  // One lock serves all paths, so appends to different files also wait for each other.
  static std::mutex lock;
  const std::lock_guard guard(lock);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = WriteFully(fd, line);
  ::close(fd);
  return written;
}

std::filesystem::path AtomicFile::BackupName(const std::filesystem::path& path, std::string_view tag) {
  const std::string base = path.string() + "." + std::string(tag) + "-" + WallClock::Local("%Y%m%d-%H%M%S");
  std::filesystem::path candidate = base;
  std::error_code ec;
  // Tries the plain name first, then the same name with -1, -2 and so on until one is free.
  for (int i = 1; std::filesystem::exists(candidate, ec); ++i) candidate = base + "-" + std::to_string(i);
  return candidate;
}

}  // namespace Platform::Engine
