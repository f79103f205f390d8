// The static entry to the photo-to-geometry pipeline: from a sheet's photo,
// its layers, its crop quad and an optional paint-and-erase mask it makes
// the layer texture (red = layer value / 255, 1 for no layer), the sheet's
// collision geometry (one entry per layer, outlines in the sheet's space)
// and, on request, the display and highlight textures.
//
// Pixels go to layers by colour (each sample point is a label), by edge
// detection, or, with neither, by the photo's alpha. Everything runs on the
// main thread inside one call; only the outline simplification fans out to
// the thread pool and is joined before the call returns. The materials and
// the label target are made on first use and kept for the whole run, so the
// pipeline is not re-entrant.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine_objects/LayerData.h"
#include "engine_objects/Native/OutlineLayerData.h"
#include "engine_objects/Texture2D.h"
#include "level/Behavior.h"
#include "level/Tamble.h"
#include "platform/render/Vector.h"
#include "foundation/TypeName.h"

namespace Platform::Render {
class Material;
class RenderTexture;
class Texture2D;
}  // namespace Platform::Render

namespace TambleEngine::DataType {
class Geometry;
class Quad;
class RenderTexture;
}  // namespace TambleEngine::DataType

namespace TambleEngine::Edit::Modules::PhotoGeo {

class Interface {
public:
  static constexpr const char* kClassName =
      ::TambleEngine::Utility::TypeName<::TambleEngine::Edit::Modules::PhotoGeo::Interface>();
  // Texels of the label target: the most labels one colour pass takes.
  static constexpr int labelCountMax = 128;
  // Classification runs with the photo's longer side at most this long.
  static constexpr int workingSizeMax = 1280;
  // The layer the edge pass gives to drawn lines; every other pixel goes to
  // layer 0, as the two-layer map behaviour of the classic editor expects.
  static constexpr int edgeLayerValue = 1;

  using EngineTexture = std::shared_ptr<Platform::Render::Texture2D>;
  using EngineTarget = std::shared_ptr<Platform::Render::RenderTexture>;
  using LayerList = Play::Tamble::LayerList;
  using LayerMode = Play::Tamble::LayerMode;
  using Samples = std::vector<std::shared_ptr<DataType::Vector2>>;
  // Per layer index its sample points as (x, 1 - y); empty for a layer
  // that is not a sample layer.
  using LabelsUVs = std::vector<std::vector<Platform::Render::Vector2>>;
  // Row 0 is the top row; 0xFFFFFFFF is no layer.
  using LayerMap = std::vector<std::uint32_t>;
  using Outlines = DataType::Native::OutlineLayerData::Outlines;

  struct WorkingSize {
    int width = 0;
    int height = 0;
    friend bool operator==(WorkingSize, WorkingSize) = default;
  };

  // Makes the shared materials and the label target when missing, and the
  // classification pass's own.
  static void Init();

  // The whole pipeline. The photo must be an engine-backed texture with a
  // picture (std::invalid_argument otherwise). The outputs are set only
  // when the run succeeds; an unsupported layer entry or a failed outline
  // job leaves by exception.
  static void GenerateLayerDeltaETextureAndGeometry(const DataType::Texture2D& colorTexture, const LayerList& layerList,
                                                    const DataType::Quad& quad, float reduction,
                                                    std::unique_ptr<DataType::Texture2D>& layerDeltaETexture,
                                                    std::unique_ptr<DataType::Geometry>& geometry,
                                                    bool useEdgeDetection, const DataType::Texture2D* maskTexture);
  // The cropped and masked layer texture at the working size, point
  // filtered, owned by the caller; null without labels and edge detection.
  static void GenerateLayerDeltaETexture(const DataType::Texture2D& colorTexture, const LayerList& layerList,
                                         const DataType::Quad& quad,
                                         std::unique_ptr<DataType::RenderTexture>& rtLayerDeltaE,
                                         bool useEdgeDetection, const DataType::Texture2D* maskTexture);
  // The photo with the pixels of non-opaque layers made transparent, named
  // "Display_" + the photo's name, PNG encoded; null (logged) without photo
  // or layer texture.
  static std::unique_ptr<DataType::Texture2D> GenerateDisplayTexture(const std::vector<float>& opaqueLayers,
                                                                     const DataType::Texture2D& inColorTexture,
                                                                     const DataType::Texture2D* inLayerTexture);
  // A target of the layer texture's size: white where the pixel's layer has
  // a non-zero entry, transparent black elsewhere; null (logged) without a
  // layer texture.
  static EngineTarget GenerateHighlightTexture(const std::vector<float>& highlightLayers,
                                               const EngineTarget& layerTexture);

