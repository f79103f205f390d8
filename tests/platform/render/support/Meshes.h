// Small meshes and textures the renderer tests draw.
#pragma once

#include <memory>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/Texture2D.h"

namespace RenderTest {

// A w x h rectangle centred on the origin, uvs 0..1 from the bottom-left.
inline std::shared_ptr<Platform::Render::Mesh> Quad(float width = 1, float height = 1) {
  auto mesh = std::make_shared<Platform::Render::Mesh>();
  const float x = width / 2, y = height / 2;
  mesh->SetVertices({{-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}});
  mesh->SetUVs(0, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  mesh->SetTriangles({0, 1, 2, 2, 3, 0});
  return mesh;
}

// size x size cells of two colours, cell (0, 0) at the bottom-left is `a`.
inline std::shared_ptr<Platform::Render::Texture2D> Checker(int size, Platform::Render::Color32 a,
                                                            Platform::Render::Color32 b) {
  auto texture = std::make_shared<Platform::Render::Texture2D>(size, size);
  std::vector<Platform::Render::Color32> pixels(static_cast<std::size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) pixels[static_cast<std::size_t>(y) * size + x] = (x + y) % 2 == 0 ? a : b;
  }
  texture->SetPixels32(pixels);
  texture->SetFilterMode(Platform::Render::FilterMode::Point);
  texture->Apply(false, false);
  return texture;
}

// A texture of the given pixels (rows from the bottom), uploaded.
inline std::shared_ptr<Platform::Render::Texture2D> Uploaded(
    int width, int height, const std::vector<Platform::Render::Color32>& pixels,
    Platform::Render::FilterMode filter = Platform::Render::FilterMode::Bilinear) {
  auto texture = std::make_shared<Platform::Render::Texture2D>(width, height);
  texture->SetPixels32(pixels);
  texture->SetFilterMode(filter);
  texture->Apply();
  return texture;
}

}  // namespace RenderTest
