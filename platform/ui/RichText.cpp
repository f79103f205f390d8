// Rich-text parsing: a single left-to-right scan with one stack per tag kind.
#include "platform/ui/RichText.h"

#include "platform/ui/AsciiCase.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Platform::UI {
namespace {

// Both literals keep their angle brackets because Parse compares them with the raw markup at a
// '<', before it looks for an ordinary tag; Escape writes the same two.
constexpr std::string_view kNoParseOpen = "<noparse>";
constexpr std::string_view kNoParseClose = "</noparse>";

// Returns an index into the whole text, not one relative to `from`. The bound adds instead of
// subtracting, so a needle longer than the text ends the loop rather than wrapping an unsigned
// value.
std::size_t FindIgnoreCase(std::string_view text, std::string_view needle, std::size_t from) {
  for (std::size_t i = from; i + needle.size() <= text.size(); ++i) {
    if (EqualsIgnoreCase(text.substr(i, needle.size()), needle)) return i;
  }
  return std::string_view::npos;
}

// Strips one pair of matching quotes. A lone quote or a mixed pair comes back unchanged and is
// left for the value parser to reject.
std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// The number must fill the whole text, so "12x" fails because parsing ends before the x.
// from_chars accepts "inf" and "nan", hence the finite check.
std::optional<float> ParseNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  float value = 0.0f;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Turns a size value into factor and offset: "50%" gives {0.5, 0}, "2em" gives {2, 0}, "24" or
// "24px" gives {0, 24}, and "-4" gives {1, -4}, the label's size less four pixels.
std::optional<TextSize> ParseSize(std::string_view value) {
  value = Unquote(value);
  if (value.empty()) return std::nullopt;
  const bool relative = value.front() == '+' || value.front() == '-';
  // from_chars does not accept a leading plus, so it is removed; a minus stays and becomes the
  // sign of the offset.
  if (value.front() == '+') value.remove_prefix(1);
  // Shortens `value` itself when the suffix matches. The strict comparison keeps a bare suffix
  // such as "px" whole, so it then fails as a number.
  auto unit = [&value](std::string_view suffix) {
    if (value.size() > suffix.size() && EqualsIgnoreCase(value.substr(value.size() - suffix.size()), suffix)) {
      value.remove_suffix(suffix.size());
      return true;
    }
    return false;
  };
  if (unit("%")) {
    const auto percent = ParseNumber(value);
    // A signed percentage or em value is refused; only pixels can be relative.
    if (!percent || relative) return std::nullopt;
    return TextSize{*percent / 100.0f, 0.0f};
  }
  if (unit("em")) {
    const auto em = ParseNumber(value);
    if (!em || relative) return std::nullopt;
    return TextSize{*em, 0.0f};
  }
  // The result is ignored because a bare number means pixels too.
  unit("px");
  const auto pixels = ParseNumber(value);
  if (!pixels) return std::nullopt;
  if (relative) return TextSize{1.0f, *pixels};
  if (*pixels < 0) return std::nullopt;
  return TextSize{0.0f, *pixels};
}

// Returns -1 for a character that is not a hex digit. The unsigned cast matters because tolower is
// undefined for negative char values other than EOF.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Text gathers in `pending` without a style, and the open tags decide its style only when Flush
// turns it into a run. A tag must therefore flush before it changes a counter or stack.
struct ParseState {
  std::vector<TextRun> runs;
  std::string pending;
  // Depths rather than flags, so in "<b><b>x</b>y</b>" the y is still bold.
  int bold = 0;
  int italic = 0;
  int underline = 0;
  // The innermost value is at the back; popping it brings the enclosing colour or size back into
  // effect.
  std::vector<Color> colors;
  std::vector<TextSize> sizes;

  TextStyle Current() const {
    TextStyle style;
    style.bold = bold > 0;
    style.italic = italic > 0;
    style.underline = underline > 0;
    if (!colors.empty()) style.color = colors.back();
    if (!sizes.empty()) style.size = sizes.back();
    return style;
  }

