// The toolkit toggle with the game's feel: an "on" and an "off" graphic
// that follow its state, children that shrink while the pointer is over
// it, and a click sound. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"

namespace TambleEngine::GraphicalInterface {

class ToggleInterface : public Platform::UI::Toggle {
public:
  static constexpr float hoverScale = 0.9f;

  Platform::UI::RectTransform* activeGraphics = nullptr;
  Platform::UI::RectTransform* deactiveGraphics = nullptr;
  std::string onClickSound = "UI_Click";
  std::vector<Platform::UI::RectTransform*> children;

  // Sets the state, then shows the graphics of the state even when it did not change.
  void SetOn(bool on);
  // Shows the graphics of the state. It hides the toggle's listener list of
  // the same name: reach that as Toggle::OnValueChanged().
  void OnValueChanged();

  void OnPointerEnter(Platform::UI::PointerEventData& eventData) override;
  void OnPointerExit(Platform::UI::PointerEventData& eventData) override;
  void OnPointerClick(Platform::UI::PointerEventData& eventData) override;

protected:
  void Awake() override;

private:
  void ScaleChildren(float scale);
};

}  // namespace TambleEngine::GraphicalInterface
