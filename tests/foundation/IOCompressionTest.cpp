/*
 * Drives gzip compression and decompression through in-memory streams and checks the result
 * against fixed facts of the format and against zlib itself. Pattern makes repeatable input, Gzip
 * and Gunzip wrap the two stream calls, and the tests combine them for round trips, joined
 * members, damaged data and an output limit. Compress reads its input from the start, while
 * Decompress reads from the current position, so a caller must place the input before
 * decompressing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <zlib.h>

#include "foundation/IOCompression.h"
#include "foundation/MemoryStream.h"

using TambleEngine::Utility::IOCompression;
using TambleEngine::Utility::MemoryStream;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes Pattern(std::size_t size) {
  // A fixed seed gives the same bytes on each run. The modulo keeps values in 0 to 12, so deflate
  // has something to gain without the data being one long run.
  Bytes bytes(size);
  std::uint32_t state = 12345;
  for (auto& b : bytes) {
    state = state * 1103515245u + 12345u;
    b = static_cast<std::uint8_t>((state >> 16) % 13);  // compressible but not trivial
  }
  return bytes;
}

Bytes Gzip(const Bytes& data) {
  MemoryStream input(data);
  input.Seek(data.size());  // Compress starts from 0 whatever the position
  MemoryStream output;
  IOCompression::Compress(input, output);
  return output.Bytes();
}

Bytes Gunzip(const Bytes& gz) {
  MemoryStream input(gz);
  MemoryStream output;
  IOCompression::Decompress(input, output);
  // The output comes back rewound, so a caller can read the inflated bytes without seeking first.
  EXPECT_EQ(output.Position(), 0u);
  return output.Bytes();
}

}  // namespace

TEST(IOCompression, RoundTripsAcrossBufferSizes) {
  // The sizes sit on the edges of the chunked copy: nothing, one byte, one short of a full buffer,
  // exactly full, and five full buffers followed by a partial one of 17 bytes.
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, IOCompression::bufferSize - 1, IOCompression::bufferSize,
                           IOCompression::bufferSize * 5 + 17}) {
    SCOPED_TRACE(size);
    const Bytes data = Pattern(size);
    const Bytes gz = Gzip(data);
    // A gzip member has a header of at least 10 bytes and a trailer of 8, so even empty input
    // gives 18 or more.
    ASSERT_GE(gz.size(), 18u);
    EXPECT_EQ(gz[0], 0x1f);
    EXPECT_EQ(gz[1], 0x8b);
    EXPECT_EQ(gz[2], 8) << "deflate";
    EXPECT_EQ(Gunzip(gz), data);
  }
}

TEST(IOCompression, UsesDeflateLevelSix) {
  const Bytes data = Pattern(200000);
  const Bytes gz = Gzip(data);
  // The same data through zlib's own gzip writer at level 6 gives the same deflate stream.
  z_stream z{};
  // Window bits of 31 mean the 15-bit window plus 16, which asks zlib for a gzip wrapper.
  ASSERT_EQ(deflateInit2(&z, 6, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // With deflateBound bytes of room, a single Z_FINISH call can reach the end of the stream.
  Bytes reference(deflateBound(&z, data.size()));
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reference.data();
  z.avail_out = static_cast<uInt>(reference.size());
  ASSERT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  reference.resize(z.total_out);
  deflateEnd(&z);
  EXPECT_EQ(gz, reference);
}

TEST(IOCompression, ConcatenatedMembersDecompressWhole) {
  Bytes first = Gzip(Bytes{'a', 'b'});
  const Bytes second = Gzip(Bytes{'c'});
  first.insert(first.end(), second.begin(), second.end());
  // A reader that stopped at the first member's end would return just a and b.
  EXPECT_EQ(Gunzip(first), (Bytes{'a', 'b', 'c'}));
}

TEST(IOCompression, CorruptAndTruncatedStreamsFail) {
  const Bytes gz = Gzip(Pattern(5000));
  Bytes corrupt = gz;
  corrupt[gz.size() / 2] ^= 0xFF;
  // The last 8 bytes are the CRC and then the length, so size - 6 is the third CRC byte.
  corrupt[gz.size() - 6] ^= 0xFF;  // inside the CRC, so a lucky deflate still fails the check
  const Bytes truncated(gz.begin(), gz.begin() + static_cast<long>(gz.size() / 2));
  const Bytes notGzip{'h', 'e', 'l', 'l', 'o'};
  for (const Bytes* bad : std::vector<const Bytes*>{&corrupt, &truncated, &notGzip}) {
    MemoryStream input(*bad);
    MemoryStream output;
    EXPECT_THROW(IOCompression::Decompress(input, output), std::runtime_error);
  }
  MemoryStream empty;
  MemoryStream output;
  // Empty input is an error too, not an empty result.
  EXPECT_THROW(IOCompression::Decompress(empty, output), std::runtime_error);
}

// A few kilobytes can inflate to gigabytes: past the limit the read stops
// at once, with the limit in its message.
TEST(IOCompression, InflatingPastTheLimitFailsNamingIt) {
  const Bytes gz = Gzip(Bytes(std::size_t{4} << 20, 0));
  ASSERT_LT(gz.size(), 8192u);
  MemoryStream input(gz);
  MemoryStream output;
  try {
    IOCompression::Decompress(input, output, 1u << 20);
    ADD_FAILURE() << "inflated past the limit";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("more than 1048576 bytes"), std::string::npos) << error.what();
  }
  // The limit may be overshot by at most one buffer, since output grows chunk by chunk.
  EXPECT_LE(output.Length(), (1u << 20) + IOCompression::bufferSize) << "stopped as soon as it was past";
  MemoryStream again(gz);
  MemoryStream exact;
  IOCompression::Decompress(again, exact, std::size_t{4} << 20);
  EXPECT_EQ(exact.Length(), std::size_t{4} << 20) << "exactly the limit is allowed";
}

TEST(IOCompression, DecompressReadsFromTheInputPosition) {
  Bytes file{'J', 'S', 'O', 'N'};
  const Bytes gz = Gzip(Bytes{'b', 'i', 'n'});
  file.insert(file.end(), gz.begin(), gz.end());
  MemoryStream input(file);
  input.Seek(4);
  MemoryStream output;
  IOCompression::Decompress(input, output);
  EXPECT_EQ(output.Bytes(), (Bytes{'b', 'i', 'n'}));
}