  // Called before every style change so the text so far keeps its style.
  void Flush() {
    if (pending.empty()) return;
    TextStyle style = Current();
    // Tags that enclose no text leave no split: "a<b></b>c" flushes "a", then finds the same plain
    // style at the end and extends that run to "ac".
    if (!runs.empty() && runs.back().style == style) {
      runs.back().text += pending;
    } else {
      runs.push_back({std::move(pending), style});
    }
    // Needed after both branches: one only copied the text, and the other left a moved-from string
    // whose content is unspecified.
    pending.clear();
  }
};

// A stray closing tag must not drive the depth below zero, or the next opening tag would have no
// effect. The overload for stacks ignores an empty one likewise.
void Pop(int& counter) {
  if (counter > 0) --counter;
}

template <typename T>
void Pop(std::vector<T>& stack) {
  if (!stack.empty()) stack.pop_back();
}

// Applies one tag's content (between '<' and '>'); false leaves it as text.
bool ApplyTag(std::string_view tag, ParseState& state) {
  // The first '=' separates name from value; later ones belong to the value.
  const std::size_t equals = tag.find('=');
  const std::string_view name = tag.substr(0, equals);
  const std::string_view value = equals == std::string_view::npos ? std::string_view() : tag.substr(equals + 1);
  const bool hasValue = equals != std::string_view::npos;

  // Tags with and without a value are kept apart, so "<b=1>" and "<color>" both stay as text.
  if (!hasValue) {
    if (EqualsIgnoreCase(name, "br") || EqualsIgnoreCase(name, "br/")) {
      // No flush is needed, since a line break leaves the style as it is.
      state.pending += '\n';
      return true;
    }
    struct Toggle {
      std::string_view open, close;
      int ParseState::*counter;
    };
    static constexpr std::array<Toggle, 3> toggles{{{"b", "/b", &ParseState::bold},
                                                    {"i", "/i", &ParseState::italic},
                                                    {"u", "/u", &ParseState::underline}}};
    for (const Toggle& toggle : toggles) {
      if (EqualsIgnoreCase(name, toggle.open)) {
        state.Flush();
        ++(state.*toggle.counter);
        return true;
      }
      if (EqualsIgnoreCase(name, toggle.close)) {
        state.Flush();
        Pop(state.*toggle.counter);
        return true;
      }
    }
    if (EqualsIgnoreCase(name, "/color")) {
      state.Flush();
      Pop(state.colors);
      return true;
    }
    if (EqualsIgnoreCase(name, "/size")) {
      state.Flush();
      Pop(state.sizes);
      return true;
    }
    return false;
  }
  if (EqualsIgnoreCase(name, "color")) {
    // The value is parsed before anything is flushed or pushed, so a rejected tag leaves the state
    // untouched and its characters simply join the pending text.
    const auto color = RichText::ParseColor(value);
    if (!color) return false;
    state.Flush();
    state.colors.push_back(*color);
    return true;
  }
  if (EqualsIgnoreCase(name, "size")) {
    const auto size = ParseSize(value);
    if (!size) return false;
    state.Flush();
    state.sizes.push_back(*size);
    return true;
  }
  return false;
}

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
  value = Unquote(value);
  if (!value.empty() && value.front() == '#') {
    const std::string_view hex = value.substr(1);
    // Alpha starts opaque and is overwritten only by the forms with four or eight digits.
    std::array<int, 4> channel{0, 0, 0, 255};
    if (hex.size() == 3 || hex.size() == 4) {
      for (std::size_t i = 0; i < hex.size(); ++i) {
        const int digit = HexDigit(hex[i]);
        if (digit < 0) return std::nullopt;
        // Multiplying by 17 repeats the digit: 8 becomes 136, the same as hex 88, and f becomes
        // 255.
        channel[i] = digit * 17;
      }
    } else if (hex.size() == 6 || hex.size() == 8) {
      for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexDigit(hex[i]);
        const int low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        channel[i / 2] = high * 16 + low;
      }
    } else {
      return std::nullopt;
    }
    return Color{channel[0] / 255.0f, channel[1] / 255.0f, channel[2] / 255.0f, channel[3] / 255.0f};
  }
  struct Named {
    std::string_view name;
    Color color;
  };
  static constexpr std::array<Named, 8> names{{{"black", {0, 0, 0, 1}},
                                               {"blue", {0, 0, 1, 1}},
                                               {"green", {0, 1, 0, 1}},
                                               {"orange", {1, 128 / 255.0f, 0, 1}},
                                               {"purple", {160 / 255.0f, 32 / 255.0f, 240 / 255.0f, 1}},
                                               {"red", {1, 0, 0, 1}},
                                               {"white", {1, 1, 1, 1}},
                                               {"yellow", {1, 1, 0, 1}}}};
  for (const Named& named : names) {
    if (EqualsIgnoreCase(value, named.name)) return named.color;
  }
  return std::nullopt;
}

// Copies characters to the pending text and lets ApplyTag consume the tags it recognises. Tags
// still open at the end need no closing, as the last Flush uses whatever style is then in force.
std::vector<TextRun> RichText::Parse(std::string_view markup) {
  ParseState state;
  std::size_t i = 0;
  while (i < markup.size()) {
    const char c = markup[i];
    if (c != '<') {
      state.pending += c;
      ++i;
      continue;
    }
    // Checked before ordinary tags because the content may itself hold angle brackets. substr
    // shortens near the end of the markup, so no length check is needed.
    if (EqualsIgnoreCase(markup.substr(i, kNoParseOpen.size()), kNoParseOpen)) {
      const std::size_t start = i + kNoParseOpen.size();
      const std::size_t close = FindIgnoreCase(markup, kNoParseClose, start);
      if (close == std::string_view::npos) {
        // Without a closing tag, the rest of the markup is literal.
        state.pending += markup.substr(start);
        break;
      }
      state.pending += markup.substr(start, close - start);
      i = close + kNoParseClose.size();
      continue;
    }
    // A tag ends at the first '>'; a second '<' before it makes the first literal.
    const std::size_t end = markup.find_first_of("<>", i + 1);
    if (end != std::string_view::npos && markup[end] == '>' && ApplyTag(markup.substr(i + 1, end - i - 1), state)) {
      i = end + 1;
      continue;
    }
    // Only the '<' is consumed, so the following characters are scanned again: in "a < b <i>c" the
    // second bracket still opens a tag.
    state.pending += c;
    ++i;
  }
  state.Flush();
  return state.runs;
}

// Wraps each '<' on its own rather than the whole text, so a "</noparse>" inside the plain text
// cannot end the block early. "a<b" becomes "a<noparse><</noparse>b".
std::string RichText::Escape(std::string_view plain) {
  std::string escaped;
  escaped.reserve(plain.size());
  for (const char c : plain) {
    if (c == '<') {
      escaped += kNoParseOpen;
      escaped += '<';
      escaped += kNoParseClose;
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// Goes through Parse, so a break tag counts as a newline and unrecognised tags remain in the
// result.
std::string RichText::PlainText(std::string_view markup) {
  std::string text;
  for (const TextRun& run : Parse(markup)) text += run.text;
  return text;
}

}  // namespace Platform::UI
