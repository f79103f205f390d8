/*
 * Asks for a line or block of text and returns it, or nothing on cancel, through one callback. Set
 * configures the field, checks the start text and opens the dialog. Each later change goes through
 * OnInputChange, which cleans the text and lets IsValidInput, which a subclass may override,
 * decide whether the confirm button shows. Confirm and Cancel both end in Answer, which accepts
 * one answer per opening.
 */
#include "widgets/InputScreen.h"

#include <utility>

#include "foundation/Debug.h"
#include "platform/ui/Palette.h"
#include "widgets/DialogCreation.h"
#include "widgets/InnerWidgets.h"
#include "widgets/InputText.h"

namespace TambleEngine::GraphicalInterface {

using Platform::Engine::Handle;

InputScreen* InputScreen::CreateInputScreen(std::string_view templateName, std::shared_ptr<UXData> uxData) {
  return DialogCreation::Create<InputScreen>(templateName, std::move(uxData));
}

void InputScreen::OnInit() {
  BaseConfirmScreen::OnInit();
  // The problem is logged and setup goes on; the methods below test the widgets before using them.
  if (!rootGraphics || !infoText || !confirmButton) {
    Debug::LogError(std::string(InputScreen::className) + ": Had unassigned value.");
  }
  DialogCreation::BindAnswerButtons(*this, confirmButton.Get(), cancelButton.Get());
}

void InputScreen::SetInfoText(const std::string& info) {
  if (infoText) infoText->SetText(info);
  if (infoTextRixo) infoTextRixo->SetText(info);
}

// Both bounds are allowed: with 3 and 20, lengths 3 and 20 pass while 2 and 21 fail.
void InputScreen::SetLimits(int minLength, int maxLength) {
  minTextLength = minLength;
  maxTextLength = maxLength;
  defaultErrorDisplayText =
      "Must be between " + std::to_string(minLength) + " and " + std::to_string(maxLength) + " characters long";
}

void InputScreen::ListenToInput() {
  // A second Set must not add a second listener, or every edit would be checked twice.
  if (listeningToInput || !input) return;
  listeningToInput = true;
  input->OnValueChanged().Add([self = Handle<InputScreen>(this)](const std::string&) {
    if (self) self->OnInputChange();
  });
}

void InputScreen::Set(const std::string& info, int minLength, int maxLength, bool allowCancel, TextAction onConfirm,
                      KeyboardType keyboardType, const std::string& startText, InputType type, LineType lineType) {
  SetInfoText(info);
  startValue = startText;
  SetLimits(minLength, maxLength);
  ListenToInput();
  if (input) {
    input->SetKeyboardType(keyboardType);
    input->SetColors(GetColorBlock());
    if (type == InputType::NORMAL || type == InputType::USERNAME) {
      input->SetContentType(ContentType::Standard);
    } else {
      Debug::LogError(ClassName() + ": Invalid input type.");
    }
    input->SetLineType(lineType);
    input->SetCharacterLimit(maxLength);
    // Set without notifying, because inputType still holds the previous kind here; the check
    // follows once it is updated.
    input->SetTextWithoutNotify(startText);
  }
  inputType = type;
  // Comes before Open, because ShowWithEffect skips widgets whose own object is inactive. Checking
  // later would let the confirm button appear for an unacceptable start text.
  OnInputChange();
  if (cancelButton) cancelButton->SetActive(allowCancel);
  Open(std::move(onConfirm));
}

void InputScreen::Open(TextAction onConfirm) {
  ResetAnswer();
  SetActive(true);
  // The shown field has the keys, so typing reaches it without a click into it first.
  if (input) input->ActivateInputField();
  callbackConfirm = std::move(onConfirm);
  PauseUntilClosed();
}

void InputScreen::OnInputChange() {
  if (input) {
    std::string cleaned = input->Text();
    if (inputType == InputType::LEVELNAME) cleaned = InputText::KeepLevelNameCharacters(cleaned);
    if (inputType == InputType::USERNAME) cleaned = InputText::KeepUserNameCharacters(cleaned);
    // Raises the event (and so this check) once more only when it changed.
    input->SetText(cleaned);
  }
  std::string error;
  const bool valid = IsValidInput(error);
  if (requirementsText) {
    if (!valid) requirementsText->SetText(error);
    requirementsText->GetSceneObject().SetActive(!valid);
  }
  // Confirm does not check the text again, so hiding the button is what holds back an unacceptable
  // one.
  if (confirmButton) confirmButton->GetSceneObject().SetActive(valid);
}

bool InputScreen::IsValidInput(std::string& error) const {
  error.clear();
  const int length = InputText::Utf16Length(GetInputText());
  if (length >= minTextLength && length <= maxTextLength) return true;
  error = defaultErrorDisplayText;
  return false;
}

// Trimming applies to the checked and returned text, not to the field, so a player can type a
// space between two words without losing it.
std::string InputScreen::GetInputText() const { return input ? InputText::Trim(input->Text()) : std::string(); }

Platform::UI::ColorBlock InputScreen::GetColorBlock() {
  Platform::UI::ColorBlock colors;
  // A light paper shade where the caret or the pointer is: the dark ink stays readable on it.
  const Platform::UI::Color grey{0.5f, 0.5f, 0.5f, 1.0f};
  colors.normal = Platform::UI::Color::White();
  colors.highlighted = Platform::UI::Palette::PaperShade;
  colors.pressed = Platform::UI::Palette::PaperShade;
  colors.selected = Platform::UI::Palette::PaperShade;
  colors.disabled = grey;
  return colors;
}

void InputScreen::Confirm() { Answer(GetInputText()); }

void InputScreen::Cancel() { Answer(std::nullopt); }

void InputScreen::Answer(const std::optional<std::string>& text) {
  // No cool-down here, so two presses in one frame must not answer twice.
  if (!TakeAnswer()) return;
  // The copy stays valid if the callback opens this dialog again and replaces the member.
  const TextAction onConfirm = callbackConfirm;
  onConfirm(text);
  EndWithoutFade(destroyOnClickDown);
}

void InputScreen::SetActive(bool active) {
  BaseConfirmScreen::SetActive(active);
  // The state is read back after the base call, so the effects start only if the dialog did become
  // active.
  if (active && GetActiveState()) InnerWidgets::ShowWithEffect(*this, widgetAppearTime);
}

}  // namespace TambleEngine::GraphicalInterface
