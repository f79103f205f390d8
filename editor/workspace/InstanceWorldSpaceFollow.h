// The world-space follower of the selection (its action graphics and
// trail), as far as the editor manager drives it: it is found once in the
// scene when the editor initialises, and the selection clears its trail and
// switches its action graphics. Its graphics come with the editing page.
// Exactly one must be in the editor scene.
#pragma once

#include <functional>
#include <string>

#include "editor/workspace/InstanceHandler.h"
#include "platform/engine/Component.h"

namespace TambleEngine::GraphicalInterface::Editor {

class InstanceWorldSpaceFollow final : public Platform::Engine::Component {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.InstanceWorldSpaceFollow";

  static void Init();
  // Logs when none is known.
  static InstanceWorldSpaceFollow* Instance();
  static void ClearTrail();
  // With refresh every action's graphics are switched off first.
  void HandleActionTypeGraphics(InstanceHandler::ActionType type, bool refresh);

  // Tests: hears each call above with its arguments, until the graphics are drawn.
  static inline std::function<void(const std::string&)> callHook;

private:
  static inline Platform::Engine::Handle<InstanceWorldSpaceFollow> instance;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
