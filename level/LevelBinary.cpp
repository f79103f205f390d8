#include "level/LevelBinary.h"

#include <string>

#include "level/LevelFormatError.h"

namespace TambleEngine::Play {

// The slack lets a level whose binary half is empty or tiny read its few
// small blobs more than once.
LevelBinary::LevelBinary(std::span<const std::uint8_t> bytes)
    : BinaryCollectionArray(bytes), budget(2 * static_cast<std::uint64_t>(bytes.size()) + (64u << 10)) {}

bool LevelBinary::Get(std::uint32_t start, std::uint32_t count, std::vector<std::uint8_t>& bytes) {
  if (count > budget) {
    throw LevelFormatError("TambleEngine.Play.LevelBinary.Get: The document reads more bytes from the binary part "
                           "than it holds (" + std::to_string(count) + " more requested).");
  }
  const bool read = BinaryCollectionArray::Get(start, count, bytes);
  if (read) budget -= count;
  return read;
}

}  // namespace TambleEngine::Play
