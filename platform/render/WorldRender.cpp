/*
 * Collects the cameras and mesh renderers of the running world, draws the enabled cameras in depth
 * order and tells which of them is left on top of the screen. RenderCameras and ScreenCamera share
 * their enabled test and tie order, so the two must change together.
 */
#include "platform/render/WorldRender.h"

#include <algorithm>

#include "platform/engine/World.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"

namespace Platform::Render {

std::vector<Renderer*> WorldRender::Renderers() {
  std::vector<Renderer*> renderers;
  // A disabled one is skipped by the camera (its renderer follows its state).
  for (MeshRenderer* renderer : Engine::World::FindComponents<MeshRenderer>())
    renderers.push_back(&renderer->GetRenderer());
  return renderers;
}

void WorldRender::RenderCameras() {
  std::vector<CameraComponent*> cameras;
  for (CameraComponent* camera : Engine::World::FindComponents<CameraComponent>()) {
    if (camera->IsActiveAndEnabled() && camera->View().IsEnabled()) cameras.push_back(camera);
  }
  if (cameras.empty()) return;
  // A stable sort keeps cameras of equal depth in the order found, which ScreenCamera counts on:
  // for depths 0, 1, 1 the third is on top.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](CameraComponent* a, CameraComponent* b) { return a->View().Depth() < b->View().Depth(); });
  const std::vector<Renderer*> renderers = Renderers();
  for (CameraComponent* camera : cameras) camera->View().Render(renderers);
  // Keeps later immediate draws out of the last camera's target texture.
  RenderTexture::SetActive(nullptr);
}

const Camera* WorldRender::ScreenCamera() {
  const Camera* shown = nullptr;
  for (CameraComponent* camera : Engine::World::FindComponents<CameraComponent>()) {
    if (!camera->IsActiveAndEnabled() || !camera->View().IsEnabled() || camera->View().TargetTexture()) continue;
    // Equal depths draw in the order found, so the later one is on top.
    if (!shown || camera->View().Depth() >= shown->Depth()) shown = &camera->View();
  }
  return shown;
}

}  // namespace Platform::Render
