// A rich-text label: the text laid out in the rectangle (word wrap,
// alignment, auto-size between two sizes) and drawn at the screen's pixel
// size, so it stays sharp on any canvas scale. Sizes are canvas units.
// A style (bold, italic, underline) applies to the whole text on top of its
// tags. The texture is rebuilt only when the text or its look changes; a
// change of alpha (fades) only changes the vertex colour.
#pragma once

#include "platform/ui/FontLibrary.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextSettings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Platform::Render {
class Texture2D;
}

namespace Platform::UI {

// Monospace draws every style in the fixed-width face (code, for one).
enum class FontStyle : unsigned { Normal = 0, Bold = 1, Italic = 2, Underline = 4, Monospace = 8 };
constexpr FontStyle operator|(FontStyle a, FontStyle b) {
  return static_cast<FontStyle>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasStyle(FontStyle set, FontStyle flag) {
  return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) != 0;
}

class Label : public Graphic {
public:
  // The fonts every label draws with (main thread only).
  static FontLibrary& Fonts();

  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size; }
  // With auto-size the text takes the largest size between the limits that fits.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool enabled, float minSize = 10.0f, float maxSize = 72.0f);
  float AutoSizeMin() const { return minSize_; }
  float AutoSizeMax() const { return maxSize_; }
  FontStyle Style() const { return style_; }
  void SetStyle(FontStyle style) { style_ = style; }
  HorizontalAlignment Horizontal() const { return horizontal_; }
  VerticalAlignment Vertical() const { return vertical_; }
  void SetAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical) {
    horizontal_ = horizontal;
    vertical_ = vertical;
  }
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value) { wordWrap_ = value; }
  // False: tags show as written.
  bool RichTextEnabled() const { return richText_; }
  void SetRichText(bool value) { richText_ = value; }
  float LineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float value) { lineSpacing_ = value; }

  // The size the text is drawn at (the auto-size result), canvas units.
  float ResolvedFontSize();
  // The size the text needs: on one line per paragraph, or wrapped at
  // `width` when it is above 0. Canvas units.
  Vector2 PreferredSize(float width = 0.0f);
  // The width of plain text (no tags) in the label's size and style, canvas units.
  float MeasureWidth(std::string_view plain);
  // Ascent plus descent at the drawn size, canvas units.
  float LineHeight();
  // The text laid out as it is drawn in a box of `size` canvas units (pixels of the screen).
  TextLayout LayoutIn(Vector2 size) const;

  std::shared_ptr<Render::Texture> MainTexture() const override;
  void PopulateMesh(MeshBuilder& mesh, const PopulateContext& context) const override;

private:
  struct RasterKey {
    std::string text;
    TextSettings settings;
    FontStyle style = FontStyle::Normal;
    friend bool operator==(const RasterKey&, const RasterKey&) = default;
  };

  float CanvasScale() const;
  TextSettings PixelSettings(Vector2 size, float scale) const;
  std::vector<TextRun> Runs() const;
  FontFace Face() const;
  // Lays out and rasterises when the key changed or the texture was lost.
  void UpdateTexture(const RasterKey& key) const;

  std::string text_;
  float fontSize_ = 24.0f;
  bool autoSize_ = false;
  float minSize_ = 10.0f;
  float maxSize_ = 72.0f;
  FontStyle style_ = FontStyle::Normal;
  HorizontalAlignment horizontal_ = HorizontalAlignment::Left;
  VerticalAlignment vertical_ = VerticalAlignment::Top;
  bool wordWrap_ = true;
  bool richText_ = true;
  float lineSpacing_ = 1.0f;

  mutable RasterKey key_;
  mutable bool hasKey_ = false;
  mutable float resolvedPixelSize_ = 0.0f;
  mutable std::shared_ptr<Render::Texture2D> texture_;
};

}  // namespace Platform::UI
