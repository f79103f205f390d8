/*
 * Builds one shared quad from a lambda that runs on the first call; later calls return the same
 * mesh.
 */
#include "play_screen/ShadowMaker/Utility.h"

#include "platform/render/Mesh.h"

namespace ShadowMaker {

const std::shared_ptr<Platform::Render::Mesh>& Utility::FullQuadMesh() {
  static const std::shared_ptr<Platform::Render::Mesh> fullQuadMesh = [] {
    auto mesh = std::make_shared<Platform::Render::Mesh>();
    mesh->SetName("FullQuadMesh");
    mesh->SetVertices({{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}});
    // The second coordinate runs downwards: the top edge at y = 1 gets 0, the bottom edge gets 1.
    mesh->SetUVs(0, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    mesh->RecalculateBounds();
    return mesh;
  }();
  return fullQuadMesh;
}

}  // namespace ShadowMaker
