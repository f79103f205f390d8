/*
 * Keeps the read and write position in the object rather than in the kernel: Read and Write hand
 * it to pread and pwrite and advance it by what was really transferred, so Seek needs no system
 * call. Failed calls become exceptions through Fail, which takes its reason from errno and so has
 * to follow the failing call directly.
 */
#include "foundation/FileStream.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace TambleEngine::Utility {
namespace {

int OpenFlags(FileStream::FileMode mode, FileStream::FileAccess access) {
  int flags = O_CLOEXEC;
  switch (access) {
    case FileStream::FileAccess::Read: flags |= O_RDONLY; break;
    case FileStream::FileAccess::Write: flags |= O_WRONLY; break;
    case FileStream::FileAccess::ReadWrite: flags |= O_RDWR; break;
  }
  switch (mode) {
    case FileStream::FileMode::Create: flags |= O_CREAT | O_TRUNC; break;
    case FileStream::FileMode::CreateNew: flags |= O_CREAT | O_EXCL; break;
    case FileStream::FileMode::Open: break;
    case FileStream::FileMode::OpenOrCreate: flags |= O_CREAT; break;
  }
  return flags;
}

}  // namespace

FileStream::FileStream(const std::string& initialPath, FileMode mode, FileAccess access) : path(initialPath) {
  // The mode 0644 matters only when this call creates the file, and the process umask can still
  // clear bits of it.
  descriptor = ::open(initialPath.c_str(), OpenFlags(mode, access), 0644);
  if (descriptor < 0) Fail("open");
}

FileStream::~FileStream() {
  // An error from this close is lost; call Close first where it matters.
  if (descriptor >= 0) ::close(descriptor);
}

void FileStream::Fail(const char* what) const {
  throw std::system_error(errno, std::generic_category(), std::string(what) + " " + path);
}

std::size_t FileStream::Read(std::span<std::uint8_t> buffer) {
  if (descriptor < 0) throw std::system_error(EBADF, std::generic_category(), "read " + path);
  while (true) {
    const ssize_t got = ::pread(descriptor, buffer.data(), buffer.size(), static_cast<off_t>(position));
    if (got >= 0) {
      position += static_cast<std::uint64_t>(got);
      // 0 means end of file or an empty buffer; a count below the buffer size is not yet the end.
      return static_cast<std::size_t>(got);
    }
    if (errno != EINTR) Fail("read");
  }
}

void FileStream::Write(std::span<const std::uint8_t> bytes) {
  if (descriptor < 0) throw std::system_error(EBADF, std::generic_category(), "write " + path);
  std::size_t done = 0;
  while (done < bytes.size()) {
    // pwrite may take only a part: if 4 of 10 bytes went out, the next pass sends the other 6.
    const ssize_t put = ::pwrite(descriptor, bytes.data() + done, bytes.size() - done,
                                 static_cast<off_t>(position));
    if (put < 0) {
      if (errno == EINTR) continue;
      Fail("write");
    }
    done += static_cast<std::size_t>(put);
    position += static_cast<std::uint64_t>(put);
  }
}

void FileStream::Seek(std::uint64_t newPosition) { position = newPosition; }

std::uint64_t FileStream::Length() const {
  struct stat info {};
  if (descriptor < 0 || ::fstat(descriptor, &info) != 0) Fail("stat");
  return static_cast<std::uint64_t>(info.st_size);
}

void FileStream::Sync() {
  if (descriptor >= 0 && ::fsync(descriptor) != 0) Fail("sync");
}

void FileStream::Close() {
  if (descriptor < 0) return;
  const int result = ::close(descriptor);
  // Cleared before the result is checked, so the destructor cannot close a number the system may
  // since have given to another file.
  descriptor = -1;
  if (result != 0 && errno != EINTR) Fail("close");
}

}  // namespace TambleEngine::Utility
