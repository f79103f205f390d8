/*
 * Runs one shader pass over a layer texture and hands the caller a new texture of the same size
 * with the result. The arguments are checked before anything is allocated. The layer texture's own
 * filter mode is changed for the length of the pass and then put back.
 */
#include "photogeo/PhotoGeo/PostprocessingGPU.h"

#include <string>

#include "foundation/Debug.h"
#include "photogeo/PhotoGeo/ActiveTargetScope.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace TambleEngine::Edit::Modules::PhotoGeo::Core {

void PostprocessingGPU::Morph(const std::shared_ptr<Platform::Render::Texture>& layerTex,
                              const std::vector<float>& targetLayers, int kernelSize,
                              std::shared_ptr<Platform::Render::RenderTexture>& renderTexture) {
  // Cleared before the checks, so a target left from an earlier call cannot pass for the result of
  // a failed one.
  renderTexture = nullptr;
  const std::string head = std::string(kClassName) + ".Morph: ";
  if (!layerTex) {
    Debug::LogError(head + "Layer texture is null.");
    return;
  }
  // The shader has a variant for each odd size up to the limit only.
  if (kernelSize < 1 || kernelSize > kernelSizeMax || kernelSize % 2 == 0) {
    Debug::LogError(head + "Kernel size " + std::to_string(kernelSize) + " not valid.");
    return;
  }
  if (targetLayers.size() > static_cast<std::size_t>(layerCountMax)) {
    Debug::LogError(head + std::to_string(targetLayers.size()) + " layers, at most " + std::to_string(layerCountMax) +
                    " are possible.");
    return;
  }
  renderTexture = std::make_shared<Platform::Render::RenderTexture>(layerTex->Width(), layerTex->Height(), 0);
  renderTexture->SetName("LayerRenderTarget");
  // The filter mode belongs to the caller's texture, so it is kept for the end. Point sampling
  // matters because the texels are layer values: blending 2 and 4 would give 3, a layer neither
  // pixel has.
  const auto ownFilter = layerTex->GetFilterMode();
  layerTex->SetFilterMode(Platform::Render::FilterMode::Point);
  {
    ActiveTargetScope active;
    Platform::Render::Material material(Platform::Render::Shader::Find(kMorphShader));
    material.EnableKeyword("x" + std::to_string(kernelSize));
    // One texel in texture coordinates: a width of 512 gives a step of 1 / 512.
    material.SetFloat("_TexelWidth", 1.0f / static_cast<float>(layerTex->Width()));
    material.SetFloat("_TexelHeight", 1.0f / static_cast<float>(layerTex->Height()));
    material.SetFloat("_LayerCount", static_cast<float>(targetLayers.size()));
    material.SetFloatArray("_TargetLayers", targetLayers);
    Platform::Render::Graphics::Blit(layerTex, renderTexture, material, 0);
  }
  layerTex->SetFilterMode(ownFilter);
}

}  // namespace TambleEngine::Edit::Modules::PhotoGeo::Core
