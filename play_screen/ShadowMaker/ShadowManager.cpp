/*
 * Records the two shadow passes into a command buffer and passes their result on to the materials
 * that receive shadows. Materials, render targets and switches sit in one static state that every
 * method reaches through state(). Initialize has to fill that state before RecordPass records
 * anything. RecordPass then works in a fixed order: blockers into the initial map, the initial map
 * through a full quad into the final map, and last the final map with the emitters' parameters to
 * the keyword's materials.
 */
#include "play_screen/ShadowMaker/ShadowManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/Debug.h"
#include "foundation/MaterialManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "play_screen/ShadowMaker/LightBlocker.h"
#include "play_screen/ShadowMaker/Utility.h"

namespace ShadowMaker {
namespace {

using Platform::Render::Matrix4x4;
using TambleEngine::Utility::Native::MaterialManager;

// Prefers the matrix the mesh renderer itself draws with. Without a renderer only the transform's
// position counts, so rotation and scale are dropped; without a transform the mesh is drawn where
// its vertices lie.
Matrix4x4 LocalToWorld(LightBlocker& blocker) {
  if (auto* meshRenderer = blocker.GetComponent<Platform::Render::MeshRenderer>()) {
    return meshRenderer->GetRenderer().LocalToWorld();
  }
  const auto* transform = Platform::Engine::Transform::Of(blocker.GetSceneObject());
  if (!transform) return Matrix4x4::Identity();
  const auto position = transform->Position();
  return Matrix4x4::Translate({position.x, position.y, position.z});
}

std::vector<Platform::Render::Vector4> ToVector(const LightEmitter::ParameterArray& array) {
  return {array.begin(), array.end()};
}

}  // namespace

ShadowManager::State& ShadowManager::state() {
  static State current;
  return current;
}

// The height is the emitter limit, which gives each emitter index a row of its own. Point
// filtering keeps a lookup from blending the rows of neighbouring emitters.
std::shared_ptr<Platform::Render::RenderTexture> ShadowManager::MakeMap(int width) {
  auto map = std::make_shared<Platform::Render::RenderTexture>(width, EMITTERCOUNTMAX, 0);
  map->SetFilterMode(Platform::Render::FilterMode::Point);
  map->SetWrapMode(Platform::Render::WrapMode::Repeat);
  return map;
}

void ShadowManager::Initialize() {
  State& s = state();
  // Makes repeated calls harmless: materials and maps that others already hold are not replaced.
  if (s.isInitialized) return;
  Utility::FullQuadMesh();
  s.initialMaterial = std::make_shared<Platform::Render::Material>(MaterialManager::LoadShader(initialShaderName));
  s.initialTexture = MakeMap(INITIALSHADOWMAPRESOLUTION);
  s.finalMaterial = std::make_shared<Platform::Render::Material>(MaterialManager::LoadShader(finalShaderName));
  s.finalTexture = MakeMap(SHADOWMAPRESOLUTION);
  s.isInitialized = true;
}

void ShadowManager::SetActive(bool active) {
  State& s = state();
  s.active = active;
  // Before Initialize there is no final map to blacken. The blit runs at the call itself, not
  // through the command buffer of RecordPass.
  if (!active && s.finalTexture) Platform::Render::Graphics::Blit(Platform::Render::Texture2D::Black(), s.finalTexture);
}

void ShadowManager::RecordPass(Platform::Render::CommandBuffer& commandBuffer) {
  State& s = state();
  // Emptied before the check below, so an uninitialized manager leaves an empty buffer rather than
  // the commands of an earlier frame.
  commandBuffer.Clear();
  if (!s.isInitialized) return;

  const auto& emitters = LightEmitter::GetActiveEmitterList();
  const int emitterCount = std::min(static_cast<int>(emitters.size()), EMITTERCOUNTMAX);
  if (static_cast<int>(emitters.size()) > EMITTERCOUNTMAX) {
    // The flag holds the warning back while the count stays above the limit. Once a frame is back
    // within the limit it is cleared, and a later excess warns again.
    if (!s.warnedTooManyEmitters) {
      TambleEngine::Debug::LogWarning(std::string(className) + ".RecordPass: More than " +
                                      std::to_string(EMITTERCOUNTMAX) + " emitters, the first " +
                                      std::to_string(EMITTERCOUNTMAX) + " are drawn.");
    }
    s.warnedTooManyEmitters = true;
  } else {
    s.warnedTooManyEmitters = false;
  }

  commandBuffer.SetRenderTarget(s.initialTexture);
  commandBuffer.ClearRenderTarget(false, true, Platform::Render::Color::White());
  for (LightBlocker* blocker : LightBlocker::GetActiveBlockerList()) {
    // A blocker can be active before its mesh has been created; it casts nothing until then.
    if (!blocker->GetBlockerMesh()) continue;
    const Matrix4x4 matrix = LocalToWorld(*blocker);
    for (int i = 0; i < emitterCount; ++i) {
      auto& block = emitters[i]->GetMaterialPropertyBlock();
      // The index goes into the emitter's own property block, because all draws share one
      // material. It must equal the index given to UpdateMaterialPropertiesArray below, so that
      // map row and parameters belong to the same emitter.
      block.SetInt("_EmitterIndex", i);
      commandBuffer.DrawMesh(blocker->GetBlockerMesh(), matrix, s.initialMaterial, 0, -1, &block);
    }
  }

  s.finalMaterial->SetTexture("_ShadowMap", s.initialTexture);
  commandBuffer.SetRenderTarget(s.finalTexture);
  commandBuffer.DrawMesh(Utility::FullQuadMesh(), Matrix4x4::Identity(), s.finalMaterial);

  float ambient = 0;
  for (int i = 0; i < emitterCount; ++i) {
    emitters[i]->UpdateMaterialPropertiesArray(i);
    // Ambient light adds up over the drawn emitters: 0.2 and 0.3 give 0.5.
    ambient += emitters[i]->ambient;
  }
  // Read after the loop above, which has just written this frame's values into the shared arrays.
  const auto& arrays = LightEmitter::Parameters();
  for (const auto& material : MaterialManager::GetMaterials({keyword})) {
    material->SetTexture("_ShadowMapTex", s.finalTexture);
    material->SetVectorArray("_EmitterParams1", ToVector(arrays.emitterParams1Array));
    material->SetVectorArray("_EmitterParams2", ToVector(arrays.emitterParams2Array));
    material->SetVectorArray("_EmitterParams3", ToVector(arrays.emitterParams3Array));
    material->SetInt("_EmitterCount", emitterCount);
    material->SetFloat("_EmitterAmbient", ambient);
  }
}

void ShadowManager::Reset() { state() = State{}; }

}  // namespace ShadowMaker
