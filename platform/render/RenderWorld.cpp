/*
 * Owns the renderers and cameras and draws a frame with them. CreateRenderer and DestroyRenderer
 * change owned_ and renderers_ in step, because a position in one is used as the position in the
 * other.
 */
#include "platform/render/RenderWorld.h"

#include <algorithm>

namespace Platform::Render {

Renderer* RenderWorld::CreateRenderer() {
  owned_.push_back(std::make_unique<Renderer>());
  renderers_.push_back(owned_.back().get());
  return renderers_.back();
}

void RenderWorld::DestroyRenderer(Renderer* renderer) {
  const auto at = std::find(renderers_.begin(), renderers_.end(), renderer);
  if (at == renderers_.end()) return;
  // This deletes the renderer; callers' pointers to it end here.
  owned_.erase(owned_.begin() + (at - renderers_.begin()));
  renderers_.erase(at);
}

Camera* RenderWorld::CreateCamera() {
  cameras_.push_back(std::make_unique<Camera>());
  return cameras_.back().get();
}

void RenderWorld::DestroyCamera(Camera* camera) {
  std::erase_if(cameras_, [camera](const auto& owned) { return owned.get() == camera; });
}

void RenderWorld::Render() {
  sortedCameras_.clear();
  for (const auto& camera : cameras_) {
    if (camera->IsEnabled()) sortedCameras_.push_back(camera.get());
  }
  // Stable, so cameras of equal depth keep creation order: depths 1, 0, 1 draw second, first,
  // third.
  std::stable_sort(sortedCameras_.begin(), sortedCameras_.end(),
                   [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
  for (const Camera* camera : sortedCameras_) camera->Render(renderers_);
}

}  // namespace Platform::Render
