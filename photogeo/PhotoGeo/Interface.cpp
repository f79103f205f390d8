/*
 * Turns a photo and a layer list into a texture holding one layer value per pixel, then into
 * outlines traced from that texture. The colour path classifies a scaled working copy against
 * sample points, the edge path converts an edge map, and a photo with neither is split by its
 * alpha at full size. Each path ends in crop, then mask, then a read-back from which the layer map
 * and geometry are built. Layer index, layer value and geometry entry are the same number
 * throughout, so skipped or empty layers still occupy their place. The materials and the label
 * target live in one shared state that Init must fill before the passes draw.
 */
#include "photogeo/PhotoGeo/Interface.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine_objects/Creator.h"
#include "engine_objects/Native/Geometry.h"
#include "engine_objects/Native/PrimitiveLayerData.h"
#include "engine_objects/Native/RenderTexture.h"
#include "engine_objects/Native/Texture2D.h"
#include "engine_objects/Native/Texture2DUtility.h"
#include "engine_objects/Quad.h"
#include "foundation/Debug.h"
#include "foundation/Profiler.h"
#include "photogeo/EdgeDetectionGPU/Interface.h"
#include "photogeo/PhotoGeo/ActiveTargetScope.h"
#include "photogeo/PhotoGeo/QuantizationGPU.h"
#include "photogeo/PhotoGeo/Tracing.h"
#include "photogeo/PhotoGeo/Utl.h"
#include "photogeo/PhotoGeo/VertexReduction.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"

