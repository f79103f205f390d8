/*
 * Copies the state of a scene object into the Renderer that cameras draw. The non-const
 * GetRenderer does this at each call, so a move, a layer change or a mesh swap shows only after
 * the next call.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/MeshFilter.h"

namespace Platform::Render {

Renderer& MeshRenderer::GetRenderer() {
  const Engine::SceneObject& object = GetSceneObject();
  if (const auto* filter = object.GetComponent<MeshFilter>()) renderer_.SetMesh(filter->SharedMesh());
  renderer_.SetLayer(object.Layer());
  renderer_.SetEnabled(IsActiveAndEnabled());
  if (const Engine::Transform* transform = Engine::Transform::Of(object)) {
    const Engine::Affine2D m = transform->LocalToWorld();
    const float z = transform->Position().z;
    Matrix4x4 matrix = Matrix4x4::Identity();
    // Row first, then column: a and b fill the first column, the translation the last.
    matrix(0, 0) = static_cast<float>(m.a);
    matrix(1, 0) = static_cast<float>(m.b);
    matrix(0, 1) = static_cast<float>(m.c);
    matrix(1, 1) = static_cast<float>(m.d);
    matrix(0, 3) = static_cast<float>(m.tx);
    matrix(1, 3) = static_cast<float>(m.ty);
    matrix(2, 3) = z;
    renderer_.SetLocalToWorld(matrix);
  }
  return renderer_;
}

}  // namespace Platform::Render
