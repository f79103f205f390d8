// The text field with scripted typing: editing at the caret, focus and the
// end of editing, content types and the character limit, markup shown as
// written, the placeholder and scrolling a long text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Label.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextField.h"
#include "support/UIFixture.h"

namespace {

using namespace Platform::UI;
using UITest::UIFixture;

class TextFieldTest : public UIFixture {
protected:
  void SetUp() override {
    UIFixture::SetUp();
    ASSERT_TRUE(Label::Fonts().Available());
    system_ = &MakeEventSystem();
    canvas_ = &MakeCanvas("Canvas");
    field_ = &Controls::CreateTextField(canvas_->GetSceneObject(), "Name", "Your name");
    RectTransform::Of(field_->GetSceneObject()).Place({0, 0}, {0, 0}, {100, 100}, {400, 64});
    field_->OnValueChanged().Add([this](const std::string& text) { changes_.push_back(text); });
    field_->OnEndEdit().Add([this](const std::string& text) { ended_.push_back(text); });
    field_->OnSubmit().Add([this](const std::string& text) { submitted_.push_back(text); });
  }

  void Focus() {
    Click({480, 132});  // right end of the field: the caret goes after the text
    ASSERT_TRUE(field_->IsFocused());
  }

  void Type(const std::string& text) {
    ScriptedInput::Type(text);
    Step();
  }
  void Press(Key key) {
    ScriptedInput::PressKey(key);
    Step(2);
  }

