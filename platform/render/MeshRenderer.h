// Draws its object's mesh filter with a shared material and its own property
// block: the scene-object form of a Renderer. The renderer follows the
// object's transform and layer and is drawn only while the component is
// enabled on an active object. The engine's shadow, probe and motion-vector
// switches are kept as set; this renderer draws none of them.
#pragma once

#include "platform/engine/Component.h"
#include "platform/render/Renderer.h"

namespace Platform::Render {

class MeshRenderer final : public Engine::Component {
public:
  // What the renderer draws this frame: its mesh filter's mesh, its place in
  // the world and its layer are brought up to date first.
  Renderer& GetRenderer();
  const Renderer& GetRenderer() const { return renderer_; }

  bool castShadows = true;
  bool receiveShadows = true;
  bool useLightProbes = true;
  bool useReflectionProbes = true;
  bool motionVectors = true;

protected:
  void OnEnable() override { renderer_.SetEnabled(true); }
  void OnDisable() override { renderer_.SetEnabled(false); }

private:
  Renderer renderer_;
};

}  // namespace Platform::Render
