/*
 * Gives a mesh to the object's filter and sets up its renderer, skipping whichever of the two
 * components is absent.
 */
#include "play_screen/ShadowMaker/LightReceiver.h"

#include "foundation/MaterialManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace ShadowMaker {

void LightReceiver::Initialize(std::shared_ptr<Platform::Render::Mesh> mesh) {
  if (auto* filter = GetComponent<Platform::Render::MeshFilter>()) filter->SetSharedMesh(std::move(mesh));
  auto* meshRenderer = GetComponent<Platform::Render::MeshRenderer>();
  if (!meshRenderer) return;
  // The material is set as a shared one, so changing its properties would affect its other users
  // too.
  meshRenderer->GetRenderer().SetSharedMaterial(
      TambleEngine::Utility::Native::MaterialManager::LoadMaterial(shaderName, {"SHADOWMAKER", "LINE"}));
  // Light and shadow come from the material's shader, so the renderer's own shadows and probes are
  // switched off.
  meshRenderer->castShadows = false;
  meshRenderer->receiveShadows = false;
  meshRenderer->useLightProbes = false;
  meshRenderer->useReflectionProbes = false;
  meshRenderer->motionVectors = false;
}

}  // namespace ShadowMaker
