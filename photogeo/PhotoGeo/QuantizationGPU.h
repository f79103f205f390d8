// Colour classification of the layer texture on the graphics card, the
// passes that edit the layer texture in place, and the layer map read from
// it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Texture2D.h"
#include "platform/render/Vector.h"
#include "foundation/TypeName.h"

namespace Platform::Render {
class Material;
class Mesh;
class RenderTexture;
class Texture;
class Texture2D;
}  // namespace Platform::Render

namespace TambleEngine::DataType {
class Quad;
}

namespace TambleEngine::Utility::Native {
class MeshRenderPass;
}

namespace TambleEngine::Edit::Modules::PhotoGeo::Core {

class QuantizationGPU {
public:
  static constexpr const char* kClassName =
      ::TambleEngine::Utility::TypeName<::TambleEngine::Edit::Modules::PhotoGeo::Core::QuantizationGPU>();

  // Classification, the in-place passes and the exchange buffer.
  //
  // Layer texture: red = layer value / 255 (1 = no layer), green = colour
  // difference of the pixel's assignment (1 = the largest, the white start).
  // Everything here is main-thread only and not re-entrant: the materials
  // and the one exchange buffer are shared by every pass.
  using TexturePtr = std::shared_ptr<Platform::Render::Texture>;
  using Texture2DPtr = std::shared_ptr<Platform::Render::Texture2D>;
  using RenderTexturePtr = std::shared_ptr<Platform::Render::RenderTexture>;
  using MaterialPtr = std::shared_ptr<Platform::Render::Material>;
  // One list of sample points (u, v) per layer, v measured from the top of
  // the photo; an empty list contributes no labels.
  using LabelsUVs = std::vector<std::vector<Platform::Render::Vector2>>;

  // Texels of the label texture, the most labels one pass can hold.
  static constexpr int kLabelTextureWidth = 128;
  static constexpr const char* kBufferName = "BufferLayerDeltaE";
  static constexpr const char* kLabelTextureName = "LabelsLayerLab";
  static constexpr const char* kDeltaEShader = "TambleEngine/Edit/DeltaE";
  static constexpr const char* kLabelsLayerShader = "TambleEngine/Edit/LabelsLayer";
  static constexpr const char* kMorphLayerDeltaEShader = "TambleEngine/Edit/MorphLayerDeltaE";
  static constexpr const char* kCropLayerDeltaEShader = "TambleEngine/Edit/CropLayerDeltaE";
  static constexpr const char* kMaskLayerDeltaEShader = "TambleEngine/Edit/MaskLayerDeltaE";
  static constexpr const char* kDeltaEThresholdShader = "TambleEngine/Edit/DeltaEThreshold";
  // The stored colour difference is min(deltaE / kDeltaEScale, 254 / 255):
  // every assignment stays below the white start's 1.
  static constexpr float kDeltaEScale = 128.0f;
  // Layer value a painted mask texel gives (the mask's red); erased texels
  // (the mask's green) lose their layer.
  static constexpr int kPaintedLayer = 1;
  // Odd window sizes of the graphics-card label pass ("k3" .. "k11").
  static constexpr int kLabelKernelMax = 11;

