/*
 * Hands routines to a replaceable start function held in a function-local static, which is empty
 * until Install fills it.
 */
#include "foundation/SceneRoutineHost.h"

#include <string>

#include "foundation/Debug.h"

namespace TambleEngine {
namespace {

SceneRoutineHost::Start& Installed() {
  static SceneRoutineHost::Start start;
  return start;
}

}  // namespace

void SceneRoutineHost::Install(Start start) { Installed() = std::move(start); }

Platform::Engine::RoutineHandle SceneRoutineHost::SafeStart(Platform::Engine::Routine routine) {
  const Start& start = Installed();
  // Calling an empty std::function would throw, so the caller gets an empty handle instead.
  if (!start) {
    Debug::LogError(std::string(className) + ".SafeStart: No routine host is in place.");
    return {};
  }
  return start(std::move(routine));
}

}  // namespace TambleEngine
