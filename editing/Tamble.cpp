/*
 * Looks after the sheet's mask through storage and teardown, and swaps a sheet's picture, layers
 * and mask in one step. SetImage resolves its arguments against what the sheet holds now, lets
 * RunPipeline build the geometry and display texture into a Rebuilt holder, adds the mesh, and
 * moves everything into the members only once the try block is behind it. LoadImage takes the same
 * route with a decoded file and two starting layers. Textures, geometry and meshes are given an
 * explicit Destroy before their pointer goes, so the holders here have destructors that call it.
 */
#include "editing/Tamble.h"

#include <filesystem>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine_objects/Creator.h"
#include "engine_objects/Geometry.h"
#include "engine_objects/Native/Mesh.h"
#include "foundation/Debug.h"
#include "foundation/FUtility.h"
#include "level/LevelDocument.h"
#include "level/media/MediaFactory.h"
#include "photogeo/PhotoGeo/Interface.h"

namespace TambleEngine::Edit {
namespace {

using Pipeline = Modules::PhotoGeo::Interface;

// Only points that are set count: a layer with samples {p, null, q} adds 2. Null layers and layers
// of another kind fail the cast and add nothing.
int CountSamples(const Play::Tamble::LayerList& layers) {
  int count = 0;
  for (const auto& layer : layers) {
    if (const auto* sampled = dynamic_cast<const Play::Tamble::SampleLayer*>(layer.get())) {
      for (const auto& point : sampled->samples) count += point ? 1 : 0;
    }
  }
  return count;
}

}  // namespace

Tamble::~Tamble() {
  // Clear normally leaves no mask by this point; one still held is logged and then destroyed.
  if (maskTexture) {
    Debug::LogError(Where("~Finalizer") + "Mask was not destroyed.");
    maskTexture->Destroy();
  }
}

Json Tamble::Serialize(BinaryCollection& collection, Flag flag) {
  Json object = Play::Tamble::Serialize(collection, flag);
  // The mask is part of the sheet's picture: written whatever the flags.
  if (maskTexture) object["maskTexture"] = maskTexture->Serialize(collection);
  return object;
}

void Tamble::Deserialize(const Json& token, BinaryCollection& collection, Flag flag) {
  Play::Tamble::Deserialize(token, collection, flag);
  const Json* stored = Play::LevelDocument::OptionalObject(token, "maskTexture", Context("Deserialize"));
  if (stored == nullptr) return;
  // The mask is filled while still a local, so the sheet's present mask is replaced only after the
  // new one has been read.
  auto mask = Play::MediaFactory::Make(Play::MediaFactory::Kind::Texture2D);
  mask->Deserialize(*stored, collection);
  SetMaskTexture(std::move(mask));
}

void Tamble::SetMaskTexture(std::unique_ptr<DataType::SuperDataType> mask) {
  // The old mask is destroyed before its pointer is overwritten. Null is a valid argument and
  // leaves the sheet without a mask, which is how Clear uses it.
  if (maskTexture) maskTexture->Destroy();
  maskTexture = std::move(mask);
}

void Tamble::Clear() {
  SetMaskTexture(nullptr);
  Play::Tamble::Clear();
}

// --- SetImage ---

Tamble::TextureChoice::~TextureChoice() {
  // A texture given away to a SetImage that failed.
  if (owned) owned->Destroy();
}

// Moving out the owned texture leaves null behind, so the destructor has nothing to destroy. A
// lent texture leaves the caller's pointer only here, which is why that pointer must outlive the
// choice. Null and Keep have neither and give null.
std::unique_ptr<DataType::Texture2D> Tamble::TextureChoice::Take() {
  if (owned) return std::move(owned);
  return takeLent ? takeLent() : nullptr;
}

namespace {

// What SetImage builds before it replaces anything; released again unless
// the sheet takes it over.
struct Rebuilt {
  std::unique_ptr<DataType::SuperDataType> geometry;
  std::unique_ptr<DataType::SuperDataType> displayTexture;
  std::unique_ptr<DataType::SuperDataType> mesh;