  // Makes every missing material and the threshold pass (again after the
  // graphics context was replaced).
  static void Init();
  // Rows (layer value, u, v, 0) of every layer whose state is true, layer by
  // layer, sample by sample.
  static std::vector<float> GetLabelsLayerUV(const LabelsUVs& labelsUVs, const std::vector<bool>& layerStates);
  // Label colours measured on the processor from a kernel x kernel window of
  // the readable photo, weighted by the layer texture's green when one is
  // given, written into the 128 x 1 label target. Rows beyond 128 are left
  // out (logged); a window without weight takes the unweighted mean; no
  // rows leave the label target as it is.
  static void GetLabelsLayerLabCPU(const Texture2DPtr& colorTexture, const RenderTexturePtr& renderTextureLayerDeltaE,
                                   const std::vector<float>& labelsLayerUV,
                                   const RenderTexturePtr& renderTextureLabelsLayerLab, int kernel);
  // The same measured by a graphics pass ("k" + kernel on the LabelsLayer
  // material); the layer texture may be null (every weight 1).
  static void GetLabelsLayerLabGPU(const TexturePtr& colorTexture, const TexturePtr& textureLayerDeltaE,
                                   const std::vector<float>& labelsLayerUV,
                                   const RenderTexturePtr& renderTextureLabelsLayerLab, int kernel, bool bilinear);
  // One texel-wide quad per label in a 128-texel row; uv0 = (layer value /
  // 255, u), uv1 = (1 - v, 0). Uploaded and no longer readable.
  static std::unique_ptr<Platform::Render::Mesh> GenerateLabelsLayerUVMesh(int labelCount,
                                                                           const std::vector<float>& labelsLayerUV);
  // The classification pass: every pixel moves to its nearest label where
  // that is nearer than its stored difference.
  static void Ciede2000(const TexturePtr& textureRGB, RenderTexturePtr& textureLayerDeltaE, int labelCount,
                        const TexturePtr& textureLabelsLayerLab);
  // No layer outside the quad (normalised photo coordinates, y up).
  static void CropLayerDeltaETexture(const DataType::Quad& quad, const TexturePtr& textureColor,
                                     RenderTexturePtr& textureLayerDeltaE);
  // Painted mask texels give kPaintedLayer, erased ones no layer.
  static void MaskLayerDeltaETexture(const TexturePtr& maskTexture, RenderTexturePtr& textureLayerDeltaE);
  // Pixels of `layer` whose stored difference exceeds the threshold lose
  // their layer.
  static void Ciede2000Threshold(RenderTexturePtr& textureLayerDeltaE, int layer, float threshold);
  // One morphological step per layer 0 .. layerCount - 1.
  static void MorphLayerDeltaETexture(int layerCount, RenderTexturePtr& textureLayerDeltaE);
  // Makes the exchange buffer fit the texture (size, format, filter, wrap).
  static void UpdateBuffer(const RenderTexturePtr& texture);
  // Exchanges the layer texture and the buffer; names stay where they were.
  static void SwapBuffer(RenderTexturePtr& textureLayerDeltaE);

  // Map of a read-back layer texture (rows from the bottom) into the layer
  // map (row 0 at the top): round(red * 255), 255 and above = 0xFFFFFFFF.
  static void GetLayerMap(const std::vector<Platform::Render::Color>& pixels, int width, int height,
                          std::vector<std::uint32_t>& layerMap);
  // The same from the texture's bytes, which the pipeline's read-back holds:
  // round(red / 255 * 255) is the red byte itself, so no colour array need
  // be made for it.
  static void GetLayerMap(const std::vector<Platform::Render::Color32>& pixels, int width, int height,
                          std::vector<std::uint32_t>& layerMap);

  // The shared pass state (tests and the pipeline look at it).
  static const MaterialPtr& MaterialDeltaE();
  static const MaterialPtr& MaterialLabelsLayer();
  static const MaterialPtr& MaterialMorphLayerDeltaE();
  static const MaterialPtr& MaterialCropLayerDeltaE();
  static const MaterialPtr& MaterialMaskLayerDeltaE();
  static Utility::Native::MeshRenderPass* DeltaEThresholdRenderPass();
  static const RenderTexturePtr& BufferLayerDeltaE();

  // Layer maps on the processor: region sizes, small-region removal and the
  // layer texture written back from a map.
  // Layer maps are row-major, row 0 the top row, 0xFFFFFFFF for no layer;
  // pixel arrays run from the bottom row up. Sizes that do not fit
  // width x height throw std::invalid_argument.

  // Writes the map into the red channel of pixels (1 for no layer, value /
  // 255 otherwise), the other channels kept, then uploads pixels into
  // texture without mipmaps. texture must be readable and width x height.
  static void GetLayerTexture(std::vector<Platform::Render::Color>& pixels, int width, int height,
                              const std::vector<std::uint32_t>& layerMap, Platform::Render::Texture2D& texture);
  // The size of every pixel's region: pixels of one value joined through
  // their four edge neighbours.
  static std::vector<std::int32_t> GetCountMap(int width, int height, const std::vector<std::uint32_t>& layerMap);
  // Every pixel of a region below threshold pixels takes the value of the
  // nearest pixel of a region of at least threshold pixels (among equally
  // near ones, the largest region). A pixel with no such region in reach
  // keeps its value. Changes layerMap in place and returns it.
  static std::vector<std::uint32_t>& MorphLayerMap(int width, int height, int threshold,
                                                  std::vector<std::uint32_t>& layerMap,
                                                  const std::vector<std::int32_t>& countMap);

  class CoordinateSystem;

private:
  struct Shared;
  static Shared& State();
};

}  // namespace TambleEngine::Edit::Modules::PhotoGeo::Core
