/*
 * Draws the loading pictures pixel by pixel instead of loading them from image files. A drawing is
 * one list of points; Drawn cuts it to a share of its length, and Frame colours each pixel by its
 * distance to what is left. The flip-book grows because each frame takes a larger share of the
 * same stroke. Both public methods build their result on the first call and hand out the same
 * objects afterwards.
 */
#include "shell/loading/LoadingScreenArtwork.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace TambleEngine::GraphicalInterface {

namespace {

using Platform::Render::Color32;

struct Point {
  float x, y;
};

constexpr int frameSize = 128;
constexpr float penRadius = 3.5f;

// One pen stroke through the points of the drawing, in frame pixels.
std::vector<Point> Stroke() {
  // The pen is never lifted, so a line also joins the foot of the door at (72, 20) to the start of
  // the circle at (118, 106).
  std::vector<Point> points{{24, 20}, {24, 64}, {64, 96}, {104, 64}, {104, 20}, {24, 20},  // house
                            {52, 20}, {52, 46}, {72, 46}, {72, 20}};                       // door
  // The sun, a circle in the corner.
  for (int i = 0; i <= 16; ++i) {
    const float angle = static_cast<float>(i) / 16.0f * 6.2831853f;
    points.push_back({106 + 12 * std::cos(angle), 106 + 12 * std::sin(angle)});
  }
  return points;
}

float DistanceToSegment(Point p, Point a, Point b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float lengthSquared = dx * dx + dy * dy;
  // The clamp keeps the nearest point between a and b. A segment of zero length would divide by
  // zero, so it counts as the point a.
  const float t = lengthSquared > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0.0f, 1.0f) : 0;
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The first `share` of the stroke's length, as segments.
std::vector<std::pair<Point, Point>> Drawn(const std::vector<Point>& stroke, float share) {
  float total = 0;
  for (std::size_t i = 1; i < stroke.size(); ++i) total += std::hypot(stroke[i].x - stroke[i - 1].x, stroke[i].y - stroke[i - 1].y);
  // The length still to be drawn. With 60 left at the start, the 44 pixel wall is taken whole and
  // the 51.2 pixel roof slope is cut at 16 / 51.2, about 0.31 of its way.
  float left = total * share;
  std::vector<std::pair<Point, Point>> segments;
  for (std::size_t i = 1; i < stroke.size() && left > 0; ++i) {
    const Point a = stroke[i - 1], b = stroke[i];
    const float length = std::hypot(b.x - a.x, b.y - a.y);
    const float t = length > 0 ? std::min(1.0f, left / length) : 1.0f;
    segments.push_back({a, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}});
    left -= length;
  }
  return segments;
}

std::shared_ptr<const Platform::UI::Sprite> Frame(int index, const std::vector<Point>& stroke) {
  // Counting from index + 1 gives the first frame some ink and the last one the full stroke. The
  // stroke is about 543 pixels long, so frame 0 gets about 45: the left wall and a touch of roof.
  const auto segments = Drawn(stroke, static_cast<float>(index + 1) / LoadingScreenArtwork::drawingFrameCount);
  // Clear pixels are white too, so only the alpha differs along an edge and filtering brings in no
  // dark fringe.
  std::vector<Color32> pixels(static_cast<std::size_t>(frameSize) * frameSize, {255, 255, 255, 0});
  for (int y = 0; y < frameSize; ++y) {
    for (int x = 0; x < frameSize; ++x) {
      float nearest = 1e9f;
      for (const auto& [a, b] : segments) nearest = std::min(nearest, DistanceToSegment({x + 0.5f, y + 0.5f}, a, b));
      // A one pixel wide ramp smooths the edge: a distance of 3 or less is opaque, 3.5 gives half,
      // stored as 128, and 4 or more is clear.
      const float alpha = std::clamp(penRadius + 0.5f - nearest, 0.0f, 1.0f);
      pixels[static_cast<std::size_t>(y) * frameSize + x].a = static_cast<std::uint8_t>(alpha * 255.0f + 0.5f);
    }
  }
  auto texture = std::make_shared<Platform::Render::Texture2D>(frameSize, frameSize);
  texture->SetPixels32(pixels);
  texture->SetWrapMode(Platform::Render::WrapMode::Clamp);
  const std::string name = "LoadingDrawing" + std::to_string(index);
  texture->SetName(name);
  return Platform::UI::Sprite::Create(name, std::move(texture));
}

}  // namespace

const std::vector<std::shared_ptr<const Platform::UI::Sprite>>& LoadingScreenArtwork::DrawingFrames() {
  static const std::vector<std::shared_ptr<const Platform::UI::Sprite>> frames = [] {
    const std::vector<Point> stroke = Stroke();
    std::vector<std::shared_ptr<const Platform::UI::Sprite>> made;
    for (int i = 0; i < drawingFrameCount; ++i) made.push_back(Frame(i, stroke));
    return made;
  }();
  return frames;
}

std::shared_ptr<Platform::Render::Texture2D> LoadingScreenArtwork::DefaultThumbnail() {
  static const std::shared_ptr<Platform::Render::Texture2D> texture = [] {
    constexpr int width = 16, height = 9;
    auto made = std::make_shared<Platform::Render::Texture2D>(width, height);
    made->SetPixels32(std::vector<Color32>(width * height, Color32{230, 222, 204, 255}));
    made->SetName("DefaultThumbnail");
    return made;
  }();
  // Callers share this one texture, so a change made through the pointer shows wherever it is
  // used.
  return texture;
}

}  // namespace TambleEngine::GraphicalInterface
