// What the photo benchmarks set up alike: the main thread marked, one
// offscreen graphics context for the whole run, the level's media makers
// (textures, geometry, meshes as a running game makes them), and the
// drawing as an engine texture.
#pragma once

#include <memory>
#include <vector>

#include "PhotoDrawing.h"
#include "engine_objects/Creator.h"
#include "engine_objects/Geometry.h"
#include "engine_objects/Mesh.h"
#include "engine_objects/Texture2D.h"
#include "level/media/MediaFactory.h"
#include "platform/engine/Application.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Texture2D.h"

namespace PhotoBench {

inline void StartGraphics() {
  using namespace TambleEngine;
  Platform::Engine::Application::MarkMainThread();
  static std::unique_ptr<Platform::Render::GraphicsContext> context =
      Platform::Render::GraphicsContext::CreateOffscreen(64, 64);
  using Kind = Play::MediaFactory::Kind;
  using Item = std::unique_ptr<DataType::SuperDataType>;
  Play::MediaFactory::Register(Kind::Texture2D, [] { return Item(DataType::Creator::Texture2D("")); });
  Play::MediaFactory::Register(Kind::Geometry, [] { return Item(DataType::Creator::Geometry()); });
  Play::MediaFactory::Register(Kind::Mesh, [] { return Item(DataType::Creator::Mesh()); });
}

inline std::shared_ptr<Platform::Render::Texture2D> DrawingTexture(const Drawing& drawing) {
  std::vector<Platform::Render::Color32> pixels(static_cast<std::size_t>(Drawing::kWidth) * Drawing::kHeight);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = {drawing.rgba[i * 4], drawing.rgba[i * 4 + 1], drawing.rgba[i * 4 + 2], drawing.rgba[i * 4 + 3]};
  }
  auto texture = std::make_shared<Platform::Render::Texture2D>(Drawing::kWidth, Drawing::kHeight);
  texture->SetName("Drawing");
  texture->SetPixels32(pixels);
  texture->Apply(false, false);
  return texture;
}

}  // namespace PhotoBench
