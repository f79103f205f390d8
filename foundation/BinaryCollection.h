// The append-only byte store a serialisation writes its blobs into. The JSON
// half of a document refers to each blob by its start offset and length.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace TambleEngine {

class BinaryCollection {
public:
  // Offsets and lengths are 32-bit: a collection holds at most this many bytes.
  static constexpr std::uint64_t maxLength = 2147483647u;

  virtual ~BinaryCollection() = default;

  // Adds the bytes at the end; returns the offset at which they start.
  virtual int Append(std::span<const std::uint8_t> bytes) = 0;
  // Copies count bytes from start into bytes. A bad range logs an error,
  // leaves bytes untouched and gives false.
  virtual bool Get(std::uint32_t start, std::uint32_t count, std::vector<std::uint8_t>& bytes) = 0;
  // The whole content.
  virtual std::vector<std::uint8_t> ToList() = 0;
  // Releases what the collection holds.
  virtual void Destroy() {}

protected:
  // The one range rule of both stores: start + count (without wrap-around)
  // must not pass the length, so an empty blob written last reads back.
  static bool IsValidRange(std::uint32_t start, std::uint32_t count, std::uint64_t length);
  static void LogInvalidRange(std::uint32_t start, std::uint32_t count);
  // Throws when appending count bytes to length would pass maxLength.
  static void CheckAppend(std::uint64_t length, std::size_t count);
};

}  // namespace TambleEngine
