// A seekable byte stream: what the file helpers, the gzip passes and the
// file-backed byte collection read from and write to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace TambleEngine::Utility {

class Stream {
public:
  virtual ~Stream() = default;

  // Reads up to buffer.size() bytes from the current position; 0 at the end.
  virtual std::size_t Read(std::span<std::uint8_t> buffer) = 0;
  // Writes all bytes at the current position (growing the stream as needed).
  virtual void Write(std::span<const std::uint8_t> bytes) = 0;
  virtual void Seek(std::uint64_t position) = 0;
  virtual std::uint64_t Position() const = 0;
  virtual std::uint64_t Length() const = 0;
  virtual void Flush() {}

  // Reads until the buffer is full or the stream ends; returns the count read.
  std::size_t ReadFully(std::span<std::uint8_t> buffer);
};

}  // namespace TambleEngine::Utility
