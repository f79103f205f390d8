// The stored form of a shared level, which the game writes and both the
// game and the cloud's moderation read: a raw LZF stream (no header, no
// stored length) of the packed bytes, a 32-bit little-endian length L, L
// bytes of JSON text, then the binary collection. Files come from other
// players, so unpacking checks every length and caps what it inflates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Cloud {

class LevelFileCodec {
public:
  // The largest unpacked level the game or the cloud accepts.
  static constexpr std::size_t maxUnpackedBytes = std::size_t{64} << 20;

  // Why a stored level cannot be unpacked.
  class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
  };

  struct Unpacked {
    std::string json;
    std::vector<std::uint8_t> binary;
  };

  static std::vector<std::uint8_t> Pack(std::string_view json, std::span<const std::uint8_t> binary);
  // Throws Error when LZF cannot compress the bytes.
  static std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> packed);
  // Throws Error for a broken stream, one that inflates past `cap`, or a
  // length outside 0 .. size - 4.
  static Unpacked Unpack(std::span<const std::uint8_t> stored, std::size_t cap = maxUnpackedBytes);
  static std::vector<std::uint8_t> Decompress(std::span<const std::uint8_t> stored, std::size_t cap);
};

}  // namespace Platform::Cloud
