// A photographed level drawing at the pipeline's working size (1280 x 960),
// drawn in code: off-white paper lit unevenly and with grain, black marker
// outlines of ground, platforms and spikes, a red box, green hills, a blue
// pond, and dust specks that trace into many tiny outlines, as a real photo
// does. The colours and where to sample them are given with it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace PhotoBench {

struct Rgb {
  float r, g, b;
};

struct Drawing {
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 960;

  // Colours of the drawn things.
  static constexpr Rgb kPaper{0.93f, 0.91f, 0.86f};
  static constexpr Rgb kInk{0.10f, 0.10f, 0.12f};
  static constexpr Rgb kRed{0.82f, 0.18f, 0.16f};
  static constexpr Rgb kGreen{0.25f, 0.62f, 0.28f};
  static constexpr Rgb kBlue{0.20f, 0.35f, 0.80f};

  // RGBA bytes, rows from the bottom (as the engine's pixel arrays).
  std::vector<std::uint8_t> rgba;

  // Sample points per layer, in normalised photo coordinates (x from the
  // left, y from the bottom): paper, ink, red, green, blue, on the middle
  // of each. 8 in all, or 32.
  static std::vector<std::vector<std::pair<float, float>>> Samples(int count) {
    using Points = std::vector<std::pair<float, float>>;
    const bool many = count > 8;
    Points paper{{0.10f, 0.85f}, {0.50f, 0.90f}, {0.80f, 0.60f}};
    // On the platforms' edges (8 px thick).
    Points ink{{0.20f, 0.4375f}, {0.50f, 0.5833f}};
    Points red{{0.60f, 0.35f}};
    Points green{{0.15f, 0.12f}};
    Points blue{{0.82f, 0.10f}};
    if (many) {
      for (const auto& p : Points{{0.30f, 0.55f},
                                  {0.65f, 0.80f},
                                  {0.92f, 0.92f},
                                  {0.05f, 0.60f},
                                  {0.35f, 0.75f},
                                  {0.75f, 0.75f},
                                  {0.45f, 0.45f}}) {
        paper.push_back(p);
      }
      for (const auto& p : Points{{0.15f, 0.4375f},
                                  {0.25f, 0.4375f},
                                  {0.45f, 0.5833f},
                                  {0.55f, 0.5833f},
                                  {0.80f, 0.375f},
                                  {0.85f, 0.375f}}) {
        ink.push_back(p);
      }
      for (const auto& p : Points{{0.64f, 0.40f}, {0.59f, 0.28f}, {0.65f, 0.30f}, {0.62f, 0.38f}}) red.push_back(p);
      for (const auto& p : Points{{0.40f, 0.08f}, {0.10f, 0.06f}, {0.20f, 0.10f}, {0.36f, 0.05f}}) green.push_back(p);
      for (const auto& p : Points{{0.88f, 0.14f}, {0.78f, 0.16f}, {0.92f, 0.07f}}) blue.push_back(p);
    }
    return {paper, ink, red, green, blue};
  }

