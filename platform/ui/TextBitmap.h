// A CPU-side RGBA8 image of rendered text: straight (not premultiplied)
// alpha, rows from the top. Uploading it to a texture is the renderer's job.
#pragma once

#include "platform/ui/Color.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Platform::UI {

struct TextBitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width × height × 4 bytes: r, g, b, a

  TextBitmap() = default;
  TextBitmap(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  std::uint8_t* At(int x, int y) { return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
  const std::uint8_t* At(int x, int y) const {
    return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
  }
  std::uint8_t Alpha(int x, int y) const { return Contains(x, y) ? At(x, y)[3] : 0; }

  // Draws the colour over the pixel with the given coverage (0 to 1), the
  // usual "over" rule for straight alpha; outside the bitmap nothing happens.
  void Blend(int x, int y, Color color, float coverage) {
    if (!Contains(x, y)) return;
    const float sa = std::clamp(color.a, 0.0f, 1.0f) * std::clamp(coverage, 0.0f, 1.0f);
    if (sa <= 0.0f) return;
    std::uint8_t* p = At(x, y);
    const float da = p[3] / 255.0f;
    const float oa = sa + da * (1.0f - sa);
    auto channel = [&](int i, float source) {
      const float mixed = (std::clamp(source, 0.0f, 1.0f) * sa + p[i] / 255.0f * da * (1.0f - sa)) / oa;
      p[i] = static_cast<std::uint8_t>(mixed * 255.0f + 0.5f);
    };
    channel(0, color.r);
    channel(1, color.g);
    channel(2, color.b);
    p[3] = static_cast<std::uint8_t>(oa * 255.0f + 0.5f);
  }
};

}  // namespace Platform::UI
