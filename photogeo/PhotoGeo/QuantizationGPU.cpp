/*
 * Samples label colours from a picture into a one-row label texture, runs shader passes over a
 * layer texture and turns read-back pixels into a layer map. GetLabelsLayerUV lists the enabled
 * labels as rows of four floats, which GetLabelsLayerLabCPU averages on the processor or
 * GetLabelsLayerLabGPU draws as one quad per label. The passes over the layer texture share one
 * order: Init, UpdateBuffer, a draw from the caller's texture into the shared buffer, then
 * SwapBuffer, which leaves the caller's pointer on the result. Materials and buffer sit in one
 * static state without a lock, so calls must not overlap.
 */
#include "photogeo/PhotoGeo/QuantizationGPU.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine_objects/Native/Texture2DUtility.h"
#include "engine_objects/Quad.h"
#include "foundation/Debug.h"
#include "foundation/MeshRenderPass.h"
#include "foundation/Profiler.h"
#include "photogeo/PhotoGeo/ActiveTargetScope.h"
#include "photogeo/PhotoGeo/Utl.h"
#include "platform/render/Graphics.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Material.h"
#include "platform/render/Matrix4x4.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"

namespace TambleEngine::Edit::Modules::PhotoGeo::Core {

using Platform::Render::Color;
using Platform::Render::Graphics;
using Platform::Render::Material;
using Platform::Render::RenderTexture;
using TextureUtility = DataType::Native::Texture2D::Utility;

// State shared by all calls. The pointers are null until Init fills them, and the buffer until the
// first UpdateBuffer.
struct QuantizationGPU::Shared {
  MaterialPtr materialDeltaE;
  MaterialPtr materialLabelsLayer;
  MaterialPtr materialMorphLayerDeltaE;
  MaterialPtr materialCropLayerDeltaE;
  MaterialPtr materialMaskLayerDeltaE;
  // Spare target of the passes. SwapBuffer trades it for the caller's texture, so it is a
  // different object after each pass.
  RenderTexturePtr bufferLayerDeltaE;
  std::unique_ptr<Utility::Native::MeshRenderPass> deltaEThresholdRenderPass;
  // The graphics context the materials and the buffer were made in.
  std::uint64_t generation = 0;
};

namespace {

std::string Head() { return QuantizationGPU::kClassName; }

// A missing shader is only logged here; the material is still made from the null shader.
QuantizationGPU::MaterialPtr MakeMaterial(const char* shaderName) {
  auto shader = Platform::Render::Shader::Find(shaderName);
  if (!shader) Debug::LogError(Head() + ".Init: Unable to find shader (" + shaderName + ").");
  return std::make_shared<Material>(std::move(shader));
}

// Drops the pass's texture inputs so that the shared material keeps no
// caller's texture alive.
void ClearTextures(Material& material, std::initializer_list<const char*> names) {
  for (const char* name : names) material.SetTexture(name, nullptr);
}

// Number of whole rows, at most the label texture's width.
int RowCount(const std::vector<float>& labelsLayerUV, const char* operation) {
  const int rows = static_cast<int>(labelsLayerUV.size() / 4);
  if (rows > QuantizationGPU::kLabelTextureWidth) {
    Debug::LogError(Head() + "." + operation + ": " + std::to_string(rows) + " labels, only the first " +
                    std::to_string(QuantizationGPU::kLabelTextureWidth) + " are used.");
    return QuantizationGPU::kLabelTextureWidth;
  }
  return rows;
}

}  // namespace

QuantizationGPU::Shared& QuantizationGPU::State() {
  static Shared shared;
  return shared;
}

// Called at the start of each method that uses the shared materials, so it has to be cheap when
// nothing changed: it makes only what is still null.
void QuantizationGPU::Init() {
  Shared& s = State();
  const auto* context = Platform::Render::GraphicsContext::Current();
  // Without a context this is 0, the value a new Shared starts with, so a first call then resets
  // nothing.
  const std::uint64_t generation = context ? context->Generation() : 0;
  if (s.generation != generation) {
    // Everything made for an earlier context is dead with it.
    s = Shared{};
    s.generation = generation;
  }
  // The fallback textures are made on first use, and making one while a
  // material binds its textures would clobber texture unit 0: have them
  // ready before any pass binds an unset input.
  Platform::Render::Texture2D::White();
  Platform::Render::Texture2D::Black();
  if (!s.materialDeltaE) s.materialDeltaE = MakeMaterial(kDeltaEShader);
  if (!s.materialLabelsLayer) s.materialLabelsLayer = MakeMaterial(kLabelsLayerShader);
  if (!s.materialMorphLayerDeltaE) s.materialMorphLayerDeltaE = MakeMaterial(kMorphLayerDeltaEShader);
  if (!s.materialCropLayerDeltaE) s.materialCropLayerDeltaE = MakeMaterial(kCropLayerDeltaEShader);
  if (!s.materialMaskLayerDeltaE) s.materialMaskLayerDeltaE = MakeMaterial(kMaskLayerDeltaEShader);
  if (!s.deltaEThresholdRenderPass) {
    s.deltaEThresholdRenderPass = std::make_unique<Utility::Native::MeshRenderPass>(kDeltaEThresholdShader);
  }
}

// Writes {layer, u, v, 0} for each label of an enabled layer. Layers 0 and 2 enabled with one and
// two labels give 12 floats, and the last two rows still carry layer 2, since skipped layers do
// not shift the index.
std::vector<float> QuantizationGPU::GetLabelsLayerUV(const LabelsUVs& labelsUVs, const std::vector<bool>& layerStates) {
  std::vector<float> rows;
  // The shorter list sets the limit; layers beyond it count as disabled.
  const std::size_t layers = std::min(labelsUVs.size(), layerStates.size());
  for (std::size_t i = 0; i < layers; ++i) {
    if (!layerStates[i]) continue;
    for (const auto& uv : labelsUVs[i]) {
      rows.insert(rows.end(), {static_cast<float>(i), uv.x, uv.y, 0.0f});
    }
  }
  return rows;
}

// For each label, averages the Lab colours of a kernel x kernel window around its sample point,
// weighted by the green channel of the layer texture. Label i becomes texel i of a temporary
// texture, which is then copied to the target. Without a layer texture all weights are 1.
void QuantizationGPU::GetLabelsLayerLabCPU(const Texture2DPtr& colorTexture,
                                           const RenderTexturePtr& renderTextureLayerDeltaE,
                                           const std::vector<float>& labelsLayerUV,
                                           const RenderTexturePtr& renderTextureLabelsLayerLab, int kernel) {
  if (!colorTexture || !renderTextureLabelsLayerLab || kernel < 1) {
    Debug::LogError(Head() + ".GetLabelsLayerLabCPU: Missing texture or kernel below 1.");
    return;
  }
  const int rows = RowCount(labelsLayerUV, "GetLabelsLayerLabCPU");
  // Without labels the label texture keeps what it holds.
  if (rows == 0) return;
  const int width = colorTexture->Width();
  const int height = colorTexture->Height();
  // Texels before the centre: kernel 5 gives 2 on both sides, while an even kernel of 4 gives 1
  // before and 2 after.
  const int r = (kernel - 1) / 2;

  // One texel per label slot; the slots past the last label stay zero.
  std::vector<Platform::Render::Color32> texels(kLabelTextureWidth, Platform::Render::Color32{0, 0, 0, 0});
  for (int i = 0; i < rows; ++i) {
    const float layer = labelsLayerUV[4 * i];
    const float u = labelsLayerUV[4 * i + 1];
    const float v = labelsLayerUV[4 * i + 2];
    // Stored samples come from other players' levels: a coordinate that is
    // no number or far outside the picture is clamped before it becomes an int.
    const auto pixelOf = [](float coordinate, int size) {
      const float at = std::floor(coordinate * static_cast<float>(size));
      if (!std::isfinite(at)) return 0;
      return static_cast<int>(std::clamp(at, -1.0f, static_cast<float>(size)));
    };
    const int px = pixelOf(u, width);
    // v runs against the pixel rows, so it is turned round: v = 0.75 with height 100 gives row 25.
    const int py = pixelOf(1.0f - v, height);
    // Shifts the window into the picture instead of cutting it: px = 1 with r = 2 starts at 0, not
    // at -1. The outer max comes last, so a picture smaller than the kernel starts at 0 as well.
    const int x0 = std::max(std::min(px - r, width - kernel - 1), 0);
    const int y0 = std::max(std::min(py - r, height - kernel - 1), 0);

    const auto colors = TextureUtility::GetPixels(colorTexture, x0, y0, kernel, kernel);
    // Only the window of the layer texture is read back: the same texels a
    // read-back of the whole texture would give there, clamped alike.
    const bool hasWeights = renderTextureLayerDeltaE != nullptr;
    std::vector<Color> weights;
    if (hasWeights) {
      const int layerWidth = renderTextureLayerDeltaE->Width();
      const int layerHeight = renderTextureLayerDeltaE->Height();
      // The layer texture may differ in size from the picture. Keeping bx at most layerWidth - 1
      // leaves at least one column, which the clamp of the block's width needs for its upper
      // limit; by does the same for the rows.
      const int bx = std::clamp(x0, 0, layerWidth - 1);
      const int by = std::clamp(y0, 0, layerHeight - 1);
      const Platform::Render::RectInt block{bx, by, std::clamp(kernel, 1, layerWidth - bx),
                                            std::clamp(kernel, 1, layerHeight - by)};
      // ReadPixels is given no texture and reads the active target, so the layer texture is made
      // active around it.
      const ActiveTargetScope active(renderTextureLayerDeltaE);
      for (const auto& texel : Graphics::ReadPixels(block)) weights.push_back(texel.ToColor());
    }

    // Both sums are gathered in one go, because only the end of the window shows whether there was
    // weight.
    Platform::Render::Vector3 weighted, plain;
    float weightSum = 0.0f;
    for (std::size_t j = 0; j < colors.size(); ++j) {
      const auto lab = Utl::RgbToLab(colors[j]);
      // A colour without a matching weight texel counts as 0 in the weighted sum, but still enters
      // the plain one.
      const float w = hasWeights ? (j < weights.size() ? weights[j].g : 0.0f) : 1.0f;
      weighted = weighted + lab * w;
      plain = plain + lab;
      weightSum += w;
    }
    // A window without weight (every texel fits a label exactly) falls back
    // to its plain mean rather than to no colour at all.
    const auto mean = weightSum > 0.0f ? weighted * (1.0f / weightSum)
                                        : plain * (1.0f / static_cast<float>(std::max<std::size_t>(colors.size(), 1)));
    // Red carries the layer as a fraction of 255, so layer 3 is written as 3 / 255; the other
    // three channels take the mean colour.
    texels[i] = Platform::Render::Color32::FromColor({layer / 255.0f, mean.x, mean.y, mean.z});
  }

  auto labels = std::make_shared<Platform::Render::Texture2D>(kLabelTextureWidth, 1,
                                                              Platform::Render::TextureFormat::RGBA32, false);
  labels->SetName(kLabelTextureName);
  // Neighbouring texels belong to different labels and must not blend in the copy.
  labels->SetFilterMode(Platform::Render::FilterMode::Point);
  labels->SetPixels32(texels);
  labels->Apply(false, false);
  {
    ActiveTargetScope active;
    Graphics::Blit(labels, renderTextureLabelsLayerLab);
  }
  labels->Destroy();
}

// Draws the label texture with one quad per label, leaving the averaging to the shader. The kernel
// has to be odd and within the limit because its size selects a shader keyword.
void QuantizationGPU::GetLabelsLayerLabGPU(const TexturePtr& colorTexture, const TexturePtr& textureLayerDeltaE,
                                           const std::vector<float>& labelsLayerUV,
                                           const RenderTexturePtr& renderTextureLabelsLayerLab, int kernel,
                                           bool bilinear) {
  Init();
  if (!colorTexture || !renderTextureLabelsLayerLab || kernel < 1 || kernel > kLabelKernelMax || kernel % 2 == 0) {
    Debug::LogError(Head() + ".GetLabelsLayerLabGPU: Missing texture or kernel size not valid.");
    return;
  }
  const int rows = RowCount(labelsLayerUV, "GetLabelsLayerLabGPU");
  if (rows == 0) return;
  Material& material = *State().materialLabelsLayer;
  // Changed on the caller's own texture, so it is put back after the draw.
  const auto ownFilter = colorTexture->GetFilterMode();
  colorTexture->SetFilterMode(bilinear ? Platform::Render::FilterMode::Bilinear : Platform::Render::FilterMode::Point);
  auto mesh = GenerateLabelsLayerUVMesh(rows, labelsLayerUV);
  // Kernel 5 selects the keyword k5. The material is shared, so the keyword is switched off again
  // below; otherwise the next call with another size would have two of them enabled.
  const std::string keyword = "k" + std::to_string(kernel);
  material.EnableKeyword(keyword);
  material.SetTexture("_TextureRGB", colorTexture);
  material.SetTexture("_TextureLayerDeltaE", textureLayerDeltaE);
  material.SetFloat("_dU", 1.0f / static_cast<float>(colorTexture->Width()));
  material.SetFloat("_dV", 1.0f / static_cast<float>(colorTexture->Height()));
  {
    const ActiveTargetScope active(renderTextureLabelsLayerLab);
    // The mesh is already in clip coordinates, so both matrices are the identity. The former view
    // projection is put back for whoever draws next.
    const auto viewProjection = Graphics::ViewProjection();
    Graphics::SetViewProjection(Platform::Render::Matrix4x4::Identity());
    Graphics::DrawMeshNow(*mesh, Platform::Render::Matrix4x4::Identity(), material, 0);
    Graphics::SetViewProjection(viewProjection);
  }
  material.DisableKeyword(keyword);
  ClearTextures(material, {"_TextureRGB", "_TextureLayerDeltaE"});
  colorTexture->SetFilterMode(ownFilter);
  mesh->Destroy();
}

// Builds one upright quad per label, spanning the full height of the target at the label's slot.
// The shader gets the label's data through the texture coordinates.
std::unique_ptr<Platform::Render::Mesh> QuantizationGPU::GenerateLabelsLayerUVMesh(
    int labelCount, const std::vector<float>& labelsLayerUV) {
  // Limits the count to the whole rows present, so the reads below stay inside the vector.
  labelCount = std::clamp(labelCount, 0, static_cast<int>(labelsLayerUV.size() / 4));
  std::vector<Platform::Render::Vector3> vertices;
  std::vector<Platform::Render::Vector2> uv0, uv1;
  std::vector<std::uint32_t> triangles;
  vertices.reserve(4 * labelCount);
  uv0.reserve(4 * labelCount);
  uv1.reserve(4 * labelCount);
  triangles.reserve(6 * labelCount);
  constexpr float half = 1.0f / 256.0f;
  for (int i = 0; i < labelCount; ++i) {
    // Centre of slot i, mapped from 0 .. 1 to -1 .. 1. Slots are 2 / 256 of the width, so 128 fit;
    // label 0 sits at -0.9921875 and label 1 at -0.9765625. With half at 1 / 256 a quad covers the
    // middle half of its slot and does not touch the next.
    const float d = (1.0f / 256.0f + static_cast<float>(i) * 2.0f / 256.0f) * 2.0f - 1.0f;
    vertices.insert(vertices.end(), {{d - half, -1, 0}, {d - half, 1, 0}, {d + half, 1, 0}, {d + half, -1, 0}});
    // Layer and u go into the first set, the turned v into the second. All four corners get the
    // same values, so interpolation leaves them constant across the quad.
    const Platform::Render::Vector2 first{labelsLayerUV[4 * i] / 255.0f, labelsLayerUV[4 * i + 1]};
    const Platform::Render::Vector2 second{1.0f - labelsLayerUV[4 * i + 2], 0.0f};
    uv0.insert(uv0.end(), {first, first, first, first});
    uv1.insert(uv1.end(), {second, second, second, second});
    const auto base = static_cast<std::uint32_t>(4 * i);
    // Two triangles share the diagonal from corner 0 to corner 2; base moves on by the four
    // vertices of each label.
    triangles.insert(triangles.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
  }
  auto mesh = std::make_unique<Platform::Render::Mesh>();
  mesh->SetName("LabelsLayerUV");
  mesh->SetVertices(std::move(vertices));
  mesh->SetUVs(0, std::move(uv0));
  mesh->SetUVs(1, std::move(uv1));
  mesh->SetTriangles(std::move(triangles));
  mesh->UploadMeshData(true);
  return mesh;
}

// Runs the label comparison shader over the picture and the present layer texture. On return
// textureLayerDeltaE points to another texture than before, with the new result.
void QuantizationGPU::Ciede2000(const TexturePtr& textureRGB, RenderTexturePtr& textureLayerDeltaE, int labelCount,
                                const TexturePtr& textureLabelsLayerLab) {
  Init();
  if (!textureLayerDeltaE) return;
  Material& material = *State().materialDeltaE;
  // Has to come before the draw, as it may replace the buffer object that the draw then fetches
  // from the state.
  UpdateBuffer(textureLayerDeltaE);
  material.SetTexture("_TextureRGB", textureRGB);
  material.SetTexture("_TextureLayerDeltaE", textureLayerDeltaE);
  material.SetTexture("_TextureLabelsLayerLab", textureLabelsLayerLab);
  // The label texture has one texel per label, so a larger count would point past its end.
  material.SetFloat("_LabelCount", static_cast<float>(std::clamp(labelCount, 0, kLabelTextureWidth)));
  {
    ActiveTargetScope active;
    // A pass cannot sample the texture it draws into, hence the buffer. The source is null because
    // the inputs are bound by name above.
    Graphics::Blit(nullptr, State().bufferLayerDeltaE, material, 0);
  }
  ClearTextures(material, {"_TextureRGB", "_TextureLayerDeltaE", "_TextureLabelsLayerLab"});
  SwapBuffer(textureLayerDeltaE);
}

// Same path as Ciede2000, with the quad's outline handed to the shader as a flat list of floats.
void QuantizationGPU::CropLayerDeltaETexture(const DataType::Quad& quad, const TexturePtr& textureColor,
                                             RenderTexturePtr& textureLayerDeltaE) {
  Init();
  if (!textureLayerDeltaE) return;
  Material& material = *State().materialCropLayerDeltaE;
  UpdateBuffer(textureLayerDeltaE);
  const auto polyline = quad.GetRawPolyline();
  material.SetTexture("_TextureColor", textureColor);
  material.SetTexture("_TextureLayerDeltaE", textureLayerDeltaE);
  material.SetFloatArray("_Polyline", std::vector<float>(polyline.begin(), polyline.end()));
  {
    ActiveTargetScope active;
    Graphics::Blit(nullptr, State().bufferLayerDeltaE, material, 0);
  }
  ClearTextures(material, {"_TextureColor", "_TextureLayerDeltaE"});
  SwapBuffer(textureLayerDeltaE);
}

// Same path again, with the mask as second input. A null mask is not refused; the input is then
// simply unset.
void QuantizationGPU::MaskLayerDeltaETexture(const TexturePtr& maskTexture, RenderTexturePtr& textureLayerDeltaE) {
  Init();
  if (!textureLayerDeltaE) return;
  Material& material = *State().materialMaskLayerDeltaE;
  UpdateBuffer(textureLayerDeltaE);
  material.SetTexture("_TextureMask", maskTexture);
  material.SetTexture("_TextureLayerDeltaE", textureLayerDeltaE);
  {
    ActiveTargetScope active;
    Graphics::Blit(nullptr, State().bufferLayerDeltaE, material, 0);
  }
  ClearTextures(material, {"_TextureMask", "_TextureLayerDeltaE"});
  SwapBuffer(textureLayerDeltaE);
}

// Differs from the other passes in drawing through MeshRenderPass, which has its own mesh and
// material and draws into the active target.
void QuantizationGPU::Ciede2000Threshold(RenderTexturePtr& textureLayerDeltaE, int layer, float threshold) {
  Init();
  if (!textureLayerDeltaE) return;
  auto& pass = *State().deltaEThresholdRenderPass;
  UpdateBuffer(textureLayerDeltaE);
  pass.Material()->SetMainTexture(textureLayerDeltaE);
  pass.Material()->SetFloat("_Threshold", threshold);
  // The layer travels as a fraction of 255, layer 5 as 5 / 255, in the second coordinate set. The
  // same value at all four corners reaches each pixel unchanged. The mesh is shared, so it is set
  // on every call.
  const Platform::Render::Vector2 value{static_cast<float>(layer) / 255.0f, 0.0f};
  pass.Mesh()->SetUVs(1, {value, value, value, value});
  {
    const ActiveTargetScope active(State().bufferLayerDeltaE);
    pass.Execute(0);
  }
  pass.Material()->SetMainTexture(nullptr);
  SwapBuffer(textureLayerDeltaE);
}

// Runs one pass per layer index in rising order, each on the result of the one before, so the
// order of the layers can matter. Three layers draw A to B, B to A and A to B. A count of 0 or
// less changes nothing.
void QuantizationGPU::MorphLayerDeltaETexture(int layerCount, RenderTexturePtr& textureLayerDeltaE) {
  Init();
  if (!textureLayerDeltaE) return;
  Material& material = *State().materialMorphLayerDeltaE;
  // Set once for all rounds, since the two textures that are swapped have the same size.
  material.SetFloat("_TexelWidth", 1.0f / static_cast<float>(textureLayerDeltaE->Width()));
  material.SetFloat("_TexelHeight", 1.0f / static_cast<float>(textureLayerDeltaE->Height()));
  for (int i = 0; i < layerCount; ++i) {
    UpdateBuffer(textureLayerDeltaE);
    // Bound anew in each round, because the swap at the end of the last one put the caller's
    // pointer on the other texture.
    material.SetTexture("_TextureLayerDeltaE", textureLayerDeltaE);
    material.SetFloat("_CurrentLayerIndex", static_cast<float>(i));
    {
      ActiveTargetScope active;
      Graphics::Blit(nullptr, State().bufferLayerDeltaE, material, 0);
    }
    SwapBuffer(textureLayerDeltaE);
  }
  ClearTextures(material, {"_TextureLayerDeltaE"});
}

// Makes the shared buffer a twin of the given texture. It is kept while width, height and format
// match, so repeated passes on one size allocate nothing.
void QuantizationGPU::UpdateBuffer(const RenderTexturePtr& texture) {
  if (!texture) return;
  Shared& s = State();
  auto& buffer = s.bufferLayerDeltaE;
  if (buffer == texture) return;
  const bool fits = buffer && buffer->Width() == texture->Width() && buffer->Height() == texture->Height() &&
                    buffer->Format() == texture->Format();
  if (!fits) {
    if (buffer) {
      buffer->Release();
      buffer->Destroy();
    }
    buffer = std::make_shared<RenderTexture>(texture->Width(), texture->Height(), 0, texture->Format());
    buffer->SetName(kBufferName);
  }
  // After the swap the buffer is the caller's texture, so it has to be sampled in the same way.
  buffer->SetFilterMode(texture->GetFilterMode());
  buffer->SetWrapMode(texture->GetWrapMode());
}

// Exchanges the two pointers without copying pixels. A copy of the old pointer held elsewhere then
// refers to the buffer, which later passes overwrite or destroy.
void QuantizationGPU::SwapBuffer(RenderTexturePtr& textureLayerDeltaE) {
  auto& buffer = State().bufferLayerDeltaE;
  if (!buffer || !textureLayerDeltaE || buffer == textureLayerDeltaE) return;
  // Names stay with the role, not with the object: the result takes over the caller's name and the
  // old texture becomes the buffer by name too.
  std::string name = textureLayerDeltaE->Name();
  std::swap(textureLayerDeltaE, buffer);
  textureLayerDeltaE->SetName(std::move(name));
  buffer->SetName(kBufferName);
}

namespace {

// A pixel array too short for its size ends the map's sample and is refused.
void CheckLayerMapPixels(std::size_t count, int width, int height) {
  // The signs are tested before the casts, since -1 would turn into a huge size. A longer array is
  // accepted and its tail ignored.
  if (width >= 0 && height >= 0 && count >= static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return;
  Profiler::EndSample();
  throw std::invalid_argument(Head() + ".GetLayerMap: " + std::to_string(count) + " pixels for " +
                              std::to_string(width) + " x " + std::to_string(height) + ".");
}

}  // namespace

// Reads the layer from red times 255 and flips the rows: with height 4, pixel row 0 fills map row
// 3. 0xFFFFFFFF marks a pixel without a layer.
void QuantizationGPU::GetLayerMap(const std::vector<Color>& pixels, int width, int height,
                                  std::vector<std::uint32_t>& layerMap) {
  Profiler::BeginSample("Fill layer map");
  CheckLayerMapPixels(pixels.size(), width, height);
  // Filled with the mark first, because the loop skips pixels that hold no layer.
  layerMap.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFFFFFFFFu);
  for (int i = 0; i < height; ++i) {
    const std::size_t row = static_cast<std::size_t>(i) * static_cast<std::size_t>(width);
    const std::size_t mapRow = static_cast<std::size_t>(height - 1 - i) * static_cast<std::size_t>(width);
    for (int j = 0; j < width; ++j) {
      // Halves go to the even neighbour (the default rounding mode).
      const float v = std::nearbyint(pixels[row + j].r * 255.0f);
      // Tested before the cast, which is undefined for values out of range. 255 means no layer,
      // and a value that is not a number fails both tests.
      if (v >= 0.0f && v < 255.0f) layerMap[mapRow + j] = static_cast<std::uint32_t>(v);
    }
  }
  Profiler::EndSample();
}

// Same mapping for byte pixels, which need no rounding: red 7 gives layer 7 and red 255 the mark
// for no layer.
void QuantizationGPU::GetLayerMap(const std::vector<Platform::Render::Color32>& pixels, int width, int height,
                                  std::vector<std::uint32_t>& layerMap) {
  Profiler::BeginSample("Fill layer map");
  CheckLayerMapPixels(pixels.size(), width, height);
  // The old contents may stay here, since the loop writes every element.
  layerMap.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int i = 0; i < height; ++i) {
    const Platform::Render::Color32* row =
        pixels.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(width);
    std::uint32_t* mapRow =
        layerMap.data() + static_cast<std::size_t>(height - 1 - i) * static_cast<std::size_t>(width);
    for (int j = 0; j < width; ++j) mapRow[j] = row[j].r < 255 ? row[j].r : 0xFFFFFFFFu;
  }
  Profiler::EndSample();
}

// The accessors do not call Init, so they give null before its first run. They return references
// into the shared state, so what they show changes when Init starts over for a new context.
const QuantizationGPU::MaterialPtr& QuantizationGPU::MaterialDeltaE() { return State().materialDeltaE; }
const QuantizationGPU::MaterialPtr& QuantizationGPU::MaterialLabelsLayer() { return State().materialLabelsLayer; }
const QuantizationGPU::MaterialPtr& QuantizationGPU::MaterialMorphLayerDeltaE() {
  return State().materialMorphLayerDeltaE;
}
const QuantizationGPU::MaterialPtr& QuantizationGPU::MaterialCropLayerDeltaE() { return State().materialCropLayerDeltaE; }
const QuantizationGPU::MaterialPtr& QuantizationGPU::MaterialMaskLayerDeltaE() { return State().materialMaskLayerDeltaE; }
// The shared state keeps ownership; the pointer dies when Init resets it.
Utility::Native::MeshRenderPass* QuantizationGPU::DeltaEThresholdRenderPass() {
  return State().deltaEThresholdRenderPass.get();
}
// Shows another texture after each swap, so copy the pointer to keep hold of one.
const QuantizationGPU::RenderTexturePtr& QuantizationGPU::BufferLayerDeltaE() { return State().bufferLayerDeltaE; }

}  // namespace TambleEngine::Edit::Modules::PhotoGeo::Core
