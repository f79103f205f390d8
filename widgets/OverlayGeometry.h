// Where things are on screen, for the overlays that point at them: view
// positions (0 to 1 of the screen, origin bottom-left) of UI rectangles and
// of scene objects seen by the world camera, a rectangle's size on screen,
// and the straight interpolations the overlays move by. Main thread only.
#pragma once

#include "platform/engine/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Vector.h"

namespace TambleEngine::GraphicalInterface::OverlayGeometry {

// The screen's width and height in pixels.
Platform::UI::Vector2 ScreenSize();
// A screen position in pixels over the screen's size.
Platform::UI::Vector2 ToView(Platform::UI::Vector2 screenPos);
// The rectangle's pivot in world space (screen pixels) over the screen's size.
Platform::UI::Vector2 ViewPosOf(const Platform::UI::RectTransform& rect);
// The scene object's place on screen in pixels as the world camera sees it
// (without a world camera, world units are pixels).
Platform::UI::Vector2 ScreenPosOf(const Platform::Engine::SceneObject& object);
// The rectangle's world scale along its x and y axes.
Platform::UI::Vector2 WorldScaleOf(const Platform::UI::RectTransform& rect);
// The rectangle's world rotation, degrees counter-clockwise.
float WorldRotationOf(const Platform::UI::RectTransform& rect);

float Distance(Platform::UI::Vector2 a, Platform::UI::Vector2 b);
// Unclamped: t outside 0 to 1 extrapolates.
Platform::UI::Vector2 Lerp(Platform::UI::Vector2 a, Platform::UI::Vector2 b, float t);
Platform::UI::Vector3 Lerp(Platform::UI::Vector3 a, Platform::UI::Vector3 b, float t);
// Both anchors on one point, the anchored position at (0, 0).
void PinAnchors(Platform::UI::RectTransform& rect, Platform::UI::Vector2 point);

}  // namespace TambleEngine::GraphicalInterface::OverlayGeometry
