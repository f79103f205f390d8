// Greedy line breaking over styled fragments, then alignment in the box.
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace Platform::UI {
namespace {

enum class FragmentKind { Word, Space, Newline };

// The style points into the run list given to Fragments, so the runs must outlive the fragments.
struct Fragment {
  std::string text;
  const TextStyle* style = nullptr;
  FragmentKind kind = FragmentKind::Word;
};

// Looks at single bytes, which UTF-8 allows: no byte of a multi-byte character equals one of these
// ASCII values.
FragmentKind KindOf(char c) {
  if (c == '\n') return FragmentKind::Newline;
  if (c == ' ' || c == '\t') return FragmentKind::Space;
  return FragmentKind::Word;
}

// Splits runs at spaces and line breaks; a word may span several runs.
std::vector<Fragment> Fragments(const std::vector<TextRun>& runs) {
  std::vector<Fragment> fragments;
  for (const TextRun& run : runs) {
    // Starts closed in each run, so a new style begins a new fragment even inside a word: "a"
    // followed by a bold "b c" gives "a", "b", " " and "c", and Add takes the first two as one
    // word again.
    bool open = false;
    for (const char c : run.text) {
      if (c == '\r') continue;
      const FragmentKind kind = KindOf(c);
      if (!open || kind == FragmentKind::Newline || fragments.back().kind != kind) {
        fragments.push_back({std::string(), &run.style, kind});
        open = kind != FragmentKind::Newline;
      }
      fragments.back().text += kind == FragmentKind::Space ? ' ' : c;
    }
  }
  return fragments;
}

// True when a wrapped text holds a word wider than its box.
bool WordOverflows(const TextLayout& layout) {
  return layout.settings.wordWrap && layout.settings.width > 0 && layout.widestWord > layout.settings.width;
}

// The free space is negative when the text is larger than the box: centred text 10 too wide gets
// -5 and sticks out on both sides, end-aligned text gets -10 and sticks out at the start.
int Align(int free, int mode) {  // mode: 0 start, 1 centre, 2 end
  if (mode == 1) return free / 2;
  if (mode == 2) return free;
  return 0;
}

// Sets fragments into lines at one font size. Add collects the lines, then Finish aligns them and
// moves their pieces out, so a builder serves for one layout. The settings are held by reference
// and must outlive it.
class LineBuilder {
public:
  LineBuilder(FontLibrary& fonts, const TextSettings& settings, float fontSize)
      : fonts_(fonts), settings_(settings), nominal_(settings.fontSize > 0 ? settings.fontSize : fontSize),
        scale_(fontSize / nominal_), wrapWidth_(settings.wordWrap && settings.width > 0 ? settings.width : 0) {}

  void Add(const std::vector<Fragment>& fragments) {
    for (std::size_t i = 0; i < fragments.size();) {
      const Fragment& fragment = fragments[i];
      if (fragment.kind == FragmentKind::Newline) {
        Touch(*fragment.style);
        EndLine(false);
        ++i;
      } else if (fragment.kind == FragmentKind::Space) {
        // Spaces at the start of a wrapped line are dropped; after a written line break they stay
        // as an indent.
        if (!(line_.wrapped && line_.pieces.empty())) Place(fragment.text, *fragment.style, true);
        ++i;
      } else {
        std::size_t end = i;
        while (end < fragments.size() && fragments[end].kind == FragmentKind::Word) ++end;
        AddWord(fragments, i, end);
        i = end;
      }
    }
    // Closes the last line: "a\n" gives two lines, the second empty, while an empty text gives
    // none.
    if (!line_.pieces.empty() || !lines_.empty() || line_.touched) EndLine(false);
  }

  TextLayout Finish(float fontSize) {
    TextLayout layout;
    layout.settings = settings_;
    layout.fontSize = fontSize;
    int top = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      Line& line = lines_[i];
      line.info.top = top;
      line.info.baseline = top + line.ascent;
      line.info.height = line.ascent + line.descent;
      layout.contentWidth = std::max(layout.contentWidth, line.info.width);
      layout.contentHeight = top + line.info.height;
      top += static_cast<int>(std::lround(line.lineSkip * settings_.lineSpacing));
    }
    // The casts pass the alignment on as Align's mode, so both enums must run start, centre, end.
    const int dy = Align(settings_.height - layout.contentHeight, static_cast<int>(settings_.vertical));
    for (Line& line : lines_) {
      const int dx = Align(settings_.width - line.info.width, static_cast<int>(settings_.horizontal));
      line.info.x = dx;
      line.info.top += dy;
      line.info.baseline += dy;
      for (PlacedText& piece : line.pieces) {
        piece.x += dx;
        piece.baseline = line.info.baseline;
        layout.pieces.push_back(std::move(piece));
      }
      layout.lines.push_back(line.info);
    }
    layout.fits = layout.contentWidth <= settings_.width && layout.contentHeight <= settings_.height;
    layout.widestWord = widestWord_;
    return layout;
  }

private:
  struct Line {
    TextLine info;
    std::vector<PlacedText> pieces;
    int cursor = 0;
    int ascent = 0;
    int descent = 0;
    int lineSkip = 0;
    bool wrapped = false;   // begun by a wrap, so leading spaces are dropped
    bool hasWord = false;
    bool touched = false;   // a line break was seen on it
  };

  int PixelSize(const TextStyle& style) const {
    // Sizes are resolved at the nominal size and then scaled, so tagged text shrinks along with
    // the rest: nominal 40 tried at 20 turns a size of 30 into 15.
    const float size = std::clamp(style.size.Resolve(nominal_) * scale_, 1.0f, TextLayouter::kMaxPixelSize);
    return static_cast<int>(std::lround(size));
  }

  // Takes the style's font into the line's height even without text on it.
  void Touch(const TextStyle& style) {
    const FontMetrics metrics = fonts_.Metrics(TextLayouter::FaceFor(style), PixelSize(style));
    line_.ascent = std::max(line_.ascent, metrics.ascent);
    line_.descent = std::max(line_.descent, metrics.descent);
    line_.lineSkip = std::max(line_.lineSkip, metrics.lineSkip);
    line_.touched = true;
  }

  int Measure(std::string_view text, const TextStyle& style) const {
    return fonts_.MeasureWidth(TextLayouter::FaceFor(style), PixelSize(style), text);
  }

  void Place(std::string text, const TextStyle& style, bool whitespace) {
    Touch(style);
    PlacedText piece;
    piece.face = TextLayouter::FaceFor(style);
    piece.pixelSize = PixelSize(style);
    piece.width = fonts_.MeasureWidth(piece.face, piece.pixelSize, text);
    piece.text = std::move(text);
    piece.style = style;
    piece.x = line_.cursor;
    piece.whitespace = whitespace;
    // Spaces move the cursor but leave info.width alone, so trailing ones do not count in
    // alignment or fit: "ab " at 10 per character ends with cursor 30 and width 20.
    line_.cursor += piece.width;
    if (!whitespace) {
      line_.info.width = line_.cursor;
      line_.hasWord = true;
    }
    line_.pieces.push_back(std::move(piece));
  }

  void EndLine(bool wrap) {
    if (wrap) {
      while (!line_.pieces.empty() && line_.pieces.back().whitespace) line_.pieces.pop_back();
    }
    if (line_.lineSkip == 0) {  // an empty line keeps the label's own height
      Touch(TextStyle{});
    }
    lines_.push_back(std::move(line_));
    line_ = Line{};
    line_.wrapped = wrap;
  }

  // A word is never broken: one wider than the box goes on its own line and
  // overflows it, and Layout shrinks the text until it fits.
  void AddWord(const std::vector<Fragment>& fragments, std::size_t begin, std::size_t end) {
    int width = 0;
    for (std::size_t i = begin; i < end; ++i) width += Measure(fragments[i].text, *fragments[i].style);
    widestWord_ = std::max(widestWord_, width);
    // The hasWord test lets a line's first word stay however wide it is, so an oversized word
    // leaves no wordless line before it. In a box of 100 with the cursor at 70, a word of 30 stays
    // and one of 31 wraps.
    if (wrapWidth_ > 0 && line_.hasWord && line_.cursor + width > wrapWidth_) EndLine(true);
    for (std::size_t i = begin; i < end; ++i) Place(fragments[i].text, *fragments[i].style, false);
  }

  FontLibrary& fonts_;
  const TextSettings& settings_;
  // Declared before scale_, whose initialiser divides by it; members are initialised in this
  // order.
  float nominal_;
  float scale_;
  int wrapWidth_;
  int widestWord_ = 0;
  Line line_;
  std::vector<Line> lines_;
};

}  // namespace

