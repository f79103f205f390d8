/*
 * Turns a level's JSON text and binary bytes into one LZF-compressed block and back. Writing takes
 * two calls, Pack and then Compress. Reading takes one, since Unpack runs Decompress itself and
 * then splits the result by the length that Pack put in front. The functions share no state, and
 * refuse unusable input by throwing Error.
 */
#include "platform/cloud/LevelFileCodec.h"

#include <liblzf/lzf.h>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace Platform::Cloud {

std::vector<std::uint8_t> LevelFileCodec::Pack(std::string_view json, std::span<const std::uint8_t> binary) {
  // Unpack reads the length back as a signed 32-bit number, so a longer text would come out
  // negative there and be refused.
  if (json.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    throw Error("the level's JSON text is too long");
  const auto length = static_cast<std::uint32_t>(json.size());
  std::vector<std::uint8_t> packed;
  packed.reserve(4 + json.size() + binary.size());
  // Lowest byte first, whatever the machine's own byte order: a length of 300 (0x12C) is written
  // as 2C 01 00 00.
  for (int shift = 0; shift < 32; shift += 8) packed.push_back(static_cast<std::uint8_t>(length >> shift));
  packed.insert(packed.end(), json.begin(), json.end());
  packed.insert(packed.end(), binary.begin(), binary.end());
  return packed;
}

std::vector<std::uint8_t> LevelFileCodec::Compress(std::span<const std::uint8_t> packed) {
  // LZF takes its sizes as unsigned int. Half that range leaves room for the output buffer, which
  // is larger than the input.
  if (packed.size() > std::numeric_limits<unsigned int>::max() / 2) throw Error("the level is too large to compress");
  // Incompressible input grows by at most one control byte per 32 literals.
  std::vector<std::uint8_t> stored(packed.size() + packed.size() / 32 + 16);
  // lzf_compress returns 0 when the output does not fit, so empty input is kept apart and gives an
  // empty result instead of an error.
  const unsigned int written = packed.empty() ? 0
                                              : lzf_compress(packed.data(), static_cast<unsigned int>(packed.size()),
                                                             stored.data(), static_cast<unsigned int>(stored.size()));
  if (written == 0 && !packed.empty()) throw Error("LZF could not compress the level");
  stored.resize(written);
  return stored;
}

std::vector<std::uint8_t> LevelFileCodec::Decompress(std::span<const std::uint8_t> stored, std::size_t cap) {
  if (stored.empty()) throw Error("the level file is empty");
  if (stored.size() > std::numeric_limits<unsigned int>::max()) throw Error("the level file is too large");
  cap = std::min<std::size_t>(cap, std::numeric_limits<unsigned int>::max());
  // The size is not stored: grow the output until the stream fits, up to the cap.
  std::size_t capacity = std::min(cap, std::max<std::size_t>(stored.size() * 2, 64));
  std::vector<std::uint8_t> output;
  while (true) {
    output.resize(capacity);
    // A zero result is told apart by errno alone, so an E2BIG left from the round before must not
    // linger.
    errno = 0;
    const unsigned int written = lzf_decompress(stored.data(), static_cast<unsigned int>(stored.size()), output.data(),
                                                static_cast<unsigned int>(capacity));
    if (written > 0) {
      output.resize(written);
      return output;
    }
    if (errno != E2BIG) throw Error("the level file is not an LZF stream");
    if (capacity >= cap) throw Error("the level unpacks to more than " + std::to_string(cap >> 20) + " MiB");
    // Each round decodes from the start again: 1,000 stored bytes are tried with 2,000, 4,000,
    // 8,000 and so on, the last try being at `cap` itself.
    capacity = std::min(cap, capacity * 2);
  }
}

LevelFileCodec::Unpacked LevelFileCodec::Unpack(std::span<const std::uint8_t> stored, std::size_t cap) {
  const std::vector<std::uint8_t> packed = Decompress(stored, cap);
  if (packed.size() < 4) throw Error("the level file holds no length");
  std::uint32_t raw = 0;
  for (int i = 3; i >= 0; --i) raw = (raw << 8) | packed[static_cast<std::size_t>(i)];
  const auto length = static_cast<std::int32_t>(raw);
  // The sign is tested first because a negative length would become a huge size_t. The subtraction
  // cannot wrap, as fewer than 4 bytes were refused above.
  if (length < 0 || static_cast<std::size_t>(length) > packed.size() - 4)
    throw Error("the level file's JSON length " + std::to_string(length) + " lies outside its " +
                std::to_string(packed.size() - 4) + " bytes");
  Unpacked unpacked;
  const auto jsonEnd = packed.begin() + 4 + length;
  unpacked.json.assign(packed.begin() + 4, jsonEnd);
  unpacked.binary.assign(jsonEnd, packed.end());
  return unpacked;
}

}  // namespace Platform::Cloud
