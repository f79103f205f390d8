/*
 * Takes the label's text as a base and runs a routine that rewrites the label from that base with
 * a changing number of dots, so each step replaces the previous dots.
 */
#include "shell/effects/UITextAddDotEffect.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "shell/effects/TextEffects.h"

namespace TambleEngine::GraphicalInterface {

void UITextAddDotEffect::Init() {
  BaseUIVisualEffect::Init();
  // The object's own label is looked up only when neither field is set.
  if (!myText && !myRIXO) myRIXO = ObjectLabel();
  if (myText) startText = myText->Text();
  if (myRIXO) startText = myRIXO->Text();
}

void UITextAddDotEffect::HandleOnEnable() {
  BaseUIVisualEffect::HandleOnEnable();
  StartEffectRoutine(Dots());
}

void UITextAddDotEffect::Show(int dotCount) {
  const std::string text = TextEffects::WithDots(startText, dotCount, displayChar);
  if (myText) myText->SetText(text);
  if (myRIXO) myRIXO->SetText(text);
}

Platform::Engine::Routine UITextAddDotEffect::Dots() {
  int dots = 0;
  for (;;) {
    // Checked before each write, so an inactive object ends the routine with its text left as it
    // was.
    if (!GetSceneObject().ActiveInHierarchy()) {
      DoDisable();
      co_return;
    }
    Show(dots);
    dots = TextEffects::NextDotCount(dots, maxCharAmount);
    if (waitType == WaitType::TIME) {
      co_await Platform::Engine::RealSeconds(waitAmount);
    } else {
      // Fewer than one frame is not meaningful; one is the least.
      const int frames = std::max(1, static_cast<int>(waitAmount));
      // A waitAmount of 3 holds each dot count for three frame ends.
      for (int i = 0; i < frames; ++i) co_await Platform::Engine::EndOfFrame();
    }
  }
}

}  // namespace TambleEngine::GraphicalInterface
