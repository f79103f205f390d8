// Draws a laid-out text into an RGBA8 bitmap the size of its box.
#pragma once

#include "platform/ui/FontLibrary.h"
#include "platform/ui/TextBitmap.h"
#include "platform/ui/TextLayout.h"

#include <string_view>

namespace Platform::UI {

class TextRasterizer {
public:
  explicit TextRasterizer(FontLibrary& fonts) : fonts_(fonts) {}

  TextBitmap Rasterize(const TextLayout& layout) const;
  // Layout and rasterise in one call.
  TextBitmap Render(std::string_view markup, const TextSettings& settings) const;

private:
  void Underline(const PlacedText& piece, Color color, TextBitmap& bitmap) const;

  FontLibrary& fonts_;
};

}  // namespace Platform::UI
