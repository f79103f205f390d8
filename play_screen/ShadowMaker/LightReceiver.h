// Shows a line mesh of drawn outlines lit by the two-dimensional lights and
// darkened by their shadows: it sits with a mesh filter and a mesh renderer
// on the same object and gives them the mesh and the shared receiving
// material.
#pragma once

#include <memory>

#include "platform/engine/Component.h"

namespace Platform::Render {
class Mesh;
}

namespace ShadowMaker {

class LightReceiver final : public Platform::Engine::Component {
public:
  static constexpr const char* className = "ShadowMaker.LightReceiver";
  static constexpr const char* shaderName = "TambleEngine/Play/Transparent";

  class LineMeshMaker;

  void Initialize(std::shared_ptr<Platform::Render::Mesh> mesh);
};

}  // namespace ShadowMaker