  Rebuilt() = default;
  Rebuilt(const Rebuilt&) = delete;
  Rebuilt& operator=(const Rebuilt&) = delete;
  ~Rebuilt() {
    // The loop runs over addresses because an initializer list copies its elements and a
    // unique_ptr cannot be copied. Parts that SetImage has moved out are null and skipped.
    for (auto* part : {&geometry, &displayTexture, &mesh}) {
      if (*part) (*part)->Destroy();
    }
  }
};

// The first sample layer that is not opaque has a sample point.
bool NeedsDisplayTexture(const Play::Tamble::LayerList& layers) {
  for (const auto& layer : layers) {
    const auto* sampled = dynamic_cast<const Play::Tamble::SampleLayer*>(layer.get());
    // A transparent layer without samples does not end the search. The two layers LoadImage starts
    // with have no samples, so they give false and no display texture is made.
    if (sampled && !sampled->opaque && !sampled->samples.empty()) return true;
  }
  return false;
}

std::vector<float> OpaqueFlags(const Play::Tamble::LayerList& layers) {
  std::vector<float> flags;
  flags.reserve(layers.size());
  // A null layer still gets an entry, 0, so that index i of the flags stays layer i of the list.
  for (const auto& layer : layers) flags.push_back(layer && layer->opaque ? 1.0f : 0.0f);
  return flags;
}

// Width / height; 1 for a picture without size.
float AspectRatio(const DataType::Texture2D& photo) {
  if (photo.GetWidth() <= 0 || photo.GetHeight() <= 0) return 1.0f;
  // The casts keep the fraction: 800 by 600 gives 1.33, where integer division would give 1.
  return static_cast<float>(photo.GetWidth()) / static_cast<float>(photo.GetHeight());
}

// The geometry of the layers over the photo and, when a layer is cut out,
// the display texture. Throws what the pipeline throws.
void RunPipeline(const DataType::Texture2D& photo, const Play::Tamble::LayerList& layers, const DataType::Quad& quad,
                 float reduction, bool useEdgeDetection, const DataType::Texture2D* mask, Rebuilt& rebuilt) {
  std::unique_ptr<DataType::Texture2D> layerTexture;
  std::unique_ptr<DataType::Geometry> traced;
  // Declared after the texture it refers to, so it is destroyed first, while the reference is
  // still valid. It also runs when the pipeline throws, and the layer texture never outlives this
  // call.
  struct ReleaseLayerTexture {
    std::unique_ptr<DataType::Texture2D>& texture;
    ~ReleaseLayerTexture() {
      if (texture) texture->Destroy();
    }
  } const release{layerTexture};
  Pipeline::GenerateLayerDeltaETextureAndGeometry(photo, layers, quad, reduction, layerTexture, traced,
                                                  useEdgeDetection, mask);
  // Handed over before the display texture is made, so that if that step throws, the Rebuilt
  // holder still destroys the geometry.
  rebuilt.geometry = std::move(traced);
  if (NeedsDisplayTexture(layers)) {
    rebuilt.displayTexture = Pipeline::GenerateDisplayTexture(OpaqueFlags(layers), photo, layerTexture.get());
  }
}

}  // namespace

bool Tamble::SetImage(TextureChoice colorTextureArg, std::optional<LayerList> layerListArg,
                      TextureChoice maskTextureArg, std::optional<float> reductionArg,
                      std::optional<bool> useEdgeDetectionArg, std::optional<bool> lineRendererArg,
                      std::optional<bool> onewayArg) {
  if (IsCleared()) {
    Debug::LogError(Where("SetImage") + "The sheet was cleared.");
    return false;
  }
  // Keep on a sheet without a colour texture also ends in null here and is refused below.
  const auto* photo =
      colorTextureArg.keep ? dynamic_cast<const DataType::Texture2D*>(colorTexture.get()) : colorTextureArg.texture;
  if (photo == nullptr) {
    Debug::LogError(Where("SetImage") + "A color texture is required.");
    return false;
  }
  const auto* mask =
      maskTextureArg.keep ? dynamic_cast<const DataType::Texture2D*>(maskTexture.get()) : maskTextureArg.texture;

  // Both flags are read before the geometry is replaced.
  const auto* current = dynamic_cast<const DataType::Geometry*>(geometry.get());
  const float newReduction = reductionArg.value_or(reduction);
  const bool newUseEdgeDetection = useEdgeDetectionArg.value_or(useEdgeDetection);
  // Without an argument and without a current geometry the flag is false.
  const bool lineRenderer = lineRendererArg.value_or(current && current->GetLineRenderer());
  const bool oneway = onewayArg.value_or(current && current->GetOneway());

  // Declared outside the try block, so the early return after a failure destroys whatever had been
  // built.
  Rebuilt rebuilt;
  try {
    if (layerListArg) {
      RunPipeline(*photo, *layerListArg, *cropQuad, newReduction, newUseEdgeDetection, mask, rebuilt);
    } else {
      // No list at all skips the pipeline; a list that is given but empty still goes through it.
      rebuilt.geometry = DataType::Creator::Geometry();
    }
    auto* made = dynamic_cast<DataType::Geometry*>(rebuilt.geometry.get());
    // A null geometry fails the cast as well. The throw lands in the handler below and becomes a
    // log entry and false.
    if (made == nullptr) throw std::runtime_error("The pipeline gave no geometry.");
    made->SetLineRenderer(lineRenderer);
    made->SetOneway(oneway);
    rebuilt.mesh = std::make_unique<DataType::Native::Mesh>(
        DataType::Native::Mesh::GenerateMesh(*cropQuad, AspectRatio(*photo), true));
  } catch (const std::exception& failure) {
    // The sheet keeps the geometry the player already had.
    Debug::LogError(Where("SetImage") + "The picture could not be turned into geometry: " + failure.what());
    return false;
  }

  // Nothing above this line has changed the sheet; from here on the new state is put in place.
  reduction = newReduction;
  useEdgeDetection = newUseEdgeDetection;
  layerList = std::move(layerListArg);
  // The counts are read from the member, since the argument's list has just been moved away.
  layerCount = layerList ? static_cast<int>(layerList->size()) : 0;
  labelCount = layerList ? CountSamples(*layerList) : 0;
  for (auto [choice, slot] : {std::pair{&colorTextureArg, &colorTexture}, std::pair{&maskTextureArg, &maskTexture}}) {
    // A kept texture must not be released: it stays in its slot, and the geometry has just been
    // built from it.
    if (choice->keep) continue;
    Release(*slot);
    *slot = choice->Take();
  }
  for (auto [part, slot] : {std::pair{&rebuilt.displayTexture, &displayTexture},
                            std::pair{&rebuilt.geometry, &geometry}, std::pair{&rebuilt.mesh, &mesh}}) {
    // A part that was not built clears its slot too, so an old display texture does not stay
    // behind when no layer needs one.
    Release(*slot);
    *slot = std::move(*part);
  }
  // Reported last, when picture, layers, counts and geometry agree with each other.
  OnChange();
  return true;
}

// --- LoadImage ---

bool Tamble::LoadImage(const std::string& path, std::string sheetName) {
  const auto bytes = Utility::FUtility::ReadBinary(path);
  if (!bytes) {
    Debug::LogError(Where("LoadImage") + "Could not read the file " + path + ".");
    return false;
  }
  auto picture = DataType::Creator::Texture2D(*bytes);
  // Bytes that do not decode show up as a picture without size, which is destroyed here because
  // nobody has taken it over yet.
  if (picture->GetWidth() <= 0 || picture->GetHeight() <= 0) {
    Debug::LogError(Where("LoadImage") + "The file " + path + " is not a picture.");
    picture->Destroy();
    return false;
  }
  LayerList layers;
  layers.push_back(std::make_unique<SampleLayer>(false, false, false, LayerMode::Polygon,
                                                 std::vector<std::shared_ptr<DataType::Vector2>>{}, nullptr, nullptr));
  layers.push_back(std::make_unique<SampleLayer>(true, true, false, LayerMode::Polygon,
                                                 std::vector<std::shared_ptr<DataType::Vector2>>{}, nullptr, nullptr));
  // Passed as a temporary, the picture is destroyed by its TextureChoice on failure, so this
  // return has nothing to release.
  if (!SetImage(std::move(picture), std::move(layers), nullptr)) return false;
  // With no name given, "pics/cat.png" becomes "cat_Tamble". The name is set only after SetImage
  // succeeded.
  if (sheetName.empty()) sheetName = std::filesystem::path(path).stem().string();
  SetName(sheetName + "_Tamble");
  return true;
}

}  // namespace TambleEngine::Edit
