// The rectangle of a UI object, laid out in its parent's rectangle: anchors
// (fractions of the parent rectangle), the anchored position of the pivot
// relative to the anchors, the size beyond the anchors' span, a pivot, a
// scale and a rotation about the view axis. A canvas at the root of a UI
// tree drives its own rectangle to cover the screen. World space is the
// screen in pixels, origin bottom-left.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Affine2D.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Vector.h"

#include <array>

namespace Platform::Engine {
class SceneObject;
}

namespace Platform::UI {

class Canvas;

// Where a rectangle ended up: its local-to-world transform (local
// coordinates are relative to the pivot), its size and pivot.
struct RectPlacement {
  Affine2D world;
  Vector2 size;
  Vector2 pivot{0.5f, 0.5f};

  Rect LocalRect() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }
};

class RectTransform : public Engine::Component {
public:
  enum class Axis { Horizontal, Vertical };

  // A new object under `parent` (a root when null) carrying a rect
  // transform, the usual first step of building UI.
  static RectTransform& CreateObject(std::string name, Engine::SceneObject* parent = nullptr);
  // The object's rect transform, added when it has none.
  static RectTransform& Of(Engine::SceneObject& object);

  Vector2 AnchorMin() const { return anchorMin_; }
  Vector2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMin(Vector2 value) { anchorMin_ = value; }
  void SetAnchorMax(Vector2 value) { anchorMax_ = value; }
  void SetAnchors(Vector2 min, Vector2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
  }
  // The pivot's position relative to the reference point between the anchors.
  Vector2 AnchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vector2 value) { anchoredPosition_ = value; }
  // Size minus the anchors' span of the parent.
  Vector2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 value) { sizeDelta_ = value; }
  Vector2 Pivot() const { return pivot_; }
  void SetPivot(Vector2 value) { pivot_ = value; }
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vector3 value) { localScale_ = value; }
  // Degrees counter-clockwise about the view axis.
  float LocalRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) { localRotation_ = degrees; }

  // Corners relative to the anchors: lower-left and upper-right.
  Vector2 OffsetMin() const;
  Vector2 OffsetMax() const;
  void SetOffsetMin(Vector2 value);
  void SetOffsetMax(Vector2 value);

  // Anchors to the parent's corners, edges `insetMin` (left, bottom) and
  // `insetMax` (right, top) inside them.
  void Stretch(Vector2 insetMin = {}, Vector2 insetMax = {});
  // Anchors and pivot at one point of the parent, a fixed size.
  void Place(Vector2 anchor, Vector2 pivot, Vector2 anchoredPosition, Vector2 size);
  // Changes the size along an axis, keeping the anchors and the pivot's place.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The nearest rect transform above (on the parent object), or null.
  RectTransform* Parent() const;
  // A root canvas drives its rectangle; other rectangles follow their parent.
  bool IsDrivenByCanvas() const;

  RectPlacement Placement() const;
  // This rectangle's placement inside a parent that ended up at `parent`.
  RectPlacement ChildPlacement(const RectPlacement& parent) const;

  // The rectangle in local coordinates (relative to the pivot).
  Rect GetRect() const { return Placement().LocalRect(); }
  Vector2 Size() const { return Placement().size; }
  // Bottom-left, top-left, top-right, bottom-right, in world space.
  std::array<Vector3, 4> GetWorldCorners() const;
  // The pivot in world space, and moving it there.
  Vector3 Position() const;
  void SetPosition(Vector3 world);
  // The pivot in the parent's local space.
  Vector3 LocalPosition() const;
  void SetLocalPosition(Vector3 local);

  // Screen pixels to local coordinates; false when the rectangle is squashed
  // to nothing (no inverse).
  bool ScreenPointToLocalPoint(Vector2 screen, Vector2& local) const;
  Vector2 LocalPointToScreen(Vector2 local) const { return Placement().world.Apply(local); }
  bool ContainsScreenPoint(Vector2 screen) const;

private:
  friend class Canvas;

  // The anchors' reference point and the span in the parent's local space.
  Vector2 AnchorReference(const RectPlacement& parent) const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 anchoredPosition_{};
  Vector2 sizeDelta_{100.0f, 100.0f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector3 localScale_{1.0f, 1.0f, 1.0f};
  float localRotation_ = 0.0f;
  // Set by the canvas on this object; looked up while a template is still
  // being built and the canvas has not woken up yet.
  mutable Engine::Handle<Canvas> drivingCanvas_;
};

}  // namespace Platform::UI
