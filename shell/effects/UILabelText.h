// The text of a UI layer label (plain or rich text) as the label effects see
// it. The label may go before the effect: its text then reads as empty and
// writes go nowhere.
#pragma once

#include <string>

#include "platform/engine/Object.h"
#include "shell/effects/EffectTextLabel.h"

namespace Platform::UI {
class Label;
}

namespace TambleEngine::GraphicalInterface {

class UILabelText final : public EffectTextLabel {
public:
  explicit UILabelText(Platform::UI::Label* label = nullptr);

  std::string Text() const override;
  void SetText(const std::string& text) override;
  bool HasLabel() const { return static_cast<bool>(label); }

private:
  Platform::Engine::Handle<Platform::UI::Label> label;
};

}  // namespace TambleEngine::GraphicalInterface
