// The game's feel shared by the wrappers of the UI toolkit's own controls:
// a shrink of the target graphic (and, when asked, of further children)
// while the pointer is over the control, and a click sound. The toolkit's
// graphics are reached through ScalableGraphic, which they implement.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Vector.h"

namespace TambleEngine::GraphicalInterface {

class ScalableGraphic {
public:
  virtual ~ScalableGraphic() = default;
  virtual void SetLocalScale(Platform::UI::Vector3 scale) = 0;
  virtual Platform::UI::Color GetColor() const = 0;
  virtual void SetColor(Platform::UI::Color color) = 0;
};

class NativeControlFeel {
public:
  std::string onClickSound = "UI_Click";
  float clickForce;
  bool clickApplyChildren;
  // Authored; may be absent.
  std::optional<std::vector<ScalableGraphic*>> children;
  // Set to scale something other than the toolkit control's own target
  // graphic.
  ScalableGraphic* targetGraphic = nullptr;

  // (scale, scale, 1) on the target graphic and, when asked, every child.
  void SetTargetGraphicScale(float scale);
  // The sound (unless empty), then full size.
  void OnClick();
  // The scale while the pointer is over the control.
  float HoverScale() const { return 1.0f - 0.2f * clickForce; }

protected:
  NativeControlFeel(float initialClickForce, bool initialClickApplyChildren)
      : clickForce(initialClickForce), clickApplyChildren(initialClickApplyChildren) {}
  ~NativeControlFeel() = default;

  // targetGraphic when set, otherwise the control's own target graphic.
  ScalableGraphic* Target() { return targetGraphic ? targetGraphic : ControlTarget(); }
  virtual ScalableGraphic* ControlTarget() { return nullptr; }
};

}  // namespace TambleEngine::GraphicalInterface
