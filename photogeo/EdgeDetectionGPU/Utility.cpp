/*
 * Runs material passes over render textures and brings their results back to the processor.
 * LoadMaterial supplies the materials, the Blit overloads draw with them, and GetPixels or
 * ToTexture read the outcome. A count travels as the four bytes of one pixel: CountPixels picks
 * the row, reads that pixel and decodes it. Materials are cached in one map shared by all callers,
 * and temporary targets are taken from the shared pool and must go back to it. The remaining
 * functions work on pixels, greys and kernels in memory.
 */
#include "photogeo/EdgeDetectionGPU/Utility.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine_objects/Native/AssetCatalogue.h"
#include "engine_objects/Native/Texture2DUtility.h"
#include "foundation/Debug.h"
#include "photogeo/EdgeDetectionGPU/RenderTexturePool.h"
#include "photogeo/EdgeDetectionGPU/SwapTexture.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"

namespace EdgeDetectionGPU {

using Platform::Render::Color32;
using Platform::Render::RenderTexture;
using Platform::Render::Shader;
using Platform::Render::Texture2D;
using TambleEngine::Debug;

namespace {

constexpr const char* kClassName = "EdgeDetectionGPU.Utility";

// Keyed by the path the caller gave, without the shader prefix. The map is built on first use.
std::map<std::string, Utility::MaterialPtr, std::less<>>& MaterialDictionary() {
  static std::map<std::string, Utility::MaterialPtr, std::less<>> dictionary;
  return dictionary;
}

// Keeps the active target across a read-back.
class ActiveTargetScope {
public:
  // The old target is saved in the initializer, before the body replaces it. The shared pointer
  // also keeps it alive until it is restored.
  explicit ActiveTargetScope(const Utility::RenderTexturePtr& target) : previous(RenderTexture::Active()) {
    RenderTexture::SetActive(target);
  }
  ~ActiveTargetScope() { RenderTexture::SetActive(previous); }
  ActiveTargetScope(const ActiveTargetScope&) = delete;
  ActiveTargetScope& operator=(const ActiveTargetScope&) = delete;

private:
  Utility::RenderTexturePtr previous;
};

// Rounds instead of truncating, so a channel stored as n / 255 comes back as n even when the float
// product falls just short of it. Values out of range are clamped: 1.2 gives 306, then 255.
std::uint32_t Byte(float channel) {
  return static_cast<std::uint32_t>(std::clamp(std::lround(channel * 255.0f), 0L, 255L));
}

}  // namespace

Utility::MaterialPtr Utility::LoadMaterial(const std::string& path) {
  auto& dictionary = MaterialDictionary();
  // Only successes are cached, so a path that failed is searched for, and logged, again on the
  // next call.
  if (const auto cached = dictionary.find(path); cached != dictionary.end()) return cached->second;
  std::shared_ptr<Shader> shader = Shader::Find(kShaderPrefix + path);
  if (!shader) {
    Debug::LogWarning("Unable to find shader: " + path);
    // The second try uses the bare path as the full shader name. The warning above is logged even
    // when this try succeeds.
    shader = Shader::Find(path);
    if (!shader) {
      Debug::LogError("Unable to load shader: " + path);
      return nullptr;
    }
  }
  if (!shader->IsSupported()) {
    Debug::LogError("Shader is not supported at path: " + path);
    return nullptr;
  }
  auto material = std::make_shared<Material>(shader);
  material->SetName(path);
  dictionary.emplace(path, material);
  return material;
}

void Utility::EnableKeyword(const std::string& keyword, bool state, const MaterialPtr& material) {
  if (!material) return;
  if (state) {
    material->EnableKeyword(keyword);
  } else {
    material->DisableKeyword(keyword);
  }
}

void Utility::Blit(const TexturePtr& input, const RenderTexturePtr& output) {
  if (!input || !output) return;
  Platform::Render::Graphics::Blit(input, output);
}

void Utility::Blit(const TexturePtr& input, const RenderTexturePtr& output, const MaterialPtr& material) {
  if (!output || !material) return;
  Platform::Render::Graphics::Blit(input, output, *material);
}

void Utility::Blit(SwapTexture& pair, const MaterialPtr& material) {
  // With one texture the pass would read the texture it draws into, and with none there is nothing
  // to draw. Returning before the swap keeps the current source in place.
  if (!material || pair.Count() < 2) return;
  Blit(pair.Source(), pair.Target(), material);
  pair.Swap();
}

Utility::Texture2DPtr Utility::Blit(const Texture2DPtr& input, const MaterialPtr& material) {
  if (!input) return nullptr;
  const RenderTexturePtr target = CreateRenderTexture(input->Width(), input->Height(), true);
  Blit(input, target, material);
  // The read-back has to come before the release: once the target is back in the pool, another
  // request of this size may take it and draw over it.
  Texture2DPtr result = ToTexture(target);
  ReleaseTemporary(target);
  return result;
}

Utility::RenderTexturePtr Utility::CreateRenderTexture(int width, int height, bool temporally) {
  RenderTexturePtr texture = temporally ? RenderTexturePool::Shared().Get(width, height)
                                        : std::make_shared<RenderTexture>(width, height, 0);
  // Applied to pooled textures as well, since an earlier user may have changed their wrap or
  // filter mode.
  FormatTexture(*texture);
  return texture;
}

void Utility::ReleaseTemporary(const RenderTexturePtr& texture) { RenderTexturePool::Shared().Release(texture); }

Utility::Texture2DPtr Utility::CreateTexture2D(int width, int height) {
  auto texture = std::make_shared<Texture2D>(width, height, Platform::Render::TextureFormat::RGBA32, false);
  FormatTexture(*texture);
  return texture;
}

void Utility::FormatTexture(Platform::Render::Texture& texture) {
  texture.SetWrapMode(Platform::Render::WrapMode::Mirror);
  texture.SetFilterMode(Platform::Render::FilterMode::Point);
}

std::string Utility::GraphicsDeviceType() { return "OpenGLES3"; }

// For a height of 64, "OpenGLES3" gives row 0 and a name without "OpenGL" gives row 63.
int Utility::CountRow(std::string_view deviceType, int height) {
  return deviceType.find("OpenGL") != std::string_view::npos ? 0 : height - 1;
}

std::uint32_t Utility::CountPixels(const RenderTexturePtr& countTex) {
  return CountPixels(countTex, GraphicsDeviceType());
}

std::uint32_t Utility::CountPixels(const RenderTexturePtr& countTex, std::string_view deviceType) {
  if (!countTex) return 0;
  const std::vector<Color> pixel = GetPixels(countTex, 0, CountRow(deviceType, countTex->Height()), 1, 1);
  // Zero can mean a real count of zero, a missing texture or an empty read-back; callers cannot
  // tell them apart.
  return pixel.empty() ? 0 : Decode(pixel.front());
}

std::vector<Utility::Color> Utility::GetPixels(const RenderTexturePtr& rt, int x, int y, int width, int height) {
  if (!rt || width < 1 || height < 1) return {};
  auto texture = std::make_shared<Texture2D>(width, height, Platform::Render::TextureFormat::RGBA32, false);
  {
    // ReadPixels reads from the active target, so rt must be active for the call. The inner block
    // ends the scope right after it, which puts the caller's target back before the remaining
    // work.
    ActiveTargetScope scope(rt);
    texture->ReadPixels({x, y, width, height}, 0, 0);
  }
  texture->Apply(false, false);
  std::vector<Color> colors;
  colors.reserve(static_cast<std::size_t>(width) * height);
  for (const Color32& pixel : texture->GetPixels32()) colors.push_back(pixel.ToColor());
  // The colours have been copied out by now, so the helper texture can go at once.
  texture->Destroy();
  return colors;
}

Utility::Texture2DPtr Utility::ToTexture(const std::vector<Color>& colors, int width, int height) {
  // Widening the width before multiplying keeps the product from overflowing int. The size test
  // also ensures that there is one colour for each pixel.
  if (width < 1 || height < 1 || colors.size() != static_cast<std::size_t>(width) * height) return nullptr;
  Texture2DPtr texture = CreateTexture2D(width, height);
  std::vector<Color32> pixels;
  pixels.reserve(colors.size());
  for (const Color& color : colors) pixels.push_back(Color32::FromColor(color));
  texture->SetPixels32(pixels);
  texture->Apply(false, false);
  return texture;
}

Utility::Texture2DPtr Utility::ToTexture(const RenderTexturePtr& rt) {
  if (!rt) return nullptr;
  Texture2DPtr texture = TambleEngine::DataType::Native::Texture2D::Utility::ToTexture2D(
      rt, false, true, Platform::Render::TextureFormat::RGBA32);
  if (texture) FormatTexture(*texture);
  return texture;
}

Utility::Texture2DPtr Utility::LoadTexture(const std::string& path) {
  using TambleEngine::DataType::Native::AssetCatalogue;
  const auto file = AssetCatalogue::FindFile(AssetCatalogue::Kind::Texture, path, std::string(kClassName) + ".LoadTexture");
  if (!file) return nullptr;
  Texture2DPtr texture = TambleEngine::DataType::Native::Texture2D::Utility::LoadImage(file->string());
  if (texture) FormatTexture(*texture);
  return texture;
}

void Utility::Format(Texture2D& tex, bool normalize) {
  std::vector<Color32> pixels = tex.GetPixels32();
  if (pixels.empty()) return;
  // Pixels are compared by red alone; green and blue have no say in the range.
  const auto [low, high] = std::minmax_element(pixels.begin(), pixels.end(),
                                               [](const Color32& a, const Color32& b) { return a.r < b.r; });
  // The minimum and range are copied out as floats because low and high point into pixels, which
  // the loop below overwrites.
  const float min = low->r / 255.0f;
  const float range = high->r / 255.0f - min;
  for (Color32& pixel : pixels) {
    if (normalize) {
      // With reds from 51 to 204, min is 0.2 and range 0.6, so a red of 102 becomes (0.4 - 0.2) /
      // 0.6, about 0.33. An image with a single red value turns black instead of dividing by zero.
      const float v = range > 0 ? (pixel.r / 255.0f - min) / range : 0.0f;
      pixel = Color32::FromColor({v, v, v, 1});
    }
    pixel.a = 255;
  }
  tex.SetPixels32(pixels);
  tex.Apply();
}

std::vector<std::vector<float>> Utility::GaussKernel(int size) {
  if (size < 1) return {};
  // A size of 5 gives half = 2, so offsets -2..2 land on indices 0..4.
  const int half = (size - 1) / 2;
  std::vector<std::vector<float>> kernel(static_cast<std::size_t>(size), std::vector<float>(static_cast<std::size_t>(size)));
  float sum = 0;
  for (int b = -half; b <= half; ++b) {
    for (int i = -half; i <= half; ++i) {
      // The divisor is 2 pi, the constant of a Gaussian with sigma 1. It cancels out when the
      // weights are divided by their sum.
      const float value = std::exp(-0.5f * static_cast<float>(b * b + i * i)) / 6.2831855f;
      kernel[static_cast<std::size_t>(b + half)][static_cast<std::size_t>(i + half)] = value;
      sum += value;
    }
  }
  // A second pass is needed because the sum is complete only after every weight is known. For size
  // 3 the centre ends near 0.204, the edges near 0.124 and the corners near 0.075.
  for (auto& row : kernel) {
    for (float& value : row) {
      value /= sum;
      Debug::Log(std::to_string(value));
    }
  }
  return kernel;
}

// The Rec. 709 luma weights. They add up to 1, so a grey colour keeps its value.
float Utility::RGB2GRAY(const Color& color) { return 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b; }

std::vector<float> Utility::RGB2GRAY(const std::vector<Color>& colors) {
  std::vector<float> values;
  values.reserve(colors.size());
  for (const Color& color : colors) values.push_back(RGB2GRAY(color));
  return values;
}

Utility::Color Utility::GRAY2RGB(float value) { return {value, value, value, 1}; }

std::vector<Utility::Color> Utility::GRAY2RGB(const std::vector<float>& values) {
  std::vector<Color> colors;
  colors.reserve(values.size());
  for (float value : values) colors.push_back(GRAY2RGB(value));
  return colors;
}

std::vector<float> Utility::Normalize(const std::vector<float>& values) {
  if (values.empty()) return {};
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  const float min = *low;
  const float range = *high - min;
  std::vector<float> result;
  result.reserve(values.size());
  // The values 2, 4 and 6 become 0, 0.5 and 1.
  for (float value : values) result.push_back(range > 0 ? (value - min) / range : 0.0f);
  return result;
}

Utility::Color Utility::Encode(std::uint32_t value) {
  // A value of 258 is 0x00000102, so blue is 1 / 255, alpha 2 / 255 and the other two are 0.
  auto channel = [value](int shift) { return static_cast<float>((value >> shift) & 0xFFu) / 255.0f; };
  return {channel(24), channel(16), channel(8), channel(0)};
}

std::uint32_t Utility::Decode(const Color& color) {
  // Undoes Encode: blue 1 and alpha 2 give 256 + 2 = 258. Alpha holds the lowest byte, so a pass
  // that forces alpha to 1 would change the count; opaque black decodes to 255.
  return (Byte(color.r) << 24) | (Byte(color.g) << 16) | (Byte(color.b) << 8) | Byte(color.a);
}

void Utility::DestroyImmediate(const TexturePtr& object) {
  // A render texture's Destroy releases it, which deactivates it first.
  if (object) object->Destroy();
}

// Materials that callers still hold stay alive through their own pointers, but the next
// LoadMaterial makes a new one for the same path.
void Utility::Clear() { MaterialDictionary().clear(); }

std::size_t Utility::CachedMaterialCount() { return MaterialDictionary().size(); }

}  // namespace EdgeDetectionGPU
