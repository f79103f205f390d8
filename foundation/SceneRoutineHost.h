// Where layers below the app shell start routines that end with the scene
// (a game object's colour fade): safely started on the UI utility's routine
// host, which the shell puts in place and which ends its routines at every
// scene load. Until it is in place a start is refused with a logged error.
// Main thread only.
#pragma once

#include <functional>

#include "platform/engine/Routine.h"
#include "foundation/TypeName.h"

namespace TambleEngine {

class SceneRoutineHost {
public:
  static constexpr const char* className = ::TambleEngine::Utility::TypeName<::TambleEngine::SceneRoutineHost>();

  // A safe start on the host (through BehaviourExtensions::SafeStartCoroutine);
  // an empty one takes the host away.
  using Start = std::function<Platform::Engine::RoutineHandle(Platform::Engine::Routine)>;
  static void Install(Start start);

  // None, with a logged error, while no host is in place.
  static Platform::Engine::RoutineHandle SafeStart(Platform::Engine::Routine routine);
};

}  // namespace TambleEngine
