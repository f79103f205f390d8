/*
 * Creates the version manager on the first Init, reuses it on later ones and drops it on
 * destruction.
 */
#include "shell/scenes/VersionManagerHost.h"

namespace TambleEngine::GraphicalInterface {

void VersionManagerHost::Init() {
  ScenePersistentObject::Init();
  if (!manager_) manager_ = std::make_unique<VersionManager>();
  manager_->Init();
}

void VersionManagerHost::OnDestroy() { manager_.reset(); }

}  // namespace TambleEngine::GraphicalInterface
