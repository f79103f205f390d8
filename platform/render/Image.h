// Pixels in memory: 8-bit RGBA, rows from the bottom up (the layout of
// textures and read-backs), and their PNG form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/render/Vector.h"

namespace Platform::Render {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<Color32> pixels;  // width x height, rows from the bottom

  Color32 At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

class ImageCodec {
public:
  // Pictures larger than this per side, or with more pixels than
  // kMaxPixels, are refused before they are decoded.
  static constexpr int kMaxSide = 16384;
  static constexpr std::int64_t kMaxPixels = std::int64_t{8192} * 8192;

  // Empty on failure.
  static std::vector<std::uint8_t> EncodePng(const Image& image);
  // None when the bytes are not a PNG of an acceptable size.
  static std::optional<Image> DecodePng(const std::uint8_t* data, std::size_t size);
  static std::optional<Image> DecodePng(const std::vector<std::uint8_t>& data) {
    return DecodePng(data.data(), data.size());
  }
  static bool SavePng(const std::filesystem::path& path, const Image& image);
  static std::optional<Image> LoadPng(const std::filesystem::path& path);
};

}  // namespace Platform::Render
