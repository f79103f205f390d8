/*
 * Types a text into a label, now or after a delay. Set clears the label and stops both stored
 * routines before anything new begins; StartTyping then runs the letter routine, called directly
 * or by the delayed call.
 */
#include "widgets/TextInterface.h"

#include "platform/engine/Object.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface {

void TextInterface::Set(const std::string& text, float delay) {
  if (textComp) textComp->SetText("");
  if (displayCo) displayCo.Stop();
  if (delayCo) delayCo.Stop();
  displayCo = {};
  delayCo = {};
  if (delay > letterTime) {
    // The widget may be destroyed during the delay, so the callback holds a handle and checks it
    // before use.
    const Platform::Engine::Handle<TextInterface> self(this);
    delayCo = Utility::Coroutine::Invoke(
        [self, text] {
          if (self) self->StartTyping(text);
        },
        delay);
  } else {
    StartTyping(text);
  }
}

void TextInterface::StartTyping(const std::string& text) {
  // Without a label or while inactive, the text is dropped, not kept for later; the label stays
  // empty.
  if (!textComp || !GetSceneObject().ActiveInHierarchy()) return;
  const Platform::Engine::Handle<Platform::UI::Label> label(textComp);
  displayCo = Utility::Coroutine::SafeStartCoroutine(*this,
                                                     Utility::Coroutine::DisplayTextContinuouslyIE(
                                                         text, letterTime,
                                                         [label](const std::string& shown) {
                                                           if (label) label->SetText(shown);
                                                         },
                                                         true),
                                                     false);
}

}  // namespace TambleEngine::GraphicalInterface
