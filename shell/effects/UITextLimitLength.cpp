/*
 * Rechecks the label's text in a looping step, so text set later by other code is shortened too.
 */
#include "shell/effects/UITextLimitLength.h"

#include "shell/effects/TextEffects.h"

namespace TambleEngine::GraphicalInterface {

void UITextLimitLength::Apply() {
  if (!myRIXO) return;
  // Without a shortened text the label is not written.
  if (auto shortened = TextEffects::LimitLength(myRIXO->Text(), maxLength, nrDots)) myRIXO->SetText(*shortened);
}

void UITextLimitLength::HandleOnEnable() {
  BaseUIVisualEffect::HandleOnEnable();
  if (!myRIXO) myRIXO = ObjectLabel();
  StartLooping([this] { Apply(); });
}

}  // namespace TambleEngine::GraphicalInterface
