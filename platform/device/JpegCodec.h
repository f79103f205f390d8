// JPEG pictures in memory through libjpeg-turbo: 8-bit RGBA pixels with rows
// from the bottom up (the layout of textures and read-backs) to JPEG bytes
// and back. Alpha is not kept: decoded pixels are opaque.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace Platform::Device {

class JpegCodec {
public:
  // Pictures larger than this per side, or with more pixels than
  // kMaxPixels, are refused before anything is allocated for them.
  static constexpr int kMaxSide = 16384;
  static constexpr std::int64_t kMaxPixels = std::int64_t{8192} * 8192;

  struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width x height x 4, rows from the bottom
  };

  // Starts with the JPEG start-of-image marker.
  static bool IsJpeg(const std::uint8_t* data, std::size_t size);
  // Quality 1..100, full-resolution colour (no chroma subsampling). Empty
  // on failure or when rgba holds fewer than width x height pixels.
  static std::vector<std::uint8_t> Encode(const std::uint8_t* rgba, std::size_t size, int width, int height,
                                          int quality);
  // None when the bytes are not a JPEG of an acceptable size.
  static std::optional<Pixels> Decode(const std::uint8_t* data, std::size_t size);
};

}  // namespace Platform::Device