  static Drawing Make() {
    Drawing drawing;
    drawing.rgba.resize(static_cast<std::size_t>(kWidth) * kHeight * 4);
    std::uint32_t noise = 20260101u;
    auto next = [&noise] {
      noise = noise * 1664525u + 1013904223u;
      return static_cast<float>(noise >> 8) / 16777216.0f;
    };
    std::vector<Rgb> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        // Light from the top left, falling off toward the far corner.
        const float dx = static_cast<float>(x) / kWidth - 0.2f;
        const float dy = static_cast<float>(y) / kHeight - 0.8f;
        const float light = 1.0f - 0.12f * std::sqrt(dx * dx + dy * dy);
        pixels[Index(x, y)] = Scale(kPaper, light);
      }
    }
    // Hills along the bottom, the pond to the right.
    FillWhere(pixels, kGreen, [](float x, float y) {
      return y < 0.20f && (Sq(x - 0.15f) / 0.03f + Sq(y - 0.02f) / 0.03f < 1.0f ||
                           Sq(x - 0.40f) / 0.02f + Sq(y - 0.0f) / 0.02f < 1.0f);
    });
    FillWhere(pixels, kBlue, [](float x, float y) { return x > 0.75f && x < 0.95f && y > 0.04f && y < 0.20f; });
    // The red box on the ground.
    FillWhere(pixels, kRed, [](float x, float y) { return x > 0.57f && x < 0.67f && y > 0.25f && y < 0.43f; });
    // Ink: the ground line, three platform outlines, the box's outline and a
    // row of spikes.
    const std::vector<Segment> strokes = Strokes();
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const float px = static_cast<float>(x);
        const float py = static_cast<float>(y);
        for (const Segment& s : strokes) {
          if (DistanceSqr(px, py, s) <= 16.0f) {
            pixels[Index(x, y)] = kInk;
            break;
          }
        }
      }
    }
    // Grain on everything, and dust specks.
    for (Rgb& p : pixels) {
      const float grain = (next() - 0.5f) * 0.06f;
      p = {p.r + grain, p.g + grain, p.b + grain};
    }
    for (int i = 0; i < 6000; ++i) {
      const int x = static_cast<int>(next() * (kWidth - 2));
      const int y = static_cast<int>(next() * (kHeight - 2));
      const float shade = 0.35f + 0.3f * next();
      const int size = next() < 0.7f ? 1 : 2;
      for (int v = 0; v < size; ++v) {
        for (int u = 0; u < size; ++u) pixels[Index(x + u, y + v)] = {shade, shade, shade * 1.05f};
      }
    }
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      drawing.rgba[i * 4 + 0] = Byte(pixels[i].r);
      drawing.rgba[i * 4 + 1] = Byte(pixels[i].g);
      drawing.rgba[i * 4 + 2] = Byte(pixels[i].b);
      drawing.rgba[i * 4 + 3] = 255;
    }
    return drawing;
  }

private:
  struct Segment {
    float x0, y0, x1, y1;
  };

  static std::size_t Index(int x, int y) { return static_cast<std::size_t>(y) * kWidth + x; }
  static float Sq(float v) { return v * v; }
  static Rgb Scale(Rgb c, float s) { return {c.r * s, c.g * s, c.b * s}; }
  static std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

  template <class Inside>
  static void FillWhere(std::vector<Rgb>& pixels, Rgb color, Inside inside) {
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (inside(static_cast<float>(x) / kWidth, static_cast<float>(y) / kHeight)) pixels[Index(x, y)] = color;
      }
    }
  }

  static void Box(std::vector<Segment>& out, float x0, float y0, float x1, float y1) {
    out.push_back({x0, y0, x1, y0});
    out.push_back({x1, y0, x1, y1});
    out.push_back({x1, y1, x0, y1});
    out.push_back({x0, y1, x0, y0});
  }

  // In pixels, y from the bottom.
  static std::vector<Segment> Strokes() {
    std::vector<Segment> out;
    // The ground, slightly wavy.
    for (int i = 0; i < 16; ++i) {
      const float x0 = 40.0f + i * 75.0f;
      const float x1 = x0 + 75.0f;
      out.push_back({x0, 228.0f + 4.0f * std::sin(i * 1.3f), x1, 228.0f + 4.0f * std::sin((i + 1) * 1.3f)});
    }
    Box(out, 120, 420, 360, 460);   // platform left
    Box(out, 500, 560, 780, 610);   // platform middle
    Box(out, 960, 360, 1180, 400);  // platform right
    Box(out, 730, 240, 858, 413);   // the red box
    // Spikes on the middle platform.
    for (int i = 0; i < 6; ++i) {
      const float x = 520.0f + i * 42.0f;
      out.push_back({x, 610, x + 21, 650});
      out.push_back({x + 21, 650, x + 42, 610});
    }
    return out;
  }

  static float DistanceSqr(float px, float py, const Segment& s) {
    const float vx = s.x1 - s.x0;
    const float vy = s.y1 - s.y0;
    const float length = vx * vx + vy * vy;
    float t = length > 0 ? ((px - s.x0) * vx + (py - s.y0) * vy) / length : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = s.x0 + t * vx - px;
    const float ey = s.y0 + t * vy - py;
    return ex * ex + ey * ey;
  }
};

}  // namespace PhotoBench
