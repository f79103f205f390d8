/*
 * Shifts a raw image's UV rectangle every frame by a steady drift and a sway, starting from the
 * position the last frame left.
 */
#include "shell/effects/UIScrollingUV.h"

#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/RawImage.h"
#include "shell/effects/VisualEffectMotion.h"

namespace TambleEngine::GraphicalInterface {

void UIScrollingUV::HandleOnEnable() {
  BaseUIVisualEffect::HandleOnEnable();
  if (!image) image = GetSceneObject().GetComponent<Platform::UI::RawImage>();
  StartLooping([this] {
    // Without an image the step does nothing, but the loop keeps running.
    if (!image) return;
    using Platform::Engine::Clock;
    Platform::UI::Rect uv = image->UvRect();
    const Platform::UI::Vector2 position = VisualEffectMotion::ScrolledPosition(
        uv.Min(), linearScrolling, static_cast<float>(Clock::DeltaTime()), static_cast<float>(Clock::Time()),
        swayingFrequency, swayingScrolling);
    // Only the position changes; the rectangle's size, and with it the tiling, stays.
    uv.x = position.x;
    uv.y = position.y;
    image->SetUvRect(uv);
  });
}

}  // namespace TambleEngine::GraphicalInterface
