/*
 * Edits code points in chars_ and keeps text_ as their UTF-8 copy for callers and listeners. Text
 * set from code goes through Assign and typed text through Update and Insert; both filter with
 * Allows. UpdateDisplay then fills the label, scrolls it and places the caret. Focus and selection
 * in the event system are kept in step, and focused_ changes before the selection does, so that a
 * select or deselect callback coming back returns early.
 */
#include "platform/ui/TextField.h"

#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/internal/Utf8.h"

#include <algorithm>
#include <cmath>

namespace Platform::UI {
namespace {

constexpr float kCaretWidth = 2.0f;
constexpr float kCaretMargin = 2.0f;  // room kept right of the caret

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

// Control characters never enter a one-line field.
bool IsPrintable(char32_t c) { return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && c != 0x2028 && c != 0x2029; }

}  // namespace

// The answer depends on the text already there: "5" takes a minus at position 0 but not at 1, and
// "1.5" takes no second point. A lone "-" passes, so a number field's text need not parse.
bool TextField::Accepts(ContentType type, const std::u32string& text, std::size_t position, char32_t c) {
  if (!IsPrintable(c)) return false;
  const bool startsWithMinus = !text.empty() && text.front() == U'-';
  switch (type) {
    case ContentType::Standard:
    case ContentType::Password: return true;
    case ContentType::Alphanumeric: return IsDigit(c) || IsAsciiLetter(c);
    case ContentType::IntegerNumber:
    case ContentType::DecimalNumber:
      // Nothing goes before a leading minus.
      if (position == 0 && startsWithMinus) return false;
      if (IsDigit(c)) return true;
      if (c == U'-') return position == 0 && !startsWithMinus;
      if (c == U'.' && type == ContentType::DecimalNumber) return text.find(U'.') == std::u32string::npos;
      return false;
  }
  return false;
}

void TextField::SetText(std::string_view text) { Assign(internal::DecodeUtf8(text), true); }

void TextField::SetTextWithoutNotify(std::string_view text) { Assign(internal::DecodeUtf8(text), false); }

// Filters from empty, judging each character against those already accepted, so a decimal field
// turns "1.2.3" into "1.23". The text comes by value, which lets the setters pass chars_ itself to
// filter it again after a rule changes.
void TextField::Assign(std::u32string chars, bool notify) {
  std::u32string accepted;
  for (char32_t c : chars) {
    if (characterLimit_ > 0 && static_cast<int>(accepted.size()) >= characterLimit_) break;
    if (Allows(accepted, accepted.size(), c)) accepted.push_back(c);
  }
  // Compared after filtering, so a text that comes out the same notifies no one, and a listener
  // that sets the current text again starts no loop.
  const bool changed = accepted != chars_;
  chars_ = std::move(accepted);
  text_ = internal::EncodeUtf8(chars_);
  caret_ = std::clamp(caret_, 0, static_cast<int>(chars_.size()));
  UpdateDisplay();
  if (changed && notify) onValueChanged_.Notify(text_);
}

void TextField::SetTextComponent(Label* label) {
  textComponent_ = label;
  if (label) label->SetWordWrap(false);
  UpdateDisplay();
}

void TextField::SetPlaceholder(Graphic* placeholder) {
  placeholder_ = placeholder;
  UpdateDisplay();
}

void TextField::SetCharacterLimit(int limit) {
  characterLimit_ = std::max(0, limit);
  Assign(chars_, true);
}

void TextField::SetContentType(ContentType type) {
  contentType_ = type;
  Assign(chars_, true);
}

void TextField::SetLineType(LineType type) {
  lineType_ = type;
  Assign(chars_, true);
}

bool TextField::Allows(const std::u32string& text, std::size_t position, char32_t c) const {
  // Decided here, since Accepts refuses a newline as a control character.
  if (c == U'\n') return lineType_ == LineType::MultiLineNewline;
  return Accepts(contentType_, text, position, c);
}

void TextField::SetCaretPosition(int position) {
  caret_ = std::clamp(position, 0, static_cast<int>(chars_.size()));
  blinkStart_ = Engine::Clock::UnscaledTime();
  UpdateDisplay();
}

void TextField::ActivateInputField() {
  if (focused_ || !IsActiveAndEnabled() || !IsInteractable()) return;
  focused_ = true;
  // What Escape goes back to; the guard above keeps a second activation during the same edit from
  // overwriting it.
  original_ = chars_;
  caret_ = static_cast<int>(chars_.size());
  blinkStart_ = Engine::Clock::UnscaledTime();
  EventSystem* system = EventSystem::Current();
  if (system && system->CurrentSelectedGameObject() != &GetSceneObject()) system->SetSelectedGameObject(&GetSceneObject());
  UpdateDisplay();
}

void TextField::DeactivateInputField() {
  if (!focused_) return;
  focused_ = false;
  UpdateDisplay();
  EventSystem* system = EventSystem::Current();
  if (system && system->CurrentSelectedGameObject() == &GetSceneObject()) system->SetSelectedGameObject(nullptr);
  onEndEdit_.Notify(text_);
}

void TextField::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (eventData.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
  ActivateInputField();
  // Activation leaves the caret at the end of the text, so the pressed position has to be set
  // after it.
  SetCaretPosition(CaretFromScreen(eventData.position));
}

void TextField::OnSelect(BaseEventData& eventData) {
  Selectable::OnSelect(eventData);
  ActivateInputField();
}

void TextField::OnDeselect(BaseEventData& eventData) {
  Selectable::OnDeselect(eventData);
  DeactivateInputField();
}

void TextField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void TextField::Insert(std::string_view utf8) {
  bool any = false;
  for (char32_t c : internal::DecodeUtf8(utf8)) {
    // Checked for each character, so an insertion is cut where the limit falls: with limit 5,
    // "xyz" put in after the "a" of "abcd" gives "axbcd".
    if (characterLimit_ > 0 && static_cast<int>(chars_.size()) >= characterLimit_) break;
    const auto at = static_cast<std::size_t>(caret_);
    if (!Allows(chars_, at, c)) continue;
    chars_.insert(chars_.begin() + static_cast<std::ptrdiff_t>(at), c);
    ++caret_;
    any = true;
  }
  if (any) Changed();
}

void TextField::Changed() {
  text_ = internal::EncodeUtf8(chars_);
  blinkStart_ = Engine::Clock::UnscaledTime();
  UpdateDisplay();
  onValueChanged_.Notify(text_);
}

void TextField::Update() {
  if (!focused_) return;
  for (const KeyboardEvent& event : Input::KeyboardEvents()) {
    // A listener or an earlier key can end the edit midway; the events left in the list are then
    // ignored.
    if (!focused_) break;
    const int size = static_cast<int>(chars_.size());
    switch (event.key) {
      case Key::None: Insert(event.text); break;
      case Key::Backspace:
        if (caret_ > 0) {
          chars_.erase(static_cast<std::size_t>(--caret_), 1);
          Changed();
        }
        break;
      case Key::Delete:
        if (caret_ < size) {
          chars_.erase(static_cast<std::size_t>(caret_), 1);
          Changed();
        }
        break;
      case Key::Left: SetCaretPosition(caret_ - 1); break;
      case Key::Right: SetCaretPosition(caret_ + 1); break;
      case Key::Home: SetCaretPosition(0); break;
      case Key::End: SetCaretPosition(size); break;
      case Key::Return:
      case Key::KeypadEnter:
        if (lineType_ == LineType::MultiLineNewline) {
          Insert("\n");
          break;
        }
        onSubmit_.Notify(text_);
        DeactivateInputField();
        break;
      case Key::Escape:
        if (chars_ != original_) {
          chars_ = original_;
          caret_ = std::min(caret_, static_cast<int>(chars_.size()));
          Changed();
        }
        DeactivateInputField();
        break;
      default: break;
    }
  }
}

void TextField::LateUpdate() {
  Selectable::LateUpdate();
  UpdateCaret();
}

std::string TextField::Displayed(std::size_t count) const { return Displayed(0, count); }

std::string TextField::Displayed(std::size_t begin, std::size_t end) const {
  end = std::min(end, chars_.size());
  begin = std::min(begin, end);
  // One star per code point keeps positions in chars_ and in the shown text in step, so the caret
  // can be measured on the stars.
  if (contentType_ == ContentType::Password) return std::string(end - begin, '*');
  return internal::EncodeUtf8(std::u32string_view(chars_).substr(begin, end - begin));
}

int TextField::CaretFromScreen(Vector2 screen) {
  Label* label = textComponent_.Get();
  if (!label) return static_cast<int>(chars_.size());
  Vector2 local;
  if (!label->GetRectTransform().ScreenPointToLocalPoint(screen, local)) return caret_;
  const Rect area = label->GetRectTransform().GetRect();
  const float x = local.x - area.x;
  // In text that runs down from the top, the press picks its line first.
  std::size_t lineStart = 0;
  std::size_t lineEnd = chars_.size();
  if (lineType_ == LineType::MultiLineNewline && label->Vertical() == VerticalAlignment::Top) {
    const float lineHeight = label->LineHeight() * label->LineSpacing();
    // Rows count down from the top: top 50, rows 20 high and a press at 15 give 35 / 20, row 1. A
    // press above the text gets the first line; one below runs out of newlines and gets the last.
    int line = lineHeight > 0 ? static_cast<int>(std::floor((area.Max().y - local.y) / lineHeight)) : 0;
    for (std::size_t i = 0; i < chars_.size(); ++i) {
      if (chars_[i] != U'\n') continue;
      if (line-- <= 0) {
        lineEnd = i;
        break;
      }
      lineStart = i + 1;
    }
  }
  int best = static_cast<int>(lineStart);
  float bestDistance = INFINITY;
  // Tries each gap between characters and takes the nearest, the earlier one on a tie. With
  // letters 10 wide, x = 14 picks gap 1 and x = 16 gap 2.
  for (std::size_t i = lineStart; i <= lineEnd; ++i) {
    const float distance = std::fabs(label->MeasureWidth(Displayed(lineStart, i)) - x);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int>(i);
    }
  }
  return best;
}

