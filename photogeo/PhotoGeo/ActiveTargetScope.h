// Restores the active render target when a pass of the photo pipeline ends,
// whatever the pass made active.
#pragma once

#include <memory>
#include <utility>

#include "platform/render/RenderTexture.h"

namespace TambleEngine::Edit::Modules::PhotoGeo::Core {

class ActiveTargetScope {
public:
  ActiveTargetScope() : previous(Platform::Render::RenderTexture::Active()) {}
  // Makes the target active for the scope's length.
  explicit ActiveTargetScope(std::shared_ptr<Platform::Render::RenderTexture> target) : ActiveTargetScope() {
    Platform::Render::RenderTexture::SetActive(std::move(target));
  }
  ~ActiveTargetScope() { Platform::Render::RenderTexture::SetActive(previous); }
  ActiveTargetScope(const ActiveTargetScope&) = delete;
  ActiveTargetScope& operator=(const ActiveTargetScope&) = delete;

private:
  std::shared_ptr<Platform::Render::RenderTexture> previous;
};

}  // namespace TambleEngine::Edit::Modules::PhotoGeo::Core
