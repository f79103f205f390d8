// The two invisible, run-long objects on which routines run. Routines of
// the utility host (every delayed Invoke among them) end whenever a new
// scene has been loaded; those of the persistent host run until they end
// or are stopped.
#pragma once

#include "platform/engine/Component.h"
#include "shell/utility/Utility.h"

namespace TambleEngine::GraphicalInterface {

// On "Utility:DummyGameObject": also hands the engine's notifications to
// the slots of Utility::Actions.
class Utility::UtilityDummyObject final : public Platform::Engine::Component {
protected:
  void Awake() override;
  void OnDestroy() override;
  void FixedUpdate() override;
  void Update() override;
  void LateUpdate() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;

private:
  int sceneLoadedListener_ = 0;
};

// On "Utility:ScenePersistentDummyObject": hosts routines only.
class Utility::ScenePersistentDummyObject final : public Platform::Engine::Component {};

}  // namespace TambleEngine::GraphicalInterface
