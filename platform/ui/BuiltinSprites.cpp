/*
 * Draws simple white shapes into textures and wraps them as sprites. The curved shapes hand
 * Coverage a distance function, which it turns into alpha, and Make names the texture and creates
 * the sprite; the plain white one fills its pixels directly. Each getter builds its sprite on the
 * first call in a function-local static and returns that same one afterwards.
 */
#include "platform/ui/BuiltinSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace Platform::UI {
namespace {

// White pixels whose alpha is the coverage given by a signed distance
// (negative inside), sampled at each pixel's centre.
std::shared_ptr<Render::Texture2D> Coverage(int size, const std::function<float(float, float)>& distance) {
  auto texture = std::make_shared<Render::Texture2D>(size, size);
  std::vector<Render::Color32> pixels(static_cast<std::size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float d = distance(x + 0.5f, y + 0.5f);
      // The edge fades over one pixel: a distance of -0.5 or less is opaque, 0 is half covered
      // (alpha 128), and 0.5 or more is clear.
      const float alpha = std::clamp(0.5f - d, 0.0f, 1.0f);
      pixels[static_cast<std::size_t>(y) * size + x] = {255, 255, 255, static_cast<std::uint8_t>(alpha * 255.0f + 0.5f)};
    }
  }
  texture->SetPixels32(pixels);
  // Clamping keeps filtered samples at the border from blending in the opposite edge.
  texture->SetWrapMode(Render::WrapMode::Clamp);
  return texture;
}

std::shared_ptr<const Sprite> Make(const char* name, std::shared_ptr<Render::Texture2D> texture, SpriteBorder border = {}) {
  // The name has to be set before the texture is moved away on the next line.
  texture->SetName(name);
  return Sprite::Create(name, std::move(texture), border);
}

}  // namespace

std::shared_ptr<const Sprite> BuiltinSprites::RoundedRect() {
  static const std::shared_ptr<const Sprite> sprite = [] {
    constexpr int kSize = kRoundedRadius * 2 + 2;  // corners plus a stretchable middle
    constexpr float r = kRoundedRadius;
    auto texture = Coverage(kSize, [](float x, float y) {
      const float half = kSize / 2.0f;
      // half - r is 1, so q measures how far the point lies outside a small central box, and
      // subtracting r rounds that box out. The corner pixel (0.5, 0.5) has q = 31.5 on both axes,
      // giving about 44.5 - 32 = 12.5, which is clear. At the middle of the left edge the result
      // is -0.5, which is opaque.
      const float qx = std::fabs(x - half) - (half - r);
      const float qy = std::fabs(y - half) - (half - r);
      const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
      return outside + std::min(std::max(qx, qy), 0.0f) - r;
    });
    const float border = static_cast<float>(kRoundedRadius);
    return Make("RoundedRect", std::move(texture), {border, border, border, border});
  }();
  return sprite;
}

std::shared_ptr<const Sprite> BuiltinSprites::Circle() {
  static const std::shared_ptr<const Sprite> sprite = [] {
    constexpr int kSize = 64;
    auto texture = Coverage(kSize, [](float x, float y) {
      return std::hypot(x - kSize / 2.0f, y - kSize / 2.0f) - kSize / 2.0f;
    });
    return Make("Circle", std::move(texture));
  }();
  return sprite;
}

std::shared_ptr<const Sprite> BuiltinSprites::Ring() {
  static const std::shared_ptr<const Sprite> sprite = [] {
    constexpr int kSize = 64;
    constexpr float kThickness = 8.0f;
    auto texture = Coverage(kSize, [](float x, float y) {
      const float radius = std::hypot(x - kSize / 2.0f, y - kSize / 2.0f);
      // The band is centred on radius 28 and reaches 4 to each side, so it covers radii 24 to 32
      // and touches the texture's edge.
      return std::fabs(radius - (kSize / 2.0f - kThickness / 2.0f)) - kThickness / 2.0f;
    });
    return Make("Ring", std::move(texture));
  }();
  return sprite;
}

std::shared_ptr<const Sprite> BuiltinSprites::White() {
  static const std::shared_ptr<const Sprite> sprite = [] {
    auto texture = std::make_shared<Render::Texture2D>(4, 4);
    texture->SetPixels32(std::vector<Render::Color32>(16, Render::Color32{255, 255, 255, 255}));
    return Make("White", std::move(texture));
  }();
  return sprite;
}

}  // namespace Platform::UI
