/*
 * Pumps data between two streams through zlib in fixed-size chunks, so memory use does not grow
 * with the data. Deflater and Inflater tie the zlib state to a scope, which frees it even when a
 * stream or Fail throws halfway. Both passes write output as they go, so after an exception the
 * output stream may hold a partial result.
 */
#include "foundation/IOCompression.h"

#include <stdexcept>
#include <string>
#include <vector>
#include <zlib.h>

namespace TambleEngine::Utility {
namespace {

constexpr int gzipWindowBits = 15 + 16;  // 32 KiB window with a gzip header and trailer
constexpr int memoryLevel = 8;

[[noreturn]] void Fail(const char* operation, const z_stream& z, int code) {
  std::string message = std::string("TambleEngine.Utility.IOCompression.") + operation + ": ";
  message += z.msg ? z.msg : zError(code);
  throw std::runtime_error(message);
}

// Ends the zlib stream on every path out of a pass.
struct Deflater {
  // Zeroed fields make zlib use its default allocator.
  z_stream z{};
  Deflater() {
    const int code = deflateInit2(&z, IOCompression::level, Z_DEFLATED, gzipWindowBits, memoryLevel, Z_DEFAULT_STRATEGY);
    if (code != Z_OK) Fail("Compress", z, code);
  }
  ~Deflater() { deflateEnd(&z); }
};

struct Inflater {
  z_stream z{};
  Inflater() {
    const int code = inflateInit2(&z, gzipWindowBits);
    if (code != Z_OK) Fail("Decompress", z, code);
  }
  ~Inflater() { inflateEnd(&z); }
};

}  // namespace

void IOCompression::Compress(Stream& input, Stream& output) {
  std::vector<std::uint8_t> in(bufferSize);
  std::vector<std::uint8_t> out(bufferSize);
  Deflater deflater;
  z_stream& z = deflater.z;
  input.Seek(0);
  int flush = Z_NO_FLUSH;
  while (flush != Z_FINISH) {
    const std::size_t got = input.Read(in);
    // An empty read marks the end of input; the pass that follows feeds no bytes but finishes the
    // stream, so even empty input yields a valid gzip.
    if (got == 0) flush = Z_FINISH;
    z.next_in = in.data();
    z.avail_in = static_cast<uInt>(got);
    do {
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      const int code = deflate(&z, flush);
      if (code == Z_STREAM_ERROR) Fail("Compress", z, code);
      // A completely filled buffer may mean that deflate holds more, hence the repeat; a partly
      // filled one means the chunk is used up.
      output.Write(std::span(out.data(), out.size() - z.avail_out));
    } while (z.avail_out == 0);
  }
}

void IOCompression::Decompress(Stream& input, Stream& output, std::uint64_t limit) {
  std::vector<std::uint8_t> in(bufferSize);
  std::vector<std::uint8_t> out(bufferSize);
  Inflater inflater;
  z_stream& z = inflater.z;
  bool ended = false;    // the current member reached its trailer
  bool outputFull = false;  // inflate may hold more output without new input
  std::uint64_t written = 0;
  while (true) {
    // New input is read only when the old is used up and inflate has nothing left to hand out; a
    // full output buffer calls for another pass first.
    if (z.avail_in == 0 && (!outputFull || ended)) {
      const std::size_t got = input.Read(in);
      if (got == 0) break;
      z.next_in = in.data();
      z.avail_in = static_cast<uInt>(got);
    }
    if (ended) {
      // More bytes after a complete member: the next member of a concatenated stream.
      inflateReset(&z);
      ended = false;
    }
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int code = inflate(&z, Z_NO_FLUSH);
    if (code == Z_STREAM_END) {
      // Z_BUF_ERROR is let through because it only means no progress was possible, as when the
      // last pass filled the buffer exactly.
      ended = true;
    } else if (code != Z_OK && code != Z_BUF_ERROR) {
      Fail("Decompress", z, code);
    }
    outputFull = z.avail_out == 0;
    const std::size_t produced = out.size() - z.avail_out;
    written += produced;
    // Checked before writing and summed over all members: with a limit of 40000, a first chunk of
    // 32768 is written and a second full one (65536) throws.
    if (written > limit) {
      throw std::runtime_error("TambleEngine.Utility.IOCompression.Decompress: The data inflates to more than " +
                               std::to_string(limit) + " bytes, the most allowed.");
    }
    output.Write(std::span(out.data(), produced));
  }
  // Also reached for empty input, since no member has ended then.
  if (!ended) {
    throw std::runtime_error("TambleEngine.Utility.IOCompression.Decompress: Unexpected end of gzip stream.");
  }
  output.Flush();
  output.Seek(0);
}

}  // namespace TambleEngine::Utility
