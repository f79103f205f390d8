/*
 * Gives UI decorations their life cycle: initialise once, stop old routines on enable, then run a
 * per-frame step until the object is inactive. OnEnable and DoPlay both lead to HandleOnEnable,
 * where derived effects start their loop after calling the base version.
 */
#include "shell/effects/BaseUIVisualEffect.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Engine::Routine;

// Holds the effect by plain reference, which relies on the routine running on that effect's own
// component.
Routine Looping(BaseUIVisualEffect& effect, std::function<void()> frameWork) {
  for (;;) {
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
  // An object that was already active gets no OnEnable, so the call is made here. If activation
  // did start a loop, the base HandleOnEnable stops it first.
  HandleOnEnable();
}

void BaseUIVisualEffect::DoDisable() { GetSceneObject().SetActive(false); }

Platform::UI::RectTransform& BaseUIVisualEffect::MyRectTransform() {
  // The rectangle lives on this effect's own object, so it outlives the effect.
  if (!myRectTransform) myRectTransform = &Platform::UI::RectTransform::Of(GetSceneObject());
  return *myRectTransform;
}

void BaseUIVisualEffect::HandleOnEnable() { StopAllRoutines(); }
void BaseUIVisualEffect::HandleOnDisable() { StopAllRoutines(); }

void BaseUIVisualEffect::OnEnable() {
  if (!isInit) Init();
  HandleOnEnable();
}

void BaseUIVisualEffect::OnDisable() { HandleOnDisable(); }

EffectTextLabel* BaseUIVisualEffect::ObjectLabel() {
  // The wrapper is made once, even around no label, so a label added to the object later is not
  // picked up.
  if (!objectLabel) objectLabel = std::make_unique<UILabelText>(GetSceneObject().GetComponent<Platform::UI::Label>());
  return objectLabel->HasLabel() ? objectLabel.get() : nullptr;
}

Platform::Engine::RoutineHandle BaseUIVisualEffect::StartEffectRoutine(Platform::Engine::Routine routine) {
  return Utility::Coroutine::SafeStartCoroutine(*this, std::move(routine), false);
}

Platform::Engine::RoutineHandle BaseUIVisualEffect::StartLooping(std::function<void()> frameWork) {
  return StartEffectRoutine(Looping(*this, std::move(frameWork)));
}

}  // namespace TambleEngine::GraphicalInterface
