// The toolkit text field, one line unless asked for more: a press focuses it and puts the caret
// at the pointer; typed text goes in at the caret, filtered by the content
// type and held to the character limit; Backspace, Delete, the arrows, Home
// and End edit and move; Return submits and ends editing (in a multi-line
// field that keeps new lines it starts a new line instead); Escape restores
// the text it had when editing began; a press elsewhere ends editing.
//
// The label shows the text as written, never as markup: a player's "<b>"
// stays "<b>". A text longer than the field scrolls so the caret stays in
// view; the label's rectangle is managed by the field for that (its parent,
// the text area, should clip with a RectMask2D).
#pragma once

#include "platform/engine/Object.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/ListenerList.h"
#include "platform/ui/Selectable.h"

#include <string>

namespace Platform::UI {

class Label;
class Image;

class TextField : public Selectable {
public:
  enum class ContentType { Standard, Alphanumeric, IntegerNumber, DecimalNumber, Password };
  enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };
  // The on-screen keyboard a touch device shows for the field; kept for
  // callers, as desktops type on their own keyboard.
  enum class KeyboardType {
    Default,
    ASCIICapable,
    NumbersAndPunctuation,
    URL,
    NumberPad,
    PhonePad,
    NamePhonePad,
    EmailAddress,
    Social,
    Search
  };
  static constexpr double kCaretBlinkPeriod = 1.0;  // seconds; shown the first half

  const std::string& Text() const { return text_; }
  void SetText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text);

  Label* TextComponent() const { return textComponent_.Get(); }
  void SetTextComponent(Label* label);
  Graphic* Placeholder() const { return placeholder_.Get(); }
  void SetPlaceholder(Graphic* placeholder);
  // Characters (code points) at most; 0 for no limit.
  int CharacterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);
  ContentType GetContentType() const { return contentType_; }
  void SetContentType(ContentType type);
  // Switching to a kind without new lines removes those the text has.
  LineType GetLineType() const { return lineType_; }
  void SetLineType(LineType type);
  KeyboardType GetKeyboardType() const { return keyboardType_; }
  void SetKeyboardType(KeyboardType type) { keyboardType_ = type; }

  bool IsFocused() const { return focused_; }
  // In characters from the start.
  int CaretPosition() const { return caret_; }
  void SetCaretPosition(int position);
  void ActivateInputField();
  void DeactivateInputField();

  // Each edit; editing ended (with the final text); Return pressed.
  ListenerList<const std::string&>& OnValueChanged() { return onValueChanged_; }
  ListenerList<const std::string&>& OnEndEdit() { return onEndEdit_; }
  ListenerList<const std::string&>& OnSubmit() { return onSubmit_; }

  // Whether `c` may go in at `position` of `text` for this content type.
  static bool Accepts(ContentType type, const std::u32string& text, std::size_t position, char32_t c);

  void OnPointerDown(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;

protected:
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;

private:
  void Assign(std::u32string chars, bool notify);
  bool Allows(const std::u32string& text, std::size_t position, char32_t c) const;
  void Insert(std::string_view utf8);
  void Changed();
  std::string Displayed(std::size_t count) const;
  // The characters from begin to end as shown.
  std::string Displayed(std::size_t begin, std::size_t end) const;
  int CaretFromScreen(Vector2 screen);
  void UpdateDisplay();
  void UpdateCaret();
  Image& Caret();

  std::u32string chars_;
  std::string text_;
  std::u32string original_;
  Engine::Handle<Label> textComponent_;
  Engine::Handle<Graphic> placeholder_;
  Engine::Handle<Image> caretImage_;
  int characterLimit_ = 0;
  ContentType contentType_ = ContentType::Standard;
  LineType lineType_ = LineType::SingleLine;
  KeyboardType keyboardType_ = KeyboardType::Default;
  bool focused_ = false;
  int caret_ = 0;
  float scroll_ = 0.0f;
  double blinkStart_ = 0.0;
  ListenerList<const std::string&> onValueChanged_;
  ListenerList<const std::string&> onEndEdit_;
  ListenerList<const std::string&> onSubmit_;
};

}  // namespace Platform::UI
