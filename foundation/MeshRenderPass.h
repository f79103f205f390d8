// A full-screen quad with a material of a named shader: Execute draws one
// pass of it into the active render target (GPU image passes).
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/render/Matrix4x4.h"

namespace Platform::Render {
class Material;
class Mesh;
}  // namespace Platform::Render

namespace TambleEngine::Utility::Native {

class MeshRenderPass {
public:
  // Logs when the shader is missing or unsupported; a pass without a
  // shader draws nothing.
  explicit MeshRenderPass(const std::string& shaderName);

  // The quad with the identity matrix covers the whole target.
  void Execute(int pass, const std::optional<Platform::Render::Matrix4x4>& matrix = std::nullopt);

  const std::shared_ptr<Platform::Render::Material>& Material() const { return material; }
  // Corners (-1,-1), (-1,1), (1,1), (1,-1) with uvs (0,1), (0,0), (1,0),
  // (1,1): v runs from the top of the quad to its bottom. Stays readable.
  const std::shared_ptr<Platform::Render::Mesh>& Mesh() const { return mesh; }

private:
  std::shared_ptr<Platform::Render::Material> material;
  std::shared_ptr<Platform::Render::Mesh> mesh;
};

}  // namespace TambleEngine::Utility::Native
