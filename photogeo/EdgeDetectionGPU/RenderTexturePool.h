// The pool of temporary render textures the edge detector works in: a
// texture given back is handed out again to the next request of its size,
// so repeated runs make no new GPU targets. A few free textures are kept;
// the oldest beyond that are destroyed. Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace Platform::Render {
class RenderTexture;
}

namespace EdgeDetectionGPU {

class RenderTexturePool {
public:
  using RenderTexturePtr = std::shared_ptr<Platform::Render::RenderTexture>;
  static constexpr std::size_t kMaxFree = 12;

  static RenderTexturePool& Shared();

  // A free texture of that size, or a new one.
  RenderTexturePtr Get(int width, int height);
  // Textures the pool did not hand out, or already given back, are ignored.
  void Release(const RenderTexturePtr& texture);
  bool IsTaken(const RenderTexturePtr& texture) const;
  std::size_t FreeCount() const { return free.size(); }
  std::size_t TakenCount() const { return taken.size(); }
  // Destroys the free textures.
  void Trim();

private:
  std::vector<RenderTexturePtr> free;
  std::vector<RenderTexturePtr> taken;
};

}  // namespace EdgeDetectionGPU
