// The bar that shows the selected instance's values, as far as the editor
// manager drives it: it is found once in the scene when the editor
// initialises and gets the frame call. Its contents come with the editing
// page. Exactly one must be in the editor scene.
#pragma once

#include "platform/engine/Component.h"

namespace TambleEngine::GraphicalInterface::Editor {

class InstanceInfoBar final : public Platform::Engine::Component {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.InstanceInfoBar";

  // Finds the bar among the scene's objects; none or several is an error.
  static void Init();
  static void UpdateCall();
  static InstanceInfoBar* Instance() { return instance.Get(); }

  int FrameUpdates() const { return frameUpdates; }

private:
  static inline Platform::Engine::Handle<InstanceInfoBar> instance;
  int frameUpdates = 0;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