void TextField::UpdateDisplay() {
  if (Graphic* placeholder = placeholder_.Get()) placeholder->SetEnabled(chars_.empty());
  Label* label = textComponent_.Get();
  if (!label) return;
  const std::string shown = Displayed(chars_.size());
  label->SetText(label->RichTextEnabled() ? RichText::Escape(shown) : shown);

  RectTransform& rect = label->GetRectTransform();
  const RectTransform* area = rect.Parent();
  if (!area) return;
  // The label spans the text; the field moves it so the caret stays in view.
  // A field that keeps new lines is as wide as its widest line and follows
  // the caret along its own line: measured as one row, a few lines of text
  // would scroll their starts out of view.
  const float areaWidth = area->Size().x;
  const auto caretAt = static_cast<std::size_t>(caret_);
  float textWidth = 0;
  float caretX = 0;
  int caretLine = 0;
  if (lineType_ == LineType::MultiLineNewline) {
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i <= chars_.size(); ++i) {
      // Measured before the newline test, so a caret in front of a newline sits at the end of that
      // line. In "ab\ncd" with the caret at 4, the newline at 2 makes caretLine 1 and lineStart 3,
      // and caretX is the width of "c".
      if (i == caretAt) caretX = label->MeasureWidth(Displayed(lineStart, i));
      if (i < chars_.size() && chars_[i] != U'\n') continue;
      textWidth = std::max(textWidth, label->MeasureWidth(Displayed(lineStart, i)));
      if (i < caretAt) ++caretLine;
      lineStart = i + 1;
    }
  } else {
    textWidth = label->MeasureWidth(shown);
    caretX = label->MeasureWidth(Displayed(caretAt));
  }
  textWidth += kCaretMargin;
  // Anchored to the parent's left edge and stretched over its height, so the x of the size delta
  // is the label's real width and -scroll_ alone shifts it.
  rect.SetAnchors({0, 0}, {0, 1});
  rect.SetPivot({0, 0.5f});
  rect.SetSizeDelta({std::max(areaWidth, textWidth), rect.SizeDelta().y});
  // Scrolls no further than needed: in an area 100 wide with the caret at 130, scroll_ becomes 32
  // and the caret shows at 98, leaving room for its width. The clamp takes back scroll that a
  // shortened text no longer needs.
  if (caretX - scroll_ > areaWidth - kCaretMargin) scroll_ = caretX - areaWidth + kCaretMargin;
  if (caretX < scroll_) scroll_ = caretX;
  scroll_ = std::clamp(scroll_, 0.0f, std::max(0.0f, textWidth - areaWidth));
  rect.SetAnchoredPosition({-scroll_, rect.AnchoredPosition().y});
  if (focused_) {
    RectTransform& caret = Caret().GetRectTransform();
    // On its line when the text runs down from the top.
    const float lineHeight = label->LineHeight();
    const float caretY =
        label->Vertical() == VerticalAlignment::Top && lineType_ == LineType::MultiLineNewline
            ? rect.Size().y / 2 - (static_cast<float>(caretLine) + 0.5f) * lineHeight * label->LineSpacing()
            : 0.0f;
    caret.Place({0, 0.5f}, {0.5f, 0.5f}, {caretX, caretY}, {kCaretWidth, lineHeight});
  }
  UpdateCaret();
}

void TextField::UpdateCaret() {
  Image* caret = caretImage_.Get();
  if (!caret) return;
  const double phase = std::fmod(Engine::Clock::UnscaledTime() - blinkStart_, kCaretBlinkPeriod);
  caret->SetEnabled(focused_ && phase < kCaretBlinkPeriod / 2);
}

// Built on first use, as a child of the label so that it scrolls along with the text. The label
// must be set, which UpdateDisplay has tested before it calls this.
Image& TextField::Caret() {
  if (Image* existing = caretImage_.Get()) return *existing;
  Label& label = *textComponent_;
  RectTransform& rect = RectTransform::CreateObject("Caret", &label.GetSceneObject());
  Image& caret = rect.GetSceneObject().AddComponent<Image>();
  caret.SetColor(label.GetColor());
  caret.SetRaycastTarget(false);
  caretImage_ = &caret;
  return caret;
}

}  // namespace Platform::UI
