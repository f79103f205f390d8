// A stream over bytes held in memory.
#pragma once

#include <vector>

#include "foundation/Stream.h"

namespace TambleEngine::Utility {

// Reads and writes share a single position, so bytes just written can be read back only after a
// Seek. Seek accepts any value, even beyond Length; the vector changes size on a later Write, not
// on the seek.
class MemoryStream : public Stream {
public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<std::uint8_t> initialBytes) : bytes(std::move(initialBytes)) {}

  std::size_t Read(std::span<std::uint8_t> buffer) override;
  void Write(std::span<const std::uint8_t> data) override;
  void Seek(std::uint64_t newPosition) override { position = newPosition; }
  std::uint64_t Position() const override { return position; }
  std::uint64_t Length() const override { return bytes.size(); }

  const std::vector<std::uint8_t>& Bytes() const { return bytes; }

private:
  std::vector<std::uint8_t> bytes;
  std::uint64_t position = 0;
};

}  // namespace TambleEngine::Utility
