// Rich-text markup: the tags the game's texts carry, parsed into runs of one
// style each, and the escape that makes a player's text show literally.
//
// Tags (names case-insensitive): <b> <i> <u> <color=#RGB|#RGBA|#RRGGBB|#RRGGBBAA|name>
// <size=N|Npx|N%|Nem|+N|-N> with their closing forms, <br> for a line break,
// and <noparse>...</noparse> whose content is never parsed. A closing tag
// ends the latest opening of its own kind, so "<b><color=red>x</b></color>"
// works. Anything that is not one of these tags, or whose value does not
// parse, stays in the text as written.
#pragma once

#include "platform/ui/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::UI {

// A font size relative to the label's own: base × factor + offset pixels.
struct TextSize {
  float factor = 1.0f;
  float offset = 0.0f;

  float Resolve(float base) const { return base * factor + offset; }
  friend bool operator==(const TextSize&, const TextSize&) = default;
};

struct TextStyle {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool monospace = false;
  std::optional<Color> color{};  // none: the label's colour
  TextSize size{};

  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct TextRun {
  std::string text{};  // UTF-8; line breaks as '\n'
  TextStyle style{};

  friend bool operator==(const TextRun&, const TextRun&) = default;
};

class RichText {
public:
  // Adjacent runs of equal style are merged; empty runs are dropped.
  static std::vector<TextRun> Parse(std::string_view markup);
  // The markup that Parse turns back into exactly this plain text.
  static std::string Escape(std::string_view plain);
  // The text without its tags, as Parse would show it.
  static std::string PlainText(std::string_view markup);
  // A colour value as the colour tag accepts it (hex or a name).
  static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace Platform::UI
