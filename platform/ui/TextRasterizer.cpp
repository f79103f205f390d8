// Glyphs come from SDL2_ttf through the font library; underlines are drawn
// here so that they run on unbroken through the spaces of a styled run.
#include "platform/ui/TextRasterizer.h"

#include <algorithm>

namespace Platform::UI {

TextBitmap TextRasterizer::Rasterize(const TextLayout& layout) const {
  TextBitmap bitmap(std::max(0, layout.settings.width), std::max(0, layout.settings.height));
  for (const PlacedText& piece : layout.pieces) {
    const Color color = piece.style.color.value_or(layout.settings.color);
    if (!piece.whitespace) fonts_.Draw(piece.face, piece.pixelSize, piece.text, color, bitmap, piece.x, piece.baseline);
    if (piece.style.underline) Underline(piece, color, bitmap);
  }
  return bitmap;
}

TextBitmap TextRasterizer::Render(std::string_view markup, const TextSettings& settings) const {
  return Rasterize(TextLayouter(fonts_).Layout(markup, settings));
}

void TextRasterizer::Underline(const PlacedText& piece, Color color, TextBitmap& bitmap) const {
  const FontMetrics metrics = fonts_.Metrics(piece.face, piece.pixelSize);
  const int thickness = std::max(1, piece.pixelSize / 14);
  const int top = piece.baseline + std::max(1, metrics.descent / 3);
  for (int y = top; y < top + thickness; ++y) {
    for (int x = piece.x; x < piece.x + piece.width; ++x) bitmap.Blend(x, y, color, 1.0f);
  }
}

}  // namespace Platform::UI
