/*
 * Finds the mesh renderer that stands for an object and measures the world box around its mesh.
 * RootBounds picks the renderer, falling back on Of, and hands it to WorldBounds; a missing
 * object, renderer or mesh ends in an empty result instead of a zero-sized box.
 */
#include "editor/workspace/SheetRenderer.h"

#include <algorithm>
#include <limits>

#include "engine_objects/Native/GameObject.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace TambleEngine::GraphicalInterface::Editor {

using Platform::Render::MeshRenderer;

MeshRenderer* SheetRenderer::Of(DataType::Native::GameObject& object) {
  Platform::Engine::SceneObject* sheet = object.GetTambleObject();
  return sheet ? sheet->GetComponent<MeshRenderer>() : nullptr;
}

std::optional<EditorBounds> SheetRenderer::WorldBounds(MeshRenderer& renderer) {
  const Platform::Render::Renderer& drawn = renderer.GetRenderer();
  if (!drawn.GetMesh()) return std::nullopt;
  const Platform::Render::Bounds local = drawn.GetMesh()->GetBounds();
  constexpr float inf = std::numeric_limits<float>::infinity();
  // The box starts inside out, so the first corner replaces all six limits.
  EditorBounds::Vec3 low{inf, inf, inf};
  EditorBounds::Vec3 high{-inf, -inf, -inf};
  for (int corner = 0; corner < 8; ++corner) {
    // Bits 0, 1 and 2 of the counter choose the side on x, y and z: corner 5 (binary 101) lies at
    // +x, -y, +z.
    const EditorBounds::Vec3 point{local.center.x + local.size.x * ((corner & 1) ? 0.5f : -0.5f),
                                   local.center.y + local.size.y * ((corner & 2) ? 0.5f : -0.5f),
                                   local.center.z + local.size.z * ((corner & 4) ? 0.5f : -0.5f)};
    // All eight corners are transformed because rotation changes which ones are outermost: a unit
    // square turned by 45 degrees needs a box about 1.41 wide.
    const EditorBounds::Vec3 world = drawn.LocalToWorld().MultiplyPoint(point);
    low = {std::min(low.x, world.x), std::min(low.y, world.y), std::min(low.z, world.z)};
    high = {std::max(high.x, world.x), std::max(high.y, world.y), std::max(high.z, world.z)};
  }
  return EditorBounds::FromCenterAndSize({(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, (low.z + high.z) * 0.5f},
                                         {high.x - low.x, high.y - low.y, high.z - low.z});
}

std::optional<EditorBounds> SheetRenderer::RootBounds(DataType::Native::GameObject& object) {
  Platform::Engine::SceneObject* root = object.GetGameObject();
  MeshRenderer* renderer = root ? root->GetComponent<MeshRenderer>() : nullptr;
  if (!renderer) renderer = Of(object);
  return renderer ? WorldBounds(*renderer) : std::nullopt;
}

}  // namespace TambleEngine::GraphicalInterface::Editor
