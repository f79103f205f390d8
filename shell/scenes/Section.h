// Base of the per-scene sections, the scene's controller. Loading the
// section initialises the scene's pages (PageHandler), waits for the login,
// then runs Initialize; its frame call runs the pages' frame work. A
// subclass calls the base Initialize first in its own, calls
// SceneHandler::OnSceneFullyInitialized when its scene is ready, calls the
// base UnInitialize in its own, and an override of UpdateCall calls the
// base first.
#pragma once

#include "platform/engine/Component.h"
#include "shell/scenes/GraphicalInterfaceManager.h"

namespace TambleEngine::GraphicalInterface {

class Section : public Platform::Engine::Component {
public:
  static GraphicalInterfaceManager::SectionType CurrentSectionType() {
    return GraphicalInterfaceManager::CurrentSectionType();
  }
  static bool RunTutorial() { return runTutorial; }

  bool IsInit() const { return isInit_; }

  virtual void OnSectionLoaded();
  virtual void UpdateCall();
  // Tears the section down when it had finished initialising.
  void OnSectionUnloaded();

protected:
  // Written into the tutorial state when a section initialises; nothing changes it.
  static constexpr bool runTutorial = true;

  virtual void Initialize();
  virtual void UnInitialize();

private:
  bool isInit_ = false;
};

}  // namespace TambleEngine::GraphicalInterface
