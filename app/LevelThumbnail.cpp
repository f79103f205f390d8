/*
 * Turns a level's stored JSON into a small picture and, when asked, a JPEG of it.
 * DrawLevelThumbnail works in two passes: it first collects coloured boxes in level units for the
 * placed objects, then derives one scale and offset from their joint bounds and paints them over
 * squared paper. LevelThumbnailJpeg parses the text, calls it and hands the flattened pixels to
 * the encoder. Nothing is kept between calls.
 */
#include "app/LevelThumbnail.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/device/JpegCodec.h"

namespace TambleApp {

std::vector<Platform::Render::Color32> DrawLevelThumbnail(const nlohmann::json& document) {
  constexpr int width = levelThumbnailWidth;
  constexpr int height = levelThumbnailHeight;
  using Color = Platform::Render::Color32;
  struct Box {
    float x0, y0, x1, y1;
    Color color;
  };
  std::vector<Box> boxes;
  // A failed parse gives a discarded value, which is no object, so such a document ends as plain
  // squared paper rather than an error.
  const auto scenes =
      document.is_object()
          ? document.value("resourceDict", nlohmann::json::object()).value("Scene", nlohmann::json::array())
          : nlohmann::json::array();
  for (const auto& scene : scenes) {
    // value() throws on anything but an object, so odd entries are skipped before it is called.
    if (!scene.is_object()) continue;
    for (const auto& instance : scene.value("instances", nlohmann::json::array())) {
      if (!instance.is_object()) continue;
      const auto object = instance.value("gameObject", nlohmann::json::object());
      const auto position = object.value("position", nlohmann::json::object());
      const auto size = object.value("tambleLocalBoundSize", nlohmann::json{{"x", 1.0}, {"y", 1.0}});
      const float x = position.value("x", 0.0f);
      const float y = position.value("y", 0.0f);
      const float halfWidth = size.value("x", 1.0f) / 2;
      const float halfHeight = size.value("y", 1.0f) / 2;
      if (position.value("z", 0.0f) < -1.0f) continue;  // cameras stand back from the level
      const bool scripted = !object.value("scriptLayers", nlohmann::json::array()).empty();
      // Scripts win over movement: a scripted object that also moves is gold. An object without
      // isStatic counts as static and is green.
      const Color color = scripted                          ? Color{232, 184, 40, 255}
                          : !object.value("isStatic", true) ? Color{214, 72, 60, 255}
                                                            : Color{86, 140, 64, 255};
      boxes.push_back({x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight, color});
    }
  }
  float minX = -10, minY = -5, maxX = 10, maxY = 5;
  if (!boxes.empty()) {
    // Started at the opposite extremes so that the first box replaces them; lowest() is used
    // because min() of a float is the smallest positive value.
    minX = minY = std::numeric_limits<float>::max();
    maxX = maxY = std::numeric_limits<float>::lowest();
    for (const Box& box : boxes) {
      minX = std::min(minX, box.x0);
      minY = std::min(minY, box.y0);
      maxX = std::max(maxX, box.x1);
      maxY = std::max(maxY, box.y1);
    }
  }
  // One scale for both axes, with a margin, the level centred.
  const float scale = std::min((width - 32) / std::max(maxX - minX, 1.0f), (height - 32) / std::max(maxY - minY, 1.0f));
  // A lone 2 by 2 box at the origin gives scale min(480 / 2, 224 / 2) = 112, offsetX 144 + 112 =
  // 256 and offsetY 16 + 112 = 128, so it covers x 144 to 368 and y 16 to 240.
  const float offsetX = (width - (maxX - minX) * scale) / 2 - minX * scale;
  const float offsetY = (height - (maxY - minY) * scale) / 2 - minY * scale;
  std::vector<Color> pixels(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool line = x % 16 == 0 || y % 16 == 0;
      pixels[static_cast<std::size_t>(y) * width + x] = line ? Color{196, 214, 230, 255} : Color{246, 243, 232, 255};
    }
  }
  // Painted in document order, so a later box covers an earlier one. Both ends are included, so
  // even a box of no size leaves one dark pixel.
  for (const Box& box : boxes) {
    const int x0 = std::clamp(static_cast<int>(box.x0 * scale + offsetX), 0, width - 1);
    const int x1 = std::clamp(static_cast<int>(box.x1 * scale + offsetX), 0, width - 1);
    const int y0 = std::clamp(static_cast<int>(box.y0 * scale + offsetY), 0, height - 1);
    const int y1 = std::clamp(static_cast<int>(box.y1 * scale + offsetY), 0, height - 1);
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const bool edge = x == x0 || x == x1 || y == y0 || y == y1;
        pixels[static_cast<std::size_t>(y) * width + x] =
            edge ? Color{static_cast<std::uint8_t>(box.color.r / 2), static_cast<std::uint8_t>(box.color.g / 2),
                         static_cast<std::uint8_t>(box.color.b / 2), 255}
                 : box.color;
      }
    }
  }
  return pixels;
}

std::string LevelThumbnailJpeg(const std::string& levelJson) {
  const auto pixels = DrawLevelThumbnail(nlohmann::json::parse(levelJson, nullptr, false));
  std::vector<std::uint8_t> rgba(pixels.size() * 4);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    rgba[4 * i] = pixels[i].r;
    rgba[4 * i + 1] = pixels[i].g;
    rgba[4 * i + 2] = pixels[i].b;
    rgba[4 * i + 3] = pixels[i].a;
  }
  // The quality a player's publish encodes its thumbnail with.
  const auto jpeg =
      Platform::Device::JpegCodec::Encode(rgba.data(), rgba.size(), levelThumbnailWidth, levelThumbnailHeight, 100);
  return {jpeg.begin(), jpeg.end()};
}

}  // namespace TambleApp
