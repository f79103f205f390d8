// A label that types its text in letter by letter (rich-text tags whole),
// at once or after a delay; a new text cancels the one still typing or
// waiting. Main thread only.
#pragma once

#include <string>

#include "platform/engine/Routine.h"
#include "platform/ui/Label.h"
#include "shell/pages/UIElement.h"

namespace TambleEngine::GraphicalInterface {

class TextInterface : public UIElement {
public:
  // Seconds per letter; delays up to this start at once.
  static constexpr float letterTime = 0.01f;

  Platform::UI::Label* textComp = nullptr;

  void Set(const std::string& text, float delay);

private:
  void StartTyping(const std::string& text);

  Platform::Engine::RoutineHandle displayCo;
  Platform::Engine::RoutineHandle delayCo;
};

}  // namespace TambleEngine::GraphicalInterface
