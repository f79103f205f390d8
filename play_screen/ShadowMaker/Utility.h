// The full-screen quad of the shadow passes, made on first use and kept for
// the run.
#pragma once

#include <memory>

namespace Platform::Render {
class Mesh;
}

namespace ShadowMaker {

class Utility {
public:
  static const std::shared_ptr<Platform::Render::Mesh>& FullQuadMesh();
};

}  // namespace ShadowMaker
