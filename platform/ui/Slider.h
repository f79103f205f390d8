// The toolkit slider: a value between a minimum and a maximum (whole
// numbers if asked), set by pressing or dragging along its track. The fill
// rectangle's far anchor and the handle's anchors follow the value; a press
// on the handle keeps the handle under the pointer instead of jumping.
#pragma once

#include "platform/engine/Object.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/ListenerList.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Vector.h"

namespace Platform::UI {

class RectTransform;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float Value() const { return value_; }
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  float MinValue() const { return minValue_; }
  float MaxValue() const { return maxValue_; }
  void SetRange(float minValue, float maxValue);
  bool WholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool value);
  // The value as a fraction of the range (0 to 1).
  float NormalizedValue() const;
  void SetNormalizedValue(float value);
  Direction GetDirection() const { return direction_; }
  void SetDirection(Direction direction);

  RectTransform* FillRect() const { return fillRect_.Get(); }
  void SetFillRect(RectTransform* rect);
  RectTransform* HandleRect() const { return handleRect_.Get(); }
  void SetHandleRect(RectTransform* rect);

  ListenerList<float>& OnValueChanged() { return onValueChanged_; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;

private:
  void Set(float value, bool notify);
  float Clamped(float value) const;
  void UpdateDrag(const PointerEventData& eventData);
  void UpdateVisuals();
  bool Vertical() const { return direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom; }
  bool Reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }
  bool MayDrag(const PointerEventData& eventData) const;

  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
  float value_ = 0.0f;
  Direction direction_ = Direction::LeftToRight;
  Engine::Handle<RectTransform> fillRect_;
  Engine::Handle<RectTransform> handleRect_;
  Vector2 offset_;
  ListenerList<float> onValueChanged_;
};

}  // namespace Platform::UI
