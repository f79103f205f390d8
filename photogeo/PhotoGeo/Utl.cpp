/*
 * Converts sRGB colours to packed CIELAB on the processor and draws textures into new render
 * targets on the graphics device. The drawing passes reject missing input first, then blit inside
 * an ActiveTargetScope. A pass that needs another filter mode sets it on the caller's own texture
 * and puts the old one back afterwards. The cutout is read back through ToTexture2D and its target
 * released, while Rescale and SeparateColorChannelR hand the target itself to the caller.
 */
#include "photogeo/PhotoGeo/Utl.h"

#include <cmath>
#include <string>

#include "engine_objects/Native/Texture2D.h"
#include "engine_objects/Native/Texture2DUtility.h"
#include "foundation/Debug.h"
#include "foundation/Profiler.h"
#include "photogeo/PhotoGeo/ActiveTargetScope.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"

namespace TambleEngine::Edit::Modules::PhotoGeo::Core {

using Platform::Render::Color;
using Platform::Render::Graphics;
using Platform::Render::RenderTexture;
using Platform::Render::Texture;
using Platform::Render::Texture2D;
using Platform::Render::Vector3;
using TextureUtility = DataType::Native::Texture2D::Utility;

namespace {

std::string FormatName(Platform::Render::TextureFormat format) {
  switch (format) {
    case Platform::Render::TextureFormat::RGBA32: return "RGBA32";
    case Platform::Render::TextureFormat::ARGB32: return "ARGB32";
    case Platform::Render::TextureFormat::RGB24: return "RGB24";
  }
  // Formats without a case above appear in the log as their enum number.
  return std::to_string(static_cast<int>(format));
}

std::string FormatName(Platform::Render::RenderTextureFormat format) {
  if (format == Platform::Render::RenderTextureFormat::ARGB32) return "ARGB32";
  return std::to_string(static_cast<int>(format));
}

// Undoes the sRGB curve: a straight line up to 0.04045, a power above it, so 0.5 becomes about
// 0.214. Utl::ToLinear reads a table with a different upper curve (its last entry is about 1.13),
// so results of the two must not be mixed.
float Linear(float c) { return c > 0.04045f ? std::pow((c + 0.055f) / 1.055f, 2.4f) : c / 12.92f; }

// The CIELAB cube root with its straight part near zero. Both branches give about 0.2069 at
// 0.008856, so there is no jump, and 0 gives 0.13793103 (16 / 116), which makes L come out as 0
// for black.
float LabF(float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 0.13793103f; }

}  // namespace

Vector3 Utl::RgbToLab(const Color& color) { return RgbToLab(color.r, color.g, color.b); }

Vector3 Utl::RgbToLab(float r, float g, float b) {
  r = Linear(r);
  g = Linear(g);
  b = Linear(b);
  // Dividing by the white point brings x, y and z to about 1 for white, so equal r, g and b give
  // nearly equal values and a and b close to zero.
  const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) * 100.0f / 95.047f;
  const float y = (0.2126f * r + 0.7152f * g + 0.0722f * b) * 100.0f / 100.0f;
  const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) * 100.0f / 108.883f;
  const float fx = LabF(x), fy = LabF(y), fz = LabF(z);
  // Packs a as 0.5 + a / 254, and b likewise, so neutral colours sit at 0.5. White gives about (1,
  // 0.5, 0.5); pure red has L near 53.2 and a near 80.1, giving about 0.532 and 0.815. LabToRgb
  // undoes this packing, so change both together.
  return {(116.0f * fy - 16.0f) / 100.0f, 0.5f + (fx - fy) * 500.0f / 127.0f * 0.5f,
          0.5f + (fy - fz) * 200.0f / 127.0f * 0.5f};
}

// Keeps the nesting and order, with an empty list staying empty, so an index into the input also
// fits the result.
std::vector<std::vector<Vector3>> Utl::RgbToLab(const std::vector<std::vector<Color>>& colors) {
  std::vector<std::vector<Vector3>> result;
  result.reserve(colors.size());
  for (const auto& list : colors) {
    auto& converted = result.emplace_back();
    converted.reserve(list.size());
    for (const Color& color : list) converted.push_back(RgbToLab(color));
  }
  return result;
}

