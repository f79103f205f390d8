#include "widgets/SliderInputScreen.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "widgets/DialogCreation.h"
#include "widgets/InnerWidgets.h"

namespace TambleEngine::GraphicalInterface {

using Platform::Engine::Handle;

SliderInputScreen* SliderInputScreen::CreateStandardScreen(std::string_view templateName,
                                                           std::shared_ptr<UXData> uxData) {
  return DialogCreation::Create<SliderInputScreen>(templateName, std::move(uxData));
}

void SliderInputScreen::OnInit() {
  BaseConfirmScreen::OnInit();
  DialogCreation::BindAnswerButtons(*this, confirmButton.Get(), cancelButton.Get());
}

void SliderInputScreen::SetInfoText(const std::string& info) {
  if (infoTextRixo) infoTextRixo->SetText(info);
}

std::string SliderInputScreen::FormatValue(float value, bool decimals) {
  char text[64];
  // + 0.0 turns a negative zero into zero, which prints without a sign.
  std::snprintf(text, sizeof text, decimals ? "%.1f" : "%.0f", static_cast<double>(value) + 0.0);
  return text;
}

void SliderInputScreen::Set(const std::string& info, float start, float minimum, float maximum, bool allowCancel,
                            bool decimals, ValueAction onConfirm) {
  SetInfoText(info);
  useDecimals = decimals;
  minVal = minimum;
  maxVal = maximum;
  startValue = start;
  // Number variables come from other players' levels: a range without
  // width has no fraction, and starts at its minimum.
  const float range = maximum - minimum;
  OnSliderChanged(range != 0.0f ? (start - minimum) / range : 0.0f);
  if (minText) minText->SetText(FormatValue(minimum, decimals));
  if (maxText) maxText->SetText(FormatValue(maximum, decimals));
  if (slider && !listeningToSlider) {
    listeningToSlider = true;
    slider->OnValueChanged().Add([self = Handle<SliderInputScreen>(this)](float fraction) {
      if (self) self->OnSliderChanged(fraction);
    });
  }
  if (cancelButton) cancelButton->SetActive(allowCancel);
  ResetAnswer();
  SetActive(true);
  callbackConfirm = std::move(onConfirm);
  PauseUntilClosed();
}

void SliderInputScreen::OnSliderChanged(float fraction) {
  if (!std::isfinite(fraction)) fraction = 0.0f;
  if (slider) slider->SetValueWithoutNotify(fraction);
  // In single precision, as the slider keeps it: 0.35 of 0..10 is then
  // exactly 3.5, which goes to 4.
  const auto value = static_cast<double>(minVal + (maxVal - minVal) * fraction);
  // nearbyint rounds halves to the even neighbour in the default mode.
  currValue = static_cast<float>(useDecimals ? std::nearbyint(value * 10.0) / 10.0 : std::nearbyint(value));
  if (valueText) valueText->SetText(FormatValue(currValue, useDecimals));
}

void SliderInputScreen::Confirm() { End(true); }

void SliderInputScreen::Cancel() { End(false); }

void SliderInputScreen::End(bool confirmed) {
  if (!TakeAnswer()) return;
  if (confirmed) {
    const ValueAction onConfirm = callbackConfirm;
    onConfirm(currValue);
  }
  EndWithoutFade(destroyOnClickDown);
}

void SliderInputScreen::SetActive(bool active) {
  BaseConfirmScreen::SetActive(active);
  if (active && GetActiveState()) InnerWidgets::ShowWithEffect(*this, widgetAppearTime);
}

}  // namespace TambleEngine::GraphicalInterface
