// The persistent host: every scene carries a copy with all the persistent
// managers under it; the first copy adopted at start-up is kept across
// scene loads and every later one destroys itself. It initialises its
// managers one per frame in ascending invoke order, finds them for callers
// (GetSingletonComponent), forwards the run's events to them in that order,
// and reports pausing and resuming to analytics and the timing services.
#pragma once

#include <string>
#include <vector>

#include "foundation/Debug.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "shell/scenes/ScenePersistentObject.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class ScenePersistent final : public Platform::Engine::Component {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::ScenePersistent>();

  std::string infoTextInspector =
      "An object which we should have one of in every scene, this moves between the scenes. Holds all neccesary stuff "
      "we need to carry over. If you want to make scene persistent objects, just put them under this one.";

  // The adopted host, or none with a logged error.
  static ScenePersistent* Instance();
  static bool Exists();

  // The manager of type T under the adopted host (initialised first when it
  // was not yet), or none with a logged error.
  template <class T>
  static T* GetSingletonComponent();

  // Adopts the first live host (destroying the others), keeps it across
  // scene loads, then initialises its managers one per frame.
  static Platform::Engine::Routine InitializeIE();
  static void OnSceneLoaded();
  static void OnSceneUnloaded();
  static void OnUILoaded();
  // 1 when a's invoke order is greater, -1 when smaller, 0 when equal.
  static int SortModeScenePersistentObj(const ScenePersistentObject& a, const ScenePersistentObject& b);

  // The managers in call order; empty until adoption.
  static std::vector<ScenePersistentObject*> ChildrenObjects();

  // Forgets the adopted host (tests).
  static void ResetForTests();

protected:
  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

private:
  static void ForEachManager(void (ScenePersistentObject::*hook)());
  static std::vector<ScenePersistent*> LiveHosts();
  static void DestroyOtherHosts(const std::vector<ScenePersistent*>& hosts);
  static Platform::Engine::SceneObject* AdoptedObject();
};

template <class T>
T* ScenePersistent::GetSingletonComponent() {
  Platform::Engine::SceneObject* host = AdoptedObject();
  if (!host) {
    Instance();
    Debug::LogError("Tried finding singleton, but Scenepersistent was null.");
    return nullptr;
  }
  T* found = host->GetComponentInChildren<T>(true);
  if (!found) {
    Debug::LogError("ScenePersistent: Tried finding singleton, but it was null. The component must exist under this prefab.");
    return nullptr;
  }
  if (!found->IsInitialized()) found->Init();
  return found;
}

}  // namespace TambleEngine::GraphicalInterface
