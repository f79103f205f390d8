// Geometric and colour helpers of the photo pipeline, and the read-back of
// render targets into textures.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/physics/Vec2.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"
#include "platform/render/Texture2D.h"
#include "platform/render/Vector.h"
#include "foundation/TypeName.h"

namespace TambleEngine::Edit::Modules::PhotoGeo::Core {

class Utl {
public:
  static constexpr const char* kClassName =
      ::TambleEngine::Utility::TypeName<::TambleEngine::Edit::Modules::PhotoGeo::Core::Utl>();

  // Colour conversions and texture passes.
  //
  // Packed CIELAB (D65): (L / 100, 0.5 + a / 254, 0.5 + b / 254). The
  // shader "TambleEngine/Edit/DeltaE" converts with the same steps.
  static Platform::Render::Vector3 RgbToLab(const Platform::Render::Color& color);
  static Platform::Render::Vector3 RgbToLab(float r, float g, float b);
  static std::vector<std::vector<Platform::Render::Vector3>> RgbToLab(
      const std::vector<std::vector<Platform::Render::Color>>& colors);

  static constexpr const char* kCutoutShader = "TambleEngine/Edit/Cutout";
  static constexpr const char* kSeparateColorChannelRShader = "TambleEngine/Edit/SeparateColorChannelR";

  // The target read back into a new texture of that format with the
  // target's name, filter and wrap; null (logged) for a format the device
  // cannot hold. The active target is kept.
  static std::shared_ptr<Platform::Render::Texture2D> ToTexture2D(
      const std::shared_ptr<Platform::Render::RenderTexture>& renderTexture, bool isReadable,
      Platform::Render::TextureFormat format);
  // A new target "Rescale" of that size drawn from the texture with the
  // given filtering; null (logged) for an unsupported format.
  static std::shared_ptr<Platform::Render::RenderTexture> Rescale(const std::shared_ptr<Platform::Render::Texture>& texture,
                                                                  int width, int height,
                                                                  Platform::Render::RenderTextureFormat format,
                                                                  Platform::Render::FilterMode filterMode);
  // The crop photo where the pixel's layer has a non-zero entry of
  // opaqueLayers, transparent elsewhere (and where there is no layer).
  static std::shared_ptr<Platform::Render::Texture2D> GenerateCutoutTexture(
      const std::shared_ptr<Platform::Render::Texture>& textureRGBCrop,
      const std::shared_ptr<Platform::Render::Texture>& textureLayerDeltaE, const std::vector<float>& opaqueLayers);
  // A new target (the input's size, name, filter, wrap) holding the input's
  // red channel in red, green and blue, alpha 1.
  static void SeparateColorChannelR(const std::shared_ptr<Platform::Render::Texture>& inputTexture,
                                    std::shared_ptr<Platform::Render::RenderTexture>& renderTexture);

  // Geometry and the processor-side helpers.
  using Point = Platform::Physics::Vec2;
  using Vector3 = Platform::Render::Vector3;

  // Squared distance from p to the segment q..r. For a segment of zero
  // length the answer is NaN, so that no comparison with it holds: the
  // outline simplification relies on that to keep nothing against it.
  static float ShortestDistanceSqr(Point p, Point q, Point r);
  static int ClampInt(int value, int min, int max);
  static float Dot(Point a, Point b);
  static float DistanceSqr(Point a, Point b);
  static double EuclideanDistanceSqr(Vector3 a, Vector3 b);
  static double EuclideanLengthSqr(Vector3 v);

  // The 256 linearised values of an 8-bit colour component, made on first use.
  static const std::array<float, 256>& linearLockupTable();
  // The table entry of component * 255, cut toward zero to its low 8 bits.
  static float ToLinear(float component);
  static Vector3 ToLinear(Vector3 rgb);

  // Packed CIELAB (L / 100, 0.5 + a / 254, 0.5 + b / 254), D65, back to sRGB.
  static Vector3 LabToRgb(Vector3 lab);
};

}  // namespace TambleEngine::Edit::Modules::PhotoGeo::Core
