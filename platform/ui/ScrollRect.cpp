/*
 * Scrolls by rewriting the content's anchored position. Drag and wheel events move the content
 * directly, while LateUpdate springs it back or lets it glide, measures the drag velocity and
 * notifies listeners of changes. These paths share the cached view and content boxes, so
 * UpdateBounds has to run before CalculateOffset or the normalised position is worked out.
 * Velocity passes from the drag to the glide: it is measured while `dragging_` is set and spent
 * once that is cleared.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Platform::UI {
namespace {

float& Axis(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

// The part of an over-pull that shows: the further out, the less it follows.
float RubberDelta(float overStretching, float viewSize) {
  // Avoids dividing by an empty view. The result approaches but does not reach the view size: with
  // a view of 100, a pull of 100 shows as about 35 and a pull of 200 as about 52.
  if (viewSize <= 0) return 0;
  return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
         (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards `target` (the usual smooth-damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  // The floor keeps an elasticity of zero from dividing by zero.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // True when the step passed the target; landing exactly on it and zeroing the velocity prevents
  // oscillation.
  if ((target - current > 0.0f) == (output > target)) {
    output = target;
    velocity = (output - target) / deltaTime;
  }
  return output;
}

}  // namespace

RectTransform& ScrollRect::ViewRect() {
  if (RectTransform* viewport = viewport_.Get()) return *viewport;
  return RectTransform::Of(GetSceneObject());
}

void ScrollRect::UpdateBounds() {
  RectTransform& view = ViewRect();
  const RectPlacement viewPlacement = view.Placement();
  viewBounds_ = viewPlacement.LocalRect();
  RectTransform* content = content_.Get();
  // The inverse is empty when the view's transform cannot be inverted, for example at zero scale;
  // the content box is then cleared, as it is without content.
  const auto toView = viewPlacement.world.Inverse();
  if (!content || !toView) {
    contentBounds_ = {};
    return;
  }
  const RectPlacement contentPlacement = content->Placement();
  // Measures the content in the view's local space, so the two boxes can be compared directly.
  contentBounds_ = (*toView * contentPlacement.world).Bounds(contentPlacement.LocalRect());
  // Content smaller than the view counts as view-sized, placed by its pivot.
  Vector2 size = contentBounds_.Size();
  // Padding keeps the pivot's side in place. With a view 100 wide and content 60 wide from 0 to 60
  // with pivot 0, the centre moves from 30 to 50 and the box becomes 0 to 100.
  Vector2 center = contentBounds_.Center();
  const Vector2 pivot = content->Pivot();
  const Vector2 excess = viewBounds_.Size() - size;
  if (excess.x > 0) {
    center.x -= excess.x * (pivot.x - 0.5f);
    size.x = viewBounds_.width;
  }
  if (excess.y > 0) {
    center.y -= excess.y * (pivot.y - 0.5f);
    size.y = viewBounds_.height;
  }
  contentBounds_ = {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
}

// Zero means in bounds, or an axis that does not scroll. When both edges are out on the horizontal
// axis, the left one wins. The small tolerance keeps rounding errors from starting a correction.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType_ == MovementType::Unrestricted) return offset;
  const Vector2 min = contentBounds_.Min() + delta;
  const Vector2 max = contentBounds_.Max() + delta;
  if (horizontal_) {
    const float minOffset = viewBounds_.x - min.x;
    const float maxOffset = viewBounds_.Max().x - max.x;
    if (minOffset < -0.001f) {
      offset.x = minOffset;
    } else if (maxOffset > 0.001f) {
      offset.x = maxOffset;
    }
  }
  if (vertical_) {
    const float minOffset = viewBounds_.y - min.y;
    const float maxOffset = viewBounds_.Max().y - max.y;
    // A list too short to fill the view keeps to its top.
    if (maxOffset > 0.001f) {
      offset.y = maxOffset;
    } else if (minOffset < -0.001f) {
      offset.y = minOffset;
    }
  }
  return offset;
}

// Locks the axes that do not scroll and refreshes the boxes after a real move, so later offset
// calculations see the new position.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* content = content_.Get();
  if (!content) return;
  const Vector2 current = content->AnchoredPosition();
  if (!horizontal_) position.x = current.x;
  if (!vertical_) position.y = current.y;
  if (position == current) return;
  content->SetAnchoredPosition(position);
  UpdateBounds();
}

// Stops a glide before OnBeginDrag has accepted a drag.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
  if (eventData.button == PointerButton::Left) velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left || !IsActiveAndEnabled() || !content_) return;
  UpdateBounds();
  // If the pointer cannot be mapped into the view, `dragging_` stays false and OnDrag ignores the
  // gesture.
  if (!ViewRect().ScreenPointToLocalPoint(eventData.position, pointerStartLocal_)) return;
  contentStartPosition_ = content_->AnchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!dragging_ || eventData.button != PointerButton::Left || !IsActiveAndEnabled() || !content_) return;
  Vector2 local;
  if (!ViewRect().ScreenPointToLocalPoint(eventData.position, local)) return;
  UpdateBounds();
  // Measured from the start of the drag rather than the last event, so rounding and edge
  // corrections do not build up.
  Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
  const Vector2 offset = CalculateOffset(position - content_->AnchoredPosition());
  // Adding the offset puts the content exactly at its edge; elastic views then give back the
  // damped part of the pull. Pulled 100 past the edge of a view 100 wide, the content shows about
  // 35 out.
  position = position + offset;
  if (movementType_ == MovementType::Elastic) {
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.width);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.height);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
  if (eventData.button == PointerButton::Left) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
  if (!IsActiveAndEnabled() || !content_) return;
  UpdateBounds();
  // Wheel away from the user shows what lies above (or to the left).
  Vector2 delta{-eventData.scrollDelta.x, -eventData.scrollDelta.y};
  // A view that scrolls along one axis also takes the wheel's other axis when that is the stronger
  // one. The sign flips for horizontal views so that wheel up moves towards the left end.
  if (vertical_ && !horizontal_) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal_ && !vertical_) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = -delta.y;
    delta.y = 0;
  }
  scrolling_ = true;
  Vector2 position = content_->AnchoredPosition() + delta * scrollSensitivity_;
  // Only clamped views are corrected here; an elastic one may overshoot and is pulled back in
  // LateUpdate.
  if (movementType_ == MovementType::Clamped) position = position + CalculateOffset(position - content_->AnchoredPosition());
  SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
  RectTransform* content = content_.Get();
  if (!content) return;
  UpdateBounds();
  // Unscaled time can still be zero, and the steps below divide by it.
  const float deltaTime = static_cast<float>(Engine::Clock::UnscaledDeltaTime());
  Vector2 offset = CalculateOffset({});
  if (deltaTime > 0.0f) {
    if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
      Vector2 position = content->AnchoredPosition();
      for (int axis = 0; axis < 2; ++axis) {
        float& speed = Axis(velocity_, axis);
        if (movementType_ == MovementType::Elastic && Get(offset, axis) != 0) {
          const float current = Get(content->AnchoredPosition(), axis);
          // The spring is three times slower in a frame with wheel input, so it resists the wheel
          // less.
          const float smoothTime = scrolling_ ? elasticity_ * 3.0f : elasticity_;
          Axis(position, axis) = SmoothDamp(current, current + Get(offset, axis), speed, smoothTime, deltaTime);
          if (std::fabs(speed) < 1.0f) speed = 0;
        } else if (inertia_) {
          // The power makes the slowdown independent of frame rate: at a rate of 0.25, two frames
          // of half a second halve the speed twice, as one full second would quarter it.
          speed *= std::pow(decelerationRate_, deltaTime);
          if (std::fabs(speed) < 1.0f) speed = 0;
          Axis(position, axis) += speed * deltaTime;
        } else {
          speed = 0;
        }
      }
      if (movementType_ == MovementType::Clamped) {
        offset = CalculateOffset(position - content->AnchoredPosition());
        position = position + offset;
      }
      SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_) {
      const Vector2 measured = (content->AnchoredPosition() - previousPosition_) * (1.0f / deltaTime);
      // Blends towards the measured speed to smooth out jitter: a frame of 0.02 seconds takes 20
      // percent of the difference, and one of 0.1 seconds or more takes it all.
      const float t = std::min(1.0f, deltaTime * 10.0f);
      velocity_ = velocity_ + (measured - velocity_) * t;
    }
  }
  const Vector2 position = content->AnchoredPosition();
  if (!hasPrevious_ || viewBounds_ != previousViewBounds_ || contentBounds_ != previousContentBounds_ ||
      position != previousPosition_) {
    // The first pass only records a baseline. `position` was read before the listeners run, so
    // content moved by a listener counts as a change in the next frame.
    if (hasPrevious_) onValueChanged_.Notify(NormalizedPosition());
    previousViewBounds_ = viewBounds_;
    previousContentBounds_ = contentBounds_;
    previousPosition_ = position;
    hasPrevious_ = true;
  }
  scrolling_ = false;
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  scrolling_ = false;
  velocity_ = {};
}

Vector2 ScrollRect::NormalizedPosition() {
  UpdateBounds();
  Vector2 result;
  for (int axis = 0; axis < 2; ++axis) {
    const float contentSize = Get(contentBounds_.Size(), axis);
    const float viewSize = Get(viewBounds_.Size(), axis);
    const float viewMin = Get(viewBounds_.Min(), axis);
    const float contentMin = Get(contentBounds_.Min(), axis);
    // Content that fits has nothing hidden, and dividing by the difference could divide by zero,
    // so the axis reads as one end or the other.
    if (contentSize <= viewSize + 0.001f) {
      Axis(result, axis) = viewMin > contentMin ? 1.0f : 0.0f;
    } else {
      // With the view from 0 to 100 and content from -50 to 250, this is 50 / 200 = 0.25.
      Axis(result, axis) = (viewMin - contentMin) / (contentSize - viewSize);
    }
  }
  return result;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
  SetNormalizedAxis(position.x, 0);
  SetNormalizedAxis(position.y, 1);
}

// Inverts NormalizedPosition: for a value of 0.25 with 200 hidden, the content's lower edge goes
// 50 below the view's. The value is not clamped, and the position is written directly, so this
// also moves an axis that is closed to scrolling.
void ScrollRect::SetNormalizedAxis(float value, int axis) {
  RectTransform* content = content_.Get();
  if (!content) return;
  UpdateBounds();
  const float hidden = Get(contentBounds_.Size(), axis) - Get(viewBounds_.Size(), axis);
  const float contentMin = Get(viewBounds_.Min(), axis) - value * hidden;
  Vector2 anchored = content->AnchoredPosition();
  const float target = Get(anchored, axis) + contentMin - Get(contentBounds_.Min(), axis);
  if (std::fabs(Get(anchored, axis) - target) <= 0.01f) return;
  Axis(anchored, axis) = target;
  content->SetAnchoredPosition(anchored);
  // Otherwise leftover speed would carry the content away from the requested place.
  Axis(velocity_, axis) = 0;
  UpdateBounds();
}

}  // namespace Platform::UI
