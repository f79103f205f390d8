// Gzip streams (RFC 1952, deflate level 6).
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include "foundation/Stream.h"

namespace TambleEngine::Utility {

class IOCompression {
public:
  static constexpr std::size_t bufferSize = 32768;
  static constexpr int level = 6;

  // Writes the gzip of all of input (from position 0) into output, which is
  // left after the gzip trailer.
  static void Compress(Stream& input, Stream& output);
  // What a stored level may inflate to unless its reader is told otherwise.
  static constexpr std::uint64_t defaultInflateLimit = std::uint64_t{256} << 20;

  // Reads a gzip stream from input's position and writes the decompressed
  // bytes into output, which is then flushed and moved to position 0. A corrupt
  // or truncated stream throws std::runtime_error with the reader's message;
  // so does a stream that inflates past limit bytes, as soon as it does
  // (a few compressed bytes can stand for gigabytes).
  static void Decompress(Stream& input, Stream& output,
                         std::uint64_t limit = std::numeric_limits<std::uint64_t>::max());
};

}  // namespace TambleEngine::Utility
