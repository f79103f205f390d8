// The number dialog: a slider over a range, its two ends and the chosen
// value, whole or with one decimal (halves go to the even neighbour). Set
// shows the dialog and pauses page moves; confirm hands the value to the
// callback, cancel calls nothing; both act at once (no cool-down) and only
// once per Set, then destroy the dialog (or hide it for reuse) and lift the
// pause. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Object.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "shell/pages/BaseConfirmScreen.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "shell/utility/Delegate.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class SliderInputScreen : public BaseConfirmScreen {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::SliderInputScreen>();
  static constexpr float widgetAppearTime = 0.25f;
  using ValueAction = Delegate<float>;

  std::string ClassName() const override { return className; }

  static SliderInputScreen* CreateStandardScreen(std::string_view templateName,
                                                 std::shared_ptr<UXData> uxData = nullptr);

  // A range whose ends are equal starts at its minimum.
  virtual void Set(const std::string& info, float start, float minimum, float maximum, bool allowCancel, bool decimals,
                   ValueAction onConfirm);
  virtual void Confirm();
  virtual void Cancel();

  void SetDestroyOnClickDown(bool destroy) { destroyOnClickDown = destroy; }
  void SetInfoText(const std::string& info);
  // The slider at the fraction of the range, and the value it stands for.
  void OnSliderChanged(float fraction);
  float CurrentValue() const { return currValue; }

  void SetActive(bool active) override;

  // "F1" with decimals, else "F0".
  static std::string FormatValue(float value, bool decimals);

  // --- Authored data ---
  Platform::Engine::Handle<Platform::UI::RectTransform> rootGraphics;
  Platform::Engine::Handle<ButtonInterface> confirmButton;
  Platform::Engine::Handle<ButtonInterface> cancelButton;
  // Runs from 0 to 1.
  Platform::Engine::Handle<Platform::UI::Slider> slider;
  Platform::Engine::Handle<Platform::UI::Label> infoTextRixo;
  Platform::Engine::Handle<Platform::UI::Label> minText;
  Platform::Engine::Handle<Platform::UI::Label> maxText;
  Platform::Engine::Handle<Platform::UI::Label> valueText;
  bool destroyOnClickDown = true;

protected:
  void OnInit() override;

private:
  void End(bool confirmed);

  ValueAction callbackConfirm;
  float minVal = 0.0f;
  float maxVal = 50.0f;
  float startValue = 0.0f;
  float currValue = 0.0f;
  bool useDecimals = false;
  bool listeningToSlider = false;
};

}  // namespace TambleEngine::GraphicalInterface
