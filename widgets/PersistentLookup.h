// The lookup of a persistent manager that may be missing without an error:
// the cached one, else the one under the adopted persistent host
// (initialised first when it was not yet), else none. Main thread only.
#pragma once

#include "platform/engine/Object.h"
#include "shell/scenes/ScenePersistent.h"

namespace TambleEngine::GraphicalInterface {

template <class Manager>
Manager* FindPersistentQuietly(Platform::Engine::Handle<Manager>& cache) {
  if (Manager* cached = cache.Get()) return cached;
  if (!ScenePersistent::Exists()) return nullptr;
  ScenePersistent* host = ScenePersistent::Instance();
  Manager* found = host ? host->GetSceneObject().template GetComponentInChildren<Manager>(true) : nullptr;
  if (found && !found->IsInitialized()) found->Init();
  cache = found;
  return found;
}

}  // namespace TambleEngine::GraphicalInterface
