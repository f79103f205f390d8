// The edge detector's companion: the cache of its materials, the render
// textures it works in (8-bit RGBA, no depth, mirror wrap, point filter),
// blits, the one-pixel read-back of the count, and a few image functions
// on the processor. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Vector.h"

namespace Platform::Render {
class Material;
class RenderTexture;
class Texture;
class Texture2D;
}  // namespace Platform::Render

namespace EdgeDetectionGPU {

class Utility {
public:
  class SwapTexture;

  using Material = Platform::Render::Material;
  using MaterialPtr = std::shared_ptr<Platform::Render::Material>;
  using TexturePtr = std::shared_ptr<Platform::Render::Texture>;
  using Texture2DPtr = std::shared_ptr<Platform::Render::Texture2D>;
  using RenderTexturePtr = std::shared_ptr<Platform::Render::RenderTexture>;
  using Color = Platform::Render::Color;

  // Shaders are looked up under this prefix first.
  static constexpr const char* kShaderPrefix = "EdgeDetectionGPU/";

  // The cached material of "EdgeDetectionGPU/" + path (or of the shader
  // named path); null, with the reason logged, when there is none.
  static MaterialPtr LoadMaterial(const std::string& path);
  // Null material: nothing happens.
  static void EnableKeyword(const std::string& keyword, bool state, const MaterialPtr& material);

  // Plain copy; a missing input or output copies nothing.
  static void Blit(const TexturePtr& input, const RenderTexturePtr& output);
  // Through the material's passes; a null material draws nothing.
  static void Blit(const TexturePtr& input, const RenderTexturePtr& output, const MaterialPtr& material);
  // Source into target, then swap, so the result is the new source. A null
  // material leaves the pair as it was.
  static void Blit(SwapTexture& pair, const MaterialPtr& material);
  // Through a temporary render texture, read back into a new texture.
  static Texture2DPtr Blit(const Texture2DPtr& input, const MaterialPtr& material);

  // temporally: from the pool of temporary render textures, to be given
  // back with ReleaseTemporary; otherwise owned by the receiver.
  static RenderTexturePtr CreateRenderTexture(int width, int height, bool temporally);
  static void ReleaseTemporary(const RenderTexturePtr& texture);
  static Texture2DPtr CreateTexture2D(int width, int height);
  // Mirror wrap and point filter.
  static void FormatTexture(Platform::Render::Texture& texture);

  // The count at the pixel the counting passes leave it in.
  static std::uint32_t CountPixels(const RenderTexturePtr& countTex);
  // The row depends on the device: 0 when its type name contains "OpenGL",
  // otherwise the last row.
  static std::uint32_t CountPixels(const RenderTexturePtr& countTex, std::string_view deviceType);
  static int CountRow(std::string_view deviceType, int height);
  // The type name of the graphics device this renderer runs on.
  static std::string GraphicsDeviceType();
  // A block of the render texture, rows from the bottom.
  static std::vector<Color> GetPixels(const RenderTexturePtr& rt, int x, int y, int width, int height);

  // Colours (rows from the bottom) as a new texture; a count other than
  // width x height gives none.
  static Texture2DPtr ToTexture(const std::vector<Color>& colors, int width, int height);
  static Texture2DPtr ToTexture(const RenderTexturePtr& rt);
  // A built-in image with mirror wrap and point filter; none when missing.
  static Texture2DPtr LoadTexture(const std::string& path);

  // With normalize, every pixel becomes the grey of its red channel
  // stretched over the image's red range; alpha becomes 1 in any case.
  static void Format(Platform::Render::Texture2D& tex, bool normalize);
  // size x size Gaussian weights (sigma 1) summing to 1, [b][i] for
  // offsets -half..half; every value is logged.
  static std::vector<std::vector<float>> GaussKernel(int size);
  static float RGB2GRAY(const Color& color);
  static std::vector<float> RGB2GRAY(const std::vector<Color>& colors);
  static Color GRAY2RGB(float value);
  static std::vector<Color> GRAY2RGB(const std::vector<float>& values);
  // (x - min) / (max - min); all zero when every value is the same.
  static std::vector<float> Normalize(const std::vector<float>& values);
  // A count in one 8-bit texel, most significant byte in red.
  static Color Encode(std::uint32_t value);
  static std::uint32_t Decode(const Color& color);

  // Destroys at once; an active render texture is first deactivated.
  static void DestroyImmediate(const TexturePtr& object);
  // Drops every cached material.
  static void Clear();
  static std::size_t CachedMaterialCount();
};

}  // namespace EdgeDetectionGPU
