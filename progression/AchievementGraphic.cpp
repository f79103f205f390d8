/*
 * Finds a badge's rect transform on first use and keeps the pointer, and fades a badge out with
 * one tween for each drawable under it.
 */
#include "progression/AchievementGraphic.h"

#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "shell/effects/UITweens.h"

namespace TambleEngine::GraphicalInterface {

Platform::UI::RectTransform& AchievementGraphic::MyRectTransform() {
  if (!myRectTransform) myRectTransform = &Platform::UI::RectTransform::Of(GetSceneObject());
  return *myRectTransform;
}

void AchievementGraphic::FadeOut(float time) {
  for (auto* graphic : GetSceneObject().GetComponentsInChildren<Platform::UI::Graphic>(true)) {
    // The tween holds a handle, not the bare pointer, because the drawable may be destroyed before
    // the fade ends; the getter then gives a default colour and the setter does nothing.
    const Platform::Engine::Handle<Platform::UI::Graphic> handle(graphic);
    UITweens::Runner()
        .Fade(
            graphic, [handle] { return handle ? handle->GetColor() : Platform::UI::Color{}; },
            [handle](const Platform::UI::Color& color) {
              if (handle) handle->SetColor(color);
            },
            0.0f, time)
        .SetUnscaledTime(true)
        .SetLink([handle] { return static_cast<bool>(handle); });
  }
}

}  // namespace TambleEngine::GraphicalInterface
