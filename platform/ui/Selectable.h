// Base of the toolkit controls: an interactable flag (also switched off by
// canvas groups above), the pointer and selection state, and a colour tint
// of the target graphic per state (normal, highlighted under the pointer,
// pressed, selected, disabled). The tint multiplies the graphic's own
// colour, so colour changes made by widgets stay as they are.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Color.h"
#include "platform/ui/EventHandlers.h"

namespace Platform::UI {

class Graphic;

struct ColorBlock {
  Color normal = Color::White();
  Color highlighted{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
  Color selected{0.96f, 0.96f, 0.96f, 1.0f};
  Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.0f;
};

class Selectable : public Engine::Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
  enum class Transition { None, ColorTint };
  enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool value);
  // Its own flag, and no canvas group above forbids it.
  bool IsInteractable() const;

  Graphic* TargetGraphic() const { return targetGraphic_.Get(); }
  void SetTargetGraphic(Graphic* graphic);
  const ColorBlock& Colors() const { return colors_; }
  void SetColors(const ColorBlock& colors);
  Transition GetTransition() const { return transition_; }
  void SetTransition(Transition transition) { transition_ = transition; }

  SelectionState CurrentSelectionState() const;
  bool IsPointerInside() const { return pointerInside_; }
  bool IsPointerDown() const { return pointerDown_; }
  bool HasSelection() const { return hasSelection_; }
  // Makes it the event system's selected object.
  void Select();

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;

protected:
  void OnEnable() override;
  void OnDisable() override;
  // Follows changes of interactability (canvas groups included) each frame.
  void LateUpdate() override;
  // Shows the current state on the target graphic.
  void UpdateTransition();

private:
  bool interactable_ = true;
  Engine::Handle<Graphic> targetGraphic_;
  ColorBlock colors_;
  Transition transition_ = Transition::ColorTint;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool hasSelection_ = false;
};

}  // namespace Platform::UI
