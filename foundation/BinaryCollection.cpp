/*
 * Holds the checks the byte stores run before they touch their content, and the errors logged when
 * one fails.
 */
#include "foundation/BinaryCollection.h"

#include <stdexcept>
#include <string>

#include "foundation/Debug.h"

namespace TambleEngine {

bool BinaryCollection::IsValidRange(std::uint32_t start, std::uint32_t count, std::uint64_t length) {
  // The cast makes the sum 64-bit: start 4294967295 with count 1 gives 4294967296, where 32 bits
  // would wrap to 0 and pass.
  return static_cast<std::uint64_t>(start) + count <= length;
}

void BinaryCollection::LogInvalidRange(std::uint32_t start, std::uint32_t count) {
  Debug::LogError("TambleEngine.BinaryCollection.Get: Invalid range (startIndex, byteCount): (" +
                  std::to_string(start) + ", " + std::to_string(count) + ").");
}

void BinaryCollection::CheckAppend(std::uint64_t length, std::size_t count) {
  if (length + count > maxLength) {
    const std::string message = "TambleEngine.BinaryCollection.Append: Collection would pass 2147483647 bytes (" +
                                std::to_string(length) + " + " + std::to_string(count) + ").";
    Debug::LogError(message);
    throw std::length_error(message);
  }
}

}  // namespace TambleEngine
