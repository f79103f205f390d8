// The one tween runner of the UI: widget transitions, button feedback and
// attention effects all animate through it. The UI utility advances it once
// per frame with the engine clock (scaled and unscaled), so it follows the
// manual clock in tests. The authored OVERSHOOT curve belongs to the curve
// manager of the engine object layer, which installs it here; until then
// an overshooting back-ease stands in. Main thread only.
#pragma once

#include "platform/ui/Easing.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TweenRunner.h"
#include "platform/ui/Vector.h"

namespace TambleEngine::GraphicalInterface {

class UITweens {
public:
  static Platform::UI::TweenRunner& Runner();
  // One frame with the engine clock's deltas; called by the UI utility.
  static void Update();

  // Tweens of a rectangle, with the rectangle as their target; each stops
  // when the rectangle is destroyed.
  static Platform::UI::TweenHandle ScaleTo(Platform::UI::RectTransform& rect, Platform::UI::Vector3 end, float duration);
  static Platform::UI::TweenHandle PunchScale(Platform::UI::RectTransform& rect, Platform::UI::Vector3 punch,
                                              float duration, int vibrato, float elasticity);
  // Jitters the anchored position around where it stands by up to
  // `strength` on each axis; with snapping it stays on whole units.
  static Platform::UI::TweenHandle ShakeAnchorPos(Platform::UI::RectTransform& rect, float duration, float strength,
                                                  int vibrato, float randomness, bool snapping, bool fadeOut);
  // Both anchors, without snapping.
  static void AnchorsTo(Platform::UI::RectTransform& rect, Platform::UI::Vector2 endMin, Platform::UI::Vector2 endMax,
                        float duration);

  // The ease named OVERSHOOT.
  static const Platform::UI::EaseCurve& Overshoot();
  // An empty curve puts the stand-in back.
  static void SetOvershoot(Platform::UI::EaseCurve curve);

  // Every tween killed and the stand-in curve back (tests).
  static void ResetForTests();
};

}  // namespace TambleEngine::GraphicalInterface
