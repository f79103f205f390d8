// A stream on an open file. Failures throw std::system_error carrying the
// file system's message and the path.
#pragma once

#include <string>

#include "foundation/Stream.h"

namespace TambleEngine::Utility {

class FileStream : public Stream {
public:
  enum class FileMode {
    Create,        // create, or truncate an existing file
    CreateNew,     // create; fails when the file exists
    Open,          // open an existing file
    OpenOrCreate,  // open, creating the file when missing
  };
  enum class FileAccess { Read, Write, ReadWrite };

  FileStream(const std::string& path, FileMode mode, FileAccess access);
  ~FileStream() override;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  std::size_t Read(std::span<std::uint8_t> buffer) override;
  void Write(std::span<const std::uint8_t> bytes) override;
  void Seek(std::uint64_t position) override;
  std::uint64_t Position() const override { return position; }
  std::uint64_t Length() const override;
  // Forces written bytes to the device, so a later rename publishes them whole.
  void Sync();
  void Close();
  bool IsOpen() const { return descriptor >= 0; }
  const std::string& Path() const { return path; }

private:
  [[noreturn]] void Fail(const char* what) const;

  std::string path;
  int descriptor = -1;
  std::uint64_t position = 0;
};

}  // namespace TambleEngine::Utility
