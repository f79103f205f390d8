#include "photogeo/PhotoGeo/Tracing.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace TambleEngine::Edit::Modules::PhotoGeo::Core {
namespace {

using Int2 = Tracing::Int2;
using Point = DataType::Native::OutlineLayerData::Point;

constexpr int kSaddleTopRightBottomLeft = 5;
constexpr int kSaddleTopLeftBottomRight = 10;

// Visited flags of a corner. Saddles are passed by two different
// boundaries, one per pair of edge points, so each passage has its own flag;
// every other corner uses the first.
constexpr std::uint8_t kPassageMain = 1;
constexpr std::uint8_t kPassageOther = 2;

// The passage a walk takes through a corner, given the direction it came in.
std::uint8_t Passage(int configuration, Int2 dir) {
  if (configuration == kSaddleTopLeftBottomRight) return dir.y < 0 ? kPassageMain : kPassageOther;
  if (configuration == kSaddleTopRightBottomLeft) return dir.x > 0 ? kPassageMain : kPassageOther;
  return kPassageMain;
}

bool IsStart(int configuration) { return configuration == 2 || configuration == 7 || configuration == 10; }

Int2 StartDirection(int configuration) { return configuration == 7 ? Int2{2, 0} : Int2{0, -2}; }

}  // namespace

int Tracing::GetConfiguration(std::span<const std::uint32_t> layerMap, std::uint32_t layerValue, int width, int height,
                              int x, int y) {
  // Positions outside the map, or past the end of a short map, are outside.
  const auto inside = [&](int px, int py) {
    if (px < 0 || py < 0 || px >= width || py >= height) return false;
    const std::size_t at = static_cast<std::size_t>(px) + static_cast<std::size_t>(py) * static_cast<std::size_t>(width);
    return at < layerMap.size() && layerMap[at] == layerValue;
  };
  int configuration = 0;
  if (inside(x - 1, y - 1)) configuration |= 8;
  if (inside(x, y - 1)) configuration |= 4;
  if (inside(x, y)) configuration |= 2;
  if (inside(x - 1, y)) configuration |= 1;
  return configuration;
}

void Tracing::ResolveSquare(int configuration, Int2& dir, Int2& pos, Int2& entry, Int2& exit) {
  const Int2 north{2 * pos.x, 2 * pos.y - 1};
  const Int2 east{2 * pos.x + 1, 2 * pos.y};
  const Int2 south{2 * pos.x, 2 * pos.y + 1};
  const Int2 west{2 * pos.x - 1, 2 * pos.y};
  enum class Move { None, Up, Down, Left, Right };
  Move move = Move::None;
  const auto step = [&](Int2 from, Int2 to, Move next) {
    entry = from;
    exit = to;
    move = next;
  };
  switch (configuration) {
    case 1: step(west, south, Move::Down); break;
    case 2: step(south, east, Move::Right); break;
    case 3: step(west, east, Move::Right); break;
    case 4: step(east, north, Move::Up); break;
    case 5:
      if (dir.x > 0) step(west, south, Move::Down);
      else if (dir.x < 0) step(east, north, Move::Up);
      break;
    case 6: step(south, north, Move::Up); break;
    case 7: step(west, north, Move::Up); break;
    case 8: step(north, west, Move::Left); break;
    case 9: step(north, south, Move::Down); break;
    case 10:
      if (dir.y > 0) step(north, west, Move::Left);
      else if (dir.y < 0) step(south, east, Move::Right);
      break;
    case 11: step(north, east, Move::Right); break;
    case 12: step(east, west, Move::Left); break;
    case 13: step(east, south, Move::Down); break;
    case 14: step(south, west, Move::Left); break;
    default: break;
  }
  if (move == Move::None) return;
  dir = {exit.x - entry.x, exit.y - entry.y};
  switch (move) {
    case Move::Up: --pos.y; break;
    case Move::Down: ++pos.y; break;
    case Move::Left: --pos.x; break;
    case Move::Right: ++pos.x; break;
    case Move::None: break;
  }
}

Tracing::Outlines Tracing::MarchingSquares(std::span<const std::uint32_t> layerMap, std::uint32_t layerValue,
                                           int width, int height) {
  if (width < 0 || height < 0 ||
      layerMap.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    throw std::invalid_argument(std::string(kClassName) + ".MarchingSquares: The layer map is smaller than its size.");
  }
  const int stride = width + 1;
  const std::size_t cornerCount = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height + 1);
  std::vector<std::uint8_t> visited(cornerCount, 0);
  const auto index = [stride](Int2 corner) {
    return static_cast<std::size_t>(corner.x) + static_cast<std::size_t>(corner.y) * static_cast<std::size_t>(stride);
  };
  const auto configurationAt = [&](Int2 corner) {
    return GetConfiguration(layerMap, layerValue, width, height, corner.x, corner.y);
  };

  Outlines outlines;
  std::vector<Point> points;
  const auto traceFrom = [&](Int2 start, int startConfiguration) {
    Int2 dir = StartDirection(startConfiguration);
    Int2 pos = start;
    Int2 entry;
    Int2 exit;
    int configuration = startConfiguration;
    const std::uint8_t startPassage = Passage(configuration, dir);
    points.clear();
    do {
      const Int2 lastDir = dir;
      visited[index(pos)] |= Passage(configuration, dir);
      ResolveSquare(configuration, dir, pos, entry, exit);
      if (points.empty() || dir != lastDir) {
        points.emplace_back(static_cast<float>(entry.x) / 2.0f, static_cast<float>(height) - entry.y / 2.0f);
      }
      configuration = configurationAt(pos);
      // A walk that started at a saddle may pass it once more along its
      // other pair of edge points; only the start's own passage closes it.
    } while (pos != start || Passage(configuration, dir) != startPassage);
    points.push_back(points.front());
    outlines.emplace_back(points.begin(), points.end());
  };
  // Corners in scan order. Every start configuration (2, 7, 10) has its
  // bottom-right pixel inside, so only corners over a pixel of the layer
  // are looked at closely: the last column and row of corners have no such
  // pixel, and one read rules out most of the others.
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = layerMap.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (int x = 0; x < width; ++x) {
      if (row[x] != layerValue) continue;
      const Int2 start{x, y};
      const std::size_t p = index(start);
      const int startConfiguration = configurationAt(start);
      if (!IsStart(startConfiguration) || (visited[p] & kPassageMain) != 0) continue;
      traceFrom(start, startConfiguration);
    }
  }
  return outlines;
}

}  // namespace TambleEngine::Edit::Modules::PhotoGeo::Core
