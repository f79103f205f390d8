// The mesh a scene object shows, read by its MeshRenderer. The filter only
// points at the mesh: whoever made the mesh destroys it.
#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/render/Mesh.h"

namespace Platform::Render {

class MeshFilter final : public Engine::Component {
public:
  const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

private:
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace Platform::Render
