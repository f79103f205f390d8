/*
 * Turns and optionally scales the object's rectangle every frame while it is active.
 */
#include "shell/effects/UISimpleGlowing.h"

#include "platform/engine/Clock.h"
#include "platform/ui/RectTransform.h"
#include "shell/effects/VisualEffectMotion.h"

namespace TambleEngine::GraphicalInterface {

void UISimpleGlowing::HandleOnEnable() {
  BaseUIVisualEffect::HandleOnEnable();
  StartLooping([this] {
    using Platform::Engine::Clock;
    Platform::UI::RectTransform& rect = MyRectTransform();
    const float turn = VisualEffectMotion::GlowTurn(RotatingMultiplier, static_cast<float>(Clock::DeltaTime()));
    // The turn adds to the current rotation, so it builds up over the frames.
    if (turn != 0.0f) rect.SetLocalRotation(rect.LocalRotation() + turn);
    if (ScaleMultiplier > 0.001f) {
      // Computed from startScale, not the current scale, so errors do not build up. At a
      // multiplier of 0.001 or less the scale is left untouched.
      rect.SetLocalScale(VisualEffectMotion::GlowScale(startScale, static_cast<float>(Clock::Time()),
                                                       ScaleSpeedMultiplier, ScaleMultiplier));
    }
  });
}

}  // namespace TambleEngine::GraphicalInterface
