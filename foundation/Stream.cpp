#include "foundation/Stream.h"

namespace TambleEngine::Utility {

// Read may return fewer bytes than asked, so the loop goes on behind those already received until
// 0 marks the end.
std::size_t Stream::ReadFully(std::span<std::uint8_t> buffer) {
  std::size_t total = 0;
  while (total < buffer.size()) {
    const std::size_t got = Read(buffer.subspan(total));
    if (got == 0) break;
    total += got;
  }
  return total;
}

}  // namespace TambleEngine::Utility
