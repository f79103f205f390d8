// What the label effects need of a text label (the plain or the rich-text
// label on the effect's object): its text, read and written. The UI layer's
// label components implement it.
#pragma once

#include <string>

namespace TambleEngine::GraphicalInterface {

class EffectTextLabel {
public:
  virtual ~EffectTextLabel() = default;
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;
};

}  // namespace TambleEngine::GraphicalInterface