FontFace TextLayouter::FaceFor(const TextStyle& style) {
  if (style.monospace) return FontFace::Monospace;
  if (style.bold) return style.italic ? FontFace::BoldItalic : FontFace::Bold;
  return style.italic ? FontFace::Italic : FontFace::Regular;
}

TextLayout TextLayouter::Layout(std::string_view markup, const TextSettings& settings) const {
  if (settings.richText) return Layout(RichText::Parse(markup), settings);
  std::vector<TextRun> runs;
  if (!markup.empty()) runs.push_back({std::string(markup), TextStyle{}});
  return Layout(runs, settings);
}

TextLayout TextLayouter::Layout(const std::vector<TextRun>& runs, const TextSettings& settings) const {
  if (settings.autoSize) {
    // Only whole sizes are tried, rounded inwards: limits of 10.5 and 20.7 give 11 to 20. The
    // limits may come in either order, and high never falls below low.
    const int low = std::max(1, static_cast<int>(std::ceil(std::min(settings.minFontSize, settings.maxFontSize))));
    const int high = std::max(low, static_cast<int>(std::floor(std::max(settings.minFontSize, settings.maxFontSize))));
    return LargestSize(runs, settings, low, high, [](const TextLayout& layout) { return layout.fits; });
  }
  // The given size is tried first as it is, fraction included; whole sizes come in only when a
  // word is too wide.
  TextLayout layout = LayoutAtSize(runs, settings, settings.fontSize);
  if (!WordOverflows(layout)) return layout;
  // A word wider than the box shrinks the text (down to the minimum size)
  // rather than being broken between letters.
  const int high = std::max(1, static_cast<int>(std::floor(settings.fontSize)));
  const int low = std::clamp(static_cast<int>(std::ceil(settings.minFontSize)), 1, high);
  return LargestSize(runs, settings, low, high, [](const TextLayout& candidate) { return !WordOverflows(candidate); });
}

