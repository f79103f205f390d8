// Keeps the version manager under the persistent host, so that it is
// initialised once per run in the host's order like the other managers.
#pragma once

#include <memory>

#include "foundation/VersionManager.h"
#include "shell/scenes/ScenePersistentObject.h"

namespace TambleEngine::GraphicalInterface {

class VersionManagerHost : public ScenePersistentObject {
public:
  static constexpr const char* shortName = "VersionManager";

  void Init() override;
  void OnDestroy() override;

  VersionManager* Manager() const { return manager_.get(); }

private:
  std::unique_ptr<VersionManager> manager_;
};

}  // namespace TambleEngine::GraphicalInterface
