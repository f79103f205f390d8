// The owner of the two-dimensional shadow maps: the shared materials and
// render targets of the shadow passes, the shadows' switch and the
// line-rendering setting. Every frame, before a camera with a LightCamera
// draws, RecordPass draws every blocker once per emitter into the initial
// map (one row per emitter), derives the final map from it and hands it
// with the emitters' parameters to every material with "SHADOWMAKER".
// Main thread only.
#pragma once

#include <memory>

#include "engine_objects/ShadowMaker/LightEmitter.h"

namespace Platform::Render {
class CommandBuffer;
class Material;
class RenderTexture;
}  // namespace Platform::Render

namespace ShadowMaker {

class ShadowManager {
public:
  static constexpr const char* className = "ShadowMaker.ShadowManager";
  static constexpr int SHADOWMAPRESOLUTION = 1024;
  static constexpr int INITIALSHADOWMAPRESOLUTION = 1536;
  static constexpr int EMITTERCOUNTMAX = LightEmitter::EMITTERCOUNTMAX;
  static constexpr const char* initialShaderName = "ShadowMaker/ShadowMapInitial";
  static constexpr const char* finalShaderName = "ShadowMaker/ShadowMapFinal";
  static constexpr const char* keyword = "SHADOWMAKER";

  static void Initialize();
  static bool IsInitialized() { return state().isInitialized; }

  // Set: switches shadows on or off; off makes the final map black once.
  // Get: on and line rendering enabled.
  static bool Active() { return state().active && state().enabled; }
  static void SetActive(bool active);
  static bool Enabled() { return state().enabled; }
  static void SetEnabled(bool enabled) { state().enabled = enabled; }

  static const std::shared_ptr<Platform::Render::Material>& ShadowMapInitialMaterial() {
    return state().initialMaterial;
  }
  static const std::shared_ptr<Platform::Render::Material>& ShadowMapFinalMaterial() { return state().finalMaterial; }
  static const std::shared_ptr<Platform::Render::RenderTexture>& ShadowMapInitialRenderTexture() {
    return state().initialTexture;
  }
  static const std::shared_ptr<Platform::Render::RenderTexture>& ShadowMapFinalRenderTexture() {
    return state().finalTexture;
  }
  static LightEmitter::ParameterArrays& EmitterParameters() { return LightEmitter::Parameters(); }

  // The per-frame pass into the buffer (cleared first); nothing before
  // Initialize. Beyond EMITTERCOUNTMAX enabled emitters only the first ones
  // in list order are drawn and passed on, with one warning.
  static void RecordPass(Platform::Render::CommandBuffer& commandBuffer);

  // Back to the state at start (tests).
  static void Reset();

private:
  struct State {
    std::shared_ptr<Platform::Render::Material> initialMaterial;
    std::shared_ptr<Platform::Render::Material> finalMaterial;
    std::shared_ptr<Platform::Render::RenderTexture> initialTexture;
    std::shared_ptr<Platform::Render::RenderTexture> finalTexture;
    bool enabled = false;
    bool active = false;
    bool isInitialized = false;
    bool warnedTooManyEmitters = false;
  };
  static State& state();
  static std::shared_ptr<Platform::Render::RenderTexture> MakeMap(int width);
};

}  // namespace ShadowMaker
