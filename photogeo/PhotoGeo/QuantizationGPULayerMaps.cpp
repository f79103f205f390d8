// The layer-map operations of QuantizationGPU that run on the processor.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "foundation/Profiler.h"
#include "photogeo/PhotoGeo/QuantizationGPU.h"
#include "photogeo/PhotoGeo/QuantizationGPUCoordinateSystem.h"

namespace TambleEngine::Edit::Modules::PhotoGeo::Core {
namespace {

constexpr std::uint32_t kNoLayer = 0xFFFFFFFFu;
// Count of a pixel no flood fill has reached yet.
constexpr std::int32_t kNotReached = 0x7FFFFFFF;
constexpr int kCoordinatePoolSize = 1024;

std::size_t PixelCount(int width, int height) {
  // Each side is widened before multiplying: 50000 x 50000 would overflow int.
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

void RequireSize(const char* operation, std::size_t size, int width, int height) {
  // Negative sides are tested on their own because the unsigned product could wrap to a plausible
  // count: -2 x -3 would match an array of 6. A zero side passes with an empty array.
  if (width < 0 || height < 0 || size != PixelCount(width, height)) {
    throw std::invalid_argument(std::string(QuantizationGPU::kClassName) + "." + operation +
                                ": The array does not hold width x height values.");
  }
}

}  // namespace

void QuantizationGPU::GetLayerTexture(std::vector<Platform::Render::Color>& pixels, int width, int height,
                                      const std::vector<std::uint32_t>& layerMap,
                                      Platform::Render::Texture2D& texture) {
  // All checks come before the first write, so a rejected call leaves pixels and texture as they
  // were.
  RequireSize("GetLayerTexture", pixels.size(), width, height);
  RequireSize("GetLayerTexture", layerMap.size(), width, height);
  if (texture.Width() != width || texture.Height() != height) {
    throw std::invalid_argument(std::string(kClassName) + ".GetLayerTexture: The texture is not width x height.");
  }
  if (!texture.IsReadable()) {
    throw std::invalid_argument(std::string(kClassName) + ".GetLayerTexture: The texture is not readable.");
  }
  Profiler::BeginSample("Fill layer texture");
  std::vector<Platform::Render::Color32> texels(pixels.size());
  for (int i = 0; i < height; ++i) {
    for (int j = 0; j < width; ++j) {
      const std::size_t pixel = static_cast<std::size_t>(j) + static_cast<std::size_t>(i) * width;
      // Flips the rows: with height 4, pixel row 0 reads map row 3.
      const std::uint32_t value = layerMap[static_cast<std::size_t>(j) + static_cast<std::size_t>(height - 1 - i) * width];
      // Layer value 255 also gives 1, so only 0 to 254 stay distinct from no layer.
      pixels[pixel].r = value == kNoLayer ? 1.0f : static_cast<float>(value) / 255.0f;
      texels[pixel] = Platform::Render::Color32::FromColor(pixels[pixel]);
    }
  }
  texture.SetPixels32(texels);
  texture.Apply(false);
  Profiler::EndSample();
}

// Flood-fills from each pixel not yet reached, using its own stack instead of recursion so that
// large regions cannot exhaust the call stack. Pixels of no layer form regions like any other
// value. A 3 x 1 map of 1, 1, 2 gives 2, 2, 1.
std::vector<std::int32_t> QuantizationGPU::GetCountMap(int width, int height,
                                                       const std::vector<std::uint32_t>& layerMap) {
  RequireSize("GetCountMap", layerMap.size(), width, height);
  std::vector<std::int32_t> counts(layerMap.size(), kNotReached);
  std::vector<std::size_t> stack;
  std::vector<std::size_t> region;
  const std::size_t stride = static_cast<std::size_t>(width);
  for (std::size_t start = 0; start < counts.size(); ++start) {
    if (counts[start] != kNotReached) continue;
    const std::uint32_t value = layerMap[start];
    region.clear();
    stack.assign(1, start);
    counts[start] = 0;  // reached, size not known yet
    while (!stack.empty()) {
      const std::size_t at = stack.back();
      stack.pop_back();
      region.push_back(at);
      // A zero width never gets here, since the map is then empty.
      const std::size_t x = at % stride;
      const auto visit = [&](std::size_t next) {
        if (counts[next] == kNotReached && layerMap[next] == value) {
          // Marked when pushed, not when popped, so a pixel with several neighbours in the region
          // is stacked and counted once.
          counts[next] = 0;
          stack.push_back(next);
        }
      };
      // The column tests stop a step from wrapping into another row: at width 4, index 3 + 1 is
      // the start of the next row.
      if (x + 1 < stride) visit(at + 1);
      if (x > 0) visit(at - 1);
      if (at + stride < counts.size()) visit(at + stride);
      if (at >= stride) visit(at - stride);
    }
    const auto size = static_cast<std::int32_t>(region.size());
    // The size is known only once the region is complete, hence the second pass over its pixels.
    for (const std::size_t at : region) counts[at] = size;
  }
  return counts;
}

// Runs a separate search for every pixel of a small region, spreading through small-region pixels
// in order of straight-line distance from it. countMap must describe layerMap as it is on entry.
// Pixels of large regions are never rewritten, and only they serve as sources, so changing the map
// in place does not make the result depend on scan order.
std::vector<std::uint32_t>& QuantizationGPU::MorphLayerMap(int width, int height, int threshold,
                                                           std::vector<std::uint32_t>& layerMap,
                                                           const std::vector<std::int32_t>& countMap) {
  RequireSize("MorphLayerMap", layerMap.size(), width, height);
  RequireSize("MorphLayerMap", countMap.size(), width, height);
  CoordinateSystem queue(kCoordinatePoolSize);
  std::vector<std::uint8_t> visited(layerMap.size(), 0);
  std::vector<std::size_t> touched;
  const auto indexOf = [width](int x, int y) {
    return static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (countMap[indexOf(x, y)] >= threshold) continue;
      // Only the bits set by the last search need clearing.
      for (const std::size_t at : touched) visited[at] = 0;
      touched.clear();
      // Emptied before the origin moves, so there is nothing to sort again, and the pool's records
      // serve every search.
      queue.Reset();
      queue.SetOrigin(x, y);
      queue.CreateCoordinate(x, y);
      bool found = false;
      std::size_t candidate = 0;
      while (CoordinateSystem::Coordinate* next = queue.Pop()) {
        const int cx = next->X();
        const int cy = next->Y();
        // Neighbours are queued without a bounds test, so those off the map are dropped here.
        if (cx < 0 || cy < 0 || cx >= width || cy >= height) continue;
        const std::size_t at = indexOf(cx, cy);
        // A pixel can be queued by several neighbours before its first visit; later copies stop
        // here.
        if (visited[at] != 0) continue;
        // Nothing is queued once a large region is found, so the loop just drains the rest. A
        // small-region pixel among them cannot win, its count being below the candidate's, and on
        // equal counts the first one found stays.
        if (found) {
          // The nearest large regions are only compared now; the largest wins.
          if (countMap[at] > countMap[candidate]) candidate = at;
        } else if (countMap[at] < threshold) {
          visited[at] = 1;
          touched.push_back(at);
          queue.CreateCoordinate(cx + 1, cy);
          queue.CreateCoordinate(cx - 1, cy);
          queue.CreateCoordinate(cx, cy + 1);
          queue.CreateCoordinate(cx, cy - 1);
        } else {
          found = true;
          candidate = at;
          // Leaves only coordinates as near as this one. If the pixels left and right of the start
          // belong to regions of 90 and 40 with threshold 10, both are at distance 1 and the 90
          // wins whichever is popped first.
          queue.Filter(next->DistanceToOrigin());
        }
      }
      // With no large region in reach the pixel keeps its value.
      if (found) layerMap[indexOf(x, y)] = layerMap[candidate];
    }
  }
  return layerMap;
}

}  // namespace TambleEngine::Edit::Modules::PhotoGeo::Core
