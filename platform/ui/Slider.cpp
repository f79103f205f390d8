/*
 * Keeps a clamped value and mirrors it in the anchors of the fill and handle rectangles. Pointer
 * input goes through UpdateDrag, which turns the position into a fraction of the track, then
 * through SetNormalizedValue to Set. Value changes all pass through Set, which clamps, stores,
 * redraws and then notifies.
 */
#include "platform/ui/Slider.h"

#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Platform::UI {

void Slider::SetRange(float minValue, float maxValue) {
  // Bounds given in the wrong order are swapped: (10, 0) becomes 0 to 10.
  minValue_ = std::min(minValue, maxValue);
  maxValue_ = std::max(minValue, maxValue);
  Set(value_, true);
  // Needed even when Set finds the value unchanged: 5 in 0 to 10 sits at 0.5, but at 0.25 once the
  // range is 0 to 20.
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
  wholeNumbers_ = value;
  Set(value_, true);
  UpdateVisuals();
}

float Slider::Clamped(float value) const {
  const float clamped = std::clamp(value, minValue_, maxValue_);
  return wholeNumbers_ ? std::round(clamped) : clamped;
}

float Slider::NormalizedValue() const {
  // An empty range would divide by zero.
  if (maxValue_ - minValue_ <= 0.0f) return 0.0f;
  return (value_ - minValue_) / (maxValue_ - minValue_);
}

void Slider::SetNormalizedValue(float value) {
  SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(value, 0.0f, 1.0f));
}

void Slider::SetDirection(Direction direction) {
  direction_ = direction;
  UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
  fillRect_ = rect;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
  handleRect_ = rect;
  UpdateVisuals();
}

void Slider::Set(float value, bool notify) {
  const float next = Clamped(value);
  // Compared after clamping and rounding, so dragging a whole-number slider notifies only when it
  // reaches another number.
  if (next == value_) return;
  value_ = next;
  UpdateVisuals();
  // Notified last, so listeners see the new value and anchors.
  if (notify) onValueChanged_.Notify(value_);
}

// At 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed, and the handle's two anchors meet at
// 0.3 or 0.7. Across the axis both keep 0 to 1.
void Slider::UpdateVisuals() {
  const int axis = Vertical() ? 1 : 0;
  const float n = NormalizedValue();
  auto component = [axis](Vector2& v) -> float& { return axis == 0 ? v.x : v.y; };
  if (RectTransform* fill = fillRect_.Get()) {
    Vector2 min{0, 0}, max{1, 1};
    if (Reversed()) {
      component(min) = 1.0f - n;
    } else {
      component(max) = n;
    }
    fill->SetAnchors(min, max);
  }
  if (RectTransform* handle = handleRect_.Get()) {
    Vector2 min{0, 0}, max{1, 1};
    component(min) = component(max) = Reversed() ? 1.0f - n : n;
    handle->SetAnchors(min, max);
  }
}

bool Slider::MayDrag(const PointerEventData& eventData) const {
  return IsActiveAndEnabled() && IsInteractable() && eventData.button == PointerButton::Left;
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  if (!MayDrag(eventData)) return;
  Selectable::OnPointerDown(eventData);
  offset_ = {};
  RectTransform* handle = handleRect_.Get();
  Vector2 local;
  if (handle && handle->ContainsScreenPoint(eventData.position) &&
      handle->ScreenPointToLocalPoint(eventData.position, local)) {
    // A press on the handle only records where it was grabbed; the value waits for a drag.
    offset_ = local;
  } else {
    UpdateDrag(eventData);
  }
}

void Slider::OnDrag(PointerEventData& eventData) {
  if (!MayDrag(eventData)) return;
  UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::UpdateDrag(const PointerEventData& eventData) {
  RectTransform* handle = handleRect_.Get();
  RectTransform* fill = fillRect_.Get();
  // The handle's parent serves as the track, or the fill's parent if there is no handle; with
  // neither, dragging does nothing.
  RectTransform* track = handle ? handle->Parent() : (fill ? fill->Parent() : nullptr);
  if (!track) return;
  Vector2 local;
  if (!track->ScreenPointToLocalPoint(eventData.position, local)) return;
  const Rect rect = track->GetRect();
  const Vector2 cursor = local - rect.Min() - offset_;
  const float size = Vertical() ? rect.height : rect.width;
  if (size <= 0.0f) return;
  // On a track 200 wide, a cursor 150 from its left edge gives 0.75, or 0.25 when reversed.
  const float fraction = std::clamp((Vertical() ? cursor.y : cursor.x) / size, 0.0f, 1.0f);
  SetNormalizedValue(Reversed() ? 1.0f - fraction : fraction);
}

}  // namespace Platform::UI
