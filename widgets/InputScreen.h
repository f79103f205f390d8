// The text dialog: a question, a text field, a requirements line and
// confirm and cancel buttons. Every change of the text is filtered by the
// input kind and checked against the length limits (counted in UTF-16
// units after trimming); while the text is not acceptable the requirements
// line says why and the confirm button is hidden. Set shows the dialog and
// pauses page moves; confirm hands the trimmed text to the callback, cancel
// hands it no text; both act at once (no cool-down) and only once per Set,
// then destroy the dialog (or hide it for reuse) and lift the pause. Main
// thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Object.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextField.h"
#include "shell/pages/BaseConfirmScreen.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "shell/utility/Delegate.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class InputScreen : public BaseConfirmScreen {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::InputScreen>();
  static constexpr float widgetAppearTime = 0.25f;

  enum class InputType { NORMAL = 0, USERNAME = 1, LEVELNAME = 2 };
  using KeyboardType = Platform::UI::TextField::KeyboardType;
  using LineType = Platform::UI::TextField::LineType;
  using ContentType = Platform::UI::TextField::ContentType;
  // The text on confirm; none on cancel.
  using TextAction = Delegate<const std::optional<std::string>&>;

  std::string ClassName() const override { return className; }

  // The dialog of the template "UIEssentialAssets/" + name, initialised and
  // visible; none when the template is missing or holds no InputScreen.
  static InputScreen* CreateInputScreen(std::string_view templateName, std::shared_ptr<UXData> uxData = nullptr);

  virtual void Set(const std::string& info, int minLength, int maxLength, bool allowCancel, TextAction onConfirm,
                   KeyboardType keyboardType, const std::string& start, InputType type, LineType lineType);
  virtual void Confirm();
  virtual void Cancel();
  // Whether the trimmed text is acceptable; otherwise `error` says why.
  virtual bool IsValidInput(std::string& error) const;
  // The field's text, white space trimmed at both ends.
  virtual std::string GetInputText() const;

  void SetDestroyOnClickDown(bool destroy) { destroyOnClickDown = destroy; }
  void SetInfoText(const std::string& info);
  // Filters the text by the input kind and shows whether it is acceptable.
  void OnInputChange();
  static Platform::UI::ColorBlock GetColorBlock();

  void SetActive(bool active) override;

  const std::string& StartValue() const { return startValue; }
  const std::string& DefaultErrorDisplayText() const { return defaultErrorDisplayText; }

  // --- Authored data ---
  Platform::Engine::Handle<Platform::UI::RectTransform> rootGraphics;
  Platform::Engine::Handle<ButtonInterface> confirmButton;
  Platform::Engine::Handle<ButtonInterface> cancelButton;
  Platform::Engine::Handle<Platform::UI::TextField> input;
  Platform::Engine::Handle<Platform::UI::Label> infoText;
  Platform::Engine::Handle<Platform::UI::Label> infoTextRixo;
  Platform::Engine::Handle<Platform::UI::Label> requirementsText;
  bool destroyOnClickDown = true;

protected:
  void OnInit() override;
  // The callback once per Set; then the dialog goes (or hides) and the
  // pause is lifted.
  void Answer(const std::optional<std::string>& text);
  void SetLimits(int minLength, int maxLength);
  // The field's value-changed event runs OnInputChange; bound once.
  void ListenToInput();
  // Opens the dialog for a new answer and pauses page moves.
  void Open(TextAction onConfirm);

  TextAction callbackConfirm;
  int minTextLength = 0;
  int maxTextLength = 50;
  std::string defaultErrorDisplayText;
  std::string startValue;
  InputType inputType = InputType::NORMAL;

private:
  bool listeningToInput = false;
};

}  // namespace TambleEngine::GraphicalInterface
