/*
 * Turns rectangles and scene objects into screen pixels or 0-to-1 view positions, and does the
 * small vector arithmetic that goes with them. View positions go through ToView, which divides by
 * ScreenSize.
 */
#include "widgets/OverlayGeometry.h"

#include <cmath>
#include <numbers>

#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Screen.h"
#include "shell/input/InputHandler.h"

namespace TambleEngine::GraphicalInterface::OverlayGeometry {

using Platform::UI::Vector2;
using Platform::UI::Vector3;

Vector2 ScreenSize() {
  // The size the canvases lay out to, so that view positions match anchors.
  return {static_cast<float>(Platform::UI::Screen::Width()), static_cast<float>(Platform::UI::Screen::Height())};
}

Vector2 ToView(Vector2 screenPos) {
  const Vector2 size = ScreenSize();
  // An axis with no size yields 0 instead of a division by zero. On a 1920 by 1080 screen, (960,
  // 270) becomes (0.5, 0.25).
  return {size.x > 0 ? screenPos.x / size.x : 0.0f, size.y > 0 ? screenPos.y / size.y : 0.0f};
}

Vector2 ViewPosOf(const Platform::UI::RectTransform& rect) {
  const Vector3 world = rect.Position();
  return ToView({world.x, world.y});
}

Vector2 ScreenPosOf(const Platform::Engine::SceneObject& object) {
  const Platform::Engine::Transform* transform = Platform::Engine::Transform::Of(object);
  // An object without a transform counts as being at the world origin.
  const Platform::Engine::Vec3 world = transform ? transform->Position() : Platform::Engine::Vec3{};
  if (const Platform::Render::Camera* camera = InputHandler::CurrentWorldCamera()) {
    const auto screen = camera->WorldToScreenPoint({world.x, world.y, world.z});
    return {screen.x, screen.y};
  }
  return {world.x, world.y};
}

Vector2 WorldScaleOf(const Platform::UI::RectTransform& rect) {
  const Platform::UI::Affine2D world = rect.Placement().world;
  // Each scale is the length of one transformed axis, so rotation leaves it unchanged and a
  // mirrored axis still reads as positive.
  return {std::hypot(world.a, world.b), std::hypot(world.c, world.d)};
}

float WorldRotationOf(const Platform::UI::RectTransform& rect) {
  const Platform::UI::Affine2D world = rect.Placement().world;
  // The angle of the transformed x axis, from -180 to 180: a = 0, b = 1 gives 90.
  return std::atan2(world.b, world.a) * 180.0f / std::numbers::pi_v<float>;
}

float Distance(Vector2 a, Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }

Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

void PinAnchors(Platform::UI::RectTransform& rect, Vector2 point) {
  rect.SetAnchors(point, point);
  rect.SetAnchoredPosition({0.0f, 0.0f});
}

}  // namespace TambleEngine::GraphicalInterface::OverlayGeometry
