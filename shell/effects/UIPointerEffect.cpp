/*
 * Moves the rectangle between two recorded points, computing each position from the clock rather
 * than from the previous frame.
 */
#include "shell/effects/UIPointerEffect.h"

#include "platform/engine/Clock.h"
#include "platform/ui/RectTransform.h"
#include "shell/effects/VisualEffectMotion.h"

namespace TambleEngine::GraphicalInterface {

void UIPointerEffect::Init() {
  BaseUIVisualEffect::Init();
  moveStart = MyRectTransform().AnchoredPosition();
  // Turns the offset into a point: start (100, 50) with (-10, 0) gives (90, 50). A second run
  // would add the start again.
  moveOffset = moveStart + moveOffset;
}

void UIPointerEffect::HandleOnEnable() {
  BaseUIVisualEffect::HandleOnEnable();
  StartLooping([this] {
    const auto time = static_cast<float>(Platform::Engine::Clock::Time());
    MyRectTransform().SetAnchoredPosition(VisualEffectMotion::PointerPosition(moveStart, moveOffset, time, speedMult));
  });
}

}  // namespace TambleEngine::GraphicalInterface
