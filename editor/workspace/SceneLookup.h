// Finding the editor's scene components: the singletons found on first use,
// and the widgets that must stand in the scene exactly once.
#pragma once

#include <string>

#include "foundation/Debug.h"
#include "platform/engine/Object.h"
#include "platform/engine/World.h"

namespace TambleEngine::GraphicalInterface::Editor::SceneLookup {

// The cached component, else the scene's (cached); none logged.
template <class T>
T* FindInstance(Platform::Engine::Handle<T>& cache, const char* className) {
  if (!cache) cache = Platform::Engine::World::FindComponent<T>(true);
  if (!cache) {
    Debug::LogError(std::string(className) +
                    ": Instance wasn't found, please make sure there is an instance in the scene from start.");
  }
  return cache.Get();
}

// The first component of the scene: several log `tooMany` with the count,
// none logs `none`.
template <class T>
Platform::Engine::Handle<T> FindFirst(const std::string& tooMany, const std::string& none) {
  const auto found = Platform::Engine::World::FindComponents<T>(true);
  if (found.size() > 1) Debug::LogError(tooMany + std::to_string(found.size()));
  if (found.empty()) {
    Debug::LogError(none);
    return nullptr;
  }
  return found.front();
}

}  // namespace TambleEngine::GraphicalInterface::Editor::SceneLookup
