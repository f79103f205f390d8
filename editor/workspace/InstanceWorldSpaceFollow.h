// The world-space follower of the selection (its action graphics and
// trail), as far as the editor manager drives it: it is found once in the
// scene when the editor initialises. Its graphics come with the editing
// page. Exactly one must be in the editor scene.
#pragma once

#include "platform/engine/Component.h"

namespace TambleEngine::GraphicalInterface::Editor {

class InstanceWorldSpaceFollow final : public Platform::Engine::Component {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.InstanceWorldSpaceFollow";

  static void Init();
  // Logs when none is known.
  static InstanceWorldSpaceFollow* Instance();

private:
  static inline Platform::Engine::Handle<InstanceWorldSpaceFollow> instance;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
