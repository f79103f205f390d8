/*
 * Keeps the bytes in one growing vector and checks every append and read before touching it.
 */
#include "foundation/BinaryCollectionArray.h"

namespace TambleEngine {

int BinaryCollectionArray::Append(std::span<const std::uint8_t> bytes) {
  CheckAppend(list.size(), bytes.size());
  // Fits an int because CheckAppend has just held the size to at most 2147483647.
  const int start = static_cast<int>(list.size());
  list.insert(list.end(), bytes.begin(), bytes.end());
  return start;
}

bool BinaryCollectionArray::Get(std::uint32_t start, std::uint32_t count, std::vector<std::uint8_t>& bytes) {
  if (!IsValidRange(start, count, list.size())) {
    LogInvalidRange(start, count);
    return false;
  }
  bytes.assign(list.begin() + start, list.begin() + start + count);
  return true;
}

}  // namespace TambleEngine