  static void ConvertLayerList(const LayerList& layerList, int& labelCount, int& layerCount, LabelsUVs& labelsUVs);
  // The photo's size, scaled so that the longer side is at most
  // workingSizeMax (rounded to the nearest, halves to even).
  static WorkingSize GetWorkingSize(int width, int height);
  // A white layer texture named "DefaultLayerDeltaETexture".
  static void GenerateDefaultLayerDeltaETexture(int width, int height, EngineTarget& layerTexture);
  static void ProcessLayerDeltaETexture(bool useEdgeDetection, int labelCount, int layerCount,
                                        const LayerList& layerList, const LabelsUVs& labelsUVs,
                                        const EngineTarget& colorTexture, EngineTarget& layerTexture);
  static void CropLayerDeltaETexture(const DataType::Quad& quad, const EngineTexture& textureColor,
                                     EngineTarget& layerTexture);
  static void MaskLayerDeltaETexture(const EngineTexture& maskTexture, EngineTarget& layerTexture);
  // Layer 1 where the photo's alpha is above 0.5, layer 0 elsewhere, at the
  // photo's full size.
  static void GenerateAlphaLayerDeltaETexture(const EngineTexture& colorTexture, EngineTexture& texture,
                                              EngineTarget& renderTexture);
  static void GenerateLayerMap(const EngineTexture& textureLayerDeltaE, LayerMap& layerMap);
  // One entry per layer in layer order; `scalar` has no effect. An empty
  // entry throws std::runtime_error ".GenerateGeometry: Unsupported type.".
  static void GenerateGeometry(int width, int height, int layerCount, float reduction, const LayerList& layerList,
                               const LayerMap& layerMap, const DataType::Quad& quad,
                               std::unique_ptr<DataType::Geometry>& geometry, float scalar);
  // Pixel-unit outlines of a width x height image moved onto the sheet's
  // mesh (the transform the mesh gives the quad's corners).
  static void ToSheetSpace(Outlines& outlines, int width, int height, const DataType::Quad& quad);

  static void SeparateColorChannelR(const DataType::Texture2D& inputTexture, DataType::Texture2D::Encode encode,
                                    std::unique_ptr<DataType::Texture2D>& outputTexture);
  static void GenerateCutoutTexture(int layerCount, const std::vector<bool>& opaqueLayers,
                                    const DataType::Texture2D& textureRGBCrop,
                                    const DataType::Texture2D& textureLayerDeltaE,
                                    std::unique_ptr<DataType::Texture2D>& cutoutTexture);
  static void MorphLayerDeltaETexture(int layerCount, EngineTarget& layerTexture);

  static std::unique_ptr<Play::Tamble::SampleLayer> ConvertSampleLayer(const Play::Behavior::Layer& layer,
                                                                        LayerMode mode, Samples samples = {},
                                                                        std::shared_ptr<DataType::Vector2> offset = {},
                                                                        std::shared_ptr<DataType::Vector2> scale = {});
  static std::unique_ptr<Play::Tamble::PrimitiveLayer> ConvertPrimitiveLayer(
      const Play::Behavior::Layer& layer, LayerMode mode, std::shared_ptr<DataType::Vector2> offset = {},
      std::shared_ptr<DataType::Vector2> scale = {});
  // count - 1 sample layers, the one of key k at index k; none (logged)
  // with fewer than two entries. Keys outside 0..count - 2 are left out
  // with a warning, so their places stay empty.
  static std::optional<LayerList> ConvertLayerDict(const Play::Behavior::LayerDict& layerDict, LayerMode mode);

  // The shared state, for tests and the passes that need it.
  static Platform::Render::Material* MaterialWhite();
  static Platform::Render::Material* MaterialCannyToLayer();
  static const EngineTarget& RenderTextureLabelsLayerLab();
};

}  // namespace TambleEngine::Edit::Modules::PhotoGeo
