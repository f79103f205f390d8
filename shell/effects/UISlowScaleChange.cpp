/*
 * Notes the clock at activation and applies the start scale at once, then has a looping step write
 * the scale SlowScale gives for the time elapsed since that moment.
 */
#include "shell/effects/UISlowScaleChange.h"

#include "platform/engine/Clock.h"
#include "platform/ui/RectTransform.h"
#include "shell/effects/VisualEffectMotion.h"

namespace TambleEngine::GraphicalInterface {

void UISlowScaleChange::HandleOnEnable() {
  BaseUIVisualEffect::HandleOnEnable();
  const double start = Platform::Engine::Clock::Time();
  MyRectTransform().SetLocalScale(startScale);
  StartLooping([this, start] {
    const auto elapsed = static_cast<float>(Platform::Engine::Clock::Time() - start);
    MyRectTransform().SetLocalScale(
        VisualEffectMotion::SlowScale(startScale, endScale, scaleMultiplier, elapsed, scaleTime));
  });
}

}  // namespace TambleEngine::GraphicalInterface
