/*
 * Builds a two-triangle quad and a material once, then draws them on request with one of the
 * material's passes. Execute replaces the global view-projection for the duration of the draw and
 * puts the earlier one back.
 */
#include "foundation/MeshRenderPass.h"

#include "foundation/Debug.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Shader.h"
#include "foundation/TypeName.h"

namespace TambleEngine::Utility::Native {

namespace {
constexpr const char* kClassName = ::TambleEngine::Utility::TypeName<::TambleEngine::Utility::Native::MeshRenderPass>();
}  // namespace

MeshRenderPass::MeshRenderPass(const std::string& shaderName) {
  auto shader = Platform::Render::Shader::Find(shaderName);
  if (!shader) {
    Debug::LogError(std::string(kClassName) + ".Init: Unable to find shader.");
  } else if (!shader->IsSupported()) {
    Debug::LogError(std::string(kClassName) + ".Init: Shader (" + shaderName + ") not supported.");
  }
  material = std::make_shared<Platform::Render::Material>(std::move(shader));
  mesh = std::make_shared<Platform::Render::Mesh>();
  mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
  mesh->SetUVs(0, {{0, 1}, {0, 0}, {1, 0}, {1, 1}});
  // Both triangles share the diagonal from (-1,-1) to (1,1) and run the same way round, clockwise
  // with y up, so face culling treats them alike.
  mesh->SetTriangles({0, 1, 2, 2, 3, 0});
  mesh->UploadMeshData(false);
}

void MeshRenderPass::Execute(int pass, const std::optional<Platform::Render::Matrix4x4>& matrix) {
  using Platform::Render::Graphics;
  // The quad's corners are clip-space corners: no camera transform applies.
  const Platform::Render::Matrix4x4 previous = Graphics::ViewProjection();
  Graphics::SetViewProjection(Platform::Render::Matrix4x4::Identity());
  Graphics::DrawMeshNow(*mesh, matrix.value_or(Platform::Render::Matrix4x4::Identity()), *material, pass);
  // Global state: without this, later draws would go on using the identity.
  Graphics::SetViewProjection(previous);
}

}  // namespace TambleEngine::Utility::Native
