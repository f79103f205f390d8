/*
 * Keeps the list of enabled shadow casters and turns closed outlines into the line mesh a shadow
 * pass reads.
 */
#include "play_screen/ShadowMaker/LightBlocker.h"

#include <algorithm>

#include "platform/render/Mesh.h"

namespace ShadowMaker {

// A function-local static is built at first use, so it exists however early a blocker is enabled.
std::vector<LightBlocker*>& LightBlocker::blockerList() {
  static std::vector<LightBlocker*> list;
  return list;
}

const std::vector<LightBlocker*>& LightBlocker::GetActiveBlockerList() { return blockerList(); }

void LightBlocker::AddBlocker(LightBlocker* blocker) { blockerList().push_back(blocker); }

void LightBlocker::RemoveBlocker(LightBlocker* blocker) {
  // Removes one entry and keeps the order of the rest; a blocker not in the list is ignored.
  auto& list = blockerList();
  if (const auto found = std::find(list.begin(), list.end(), blocker); found != list.end()) list.erase(found);
}

void LightBlocker::CreateBlockerMesh(const Outlines& outlines) {
  std::vector<Platform::Render::Vector3> vertices;
  std::vector<Platform::Render::Vector2> otherEnds;
  for (const auto& outline : outlines) {
    for (std::size_t i = 0; i < outline.size(); ++i) {
      const auto from = outline[i];
      // Wraps round to close the outline: a square of 4 points gives 4 segments and 8 vertices.
      // Ends are not shared between segments, because each needs its own other end.
      const auto to = outline[(i + 1) % outline.size()];
      vertices.push_back({from.x, from.y, 0});
      otherEnds.push_back(to);
      vertices.push_back({to.x, to.y, 0});
      otherEnds.push_back(from);
    }
  }
  std::vector<std::uint32_t> indices(vertices.size());
  // Consecutive vertices already form the pairs, so the indices simply count up.
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint32_t>(i);
  auto mesh = std::make_shared<Platform::Render::Mesh>();
  mesh->SetName(meshName);
  mesh->SetVertices(std::move(vertices));
  mesh->SetUVs(0, std::move(otherEnds));
  mesh->SetIndices(std::move(indices), Platform::Render::MeshTopology::Lines);
  mesh->RecalculateBounds();
  lightBlockerMesh = std::move(mesh);
}

}  // namespace ShadowMaker
