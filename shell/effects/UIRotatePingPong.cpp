#include "shell/effects/UIRotatePingPong.h"

#include "platform/engine/Clock.h"
#include "platform/ui/RectTransform.h"
#include "shell/effects/VisualEffectMotion.h"

namespace TambleEngine::GraphicalInterface {

void UIRotatePingPong::HandleOnEnable() {
  BaseUIVisualEffect::HandleOnEnable();
  StartLooping([this] {
    const auto time = static_cast<float>(Platform::Engine::Clock::Time());
    const float t = VisualEffectMotion::PingPong(time * RotatingSpeedMult, 1.0f);
    const float curveValue = animationCurve ? animationCurve(t) : t;
    // UI rectangles turn about the view axis only, so z is the swing.
    MyRectTransform().SetLocalRotation(
        VisualEffectMotion::SwingAngles(minEularRotation, maxEularRotation, curveValue).z);
  });
}

}  // namespace TambleEngine::GraphicalInterface