TextLayout TextLayouter::LargestSize(const std::vector<TextRun>& runs, const TextSettings& settings, int low, int high,
                                     const std::function<bool(const TextLayout&)>& good) const {
  // Halves the range, relying on every size below a good one being good too. For 10 to 20 with 14
  // the largest good size, 15 fails, then 12, 13 and 14 pass, and the search stops with high at
  // 15. Testing both ends first gives the loop its invariant and settles a range of one size.
  TextLayout best = LayoutAtSize(runs, settings, static_cast<float>(high));
  if (good(best)) return best;
  TextLayout smallest = LayoutAtSize(runs, settings, static_cast<float>(low));
  if (!good(smallest)) return smallest;
  best = std::move(smallest);
  // Invariant: `low` is good, `high` is not.
  while (high - low > 1) {
    const int middle = low + (high - low) / 2;
    TextLayout candidate = LayoutAtSize(runs, settings, static_cast<float>(middle));
    if (good(candidate)) {
      low = middle;
      best = std::move(candidate);
    } else {
      high = middle;
    }
  }
  return best;
}

TextLayout TextLayouter::LayoutAtSize(const std::vector<TextRun>& runs, const TextSettings& settings,
                                      float fontSize) const {
  LineBuilder builder(fonts_, settings, fontSize);
  builder.Add(Fragments(runs));
  return builder.Finish(fontSize);
}

}  // namespace Platform::UI
