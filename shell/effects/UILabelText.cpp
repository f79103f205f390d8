/*
 * Forwards text reads and writes to a label through a handle that is tested on each call before it
 * is used.
 */
#include "shell/effects/UILabelText.h"

#include "platform/ui/Label.h"

namespace TambleEngine::GraphicalInterface {

UILabelText::UILabelText(Platform::UI::Label* initialLabel) : label(initialLabel) {}

std::string UILabelText::Text() const { return label ? label->Text() : std::string(); }

void UILabelText::SetText(const std::string& text) {
  if (label) label->SetText(text);
}

}  // namespace TambleEngine::GraphicalInterface
