/*
 * Shows one script variable as a card and lets callers edit a private copy of it. Set takes the
 * copy and the data, the value setters change only that copy, and both end in UpdateUI, which
 * rebuilds the texts and colours from the current state. The source variable is never written
 * here, so a caller that wants the edited value has to fetch the copy through Get. The tags in the
 * variable data decide how a number is written.
 */
#include "widgets/InputVariableInterface.h"

#include <cstdio>
#include <utility>

#include "foundation/Debug.h"
#include "widgets/VariableManager.h"

namespace TambleEngine::GraphicalInterface {
namespace {

std::string Format(float value, bool whole) {
  // Large enough for any finite float: the biggest has 39 digits, which with sign, point and one
  // decimal makes 42 characters.
  char text[64];
  // "F0", else "#0.0": one decimal, at least one digit before the point.
  std::snprintf(text, sizeof text, whole ? "%.0f" : "%.1f", static_cast<double>(value));
  std::string out = text;
  // Small negative values round to a negative zero: -0.3 as a whole number prints "-0" and -0.04
  // prints "-0.0". The sign is removed so the card shows plain zero.
  if (out == "-0" || out == "-0.0") out.erase(0, 1);
  return out;
}

}  // namespace

void InputVariableInterface::Set(std::shared_ptr<const Shelf::ScriptVariableView> scriptVariable,
                                 std::shared_ptr<const Shelf::VariableDataView> data, Action helpButtonAction, Action,
                                 Action) {
  sourceVariable = std::move(scriptVariable);
  // The edits go to this copy. Without a source there is none, and the value setters then do
  // nothing.
  localScriptVariable = sourceVariable ? sourceVariable->Copy() : nullptr;
  variableData = std::move(data);
  helpAction = std::move(helpButtonAction);
  if (ButtonInterface* help = helpButton.Get()) {
    // The help button is visible only when there is an action to run.
    help->SetActive(static_cast<bool>(helpAction));
    // The click handler holds a handle and tests it when clicked, so it does not rely on the card
    // still being there. It reads helpAction at that moment and so runs the latest one.
    const Platform::Engine::Handle<InputVariableInterface> self(this);
    help->SetOnClick([self] {
      if (self) self->helpAction();
    });
  }
  UpdateUI();
}

void InputVariableInterface::SetNumberValue(float value) {
  if (!localScriptVariable) return;
  localScriptVariable->SetNumber(value);
  UpdateUI();
}

void InputVariableInterface::SetTextValue(const std::string& value) {
  if (!localScriptVariable) return;
  localScriptVariable->SetText(value);
  UpdateUI();
}

void InputVariableInterface::SetOnOffValue(bool value) {
  if (!localScriptVariable) return;
  localScriptVariable->SetOnOff(value);
  UpdateUI();
}

std::string InputVariableInterface::DisplayName() const {
  if (variableData && !variableData->CustomName().empty()) return variableData->CustomName();
  return sourceVariable ? sourceVariable->GetName() : std::string();
}

void InputVariableInterface::SetColor(Platform::UI::Color color) {
  // A plain card without colour graphics of its own shows the colour in its picture.
  if (colorChangeGraphics.empty()) {
    if (displayRawImage) displayRawImage->SetColor(color);
    if (displayImage) displayImage->SetColor(color);
  }
  for (const auto& graphic : colorChangeGraphics) {
    if (graphic) graphic->SetColor(color);
  }
}

void InputVariableInterface::UpdateUI() {
  const std::string name = DisplayName() + ":";
  SetActiveGraphics(GraphicType::NORMAL, false);
  // Falls back to the source when there is no copy. With neither, the switch takes the Other
  // branch, which logs an error and leaves the value empty.
  const VariableView* shown = localScriptVariable ? localScriptVariable.get() : sourceVariable.get();
  valueText.clear();
  // The plain card's one line has no room for the letter's size.
  std::string plainValue;
  switch (shown ? shown->Kind() : VariableView::ValueKind::Other) {
    case VariableView::ValueKind::Number:
      if (HasTag(channelTag)) {
        // A copy is normalised: showing the entry changes nothing.
        float channel = shown->Number();
        std::string letter;
        Platform::Render::Color color;
        // Fills in the letter and its colour from the channel number; the number is passed as a
        // local variable because the call may change it.
        Editor::VariableManager::HandleChannelABC(channel, letter, color);
        valueText = "<size=50><b>" + letter + "</b></size>";
        plainValue = "<b>" + letter + "</b>";
        SetColor({color.r, color.g, color.b, color.a});
      } else {
        valueText = Format(shown->Number(), HasTag(clampToIntTag));
      }
      break;
    case VariableView::ValueKind::Text: valueText = shown->Text(); break;
    case VariableView::ValueKind::OnOff:
      SetColor(shown->OnOff() ? onColor : offColor);
      valueText = shown->OnOff() ? "On" : "Off";
      break;
    case VariableView::ValueKind::Other:
      Debug::LogError(std::string(className) + ": Unsupported variable type.");
      break;
  }
  // With a name label, name and value go to separate labels. Without one, the button's own text
  // carries both, such as "Speed: 3.0", or just "Speed" without the colon when the value is empty.
  if (variableNameText) {
    variableNameText->SetText(name);
  } else {
    // A plain card: one line with both.
    if (plainValue.empty()) plainValue = valueText;
    ButtonInterface::SetText(plainValue.empty() ? DisplayName() : name + " " + plainValue);
  }
  for (const auto& text : valueTexts) {
    if (text) text->SetText(valueText);
  }
}

// Switches the old type's node off before the new one on, so at most one of the two stays visible.
// Types without a node are skipped, yet the current type still changes. With absolute set, the
// switch is carried out even when the type is already current.
void InputVariableInterface::SetActiveGraphics(GraphicType type, bool absolute) {
  if (type == currGraphicType && !absolute) return;
  if (const auto current = graphicDict.find(currGraphicType); current != graphicDict.end() && current->second) {
    current->second->SetActive(false);
  }
  if (const auto wanted = graphicDict.find(type); wanted != graphicDict.end() && wanted->second) {
    wanted->second->SetActive(true);
  }
  currGraphicType = type;
}

void InputVariableInterface::OnInit() {
  ButtonInterface::OnInit();
  // Every node is hidden first, whatever state it was authored in. The call after the loop must be
  // absolute: the current type already starts as NORMAL, so a plain call would return early and
  // leave that node hidden.
  for (const auto& [type, node] : graphicDict) {
    if (node) node->SetActive(false);
  }
  SetActiveGraphics(GraphicType::NORMAL, true);
}

}  // namespace TambleEngine::GraphicalInterface
