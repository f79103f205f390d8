// Fixtures of the pipeline entry's tests: the program's graphics context,
// photos painted from a function of the pixel, sheet layers, and readers of
// layer textures and geometry.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine_objects/Creator.h"
#include "engine_objects/Geometry.h"
#include "engine_objects/Native/OutlineLayerData.h"
#include "engine_objects/Native/Texture2D.h"
#include "engine_objects/Native/Texture2DUtility.h"
#include "engine_objects/Quad.h"
#include "level/Tamble.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "photogeo/support/GraphicsFixture.h"

namespace PipelineTest {

using namespace TambleEngine;
using Platform::Render::Color32;
using Layer = Play::Tamble::Layer;
using LayerList = Play::Tamble::LayerList;
using LayerMode = Play::Tamble::LayerMode;
using Outlines = DataType::Native::OutlineLayerData::Outlines;
// Colour of pixel (x, y), y counted from the bottom row.
using Painter = std::function<Color32(int x, int y)>;

inline std::shared_ptr<Platform::Render::Texture2D> PaintEngine(int width, int height, const Painter& paint) {
  auto texture = std::make_shared<Platform::Render::Texture2D>(width, height);
  std::vector<Color32> pixels(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels[static_cast<std::size_t>(y) * width + x] = paint(x, y);
  }
  texture->SetName("Photo");
  texture->SetPixels32(pixels);
  texture->Apply(false, false);
  return texture;
}

inline std::unique_ptr<DataType::Native::Texture2D> Paint(int width, int height, const Painter& paint) {
  return std::make_unique<DataType::Native::Texture2D>(PaintEngine(width, height, paint), false,
                                                       DataType::Texture2D::Encode::NONE,
                                                       DataType::Texture2D::FilterMode::BILINEAR);
}

// Opaque inside [x0, x1) x [y0, y1) (pixels, y from the bottom), transparent elsewhere.
inline Painter OpaqueSquare(int x0, int y0, int x1, int y1) {
  return [=](int x, int y) {
    const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
    return inside ? Color32{200, 40, 40, 255} : Color32{0, 0, 0, 0};
  };
}

inline std::vector<std::shared_ptr<DataType::Vector2>> Points(std::initializer_list<std::pair<float, float>> points) {
  std::vector<std::shared_ptr<DataType::Vector2>> made;
  for (const auto& [x, y] : points) made.push_back(DataType::Creator::Vector2(x, y));
  return made;
}

inline std::unique_ptr<Layer> SampleLayer(bool opaque, bool geometry,
                                          std::vector<std::shared_ptr<DataType::Vector2>> samples = {},
                                          bool trigger = false, LayerMode mode = LayerMode::Polygon) {
  return std::make_unique<Play::Tamble::SampleLayer>(opaque, geometry, trigger, mode, std::move(samples), nullptr,
                                                     nullptr);
}

inline std::unique_ptr<Layer> PrimitiveLayer(LayerMode mode, bool trigger = false) {
  return std::make_unique<Play::Tamble::PrimitiveLayer>(true, true, trigger, mode, DataType::Creator::Vector2(1, 2),
                                                        DataType::Creator::Vector2(3, 4));
}

template <class... Layers>
LayerList List(Layers... layers) {
  LayerList list;
  (list.push_back(std::move(layers)), ...);
  return list;
}

inline std::unique_ptr<DataType::Quad> MakeQuad(float x0, float y0, float x1, float y1) {
  return std::make_unique<DataType::Quad>(DataType::Creator::Vector2(x0, y0), DataType::Creator::Vector2(x0, y1),
                                          DataType::Creator::Vector2(x1, y1), DataType::Creator::Vector2(x1, y0));
}

// Layer value of each pixel of a layer texture (round(red * 255)), rows from the bottom.
inline std::vector<int> LayerValues(const std::shared_ptr<Platform::Render::Texture2D>& texture) {
  std::vector<int> values;
  for (const auto& pixel : DataType::Native::Texture2D::Utility::GetPixels(texture)) {
    values.push_back(static_cast<int>(std::lround(pixel.r * 255.0f)));
  }
  return values;
}

inline std::vector<int> LayerValues(const DataType::Texture2D& texture) {
  return LayerValues(dynamic_cast<const DataType::Native::Texture2D&>(texture).GetTexture());
}

// The outlines of layer data entry i.
inline const Outlines& OutlinesOf(const DataType::Geometry& geometry, std::size_t i) {
  return dynamic_cast<const DataType::Native::OutlineLayerData&>(*geometry.GetLayerDataList().at(i)).GetOutlines();
}

struct Bounds {
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
};

inline Bounds BoundsOf(const Outlines& outlines) {
  Bounds bounds;
  for (const auto& outline : outlines) {
    for (const auto& p : outline) {
      bounds.minX = std::min(bounds.minX, p.x);
      bounds.minY = std::min(bounds.minY, p.y);
      bounds.maxX = std::max(bounds.maxX, p.x);
      bounds.maxY = std::max(bounds.maxY, p.y);
    }
  }
  return bounds;
}

// The one context the pipeline suites share, so the program runs in one
// process; the passes leave their targets active, and none may still be
// when the program's context ends.
class PipelineFixture : public PhotoPipelineTest::GraphicsFixture {};

}  // namespace PipelineTest
