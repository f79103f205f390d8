// The tutorial's marks on a button: the attention highlight, the locked
// highlight and the grey look. They live on the button's object so that a
// flow that left the screen leaves them where the next flow finds them.
#pragma once

#include "platform/engine/Component.h"

namespace TambleEngine::GraphicalInterface {

class ButtonInterface;

class TutorialMarks : public Platform::Engine::Component {
public:
  bool attentionHighlight = false;
  bool lockedHighlight = false;
  bool greyed = false;

  // The button's marks, added on first use.
  static TutorialMarks& Of(ButtonInterface& button);
};

}  // namespace TambleEngine::GraphicalInterface