std::shared_ptr<Texture2D> Utl::ToTexture2D(const std::shared_ptr<RenderTexture>& renderTexture, bool isReadable,
                                           Platform::Render::TextureFormat format) {
  if (!renderTexture) return nullptr;
  Profiler::BeginSample("ToTexture2D (" + std::to_string(renderTexture->Width()) + ", " +
                        std::to_string(renderTexture->Height()) + ")");
  // Stays null for an unsupported format. Both branches run on to EndSample, and a new early
  // return here would leave the profiler sample open.
  std::shared_ptr<Texture2D> texture;
  if (DataType::Native::Texture2D::FormatSupported(format)) {
    texture = TextureUtility::ToTexture2D(renderTexture, false, isReadable, format);
  } else {
    Debug::LogError("PhotoGeo.Util.Texture2D: TextureFormat " + FormatName(format) + " not supported (" +
                    renderTexture->Name() + ").");
  }
  Profiler::EndSample();
  return texture;
}

std::shared_ptr<RenderTexture> Utl::Rescale(const std::shared_ptr<Texture>& texture, int width, int height,
                                            Platform::Render::RenderTextureFormat format,
                                            Platform::Render::FilterMode filterMode) {
  // Checked before the texture, so a wrong format is logged even when the texture is null; a null
  // texture alone returns null silently.
  if (format != Platform::Render::RenderTextureFormat::ARGB32) {
    Debug::LogError("PhotoGeo.Util.Rescale: RenderTextureFormat " + FormatName(format) + "not supported.");
    return nullptr;
  }
  if (!texture) return nullptr;
  const auto ownFilter = texture->GetFilterMode();
  // The filter belongs to the source texture, which the caller shares, so it is changed only for
  // the blit and restored below.
  texture->SetFilterMode(filterMode);
  auto target = std::make_shared<RenderTexture>(width, height, 0, format);
  target->SetName("Rescale");
  {
    ActiveTargetScope active;
    Graphics::Blit(texture, target);
  }
  texture->SetFilterMode(ownFilter);
  return target;
}

std::shared_ptr<Texture2D> Utl::GenerateCutoutTexture(const std::shared_ptr<Texture>& textureRGBCrop,
                                                      const std::shared_ptr<Texture>& textureLayerDeltaE,
                                                      const std::vector<float>& opaqueLayers) {
  if (!textureRGBCrop || !textureLayerDeltaE) {
    Debug::LogError(std::string(kClassName) + ".GenerateCutoutTexture: Texture is null.");
    return nullptr;
  }
  const auto ownFilter = textureRGBCrop->GetFilterMode();
  // Point filtering makes the shader read unblended photo pixels. Only the crop is switched; the
  // layer texture keeps the filter its owner gave it.
  textureRGBCrop->SetFilterMode(Platform::Render::FilterMode::Point);
  auto target = std::make_shared<RenderTexture>(textureRGBCrop->Width(), textureRGBCrop->Height(), 0);
  target->SetName("CutoutTexture");
  std::shared_ptr<Texture2D> result;
  {
    ActiveTargetScope active;
    Platform::Render::Material material(Platform::Render::Shader::Find(kCutoutShader));
    material.SetTexture("_TextureRGBCrop", textureRGBCrop);
    material.SetTexture("_TextureLayerDeltaE", textureLayerDeltaE);
    // The size of one pixel in texture coordinates: a crop 500 pixels wide gives 0.002.
    material.SetFloat("_TexelWidth", 1.0f / static_cast<float>(textureRGBCrop->Width()));
    material.SetFloat("_TexelHeight", 1.0f / static_cast<float>(textureRGBCrop->Height()));
    material.SetFloatArray("_OpaqueLayers", opaqueLayers);
    // No source texture is passed, because the shader gets both inputs through the material
    // properties set above.
    Graphics::Blit(nullptr, target, material, 0);
    // Must happen before target is released below. If RGBA32 is unsupported the result is null,
    // and the filter is still restored and the target still released.
    result = ToTexture2D(target, false, Platform::Render::TextureFormat::RGBA32);
  }
  textureRGBCrop->SetFilterMode(ownFilter);
  target->Release();
  return result;
}

void Utl::SeparateColorChannelR(const std::shared_ptr<Texture>& inputTexture,
                                std::shared_ptr<RenderTexture>& renderTexture) {
  // On null input the caller's renderTexture is left as it was, so it may still hold an earlier
  // target.
  if (!inputTexture) {
    Debug::LogError(std::string(kClassName) + ".SeparateColorChannelR: Texture is null.");
    return;
  }
  renderTexture = std::make_shared<RenderTexture>(inputTexture->Width(), inputTexture->Height(), 0);
  renderTexture->SetName(inputTexture->Name());
  renderTexture->SetFilterMode(inputTexture->GetFilterMode());
  renderTexture->SetWrapMode(inputTexture->GetWrapMode());
  ActiveTargetScope active;
  Platform::Render::Material material(Platform::Render::Shader::Find(kSeparateColorChannelRShader));
  Graphics::Blit(inputTexture, renderTexture, material, 0);
}

}  // namespace TambleEngine::Edit::Modules::PhotoGeo::Core
