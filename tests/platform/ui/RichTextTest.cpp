/*
 * Runs markup through the rich text parser and compares the styled runs it returns with tables of
 * expected ones, then covers colour values, escaping and tag removal. Runs are compared as a whole
 * list, so text, style and the way the text is split must all agree. Markup that isn't a valid tag
 * is expected back as literal text, joined to its neighbours of the same style. The escaping tests
 * feed Escape's result back into Parse, which ties the two together without fixing what escaped
 * text looks like.
 */
#include "platform/ui/RichText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Platform::UI::Color;
using Platform::UI::RichText;
using Platform::UI::TextRun;
using Platform::UI::TextSize;
using Platform::UI::TextStyle;

namespace {

TextStyle Bold() {
  TextStyle style;
  style.bold = true;
  return style;
}

TextStyle Colored(Color color, bool bold = false) {
  TextStyle style;
  style.bold = bold;
  style.color = color;
  return style;
}

struct ParseCase {
  const char* name;
  std::string markup;
  std::vector<TextRun> expected;
};

// The #6F6AC6 of the nested colour case as fractions of 255: 0x6F is 111, so red is about 0.435.
const Color kPurple{0x6F / 255.0f, 0x6A / 255.0f, 0xC6 / 255.0f, 1.0f};

// A TextSize holds a share of the base size and an amount added to it: size=50 gives {0, 50},
// size=50% gives {0.5, 0} and size=+10 gives {1, 10}.
std::vector<ParseCase> ParseCases() {
  TextStyle italicUnderline;
  italicUnderline.italic = true;
  italicUnderline.underline = true;
  TextStyle big;
  big.size = TextSize{0.0f, 50.0f};
  TextStyle bigBold = big;
  bigBold.bold = true;
  TextStyle half;
  half.size = TextSize{0.5f, 0.0f};
  TextStyle plusTen;
  plusTen.size = TextSize{1.0f, 10.0f};
  // Tags may close out of order: </b> ends bold while the colour stays open, so y is red but not
  // bold. A rejected opening tag stays as text, yet its closing tag has nothing to close and
  // vanishes.
  return {
      {"plain", "Hello", {{"Hello", {}}}},
      {"bold word", "a <b>bold</b> word", {{"a ", {}}, {"bold", Bold()}, {" word", {}}}},
      {"upper-case tags", "<B>x</B>", {{"x", Bold()}}},
      {"nested colour in bold",
       "so you can <b><color=#6F6AC6>create your own</color></b>.",
       {{"so you can ", {}}, {"create your own", Colored(kPurple, true)}, {".", {}}}},
      {"closing out of order", "<b><color=red>x</b>y</color>z",
       {{"x", Colored({1, 0, 0, 1}, true)}, {"y", Colored({1, 0, 0, 1})}, {"z", {}}}},
      {"nested bold counts", "<b><b>a</b>b</b>c", {{"ab", Bold()}, {"c", {}}}},
      {"colour stack restores outer", "<color=red>a<color=blue>b</color>c</color>",
       {{"a", Colored({1, 0, 0, 1})}, {"b", Colored({0, 0, 1, 1})}, {"c", Colored({1, 0, 0, 1})}}},
      {"italic and underline", "<i><u>x</u></i>", {{"x", italicUnderline}}},
      {"absolute size", "<size=50><b>A</b></size>", {{"A", bigBold}}},
      {"percent size", "<size=50%>a</size>", {{"a", half}}},
      {"relative size", "<size=+10>a</size>", {{"a", plusTen}}},
      {"line break tag", "Good Job!<br>You have", {{"Good Job!\nYou have", {}}}},
      {"unknown tag stays text", "<wave>hi</wave>", {{"<wave>hi</wave>", {}}}},
      {"type names stay text", "a List<int> b", {{"a List<int> b", {}}}},
      {"unclosed tag stays text", "a <b b", {{"a <b b", {}}}},
      {"second '<' makes the first literal", "1 <<b>2</b>", {{"1 <", {}}, {"2", Bold()}}},
      {"bad colour stays text", "<color=#12345>x</color>", {{"<color=#12345>x", {}}}},
      {"bad size stays text", "<size=big>x</size>", {{"<size=big>x", {}}}},
      {"stray closing tags vanish", "a</b></color>b", {{"ab", {}}}},
      {"empty tag stays text", "<>", {{"<>", {}}}},
      {"less-than comparison", "x < 3 and y > 2", {{"x < 3 and y > 2", {}}}},
      {"noparse keeps tags", "<noparse><b>x</b></noparse>", {{"<b>x</b>", {}}}},
      {"unterminated noparse", "<noparse><b>x", {{"<b>x", {}}}},
      {"empty input", "", {}},
  };
}

}  // namespace

TEST(RichText, ParsesTagsIntoStyledRuns) {
  for (const ParseCase& c : ParseCases()) {
    EXPECT_EQ(RichText::Parse(c.markup), c.expected) << c.name;
  }
}

// Short forms double each digit, so the alpha of #F008 is 0x88, or 136 / 255. Quotes and capitals
// in names are accepted; nullopt marks a value that must be refused.
TEST(RichText, ColourValues) {
  struct Case {
    const char* value;
    std::optional<Color> expected;
  };
  const Case cases[] = {
      {"#FF0000", Color{1, 0, 0, 1}},
      {"#ffa500ff", Color{1, 0xA5 / 255.0f, 0, 1}},
      {"#00000080", Color{0, 0, 0, 0x80 / 255.0f}},
      {"#F00", Color{1, 0, 0, 1}},
      {"#F008", Color{1, 0, 0, 0x88 / 255.0f}},
      {"\"#00FF00\"", Color{0, 1, 0, 1}},
      {"white", Color{1, 1, 1, 1}},
      {"Yellow", Color{1, 1, 0, 1}},
      {"#GG0000", std::nullopt},
      {"#12345", std::nullopt},
      {"mauve", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RichText::ParseColor(c.value), c.expected) << c.value;
  }
}

TEST(RichText, EscapedTextShowsLiterally) {
  // Some texts hold noparse tags themselves, which would end or open a literal section if escaping
  // merely wrapped the text.
  const std::string texts[] = {
      "<b>not bold</b>",
      "</noparse><b>x",
      "<noparse>",
      "a <<color=red>> b",
      "<br>",
      "plain text",
      "trailing <",
  };
  for (const std::string& text : texts) {
    const auto runs = RichText::Parse(RichText::Escape(text));
    // Stops here on an empty result, before runs[0] is read.
    ASSERT_EQ(runs.size(), 1u) << text;
    EXPECT_EQ(runs[0].text, text);
    EXPECT_EQ(runs[0].style, TextStyle{}) << text;
  }
  EXPECT_EQ(RichText::Escape("no tags here"), "no tags here");
}

TEST(RichText, EscapedTextKeepsTheSurroundingStyle) {
  // The escaped </b> must not end the outer bold; the real one after it does.
  const auto runs = RichText::Parse("<b>" + RichText::Escape("</b>") + "</b> after");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0], (TextRun{"</b>", Bold()}));
  EXPECT_EQ(runs[1], (TextRun{" after", {}}));
}

TEST(RichText, PlainTextDropsTags) {
  EXPECT_EQ(RichText::PlainText("<b>Hi</b><br><wave>x"), "Hi\n<wave>x");
}
