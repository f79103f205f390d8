/*
 * Computes positions, angles and scales from its arguments alone and keeps no state between calls.
 * PingPong supplies the back-and-forth motion, and Lerp, whose factor is clamped, holds the end
 * value once time runs over.
 */
#include "shell/effects/VisualEffectMotion.h"

#include <algorithm>
#include <cmath>

namespace TambleEngine::GraphicalInterface::VisualEffectMotion {
namespace {

using Platform::UI::Vector2;
using Platform::UI::Vector3;

float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Clamp01(t); }

}  // namespace

// With length 2 the period is 4: t = 3 gives phase 3 and result 1. Because floor rounds down, t =
// -1 also gives phase 3. A length of 0 or less returns early, before the division.
float PingPong(float t, float length) {
  if (length <= 0.0f) return 0.0f;
  const float period = 2.0f * length;
  const float phase = t - std::floor(t / period) * period;
  return length - std::fabs(phase - length);
}

Vector2 PointerPosition(Vector2 moveStart, Vector2 moveEnd, float time, float speedMult) {
  const float t = PingPong(time * speedMult, 1.0f);
  return moveStart + (moveEnd - moveStart) * t;
}

Vector3 SwingAngles(Vector3 minAngles, Vector3 maxAngles, float curveValue) {
  return Lerp(minAngles, maxAngles, curveValue);
}

Vector2 ScrolledPosition(Vector2 position, Vector2 linearScrolling, float dt, float time, float swayingFrequency,
                         Vector2 swayingScrolling) {
  const float c = std::cos(time * swayingFrequency);
  return position + linearScrolling * dt + Vector2{c * swayingScrolling.x * 0.001f, c * swayingScrolling.y * 0.001f};
}

float GlowTurn(float rotatingMultiplier, float dt) {
  return std::fabs(rotatingMultiplier) > 0.001f ? 5.0f * rotatingMultiplier * dt : 0.0f;
}

// With a scaleMultiplier of 0.2 the result swings between 1 and 1.2 times the start scale.
Vector3 GlowScale(Vector3 startScale, float time, float scaleSpeedMultiplier, float scaleMultiplier) {
  if (scaleMultiplier <= 0.001f) return startScale;
  return startScale * (1.0f + PingPong(time * scaleSpeedMultiplier, scaleMultiplier));
}

Vector3 SlowScale(Vector3 startScale, Vector3 endScale, float scaleMultiplier, float elapsed, float scaleTime) {
  // A scaleTime of 0 or less goes straight to the end scale instead of dividing by it.
  const float t = scaleTime > 0.0f ? elapsed / scaleTime : 1.0f;
  return Lerp(startScale, endScale * scaleMultiplier, t);
}

// Gives 0.5 at 0.05 s, 1 at 0.1 s, 0.5 again at 0.225 s and 0 at 0.35 s. The factor 4 is the
// inverse of popShrinkTime (0.25), so the two have to change together.
float PopScale(float elapsed) {
  if (elapsed < popGrowTime) return Clamp01(elapsed / popGrowTime);
  return 1.0f - Clamp01((elapsed - popGrowTime) * 4.0f);
}

bool PopFinished(float elapsed) { return elapsed >= popGrowTime + popShrinkTime; }

}  // namespace TambleEngine::GraphicalInterface::VisualEffectMotion
