// How a label lays out its text in its box.
#pragma once

#include "platform/ui/Color.h"

namespace Platform::UI {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

struct TextSettings {
  int width = 0;  // the box, in pixels
  int height = 0;
  float fontSize = 24.0f;  // pixels; the size that size tags are relative to
  // With autoSize the whole text is scaled to the largest size between the
  // two limits that fits the box (the minimum when none fits). Without it,
  // wrapped text holding a word wider than the box shrinks, down to
  // minFontSize, until the word fits: words are never broken.
  bool autoSize = false;
  float minFontSize = 10.0f;
  float maxFontSize = 72.0f;
  HorizontalAlignment horizontal = HorizontalAlignment::Left;
  VerticalAlignment vertical = VerticalAlignment::Top;
  float lineSpacing = 1.0f;  // multiple of the font's line distance
  bool wordWrap = true;
  bool richText = true;  // false: tags show as written
  Color color = Color::White();  // text without a colour tag

  friend bool operator==(const TextSettings&, const TextSettings&) = default;
};

}  // namespace Platform::UI
