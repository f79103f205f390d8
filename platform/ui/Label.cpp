/*
 * Lays text out in screen pixels, rasterises it into a texture and draws that as a single quad.
 * PopulateMesh builds a key from the text, pixel settings and style, and UpdateTexture redoes the
 * costly work only if the key differs or the texture was lost. Measuring goes through the same
 * fonts and canvas scale as drawing, and its results are divided by the scale to return to canvas
 * units. MainTexture just hands out what the last PopulateMesh left, so it is null before the
 * first one.
 */
#include "platform/ui/Label.h"

#include "platform/render/GraphicsContext.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextRasterizer.h"

#include <algorithm>
#include <cmath>

namespace Platform::UI {
namespace {

// Rounds to the nearest pixel and turns negative sizes into 0: 10.4 units at scale 1.5 are 15.6,
// so 16 pixels.
int ToPixels(float units, float scale) { return std::max(0, static_cast<int>(std::lround(units * scale))); }

}  // namespace

// Created on first use and shared by all labels.
FontLibrary& Label::Fonts() {
  static FontLibrary fonts;
  return fonts;
}

// Limits given in the wrong order are swapped, so minSize_ does not exceed maxSize_.
void Label::SetAutoSize(bool enabled, float minSize, float maxSize) {
  autoSize_ = enabled;
  minSize_ = std::min(minSize, maxSize);
  maxSize_ = std::max(minSize, maxSize);
}

// A label outside a canvas is measured at one pixel per unit.
float Label::CanvasScale() const {
  const Canvas* canvas = GetCanvas();
  return canvas ? canvas->ScaleFactor() : 1.0f;
}

TextSettings Label::PixelSettings(Vector2 size, float scale) const {
  TextSettings settings;
  settings.width = ToPixels(size.x, scale);
  settings.height = ToPixels(size.y, scale);
  settings.fontSize = fontSize_ * scale;
  settings.autoSize = autoSize_;
  settings.minFontSize = minSize_ * scale;
  settings.maxFontSize = maxSize_ * scale;
  settings.horizontal = horizontal_;
  settings.vertical = vertical_;
  settings.lineSpacing = lineSpacing_;
  settings.wordWrap = wordWrap_;
  settings.richText = richText_;
  // The colour's alpha goes into the vertices, so fades need no new texture.
  const Color color = GetColor();
  settings.color = {color.r, color.g, color.b, 1.0f};
  return settings;
}

// The label's style is added to each run's own, so a tag can add a style but not switch off one
// set on the whole label. With rich text off, the text is one run and its tags stay literal.
std::vector<TextRun> Label::Runs() const {
  std::vector<TextRun> runs = richText_ ? RichText::Parse(text_) : std::vector<TextRun>{TextRun{text_, {}}};
  for (TextRun& run : runs) {
    run.style.bold = run.style.bold || HasStyle(style_, FontStyle::Bold);
    run.style.italic = run.style.italic || HasStyle(style_, FontStyle::Italic);
    run.style.underline = run.style.underline || HasStyle(style_, FontStyle::Underline);
    run.style.monospace = run.style.monospace || HasStyle(style_, FontStyle::Monospace);
  }
  return runs;
}

// Takes the label's own style alone, without tags, which is why MeasureWidth and LineHeight suit
// plain text.
FontFace Label::Face() const {
  TextStyle style;
  style.bold = HasStyle(style_, FontStyle::Bold);
  style.italic = HasStyle(style_, FontStyle::Italic);
  style.monospace = HasStyle(style_, FontStyle::Monospace);
  return TextLayouter::FaceFor(style);
}

// With auto-size, each call runs a full layout, so avoid it in tight loops. The layout answers in
// pixels: 36 at scale 2 is returned as 18 units.
float Label::ResolvedFontSize() {
  if (!autoSize_) return fontSize_;
  const float scale = CanvasScale();
  const TextLayout layout = TextLayouter(Fonts()).Layout(Runs(), PixelSettings(GetRectTransform().Size(), scale));
  return layout.fontSize / scale;
}

Vector2 Label::PreferredSize(float width) {
  const float scale = CanvasScale();
  // The huge box stands for no limit. Auto-size is switched off below so that the set font size is
  // measured, not one grown to fill that box.
  TextSettings settings = PixelSettings({width > 0 ? width : 100000.0f, 100000.0f}, scale);
  settings.autoSize = false;
  settings.wordWrap = wordWrap_ && width > 0;
  const TextLayout layout = TextLayouter(Fonts()).Layout(Runs(), settings);
  return {layout.contentWidth / scale, layout.contentHeight / scale};
}

float Label::MeasureWidth(std::string_view plain) {
  const float scale = CanvasScale();
  // Fonts are measured at whole pixel sizes of at least 1: 24 units at scale 1.3 are 31.2, so 31
  // pixels.
  const int pixelSize = std::max(1, static_cast<int>(std::lround(ResolvedFontSize() * scale)));
  return Fonts().MeasureWidth(Face(), pixelSize, plain) / scale;
}

float Label::LineHeight() {
  const float scale = CanvasScale();
  const int pixelSize = std::max(1, static_cast<int>(std::lround(ResolvedFontSize() * scale)));
  const FontMetrics metrics = Fonts().Metrics(Face(), pixelSize);
  return (metrics.ascent + metrics.descent) / scale;
}

TextLayout Label::LayoutIn(Vector2 size) const {
  return TextLayouter(Fonts()).Layout(Runs(), PixelSettings(size, CanvasScale()));
}

std::shared_ptr<Render::Texture> Label::MainTexture() const { return texture_; }

void Label::UpdateTexture(const RasterKey& key) const {
  // A texture without a live handle has lost its pixels, so it must be refilled even though the
  // key still matches.
  const bool lost = texture_ && !texture_->OwnsLiveHandle();
  if (hasKey_ && key == key_ && !lost) return;
  key_ = key;
  hasKey_ = true;
  const TextLayout layout = TextLayouter(Fonts()).Layout(Runs(), key.settings);
  resolvedPixelSize_ = layout.fontSize;
  const TextBitmap bitmap = TextRasterizer(Fonts()).Rasterize(layout);
  // With nothing to draw or no graphics context the texture is released, and PopulateMesh then
  // adds no quad.
  if (bitmap.width <= 0 || bitmap.height <= 0 || !Render::GraphicsContext::Current()) {
    texture_.reset();
    return;
  }
  // A texture of the right size is refilled in place, so a change of text with equal dimensions
  // allocates no new one.
  if (!texture_ || lost || texture_->Width() != bitmap.width || texture_->Height() != bitmap.height) {
    texture_ = std::make_shared<Render::Texture2D>(bitmap.width, bitmap.height);
    texture_->SetName("Label:" + GetSceneObject().Name());
    texture_->SetWrapMode(Render::WrapMode::Clamp);
  }
  // The bitmap's rows run from the top; the quad's v runs downwards to match.
  texture_->LoadRawTextureData(bitmap.pixels);
  texture_->Apply(false, true);
}

void Label::PopulateMesh(MeshBuilder& mesh, const PopulateContext& context) const {
  if (text_.empty() || context.rect.width <= 0 || context.rect.height <= 0) return;
  // The scale comes from the context, not from CanvasScale, and a scale of 0 or less falls back to
  // 1 because it is divided by below.
  const float scale = context.canvasScale > 0 ? context.canvasScale : 1.0f;
  UpdateTexture({text_, PixelSettings(context.rect.Size(), scale), style_});
  if (!texture_) return;
  // One texel per screen pixel: the quad takes the texture's size and, when
  // the label is not rotated or scaled, starts on a whole pixel.
  Rect area{context.rect.x, context.rect.y + context.rect.height - texture_->Height() / scale,
            texture_->Width() / scale, texture_->Height() / scale};
  const Affine2D& world = context.world;
  if (world.IsAxisAligned() && std::fabs(world.a - scale) < 1e-4f && std::fabs(world.d - scale) < 1e-4f) {
    // The shift is found in screen pixels and applied in canvas units: a corner at 100.4 with
    // scale 2 moves the quad by -0.4 / 2 = -0.2 units, landing on 100.
    const Vector2 corner = world.Apply({area.x, area.y});
    area.x += (std::round(corner.x) - corner.x) / scale;
    area.y += (std::round(corner.y) - corner.y) / scale;
  }
  // White leaves the colours baked into the texture as they are, and only the alpha comes from the
  // vertices.
  mesh.AddQuad(area, {0, 1, 1, -1}, Color::White().WithAlpha(GetColor().a));
}

}  // namespace Platform::UI
