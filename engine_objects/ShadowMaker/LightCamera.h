// Marks a level camera for the two-dimensional light-and-shadow renderer:
// when made, it gives the camera of its object a command buffer played
// before the camera draws its opaque objects, recorded again just before
// every render by the pass the play screen installs (none: the buffer
// stays empty).
#pragma once

#include <functional>
#include <memory>

#include "platform/engine/Component.h"

namespace Platform::Render {
class CommandBuffer;
}

namespace ShadowMaker {

class LightCamera final : public Platform::Engine::Component {
public:
  using Pass = std::function<void(Platform::Render::CommandBuffer& commandBuffer)>;
  // Called by the camera set-up and the per-frame recording.
  struct Renderer {
    std::function<void()> prepare;  // once per new light camera
    Pass record;
  };
  static void SetRenderer(Renderer renderer);

  const std::shared_ptr<Platform::Render::CommandBuffer>& CommandBuffer() const { return commandBuffer; }

protected:
  void Awake() override;
  void OnDestroy() override;

private:
  std::shared_ptr<Platform::Render::CommandBuffer> commandBuffer;
};

}  // namespace ShadowMaker
