// Laying out styled runs in a box: word wrap (between words only),
// alignment, line spacing and auto-size. The result places every piece of text in box pixels, so the
// rasteriser (or a hit test) needs no further measuring.
#pragma once

#include "platform/ui/FontLibrary.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextSettings.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::UI {

// A piece of one style on one line; spaces inside a line are pieces too
// (they carry underlines), spaces at a wrap are dropped.
struct PlacedText {
  std::string text;
  TextStyle style;
  FontFace face = FontFace::Regular;
  int pixelSize = 0;
  int x = 0;         // left edge in box pixels
  int baseline = 0;  // baseline in box pixels from the top
  int width = 0;
  bool whitespace = false;
};

struct TextLine {
  int top = 0;  // in box pixels, after vertical alignment
  int baseline = 0;
  int height = 0;  // ascent + descent of the line's largest font
  int x = 0;       // left edge after horizontal alignment
  int width = 0;   // without trailing spaces
};

struct TextLayout {
  TextSettings settings;
  float fontSize = 0.0f;  // the size used (the auto-size result when on)
  bool fits = false;      // every line within the box's width and height
  int contentWidth = 0;   // the widest line
  int contentHeight = 0;
  int widestWord = 0;  // wrapped text never breaks a word, so this may pass the box
  std::vector<TextLine> lines;
  std::vector<PlacedText> pieces;
};

class TextLayouter {
public:
  // Size tags beyond this are held to it, so a text cannot ask for glyphs
  // of unbounded size.
  static constexpr float kMaxPixelSize = 512.0f;

  explicit TextLayouter(FontLibrary& fonts) : fonts_(fonts) {}

  TextLayout Layout(std::string_view markup, const TextSettings& settings) const;
  TextLayout Layout(const std::vector<TextRun>& runs, const TextSettings& settings) const;

  static FontFace FaceFor(const TextStyle& style);

private:
  TextLayout LayoutAtSize(const std::vector<TextRun>& runs, const TextSettings& settings, float fontSize) const;
  // The layout at the largest whole size in [low, high] that `good` accepts
  // (the one at `low` when none does).
  TextLayout LargestSize(const std::vector<TextRun>& runs, const TextSettings& settings, int low, int high,
                         const std::function<bool(const TextLayout&)>& good) const;

  FontLibrary& fonts_;
};

}  // namespace Platform::UI
