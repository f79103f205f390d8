// Gzip streams (RFC 1952, deflate level 6).
#pragma once

#include <cstddef>

#include "foundation/Stream.h"

namespace TambleEngine::Utility {

class IOCompression {
public:
  static constexpr std::size_t bufferSize = 32768;
  static constexpr int level = 6;

  // Writes the gzip of all of input (from position 0) into output, which is
  // left after the gzip trailer.
  static void Compress(Stream& input, Stream& output);
  // Reads a gzip stream from input's position and writes the decompressed
  // bytes into output, which is then flushed and moved to position 0. A corrupt
  // or truncated stream throws std::runtime_error with the reader's message.
  static void Decompress(Stream& input, Stream& output);
};

}  // namespace TambleEngine::Utility
