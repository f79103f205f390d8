// An outline that casts shadows: its segments as a line mesh in which each
// end of a segment carries the other end as its texture coordinate, so the
// initial shadow pass can cover what the segment hides from a light.
// Enabled blockers join the blocker list in the order they are enabled.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Vector.h"

namespace Platform::Render {
class Mesh;
}

namespace ShadowMaker {

class LightBlocker final : public Platform::Engine::Component {
public:
  using Outlines = std::vector<std::vector<Platform::Render::Vector2>>;
  static constexpr const char* meshName = "LightBlockerMesh";

  static const std::vector<LightBlocker*>& GetActiveBlockerList();
  static void AddBlocker(LightBlocker* blocker);
  static void RemoveBlocker(LightBlocker* blocker);

  void CreateBlockerMesh(const Outlines& outlines);
  const std::shared_ptr<Platform::Render::Mesh>& GetBlockerMesh() const { return lightBlockerMesh; }

protected:
  void OnEnable() override { AddBlocker(this); }
  void OnDisable() override { RemoveBlocker(this); }

private:
  static std::vector<LightBlocker*>& blockerList();

  std::shared_ptr<Platform::Render::Mesh> lightBlockerMesh;
};

}  // namespace ShadowMaker
