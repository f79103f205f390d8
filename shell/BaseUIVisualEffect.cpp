/*
 * Shows and hides an effect through its scene object's active flag, and runs its per-frame work as
 * routines. DoPlay and OnEnable initialise on first use and then go through HandleOnEnable, which
 * stops routines left from an earlier run, so a looping routine has to be started after that call.
 */
#include "shell/BaseUIVisualEffect.h"

#include "platform/engine/SceneObject.h"
#include "shell/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Engine::Routine;

Routine Looping(BaseUIVisualEffect& effect, std::function<void()> frameWork) {
  for (;;) {
    // Tested before the work, so a frame that finds the object hidden does none. Hiding a parent
    // is enough to end the loop, and DoDisable then switches off the object itself too.
    if (!effect.GetSceneObject().ActiveInHierarchy()) {
      effect.DoDisable();
      co_return;
    }
    frameWork();
    co_await Platform::Engine::EndOfFrame();
  }
}

}  // namespace

void BaseUIVisualEffect::Init() {
  if (renameObject) GetSceneObject().SetName("VISUALEFFECT_" + nameEffect);
  isInit = true;
}

void BaseUIVisualEffect::DoPlay() {
  if (!isInit) Init();
  GetSceneObject().SetActive(true);
  HandleOnEnable();
}

void BaseUIVisualEffect::DoDisable() { GetSceneObject().SetActive(false); }

void BaseUIVisualEffect::HandleOnEnable() { StopAllRoutines(); }
void BaseUIVisualEffect::HandleOnDisable() { StopAllRoutines(); }

void BaseUIVisualEffect::OnEnable() {
  if (!isInit) Init();
  HandleOnEnable();
}

void BaseUIVisualEffect::OnDisable() { HandleOnDisable(); }

Platform::Engine::RoutineHandle BaseUIVisualEffect::StartEffectRoutine(Platform::Engine::Routine routine) {
  return Utility::Coroutine::SafeStartCoroutine(*this, std::move(routine), false);
}

Platform::Engine::RoutineHandle BaseUIVisualEffect::StartLooping(std::function<void()> frameWork) {
  return StartEffectRoutine(Looping(*this, std::move(frameWork)));
}

}  // namespace TambleEngine::GraphicalInterface
