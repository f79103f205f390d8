// The binary half of a level being read. Besides the in-memory store's range
// checks it limits how many bytes readers may copy out of it in total (twice
// its length), so that a hostile document cannot point a great many blob
// references at one large range and exhaust memory.
#pragma once

#include <cstdint>

#include "foundation/BinaryCollectionArray.h"

namespace TambleEngine::Play {

class LevelBinary : public BinaryCollectionArray {
public:
  explicit LevelBinary(std::span<const std::uint8_t> bytes);

  // As the in-memory store; past the budget it throws LevelFormatError.
  bool Get(std::uint32_t start, std::uint32_t count, std::vector<std::uint8_t>& bytes) override;

private:
  std::uint64_t budget;
};

}  // namespace TambleEngine::Play
