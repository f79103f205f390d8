#include "editing/Tamble.h"

#include <filesystem>

#include "engine_objects/Creator.h"
#include "engine_objects/Geometry.h"
#include "engine_objects/Native/Mesh.h"
#include "foundation/Debug.h"
#include "foundation/FUtility.h"
#include "level/LevelDocument.h"
#include "level/media/MediaFactory.h"
#include "photo/pipeline/PhotoGeo/Interface.h"

namespace TambleEngine::Edit {
namespace {

using Pipeline = Modules::PhotoGeo::Interface;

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
  auto mask = Play::MediaFactory::Make(Play::MediaFactory::Kind::Texture2D);
  mask->Deserialize(*stored, collection);
  SetMaskTexture(std::move(mask));
}

void Tamble::SetMaskTexture(std::unique_ptr<DataType::SuperDataType> mask) {
  if (maskTexture) maskTexture->Destroy();
  maskTexture = std::move(mask);
}

void Tamble::Clear() {
  SetMaskTexture(nullptr);
  Play::Tamble::Clear();
}

// --- SetImage ---

void Tamble::SetImage(TextureChoice colorTextureArg, std::optional<LayerList> layerListArg,
                      TextureChoice maskTextureArg, std::optional<float> reductionArg,
                      std::optional<bool> useEdgeDetectionArg, std::optional<bool> lineRendererArg,
                      std::optional<bool> onewayArg) {
  const bool keepColor = colorTextureArg.keep;
  if (keepColor ? !colorTexture : !colorTextureArg.texture) {
    Debug::LogError(Where("SetImage") + "A color texture is required.");
    return;
  }

  // Both flags are read before the geometry is replaced.
  const auto* current = dynamic_cast<const DataType::Geometry*>(geometry.get());
  if (reductionArg) reduction = *reductionArg;
  if (useEdgeDetectionArg) useEdgeDetection = *useEdgeDetectionArg;
  const bool lineRenderer = lineRendererArg.value_or(current && current->GetLineRenderer());
  const bool oneway = onewayArg.value_or(current && current->GetOneway());

  layerList = std::move(layerListArg);
  layerCount = layerList ? static_cast<int>(layerList->size()) : 0;
  labelCount = layerList ? CountSamples(*layerList) : 0;

  for (auto [choice, slot] : {std::pair{&colorTextureArg, &colorTexture}, std::pair{&maskTextureArg, &maskTexture}}) {
    if (choice->keep) continue;
    Release(*slot);
    *slot = std::move(choice->texture);
  }

  Release(displayTexture);
  Release(geometry);

  if (layerList) {
    RunPipeline();
  } else {
    geometry = DataType::Creator::Geometry();
  }
  auto* made = dynamic_cast<DataType::Geometry*>(geometry.get());
  made->SetLineRenderer(lineRenderer);
  made->SetOneway(oneway);

  Release(mesh);
  mesh = std::make_unique<DataType::Native::Mesh>(DataType::Native::Mesh::GenerateMesh(*cropQuad, AspectRatio(), true));
  OnChange();
}

void Tamble::RunPipeline() {
  const auto* photo = dynamic_cast<const DataType::Texture2D*>(colorTexture.get());
  if (!photo) throw std::invalid_argument(Where("SetImage") + "The color texture is not a texture.");
  const auto* mask = dynamic_cast<const DataType::Texture2D*>(maskTexture.get());
  std::unique_ptr<DataType::Texture2D> layerTexture;
  std::unique_ptr<DataType::Geometry> traced;
  Pipeline::GenerateLayerDeltaETextureAndGeometry(*photo, *layerList, *cropQuad, reduction, layerTexture, traced,
                                                  useEdgeDetection, mask);
  geometry = std::move(traced);
  if (NeedsDisplayTexture()) {
    const std::vector<float> opaque = GetOpaqueLayers().value_or(std::vector<float>{});
    displayTexture = Pipeline::GenerateDisplayTexture(opaque, *photo, layerTexture.get());
  }
  if (layerTexture) layerTexture->Destroy();
}

bool Tamble::NeedsDisplayTexture() const {
  for (const auto& layer : GetLayerList()) {
    const auto* sampled = dynamic_cast<const SampleLayer*>(layer.get());
    if (sampled && !sampled->opaque && !sampled->samples.empty()) return true;
  }
  return false;
}

float Tamble::AspectRatio() const {
  const auto* photo = dynamic_cast<const DataType::Texture2D*>(colorTexture.get());
  if (!photo || photo->GetWidth() <= 0 || photo->GetHeight() <= 0) return 1.0f;
  return static_cast<float>(photo->GetWidth()) / static_cast<float>(photo->GetHeight());
}

// --- LoadImage ---

bool Tamble::LoadImage(const std::string& path, std::string imageName) {
  const auto bytes = Utility::FUtility::ReadBinary(path);
  if (!bytes) {
    Debug::LogError(Where("LoadImage") + "Could not read the file " + path + ".");
    return false;
  }
  auto picture = DataType::Creator::Texture2D(*bytes);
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
  SetImage(std::move(picture), std::move(layers), nullptr);
  if (imageName.empty()) imageName = std::filesystem::path(path).stem().string();
  SetName(imageName + "_Tamble");
  return true;
}

}  // namespace TambleEngine::Edit
