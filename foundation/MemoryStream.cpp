/*
 * Copies bytes between the caller's spans and the vector at the current position, then advances
 * it.
 */
#include "foundation/MemoryStream.h"

#include <algorithm>
#include <cstring>

namespace TambleEngine::Utility {

std::size_t MemoryStream::Read(std::span<std::uint8_t> buffer) {
  // Also keeps the subtraction below from wrapping after a seek past the end.
  if (position >= bytes.size()) return 0;
  const std::size_t count = std::min<std::uint64_t>(buffer.size(), bytes.size() - position);
  std::memcpy(buffer.data(), bytes.data() + position, count);
  position += count;
  return count;
}

void MemoryStream::Write(std::span<const std::uint8_t> data) {
  if (data.empty()) return;
  const std::uint64_t end = position + data.size();
  // Grows only; any gap left by seeking past the end is filled with zeros.
  if (end > bytes.size()) bytes.resize(end);
  std::memcpy(bytes.data() + position, data.data(), data.size());
  position = end;
}

}  // namespace TambleEngine::Utility