  EventSystem* system_ = nullptr;
  Canvas* canvas_ = nullptr;
  TextField* field_ = nullptr;
  std::vector<std::string> changes_, ended_, submitted_;
};

TEST_F(TextFieldTest, TypingEditsAtTheCaret) {
  Type("ignored");  // not focused yet
  EXPECT_EQ(field_->Text(), "");
  Focus();
  EXPECT_EQ(system_->CurrentSelectedGameObject(), &field_->GetSceneObject());
  Type("helo");
  EXPECT_EQ(field_->Text(), "helo");
  EXPECT_EQ(field_->CaretPosition(), 4);
  Press(Key::Left);
  Type("l");
  EXPECT_EQ(field_->Text(), "hello");
  Press(Key::Home);
  Press(Key::Delete);
  Type("J");
  EXPECT_EQ(field_->Text(), "Jello");
  Press(Key::End);
  Press(Key::Backspace);
  EXPECT_EQ(field_->Text(), "Jell");
  Press(Key::Right);  // already at the end
  EXPECT_EQ(field_->CaretPosition(), 4);
  EXPECT_EQ(changes_, (std::vector<std::string>{"helo", "hello", "ello", "Jello", "Jell"}));
}

TEST_F(TextFieldTest, AMultiLineFieldThatKeepsNewLinesStartsOneOnReturnAndTheOthersDropThem) {
  field_->SetLineType(TextField::LineType::MultiLineNewline);
  Focus();
  Type("Once");
  Press(Key::Return);
  Type("upon");
  EXPECT_TRUE(field_->IsFocused());
  EXPECT_EQ(field_->Text(), "Once\nupon");
  EXPECT_TRUE(submitted_.empty());
  field_->SetLineType(TextField::LineType::MultiLineSubmit);
  EXPECT_EQ(field_->Text(), "Onceupon");
  field_->SetText("a\nb");
  EXPECT_EQ(field_->Text(), "ab");
  Press(Key::Return);
  EXPECT_EQ(submitted_, (std::vector<std::string>{"ab"}));
}

TEST_F(TextFieldTest, AMultiLineFieldScrollsByTheCaretsLineAndPutsTheCaretOnIt) {
  field_->SetLineType(TextField::LineType::MultiLineNewline);
  field_->TextComponent()->SetAlignment(HorizontalAlignment::Left, VerticalAlignment::Top);
  RectTransform::Of(field_->GetSceneObject()).Place({0, 0}, {0, 0}, {100, 100}, {400, 300});
  Focus();
  // Six short lines, together far longer than the field is wide.
  const std::string line(10, 'w');
  Type(line + "\n" + line + "\n" + line + "\n" + line + "\n" + line + "\n" + line);
  RectTransform& text = field_->TextComponent()->GetRectTransform();
  EXPECT_EQ(text.AnchoredPosition().x, 0);
  auto* caret = field_->TextComponent()->GetSceneObject().FindChild("Caret");
  ASSERT_NE(caret, nullptr);
  const float lastLineY = RectTransform::Of(*caret).AnchoredPosition().y;
  const float lastLineX = RectTransform::Of(*caret).AnchoredPosition().x;
  for (int i = 0; i < 5 * 11; ++i) Press(Key::Left);
  EXPECT_EQ(field_->CaretPosition(), static_cast<int>(line.size()));
  // At the end of the first line: as far right, higher up.
  EXPECT_FLOAT_EQ(RectTransform::Of(*caret).AnchoredPosition().x, lastLineX);
  EXPECT_GT(RectTransform::Of(*caret).AnchoredPosition().y, lastLineY + 4 * field_->TextComponent()->LineHeight());
  // A press on the third line, three letters in, puts the caret there.
  Label& label = *field_->TextComponent();
  const Vector2 leftMiddle{text.Position().x, text.Position().y};
  Click({leftMiddle.x + label.MeasureWidth("www"), leftMiddle.y + text.Size().y / 2 - 2.5f * label.LineHeight()});
  EXPECT_EQ(field_->CaretPosition(), 2 * 11 + 3);
  // One long line still scrolls to keep the caret at its end in view.
  Press(Key::End);
  Type("\n" + std::string(60, 'w'));
  EXPECT_LT(text.AnchoredPosition().x, -100);
}

TEST_F(TextFieldTest, ReturnSubmitsEscapeRestoresAndAPressElsewhereEnds) {
  field_->SetText("Ann");
  changes_.clear();
  Focus();
  Type("a");
  Press(Key::Return);
  EXPECT_FALSE(field_->IsFocused());
  EXPECT_EQ(submitted_, (std::vector<std::string>{"Anna"}));
  EXPECT_EQ(ended_, (std::vector<std::string>{"Anna"}));
  EXPECT_EQ(system_->CurrentSelectedGameObject(), nullptr);
  Type("x");  // no longer editing
  EXPECT_EQ(field_->Text(), "Anna");

  Focus();
  Type("bel");
  Press(Key::Escape);
  EXPECT_EQ(field_->Text(), "Anna");
  EXPECT_EQ(ended_.size(), 2u);

  Focus();
  Type("!");
  Click({700, 500});  // on nothing
  EXPECT_FALSE(field_->IsFocused());
  EXPECT_EQ(ended_.back(), "Anna!");
  EXPECT_EQ(ended_.size(), 3u);
  EXPECT_EQ(submitted_.size(), 1u);
}

TEST_F(TextFieldTest, ContentTypesAndTheLimitFilterWhatGoesIn) {
  struct Case {
    TextField::ContentType type;
    int limit;
    const char* typed;
    const char* result;
  };
  const Case cases[] = {
      {TextField::ContentType::Standard, 0, "Hi there!", "Hi there!"},
      {TextField::ContentType::Standard, 5, "abcdefg", "abcde"},
      {TextField::ContentType::Standard, 3, "äöüß", "äöü"},  // characters, not bytes
      {TextField::ContentType::Standard, 0, "a\nb\tc\x7f", "abc"},
      {TextField::ContentType::IntegerNumber, 0, "-12a3-", "-123"},
      {TextField::ContentType::DecimalNumber, 0, "3.1.4x", "3.14"},
      {TextField::ContentType::Alphanumeric, 0, "a b_c9é", "abc9"},
      {TextField::ContentType::Password, 0, "s3cr3t", "s3cr3t"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    field_->SetText("");
    field_->SetContentType(c.type);
    field_->SetCharacterLimit(c.limit);
    if (!field_->IsFocused()) Focus();
    Type(c.typed);
    EXPECT_EQ(field_->Text(), c.result);
  }
  // A password shows one star per character.
  EXPECT_EQ(field_->TextComponent()->Text(), "******");
  // Nothing goes in before a leading minus.
  field_->SetContentType(TextField::ContentType::IntegerNumber);
  field_->SetText("-5");
  field_->SetCaretPosition(0);
  Type("7");
  EXPECT_EQ(field_->Text(), "-5");
  // Text set by code is filtered the same way.
  field_->SetText("12x3");
  EXPECT_EQ(field_->Text(), "123");
}

TEST_F(TextFieldTest, TextShowsAsWrittenNotAsMarkup) {
  Focus();
  Type("<b>bold</b> <color=red>");
  Label& label = *field_->TextComponent();
  EXPECT_EQ(field_->Text(), "<b>bold</b> <color=red>");
  EXPECT_EQ(RichText::PlainText(label.Text()), "<b>bold</b> <color=red>");
  const auto runs = RichText::Parse(label.Text());
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_FALSE(runs[0].style.bold);
}

TEST_F(TextFieldTest, PlaceholderCaretPlacementAndScrolling) {
  Graphic& placeholder = *field_->Placeholder();
  EXPECT_TRUE(placeholder.Enabled());
  Focus();
  Type("abcdef");
  EXPECT_FALSE(placeholder.Enabled());

  // A press at the left edge puts the caret before the text.
  Click({117, 132});
  EXPECT_EQ(field_->CaretPosition(), 0);

  // A long text moves left so the caret at its end stays in the text area.
  Press(Key::End);
  Type(std::string(60, 'w'));
  RectTransform& text = field_->TextComponent()->GetRectTransform();
  EXPECT_LT(text.AnchoredPosition().x, -100);
  Press(Key::Home);
  EXPECT_EQ(text.AnchoredPosition().x, 0);

  // The caret blinks while editing and is gone afterwards.
  auto* caret = field_->TextComponent()->GetSceneObject().FindChild("Caret");
  ASSERT_NE(caret, nullptr);
  auto* caretImage = caret->GetComponent<Image>();
  bool shown = false, hidden = false;
  for (int i = 0; i < 70; ++i) {
    Step();
    (caretImage->Enabled() ? shown : hidden) = true;
  }
  EXPECT_TRUE(shown && hidden);
  field_->DeactivateInputField();
  Step();
  EXPECT_FALSE(caretImage->Enabled());
}

}  // namespace
