// The renderers and cameras of the running scenes. The world makes and
// destroys them (whoever made one destroys it); Render draws every enabled
// camera in ascending depth, each over all renderers in creation order.
#pragma once

#include <memory>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace Platform::Render {

class RenderWorld {
public:
  Renderer* CreateRenderer();
  void DestroyRenderer(Renderer* renderer);
  Camera* CreateCamera();
  void DestroyCamera(Camera* camera);

  int RendererCount() const { return static_cast<int>(renderers_.size()); }
  int CameraCount() const { return static_cast<int>(cameras_.size()); }

  void Render();

private:
  std::vector<std::unique_ptr<Renderer>> owned_;
  std::vector<Renderer*> renderers_;  // same order as owned_, handed to cameras
  std::vector<std::unique_ptr<Camera>> cameras_;
  std::vector<Camera*> sortedCameras_;
};

}  // namespace Platform::Render
