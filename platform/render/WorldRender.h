// Draws the running scenes' world: every enabled camera component, in
// ascending depth, over every enabled mesh renderer.
#pragma once

#include <vector>

#include "platform/render/Renderer.h"

namespace Platform::Render {

class WorldRender {
public:
  // The renderers of the mesh renderers of active objects.
  static std::vector<Renderer*> Renderers();
  // Renders the enabled cameras of active objects, each into its target
  // texture or the screen.
  static void RenderCameras();
};

}  // namespace Platform::Render
