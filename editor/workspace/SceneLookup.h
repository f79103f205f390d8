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

// The one component of the scene; none or several is logged.
template <class T>
Platform::Engine::Handle<T> FindTheOne(const char* className, const char* what) {
  const auto found = Platform::Engine::World::FindComponents<T>(true);
  if (found.size() == 1) return found.front();
  Debug::LogError(std::string(className) + ": Expected one " + what + " in the scene, found " +
                  std::to_string(found.size()) + ".");
  return nullptr;
}

}  // namespace TambleEngine::GraphicalInterface::Editor::SceneLookup
