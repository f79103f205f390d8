// A 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty. Rect
// transforms chain these from the canvas down; canvas space is screen pixels.
#pragma once

#include "platform/ui/Rect.h"
#include "platform/ui/Vector.h"

#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace Platform::UI {

struct Affine2D {
  float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

  static constexpr Affine2D Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static constexpr Affine2D Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  // Translation, then rotation (degrees counter-clockwise), then scale.
  static Affine2D TRS(Vector2 t, float degrees, Vector2 s) {
    if (degrees == 0.0f) return {s.x, 0, 0, s.y, t.x, t.y};
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(radians), sn = std::sin(radians);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
  }

  constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  constexpr Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  constexpr bool IsAxisAligned() const { return b == 0.0f && c == 0.0f; }

  // None for a transform that squashes the plane (a zero scale).
  std::optional<Affine2D> Inverse() const {
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return std::nullopt;
    const float inv = 1.0f / det;
    const Affine2D r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
    const Vector2 t = r.ApplyVector({tx, ty});
    return Affine2D{r.a, r.b, r.c, r.d, -t.x, -t.y};
  }

  // The four corners of a local rectangle: bottom-left, top-left, top-right,
  // bottom-right (the order rect transforms give their world corners in).
  std::array<Vector2, 4> Corners(const Rect& r) const {
    return {Apply({r.x, r.y}), Apply({r.x, r.y + r.height}), Apply({r.x + r.width, r.y + r.height}),
            Apply({r.x + r.width, r.y})};
  }
  // The axis-aligned box around a transformed local rectangle.
  Rect Bounds(const Rect& r) const {
    const auto corners = Corners(r);
    Vector2 lo = corners[0], hi = corners[0];
    for (const Vector2& p : corners) {
      lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y)};
      hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y)};
    }
    return Rect::FromMinMax(lo, hi);
  }

  // This after `inner`: (outer * inner)(p) = outer(inner(p)).
  friend constexpr Affine2D operator*(const Affine2D& o, const Affine2D& i) {
    return {o.a * i.a + o.c * i.b, o.b * i.a + o.d * i.b, o.a * i.c + o.c * i.d,
            o.b * i.c + o.d * i.d, o.a * i.tx + o.c * i.ty + o.tx, o.b * i.tx + o.d * i.ty + o.ty};
  }
  friend constexpr bool operator==(const Affine2D&, const Affine2D&) = default;
};

}  // namespace Platform::UI
