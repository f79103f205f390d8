// The live graphics context and the small pictures the edge detector's
// tests draw: photos as render textures, edge maps read back as booleans.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <vector>

#include "photogeo/EdgeDetectionGPU/Interface.h"
#include "photogeo/EdgeDetectionGPU/RenderTexturePool.h"
#include "photogeo/EdgeDetectionGPU/SwapTexture.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/render/support/RenderTestSupport.h"
#include "photogeo/support/GraphicsFixture.h"

namespace EdgeDetectionTest {

using EdgeDetectionGPU::Interface;
using EdgeDetectionGPU::RenderTexturePool;
using EdgeDetectionGPU::Utility;
using Platform::Render::Color;
using Filters = Interface::ColorFilters;

inline constexpr Filters kPipelineFilters = Filters::RED | Filters::GREEN | Filters::BLUE | Filters::GRAY;

// Pixels of a picture, rows from the bottom.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Color> pixels;

  Picture(int w, int h, Color fill) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
  Color& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  const Color& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  void FillRect(int x0, int y0, int x1, int y1, Color color) {
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) At(x, y) = color;
    }
  }
};

// Edge pixels of an edge map, rows from the bottom.
struct EdgeMask {
  int width = 0;
  int height = 0;
  std::vector<bool> edge;
  bool At(int x, int y) const { return edge[static_cast<std::size_t>(y) * width + x]; }
  int CountIn(int x0, int y0, int x1, int y1) const {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) count += At(x, y) ? 1 : 0;
    }
    return count;
  }
  int Count() const { return CountIn(0, 0, width, height); }
};

// On the program's one context, shared with the other pipeline suites.
class EdgeDetectionFixture : public PhotoPipelineTest::GraphicsFixture {
protected:
  void TearDown() override {
    for (const auto& texture : owned) texture->Release();
    owned.clear();
    GraphicsFixture::TearDown();
  }

  // The picture as a render texture of its size (as the pipeline hands in
  // its working-size photo).
  Utility::RenderTexturePtr Upload(const Picture& picture) {
    auto texture = Utility::ToTexture(picture.pixels, picture.width, picture.height);
    auto target = std::make_shared<Platform::Render::RenderTexture>(picture.width, picture.height, 0);
    Utility::Blit(texture, target);
    texture->Destroy();
    owned.push_back(target);
    return target;
  }

  // The pipeline's call.
  Utility::RenderTexturePtr DetectEdges(const Utility::RenderTexturePtr& photo) {
    Utility::RenderTexturePtr edges;
    Interface::AdaptiveCanny(photo, kPipelineFilters, 0, 10, 4, 2, false, edges, 10, 0.65f, false, false, false,
                             false);
    if (edges) owned.push_back(edges);
    return edges;
  }

  static std::vector<Color> Read(const Utility::RenderTexturePtr& texture) {
    return Utility::GetPixels(texture, 0, 0, texture->Width(), texture->Height());
  }

  static EdgeMask Edges(const Utility::RenderTexturePtr& texture) {
    EdgeMask mask{texture->Width(), texture->Height(), {}};
    for (const Color& c : Read(texture)) mask.edge.push_back(c.r >= 0.5f);
    return mask;
  }

  // White paper with a black band of the given thickness across the
  // middle, and one down the middle.
  static Picture DrawnCross(int width, int height, int thickness) {
    Picture picture(width, height, Color::White());
    const int y = height / 2 - thickness / 2;
    const int x = width / 2 - thickness / 2;
    picture.FillRect(4, y, width - 4, y + thickness, Color::Black());
    picture.FillRect(x, 4, x + thickness, height - 4, Color::Black());
    return picture;
  }

  std::vector<Utility::RenderTexturePtr> owned;
};

}  // namespace EdgeDetectionTest
