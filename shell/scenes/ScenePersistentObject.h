// Base of the managers that live for the whole run under the persistent
// host (ScenePersistent). The host calls them in ascending invokeOrder:
// Init once (at start-up one per frame, or earlier at the first lookup),
// then the scene-loaded, scene-unloaded, UI-loaded, every-frame and resume
// hooks. Overrides of Init call the base first.
#pragma once

#include "platform/engine/Component.h"

namespace TambleEngine::GraphicalInterface {

class ScenePersistentObject : public Platform::Engine::Component {
public:
  // The manager's place in initialisation and event order; set by the host template.
  int invokeOrder = 0;

  bool IsInitialized() const { return isInit_; }

  virtual void Init() { isInit_ = true; }
  // The application has resumed.
  virtual void OnFocus() {}
  virtual void OnSceneLoaded() {}
  // The scene is being left.
  virtual void OnSceneUnloaded() {}
  // The loaded scene's pages are ready.
  virtual void OnUILoaded() {}
  // Once per frame, also after a fatal error.
  virtual void OnUpdate() {}

private:
  bool isInit_ = false;
};

}  // namespace TambleEngine::GraphicalInterface
