// The motion of the transform effects (pointing hand, swinging badge,
// scrolling texture, glow, pop, slow grow) as plain functions of time, so
// that the effects only read the clock and write the result. Times are
// seconds of scaled game time; dt is the last frame's duration.
#pragma once

#include "platform/ui/Vector.h"

namespace TambleEngine::GraphicalInterface::VisualEffectMotion {

// Runs from 0 up to length and back down as t grows (period 2 length).
float PingPong(float t, float length);

// The hand's anchored position between its start and its far end point.
Platform::UI::Vector2 PointerPosition(Platform::UI::Vector2 moveStart, Platform::UI::Vector2 moveEnd, float time,
                                      float speedMult);
// Euler angles between the two, by the curve's value (clamped to 0..1).
Platform::UI::Vector3 SwingAngles(Platform::UI::Vector3 minAngles, Platform::UI::Vector3 maxAngles, float curveValue);
// The texture rectangle's next position: a steady drift plus a sway.
Platform::UI::Vector2 ScrolledPosition(Platform::UI::Vector2 position, Platform::UI::Vector2 linearScrolling, float dt,
                                       float time, float swayingFrequency, Platform::UI::Vector2 swayingScrolling);
// Degrees the glow turns about z this frame; 0 for a multiplier within 0.001 of 0.
float GlowTurn(float rotatingMultiplier, float dt);
// The glow's scale; the start scale while the multiplier is at most 0.001.
Platform::UI::Vector3 GlowScale(Platform::UI::Vector3 startScale, float time, float scaleSpeedMultiplier,
                                float scaleMultiplier);
// From startScale to endScale × scaleMultiplier over scaleTime, then held.
Platform::UI::Vector3 SlowScale(Platform::UI::Vector3 startScale, Platform::UI::Vector3 endScale, float scaleMultiplier,
                                float elapsed, float scaleTime);

// The pop: grows to full size over growTime, then shrinks to nothing over
// shrinkTime, turning by popTurnSpeed degrees per second throughout.
inline constexpr float popGrowTime = 0.1f;
inline constexpr float popShrinkTime = 0.25f;
inline constexpr float popTurnSpeed = 40.0f;
// The uniform scale elapsed seconds into the pop.
float PopScale(float elapsed);
bool PopFinished(float elapsed);

}  // namespace TambleEngine::GraphicalInterface::VisualEffectMotion
