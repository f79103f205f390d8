// Draws the running scenes' world: every enabled camera component, in
// ascending depth, over every enabled mesh renderer.
#pragma once

#include <vector>

#include "platform/render/Renderer.h"

namespace Platform::Render {

class Camera;

class WorldRender {
public:
  // The renderers of the mesh renderers of active objects.
  static std::vector<Renderer*> Renderers();
  // Renders the enabled cameras of active objects, each into its target
  // texture or the screen.
  static void RenderCameras();
  // The camera whose picture ends up on the screen: of the enabled cameras
  // drawing to the screen, the one drawn last (the highest depth). None
  // when no camera shows the world.
  static const Camera* ScreenCamera();
};

}  // namespace Platform::Render
