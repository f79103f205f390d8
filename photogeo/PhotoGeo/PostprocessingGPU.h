// Per-layer morphology of a layer texture on the graphics card.
#pragma once

#include <memory>
#include <vector>
#include "foundation/TypeName.h"

namespace Platform::Render {
class RenderTexture;
class Texture;
}  // namespace Platform::Render

namespace TambleEngine::Edit::Modules::PhotoGeo::Core {

class PostprocessingGPU {
public:
  static constexpr const char* kClassName =
      ::TambleEngine::Utility::TypeName<::TambleEngine::Edit::Modules::PhotoGeo::Core::PostprocessingGPU>();
  static constexpr const char* kMorphShader = "TambleEngine/Edit/Morph";
  static constexpr int layerCountMax = 64;
  static constexpr int kernelSizeMax = 19;

  // One dilation step of an odd kernel (1 .. 19) into a new target
  // "LayerRenderTarget": a pixel outside the flagged layers takes the
  // flagged layer most frequent in its window. targetLayers holds one flag
  // (0 or 1) per layer value, at most 64. Bad arguments are logged and
  // leave renderTexture null.
  static void Morph(const std::shared_ptr<Platform::Render::Texture>& layerTex, const std::vector<float>& targetLayers,
                    int kernelSize, std::shared_ptr<Platform::Render::RenderTexture>& renderTexture);
};

}  // namespace TambleEngine::Edit::Modules::PhotoGeo::Core
