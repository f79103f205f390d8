// A scroll view: the content rectangle moves inside the viewport by drags
// and the wheel. Elastic views let the content be pulled past its edges
// with growing resistance and spring back; clamped views never let it out;
// unrestricted views let it go anywhere. After a drag the content glides on
// with its velocity, slowed by the deceleration rate (the fraction of speed
// left after one second). The normalised position is 0 to 1 along each
// axis: 0 shows the left and bottom end, 1 the right and top end.
// Movement follows unscaled time, so it runs on while the game is paused.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/ListenerList.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Vector.h"

namespace Platform::UI {

class RectTransform;

class ScrollRect : public Engine::Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  RectTransform* Content() const { return content_.Get(); }
  void SetContent(RectTransform* content) { content_ = content; }
  // The visible area; its own rectangle when unset.
  RectTransform* Viewport() const { return viewport_.Get(); }
  void SetViewport(RectTransform* viewport) { viewport_ = viewport; }
  bool Horizontal() const { return horizontal_; }
  void SetHorizontal(bool value) { horizontal_ = value; }
  bool Vertical() const { return vertical_; }
  void SetVertical(bool value) { vertical_ = value; }
  MovementType GetMovementType() const { return movementType_; }
  void SetMovementType(MovementType type) { movementType_ = type; }
  // Elastic: seconds the content takes to spring back, roughly.
  float Elasticity() const { return elasticity_; }
  void SetElasticity(float seconds) { elasticity_ = seconds; }
  bool Inertia() const { return inertia_; }
  void SetInertia(bool value) { inertia_ = value; }
  float DecelerationRate() const { return decelerationRate_; }
  void SetDecelerationRate(float rate) { decelerationRate_ = rate; }
  // Canvas units per wheel step.
  float ScrollSensitivity() const { return scrollSensitivity_; }
  void SetScrollSensitivity(float value) { scrollSensitivity_ = value; }

  // The scrollbars' objects (none when the view has none); the view itself
  // leaves them as they are.
  Engine::SceneObject* HorizontalScrollbar() const { return horizontalScrollbar_.Get(); }
  void SetHorizontalScrollbar(Engine::SceneObject* bar) { horizontalScrollbar_ = bar; }
  Engine::SceneObject* VerticalScrollbar() const { return verticalScrollbar_.Get(); }
  void SetVerticalScrollbar(Engine::SceneObject* bar) { verticalScrollbar_ = bar; }

  // Canvas units per second.
  Vector2 Velocity() const { return velocity_; }
  void SetVelocity(Vector2 velocity) { velocity_ = velocity; }
  void StopMovement() { velocity_ = {}; }
  bool IsDragging() const { return dragging_; }

  Vector2 NormalizedPosition();
  void SetNormalizedPosition(Vector2 position);
  float HorizontalNormalizedPosition() { return NormalizedPosition().x; }
  float VerticalNormalizedPosition() { return NormalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedAxis(value, 0); }
  void SetVerticalNormalizedPosition(float value) { SetNormalizedAxis(value, 1); }

  // The normalised position, whenever the content moved or either rectangle changed.
  ListenerList<Vector2>& OnValueChanged() { return onValueChanged_; }

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;

protected:
  void LateUpdate() override;
  void OnDisable() override;

private:
  RectTransform& ViewRect();
  // Content and view boxes in the view's local space.
  void UpdateBounds();
  // How far the content has to move (after moving by `delta`) to be back in bounds.
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 position);
  void SetNormalizedAxis(float value, int axis);

  Engine::Handle<RectTransform> content_;
  Engine::Handle<RectTransform> viewport_;
  Engine::Handle<Engine::SceneObject> horizontalScrollbar_;
  Engine::Handle<Engine::SceneObject> verticalScrollbar_;
  bool horizontal_ = true;
  bool vertical_ = true;
  MovementType movementType_ = MovementType::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;
  float scrollSensitivity_ = 40.0f;

  Rect viewBounds_;
  Rect contentBounds_;
  Vector2 velocity_;
  bool dragging_ = false;
  bool scrolling_ = false;
  Vector2 pointerStartLocal_;
  Vector2 contentStartPosition_;
  Vector2 previousPosition_;
  Rect previousViewBounds_;
  Rect previousContentBounds_;
  bool hasPrevious_ = false;
  ListenerList<Vector2> onValueChanged_;
};

}  // namespace Platform::UI