namespace TambleEngine::Edit::Modules::PhotoGeo {
namespace {

using Core::QuantizationGPU;
using Sample = Profiler::Scope;
using Core::Utl;
using Platform::Render::Color32;
using Platform::Render::FilterMode;
using Platform::Render::Graphics;
using Platform::Render::Material;
using Platform::Render::Shader;
using Platform::Render::TextureFormat;
using Platform::Render::WrapMode;
using NativeTexture = DataType::Native::Texture2D;
using TextureUtility = DataType::Native::Texture2D::Utility;

constexpr const char* kWhiteShader = "TambleEngine/Edit/White";
constexpr const char* kCannyToLayerShader = "TambleEngine/Edit/CannyToLayer";
constexpr const char* kGenerateDisplayShader = "TambleEngine/Edit/GenerateDisplay";
constexpr const char* kGenerateHighlightShader = "TambleEngine/Edit/GenerateHighlight";
// Entries of the layer arrays the display and highlight shaders take.
constexpr std::size_t kShaderLayerSlots = 64;

// Owned for the rest of the run once Init has filled it. The label target is scratch space: each
// colour pass writes its labels there and reads them back at once, so its content means nothing
// between passes.
struct State {
  std::unique_ptr<Material> materialWhite;
  std::unique_ptr<Material> materialCannyToLayer;
  Interface::EngineTarget renderTextureLabelsLayerLab;
};

// The function-local static is built on the first call, so no render object is created during
// static initialisation, and later calls return the same instance.
State& Shared() {
  static State state;
  return state;
}

// Builds the "Class.Operation: " prefix shared by the log lines and exception messages here.
std::string Where(std::string_view operation) {
  return std::string(Interface::kClassName) + "." + std::string(operation) + ": ";
}

// The strict lookup: a texture of another kind throws. An engine-backed wrapper can still hold no
// picture, so callers test GetTexture() themselves.
const NativeTexture& EngineBacked(const DataType::Texture2D& texture, std::string_view operation) {
  const auto* native = dynamic_cast<const NativeTexture*>(&texture);
  if (!native) throw std::invalid_argument(Where(operation) + "The texture is not engine-backed.");
  return *native;
}

// The lenient lookup for optional inputs. A null pointer, a texture of another kind and a wrapper
// without a picture all come back as null, so callers need a single test.
Interface::EngineTexture EngineTextureOf(const DataType::Texture2D* texture) {
  if (!texture) return nullptr;
  const auto* native = dynamic_cast<const NativeTexture*>(texture);
  return native ? native->GetTexture() : nullptr;
}

Interface::EngineTarget MakeLayerTarget(int width, int height, const std::string& name) {
  auto target = std::make_shared<Platform::Render::RenderTexture>(width, height);
  target->SetName(name);
  // Red carries a layer number, so neighbouring texels must not be blended. Halfway between layers
  // 1 and 3 a smooth filter would give 2, which names an unrelated layer.
  target->SetFilterMode(FilterMode::Point);
  target->SetWrapMode(WrapMode::Mirror);
  return target;
}

// The read-back of a layer texture every later stage reads on the processor.
Interface::EngineTexture ReadBack(const Interface::EngineTarget& target, bool readable) {
  return Utl::ToTexture2D(target, readable, TextureFormat::RGBA32);
}

// The array a layer shader takes: the given flags, then 1 for the layer
// values beyond them, so a layer the caller did not name is left alone.
std::vector<float> ShaderLayers(const std::vector<float>& flags) {
  std::vector<float> padded(kShaderLayerSlots, 1.0f);
  // Flags past the 64th are dropped. Flags {0, 1} give 0 in slot 0, 1 in slot 1 and the filler 1
  // in slots 2 to 63.
  std::copy_n(flags.begin(), std::min(flags.size(), padded.size()), padded.begin());
  return padded;
}

// Makes an independent vector, so the geometry does not share offset or scale objects with the
// layer list. Null stays null.
std::unique_ptr<DataType::Vector2> CopyVector(const std::shared_ptr<DataType::Vector2>& vector) {
  return vector ? DataType::Creator::Vector2(vector->X(), vector->Y()) : nullptr;
}

// Label rows beyond what the label target holds are left out.
std::vector<float> CappedLabelRows(std::vector<float> rows, std::string_view pass) {
  // A label takes four floats, so the limit is 128 * 4 = 512. With 130 labels the 520 floats are
  // cut to 512 and the last two labels are lost. The limit applies to each pass separately, so
  // passive and active layers do not compete for room.
  constexpr std::size_t maxFloats = static_cast<std::size_t>(Interface::labelCountMax) * 4;
  if (rows.size() > maxFloats) {
    Debug::LogWarning(Where("ProcessLayerDeltaETexture") + std::string(pass) + " pass has " +
                      std::to_string(rows.size() / 4) + " labels; only the first " +
                      std::to_string(Interface::labelCountMax) + " are used.");
    rows.resize(maxFloats);
  }
  return rows;
}

// Runs one colour pass in two steps: the chosen layers' labels are written to the shared label
// target, then the working photo is classified against them into the layer texture. The steps must
// stay paired, because the next pass overwrites the same label target.
void ClassifyPass(const Interface::LabelsUVs& labelsUVs, const std::vector<bool>& layerStates,
                  const Interface::EngineTexture& readablePhoto, const Interface::EngineTarget& workingPhoto,
                  Interface::EngineTarget& layerTexture, bool weighted, std::string_view pass) {
  const std::vector<float> rows = CappedLabelRows(QuantizationGPU::GetLabelsLayerUV(labelsUVs, layerStates), pass);
  const int labelCount = static_cast<int>(rows.size() / 4);
  // A pass without labels leaves the layer texture as it was, so with only active layers the
  // passive pass changes nothing.
  if (labelCount == 0) return;
  const auto& labels = Interface::RenderTextureLabelsLayerLab();
  {
    Sample sample("Quantize (" + std::string(pass) + ").");
    // Only the weighted pass hands over the current layer texture, which by then holds the result
    // of the earlier pass. The unweighted one passes null.
    QuantizationGPU::GetLabelsLayerLabCPU(readablePhoto, weighted ? layerTexture : nullptr, rows, labels, 3);
  }
  Sample sample("Ciede2000 (" + std::string(pass) + ").");
  // The label count goes along because the target has a fixed width of 128 texels, of which only
  // the first labelCount belong to this pass.
  QuantizationGPU::Ciede2000(workingPhoto, layerTexture, labelCount, labels);
}

}  // namespace

// --- Shared state ---

void Interface::Init() {
  // Each member is guarded on its own, so repeated calls are cheap and keep existing objects. The
  // pipeline entries call this themselves, while the single steps expect it to have run.
  State& state = Shared();
  if (!state.materialWhite) state.materialWhite = std::make_unique<Material>(Shader::Find(kWhiteShader));
  if (!state.materialCannyToLayer) {
    state.materialCannyToLayer = std::make_unique<Material>(Shader::Find(kCannyToLayerShader));
  }
  if (!state.renderTextureLabelsLayerLab) {
    // One texel per label in a single row, which is why CappedLabelRows limits a pass to
    // labelCountMax.
    state.renderTextureLabelsLayerLab = std::make_shared<Platform::Render::RenderTexture>(labelCountMax, 1);
    state.renderTextureLabelsLayerLab->SetName("LabelsLayerLab");
    state.renderTextureLabelsLayerLab->SetFilterMode(FilterMode::Point);
  }
  QuantizationGPU::Init();
}

// The accessors lend out what the shared state owns, so callers must not delete the materials.
// Before Init they yield null, which the passes test for.
Material* Interface::MaterialWhite() { return Shared().materialWhite.get(); }
Material* Interface::MaterialCannyToLayer() { return Shared().materialCannyToLayer.get(); }
const Interface::EngineTarget& Interface::RenderTextureLabelsLayerLab() { return Shared().renderTextureLabelsLayerLab; }

// --- The whole pipeline ---

void Interface::GenerateLayerDeltaETextureAndGeometry(const DataType::Texture2D& colorTexture,
                                                      const LayerList& layerList, const DataType::Quad& quad,
                                                      float reduction,
                                                      std::unique_ptr<DataType::Texture2D>& layerDeltaETexture,
                                                      std::unique_ptr<DataType::Geometry>& geometry,
                                                      bool useEdgeDetection, const DataType::Texture2D* maskTexture) {
  Sample sample("GenerateLayerDeltaETextureAndGeometry");
  const Core::ActiveTargetScope active;
  const std::string operation = "GenerateLayerDeltaETextureAndGeometry";
  const EngineTexture photo = EngineBacked(colorTexture, operation).GetTexture();
  if (!photo) throw std::invalid_argument(Where(operation) + "Color Texture is null.");
  Init();
  int labelCount = 0;
  int layerCount = 0;
  LabelsUVs labelsUVs;
  // Converted here just to choose the path. GenerateLayerDeltaETexture converts the list again for
  // its own use.
  ConvertLayerList(layerList, labelCount, layerCount, labelsUVs);

  EngineTexture readBack;
  // Mirrors the test on which GenerateLayerDeltaETexture returns without a texture. The two
  // conditions have to change together, or this branch would end in the read-back exception below.
  if (labelCount > 0 || useEdgeDetection) {
    std::unique_ptr<DataType::RenderTexture> wrapped;
    GenerateLayerDeltaETexture(colorTexture, layerList, quad, wrapped, useEdgeDetection, maskTexture);
    // The output is typed as the base class, so the cast is needed to reach the engine target. It
    // also yields null when nothing was made, which leaves readBack empty for the check after the
    // branches.
    auto* native = dynamic_cast<DataType::Native::RenderTexture*>(wrapped.get());
    if (native && native->GetRenderTexture()) readBack = ReadBack(native->GetRenderTexture(), true);
    // The pixels have been copied to readBack by now, so the target can go. Destroying it earlier
    // would leave nothing to read.
    if (wrapped) wrapped->Destroy();
  } else {
    EngineTexture alphaTexture;
    EngineTarget alphaTarget;
    GenerateAlphaLayerDeltaETexture(photo, alphaTexture, alphaTarget);
    // The alpha texture was only the source for filling alphaTarget, and the steps below work on
    // the target alone.
    alphaTexture->Destroy();
    CropLayerDeltaETexture(quad, photo, alphaTarget);
    // The player's paint and erase mask counts here too, as on the other paths.
    if (const EngineTexture mask = EngineTextureOf(maskTexture)) MaskLayerDeltaETexture(mask, alphaTarget);
    readBack = ReadBack(alphaTarget, true);
    alphaTarget->Release();
  }
  if (!readBack) throw std::runtime_error(Where(operation) + "The layer texture could not be read back.");

  LayerMap layerMap;
  GenerateLayerMap(readBack, layerMap);
  std::unique_ptr<DataType::Geometry> made;
  // The size comes from the read-back, not the photo, because the colour and edge paths work at a
  // reduced size. A 4000 x 3000 photo is classified at 1280 x 960, and the outlines must be traced
  // and normalised with those numbers.
  GenerateGeometry(readBack->Width(), readBack->Height(), layerCount, reduction, layerList, layerMap, quad, made, 0);
  // The geometry is handed over only after generation has returned, so an exception from tracing
  // or from an unsupported layer leaves the caller's old geometry in place.
  geometry = std::move(made);
  layerDeltaETexture = std::make_unique<NativeTexture>(readBack, false, DataType::Texture2D::Encode::NONE,
                                                       DataType::Texture2D::FilterMode::BILINEAR);
}

// --- Layer texture ---

void Interface::GenerateLayerDeltaETexture(const DataType::Texture2D& colorTexture, const LayerList& layerList,
                                           const DataType::Quad& quad,
                                           std::unique_ptr<DataType::RenderTexture>& rtLayerDeltaE,
                                           bool useEdgeDetection, const DataType::Texture2D* maskTexture) {
  Sample sample("GenerateLayerDeltaETexture");
  const Core::ActiveTargetScope active;
  // Cleared first, so the early returns below leave null and not a texture from a previous call.
  rtLayerDeltaE.reset();
  const EngineTexture photo = EngineBacked(colorTexture, "GenerateLayerDeltaETexture").GetTexture();
  if (!photo) {
    Debug::LogError(Where("GenerateLayerDeltaETexture") + "Color Texture is null");
    return;
  }
  Init();
  const WorkingSize size = GetWorkingSize(photo->Width(), photo->Height());
  int labelCount = 0;
  int layerCount = 0;
  LabelsUVs labelsUVs;
  ConvertLayerList(layerList, labelCount, layerCount, labelsUVs);
  if (labelCount == 0 && !useEdgeDetection) return;

  auto workingPhoto = std::make_shared<Platform::Render::RenderTexture>(size.width, size.height);
  workingPhoto->SetName("WorkingColorTexture");
  // The blit scales the photo to the working size. Classification then reads this copy, while the
  // crop further down is given the original photo.
  Graphics::Blit(photo, workingPhoto);
  EngineTarget layerTexture;
  // The texture starts as "no layer" everywhere, so a pass that writes nothing leaves pixels
  // unassigned.
  GenerateDefaultLayerDeltaETexture(size.width, size.height, layerTexture);
  ProcessLayerDeltaETexture(useEdgeDetection, labelCount, layerCount, layerList, labelsUVs, workingPhoto,
                            layerTexture);
  workingPhoto->Release();

  CropLayerDeltaETexture(quad, photo, layerTexture);
  // The mask follows the crop, so it acts on the cropped layer values. A null or foreign mask
  // skips the step.
  if (const EngineTexture mask = EngineTextureOf(maskTexture)) MaskLayerDeltaETexture(mask, layerTexture);
  rtLayerDeltaE = std::make_unique<DataType::Native::RenderTexture>(layerTexture, 0);
}

// Flattens the sample points into one list per layer and counts them. The lists keep the layer
// list's length even for empty or non-sample entries, because the index doubles as the layer
// value. Both counts and the lists are overwritten, not added to.
void Interface::ConvertLayerList(const LayerList& layerList, int& labelCount, int& layerCount, LabelsUVs& labelsUVs) {
  layerCount = static_cast<int>(layerList.size());
  labelCount = 0;
  labelsUVs.assign(layerList.size(), {});
  for (std::size_t i = 0; i < layerList.size(); ++i) {
    const auto* sampleLayer = dynamic_cast<const Play::Tamble::SampleLayer*>(layerList[i].get());
    if (!sampleLayer) continue;
    for (const auto& point : sampleLayer->samples) {
      if (!point) continue;
      // Y is flipped: a sample at (0.25, 0.75) becomes the label position (0.25, 0.25). Null
      // points are skipped and not counted.
      labelsUVs[i].push_back({point->X(), 1.0f - point->Y()});
      ++labelCount;
    }
  }
}

Interface::WorkingSize Interface::GetWorkingSize(int width, int height) {
  const int longer = std::max(width, height);
  // Smaller photos keep their size and are never enlarged.
  if (longer <= workingSizeMax) return {width, height};
  // Halves go to the even neighbour, as the default rounding mode does.
  const int previous = std::fegetround();
  std::fesetround(FE_TONEAREST);
  // For 2560 x 1001 the factor is 0.5, giving a width of 1280 and a height of 500.5, which rounds
  // to 500. A height of 1003 gives 501.5 and rounds to 502.
  const float factor = static_cast<float>(workingSizeMax) / static_cast<float>(longer);
  const WorkingSize size{static_cast<int>(std::nearbyint(factor * static_cast<float>(width))),
                         static_cast<int>(std::nearbyint(factor * static_cast<float>(height)))};
  // The rounding mode belongs to the whole thread, so it is put back before returning, or later
  // float arithmetic in the caller could change.
  std::fesetround(previous);
  // A very thin photo can round to nothing: 5000 x 1 has a factor of 0.256, so its height becomes
  // 0 and is raised to 1.
  return {std::max(size.width, 1), std::max(size.height, 1)};
}

void Interface::GenerateDefaultLayerDeltaETexture(int width, int height, EngineTarget& layerTexture) {
  layerTexture = MakeLayerTarget(width, height, "DefaultLayerDeltaETexture");
  // White has red 1, the marker for no layer. The fill depends on the shared material, so Init has
  // to come first.
  if (Material* white = MaterialWhite()) Graphics::Blit(nullptr, layerTexture, *white, 0);
}

// Fills the layer texture either from edges or from colours, never both. With edge detection the
// sample points are ignored. Otherwise layers without geometry are classified first and those with
// geometry second.
void Interface::ProcessLayerDeltaETexture(bool useEdgeDetection, int /*labelCount*/, int layerCount,
                                          const LayerList& layerList, const LabelsUVs& labelsUVs,
                                          const EngineTarget& colorTexture, EngineTarget& layerTexture) {
  Sample sample("ProcessLayerDeltaETexture");
  if (useEdgeDetection) {
    Material* cannyToLayer = MaterialCannyToLayer();
    if (!cannyToLayer) {
      Debug::LogError(Where("ProcessLayerDeltaETexture") + "Not initialized.");
      return;
    }
    EngineTarget edgeMap;
    ::EdgeDetectionGPU::Interface::AdaptiveCanny(colorTexture, ::EdgeDetectionGPU::Interface::ColorFilters(15), 0, 10,
                                                 4, 2, false, edgeMap, 10, 0.65f, false, false, false, false);
    // Without an edge map the layer texture keeps the content it came with.
    if (edgeMap) {
      Graphics::Blit(edgeMap, layerTexture, *cannyToLayer, 0);
      edgeMap->Release();
    }
    return;
  }
  if (!RenderTextureLabelsLayerLab() || !MaterialWhite()) {
    Debug::LogError(Where("ProcessLayerDeltaETexture") + "Not initialized.");
    return;
  }
  // Both colour passes share this one readable copy of the working photo, so it is destroyed only
  // after the second.
  const EngineTexture readablePhoto = ReadBack(colorTexture, true);
  if (!readablePhoto) return;
  // Bounded by the list as well as the count, since the loop indexes layerList directly.
  const int count = std::min(layerCount, static_cast<int>(layerList.size()));
  std::vector<bool> passive(static_cast<std::size_t>(count));
  std::vector<bool> active(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const bool geometry = layerList[i] && layerList[i]->geometry;
    // Each index is in exactly one of the two sets. An empty entry counts as passive, which is
    // harmless because ConvertLayerList gave it no labels.
    passive[i] = !geometry;
    active[i] = geometry;
  }
  ClassifyPass(labelsUVs, passive, readablePhoto, colorTexture, layerTexture, false, "passive");
  // Must follow the passive pass, because the weighted lookup reads the layer texture that pass
  // has written.
  ClassifyPass(labelsUVs, active, readablePhoto, colorTexture, layerTexture, true, "active");
  readablePhoto->Destroy();
}

void Interface::CropLayerDeltaETexture(const DataType::Quad& quad, const EngineTexture& textureColor,
                                       EngineTarget& layerTexture) {
  QuantizationGPU::CropLayerDeltaETexture(quad, textureColor, layerTexture);
}

void Interface::MaskLayerDeltaETexture(const EngineTexture& maskTexture, EngineTarget& layerTexture) {
  QuantizationGPU::MaskLayerDeltaETexture(maskTexture, layerTexture);
}

void Interface::MorphLayerDeltaETexture(int layerCount, EngineTarget& layerTexture) {
  QuantizationGPU::MorphLayerDeltaETexture(layerCount, layerTexture);
}

// Splits the photo by alpha without labels. It skips the working size, so the result has as many
// pixels as the photo.
void Interface::GenerateAlphaLayerDeltaETexture(const EngineTexture& colorTexture, EngineTexture& texture,
                                                EngineTarget& renderTexture) {
  Sample sample("GenerateAlphaLayerDeltaETexture");
  const std::vector<Platform::Render::Color> pixels = TextureUtility::GetPixels(colorTexture);
  std::vector<Color32> layers(pixels.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // Red is stored as a byte equal to the layer number. An alpha byte of 128 is about 0.502 and
    // gives layer 1, while 127 is about 0.498 and gives layer 0. Exactly 0.5 also goes to layer 0.
    layers[i] = Color32{pixels[i].a > 0.5f ? std::uint8_t{1} : std::uint8_t{0}, 0, 0, 0};
  }
  texture = std::make_shared<Platform::Render::Texture2D>(colorTexture->Width(), colorTexture->Height());
  texture->SetName("AlphaLayerDeltaETexture");
  texture->SetFilterMode(FilterMode::Point);
  texture->SetPixels32(layers);
  texture->Apply(false, false);
  renderTexture = std::make_shared<Platform::Render::RenderTexture>(colorTexture->Width(), colorTexture->Height());
  renderTexture->SetName("TextureLayerDeltaE");
  renderTexture->SetFilterMode(FilterMode::Point);
  Graphics::Blit(texture, renderTexture);
}

// Chooses how the pixels are fetched; the conversion to layer numbers is left to QuantizationGPU
// in both cases. The pipeline asks for readable RGBA32 read-backs, which suit the direct byte
// route, and other textures take the utility route.
void Interface::GenerateLayerMap(const EngineTexture& textureLayerDeltaE, LayerMap& layerMap) {
  Sample sample("GetLayerMap");
  if (textureLayerDeltaE->IsReadable() && textureLayerDeltaE->Format() == TextureFormat::RGBA32) {
    QuantizationGPU::GetLayerMap(textureLayerDeltaE->GetPixels32(), textureLayerDeltaE->Width(),
                                 textureLayerDeltaE->Height(), layerMap);
    return;
  }
  const auto pixels = TextureUtility::GetPixels(textureLayerDeltaE);
  QuantizationGPU::GetLayerMap(pixels, textureLayerDeltaE->Width(), textureLayerDeltaE->Height(), layerMap);
}

// --- Geometry ---

void Interface::GenerateGeometry(int width, int height, int layerCount, float reduction, const LayerList& layerList,
                                 const LayerMap& layerMap, const DataType::Quad& quad,
                                 std::unique_ptr<DataType::Geometry>& geometry, float /*scalar*/) {
  Sample sample("GenerateGeometry");
  DataType::Geometry::LayerDataList entries;
  for (int value = 0; value < layerCount; ++value) {
    const Play::Tamble::Layer* layer =
        value < static_cast<int>(layerList.size()) ? layerList[static_cast<std::size_t>(value)].get() : nullptr;
    const auto mode = layer ? static_cast<DataType::LayerData::Mode>(layer->mode) : DataType::LayerData::Mode::Polygon;
    if (dynamic_cast<const Play::Tamble::SampleLayer*>(layer)) {
      Outlines outlines;
      // A sample layer without geometry still gets an entry, with no outlines, so that later
      // layers keep their index.
      if (layer->geometry) {
        {
          Sample tracing("Tracing.");
          outlines = Core::Tracing::MarchingSquares(layerMap, static_cast<std::uint32_t>(value), width, height);
        }
        {
          Sample reducing("Vertex reduction.");
          // Reduction runs before the move to sheet space, so its tolerance is applied to
          // coordinates in pixels. Swapping the two steps would make the same value far coarser.
          Core::VertexReduction::ReduceGeometry(outlines, reduction);
        }
        ToSheetSpace(outlines, width, height, quad);
      }
      entries.push_back(std::make_unique<DataType::Native::OutlineLayerData>(
          layer->trigger, mode, std::move(outlines), CopyVector(layer->offset), CopyVector(layer->scale)));
    } else if (dynamic_cast<const Play::Tamble::PrimitiveLayer*>(layer)) {
      entries.push_back(std::make_unique<DataType::Native::PrimitiveLayerData>(
          layer->trigger, mode, CopyVector(layer->offset), CopyVector(layer->scale)));
    } else {
      throw std::runtime_error(Where("GenerateGeometry") + "Unsupported type.");
    }
  }
  geometry = std::make_unique<DataType::Native::Geometry>(std::move(entries));
}

// Rescales pixel coordinates around the quad's pivot so that the longer side of the crop rectangle
// becomes one unit, keeping the photo's proportions. An image without area leaves the outlines
// unchanged.
void Interface::ToSheetSpace(Outlines& outlines, int width, int height, const DataType::Quad& quad) {
  if (width <= 0 || height <= 0) return;
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  // Together these shrink the shorter side only. A 200 x 100 image has aspect 2, so the width
  // factor is 1 and the height divisor 2; a 100 x 200 image gives 0.5 and 1.
  const float widthFactor = std::min(aspect, 1.0f);
  const float heightDivisor = std::max(aspect, 1.0f);
  std::unique_ptr<DataType::Vector2> min, max;
  quad.GetRect(min, max);
  const auto pivot = quad.GetPivot();
  const float w = (max->X() - min->X()) * widthFactor;
  const float h = (max->Y() - min->Y()) / heightDivisor;
  // For a 200 x 100 image and a rectangle from -0.25 to 0.25 on both axes, w is 0.5 and h is 0.25,
  // so the scale is 2. With the pivot at 0, pixel (150, 75) lands on (0.5, 0.25), the corner of
  // the sheet.
  const float scale = 1.0f / std::max(w, h);
  for (auto& outline : outlines) {
    for (auto& point : outline) {
      point.x = (point.x / static_cast<float>(width) - 0.5f - pivot->X()) * scale * widthFactor;
      point.y = (point.y / static_cast<float>(height) - 0.5f - pivot->Y()) * scale / heightDivisor;
    }
  }
}

// --- Display and highlight ---

std::unique_ptr<DataType::Texture2D> Interface::GenerateDisplayTexture(const std::vector<float>& opaqueLayers,
                                                                       const DataType::Texture2D& inColorTexture,
                                                                       const DataType::Texture2D* inLayerTexture) {
  Sample sample("GenerateDisplayTexture");
  // A photo that is not engine-backed is reported the same way as a missing one, and does not
  // throw as it would in the pipeline.
  const EngineTexture photo = EngineTextureOf(&inColorTexture);
  if (!photo) {
    Debug::LogError(Where("GenerateDisplayTexture") + "Color Texture is null");
    return nullptr;
  }
  const EngineTexture layers = EngineTextureOf(inLayerTexture);
  if (!layers) {
    Debug::LogError(Where("GenerateDisplayTexture") + "Layer Texture is null");
    return nullptr;
  }
  auto target = std::make_shared<Platform::Render::RenderTexture>(photo->Width(), photo->Height());
  {
    Material material(Shader::Find(kGenerateDisplayShader));
    material.SetTexture("_LayerTexture", layers);
    material.SetFloatArray("_OpaqueLayers", ShaderLayers(opaqueLayers));
    Graphics::Blit(photo, target, material, 0);
  }
  // The copy is requested as not readable, since it is made for showing and not for tracing. The
  // target is released even when the read-back fails.
  EngineTexture display = ReadBack(target, false);
  target->Release();
  if (!display) return nullptr;
  display->SetName("Display_" + photo->Name());
  return std::make_unique<NativeTexture>(display, photo->MipmapCount() > 1, DataType::Texture2D::Encode::PNG,
                                         DataType::Texture2D::FilterMode::BILINEAR);
}

Interface::EngineTarget Interface::GenerateHighlightTexture(const std::vector<float>& highlightLayers,
                                                            const EngineTarget& layerTexture) {
  if (!layerTexture) {
    Debug::LogError(Where("GenerateHighlightTexture") + "Layer Texture is null");
    return nullptr;
  }
  const Core::ActiveTargetScope active;
  auto target = std::make_shared<Platform::Render::RenderTexture>(layerTexture->Width(), layerTexture->Height());
  target->SetName("HighlightTexture");
  Material material(Shader::Find(kGenerateHighlightShader));
  // Unnamed layers are filled with 0 here, the opposite of ShaderLayers, so a layer the caller did
  // not list stays unhighlighted.
  std::vector<float> flags(kShaderLayerSlots, 0.0f);
  std::copy_n(highlightLayers.begin(), std::min(highlightLayers.size(), flags.size()), flags.begin());
  material.SetFloatArray("_HighlightLayers", std::move(flags));
  Graphics::Blit(layerTexture, target, material, 0);
  // Ownership passes to the caller, who also decides when to release the target.
  return target;
}

// --- Passes without callers ---

void Interface::SeparateColorChannelR(const DataType::Texture2D& inputTexture, DataType::Texture2D::Encode encode,
                                      std::unique_ptr<DataType::Texture2D>& outputTexture) {
  // Emptied up front, so each early return below means "no result".
  outputTexture.reset();
  const EngineTexture input = EngineTextureOf(&inputTexture);
  if (!input) return;
  EngineTarget red;
  Utl::SeparateColorChannelR(input, red);
  if (!red) return;
  const EngineTexture read = ReadBack(red, false);
  // Released before the read-back is tested, so a failed read does not keep the target alive.
  red->Release();
  if (!read) return;
  outputTexture = std::make_unique<NativeTexture>(read, false, encode, DataType::Texture2D::FilterMode::POINT);
}

void Interface::GenerateCutoutTexture(int layerCount, const std::vector<bool>& opaqueLayers,
                                      const DataType::Texture2D& textureRGBCrop,
                                      const DataType::Texture2D& textureLayerDeltaE,
                                      std::unique_ptr<DataType::Texture2D>& cutoutTexture) {
  cutoutTexture.reset();
  // A negative count becomes an empty array. Layers beyond opaqueLayers stay 0: a count of 3 with
  // {true} gives {1, 0, 0}. This differs from the display texture, where unnamed layers get 1.
  std::vector<float> flags(static_cast<std::size_t>(std::max(layerCount, 0)), 0.0f);
  for (std::size_t i = 0; i < flags.size() && i < opaqueLayers.size(); ++i) flags[i] = opaqueLayers[i] ? 1.0f : 0.0f;
  const EngineTexture photo = EngineTextureOf(&textureRGBCrop);
  const EngineTexture layers = EngineTextureOf(&textureLayerDeltaE);
  if (!photo || !layers) return;
  const EngineTexture cutout = Utl::GenerateCutoutTexture(photo, layers, flags);
  if (!cutout) return;
  cutoutTexture = std::make_unique<NativeTexture>(cutout, false, DataType::Texture2D::Encode::NONE,
                                                  DataType::Texture2D::FilterMode::BILINEAR);
}

// --- Layer conversions ---

std::unique_ptr<Play::Tamble::SampleLayer> Interface::ConvertSampleLayer(const Play::Behavior::Layer& layer,
                                                                          LayerMode mode, Samples samples,
                                                                          std::shared_ptr<DataType::Vector2> offset,
                                                                          std::shared_ptr<DataType::Vector2> scale) {
  // The three flags come from the behaviour layer, while mode, samples, offset and scale are the
  // caller's. The defaulted arguments give a layer without sample points or transform.
  return std::make_unique<Play::Tamble::SampleLayer>(layer.GetOpaque(), layer.GetGeometry(), layer.GetTrigger(), mode,
                                                     std::move(samples), std::move(offset), std::move(scale));
}

std::unique_ptr<Play::Tamble::PrimitiveLayer> Interface::ConvertPrimitiveLayer(
    const Play::Behavior::Layer& layer, LayerMode mode, std::shared_ptr<DataType::Vector2> offset,
    std::shared_ptr<DataType::Vector2> scale) {
  return std::make_unique<Play::Tamble::PrimitiveLayer>(layer.GetOpaque(), layer.GetGeometry(), layer.GetTrigger(),
                                                        mode, std::move(offset), std::move(scale));
}

std::optional<Interface::LayerList> Interface::ConvertLayerDict(const Play::Behavior::LayerDict& layerDict,
                                                                LayerMode mode) {
  // One entry is set aside for key -1, so at least two are needed to yield a layer.
  if (layerDict.size() < 2) {
    Debug::LogError(Where("ConvertLayerDict") + "No layers available.");
    return std::nullopt;
  }
  // With keys -1, 0 and 1 the list gets two places, 0 and 1. If -1 is absent and the keys are 0, 1
  // and 2, there are still two places, and key 2 is reported and left out.
  LayerList layers(layerDict.size() - 1);
  for (const auto& [key, layer] : layerDict) {
    // Key -1 and null layers are passed over without a warning. A place left empty this way makes
    // GenerateGeometry throw if the list is used there unfilled.
    if (key == -1 || !layer) continue;
    if (key < 0 || key >= static_cast<int>(layers.size())) {
      Debug::LogWarning(Where("ConvertLayerDict") + "Layer key " + std::to_string(key) + " is outside the layer list.");
      continue;
    }
    layers[static_cast<std::size_t>(key)] = ConvertSampleLayer(*layer, mode);
  }
  return layers;
}

}  // namespace TambleEngine::Edit::Modules::PhotoGeo
