/*
 * Builds ready-made UI objects by composition: a builder creates a child object with a rect, adds
 * the components, sets default sizes and colours, then hands the finished parts to the control
 * that drives them. Buttons, text fields and scroll views start from a panel whose object also
 * carries the control, while toggles and sliders put theirs on a bare row and hang panels below
 * it. The sizes set here are starting values, and the larger builders override those of the
 * smaller ones they call. The one piece of shared state is the expand flag, read each time a
 * canvas is set up.
 */
#include "platform/ui/Controls.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toggle.h"

namespace Platform::UI {
namespace {

using Engine::SceneObject;

SceneObject& Child(SceneObject& parent, std::string name) {
  return RectTransform::CreateObject(std::move(name), &parent).GetSceneObject();
}

RectTransform& RectOf(SceneObject& object) { return RectTransform::Of(object); }

}  // namespace

// Returned by reference so that callers can assign to it. AddCanvas reads it once, so a later
// change leaves existing canvases as they were.
bool& Controls::ExpandCanvases() {
  static bool expand = false;
  return expand;
}

Canvas& Controls::CreateCanvas(std::string name, int sortingOrder, SceneObject* parent) {
  return AddCanvas(RectTransform::CreateObject(std::move(name), parent).GetSceneObject(), sortingOrder);
}

Canvas& Controls::AddCanvas(SceneObject& object, int sortingOrder) {
  RectTransform::Of(object);
  Canvas& canvas = object.AddComponent<Canvas>();
  canvas.SetSortingOrder(sortingOrder);
  canvas.SetScaleMode(Canvas::ScaleMode::ScaleWithScreenSize);
  canvas.SetReferenceResolution({Palette::kReferenceWidth, Palette::kReferenceHeight});
  canvas.SetMatchWidthOrHeight(0.5f);
  canvas.SetExpand(ExpandCanvases());
  object.AddComponent<GraphicRaycaster>();
  return canvas;
}

EventSystem& Controls::CreateEventSystem(SceneObject* parent) {
  return SceneObject::Create("EventSystem", parent)->AddComponent<EventSystem>();
}

// The sprite has one fixed corner radius, so other radii come from the pixel multiplier: doubling
// it halves the drawn corner. The divisor never goes below 0.5, so a radius of 0 or less cannot
// divide by zero or flip the sign.
void Controls::RoundCorners(Image& image, float radius) {
  image.SetSprite(BuiltinSprites::RoundedRect());
  image.SetType(Image::Type::Sliced);
  image.SetPixelsPerUnitMultiplier(BuiltinSprites::kRoundedRadius / (radius > 0.5f ? radius : 0.5f));
}

Image& Controls::CreatePanel(SceneObject& parent, std::string name, Color color) {
  Image& image = Child(parent, std::move(name)).AddComponent<Image>();
  image.SetColor(color);
  RoundCorners(image);
  image.GetRectTransform().SetSizeDelta({480, 320});
  return image;
}

Image& Controls::CreateImage(SceneObject& parent, std::string name, std::shared_ptr<const Sprite> sprite, Color color) {
  Image& image = Child(parent, std::move(name)).AddComponent<Image>();
  image.SetSprite(std::move(sprite));
  image.SetColor(color);
  return image;
}

RawImage& Controls::CreateRawImage(SceneObject& parent, std::string name) {
  return Child(parent, std::move(name)).AddComponent<RawImage>();
}

Label& Controls::CreateLabel(SceneObject& parent, std::string name, std::string text, float size, Color color) {
  Label& label = Child(parent, std::move(name)).AddComponent<Label>();
  label.SetText(std::move(text));
  label.SetFontSize(size);
  label.SetColor(color);
  label.SetAlignment(HorizontalAlignment::Left, VerticalAlignment::Middle);
  // Text takes no pointer hits, so a press on a caption lands on the graphic behind it.
  label.SetRaycastTarget(false);
  // The height follows the font size: size 20 gives a box 32 high.
  label.GetRectTransform().SetSizeDelta({320, size * 1.6f});
  return label;
}

Button& Controls::CreateButton(SceneObject& parent, std::string name, std::string text) {
  Image& background = CreatePanel(parent, std::move(name), Palette::Accent);
  background.GetRectTransform().SetSizeDelta({240, 72});
  SceneObject& object = background.GetSceneObject();
  Button& button = object.AddComponent<Button>();
  // The background is the button's own graphic, on the same object, so the name passed in belongs
  // to both.
  button.SetTargetGraphic(&background);
  Label& label = CreateLabel(object, "Label", std::move(text), Palette::kBodySize, Palette::TextOnDark);
  label.SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
  label.SetStyle(FontStyle::Bold);
  // A long caption may shrink from body size down to the small size to fit.
  label.SetAutoSize(true, Palette::kSmallSize, Palette::kBodySize);
  // Insets of 16 and 8 on each side leave the caption 208 x 56 of the default 240 x 72.
  label.GetRectTransform().Stretch({16, 8}, {16, 8});
  return button;
}

Toggle& Controls::CreateToggle(SceneObject& parent, std::string name, std::string text) {
  SceneObject& object = Child(parent, std::move(name));
  RectOf(object).SetSizeDelta({320, 48});
  object.AddComponent<InvisibleGraphic>();  // the whole row takes the press, label included
  Toggle& toggle = object.AddComponent<Toggle>();

  Image& box = CreatePanel(object, "Background", Palette::PaperShade);
  RoundCorners(box, 8);
  // Anchored and pivoted at the middle of the left edge, so the box stays there whatever the size
  // of the row.
  box.GetRectTransform().Place({0, 0.5f}, {0, 0.5f}, {0, 0}, {40, 40});
  Image& mark = CreatePanel(box.GetSceneObject(), "Checkmark", Palette::Accent);
  RoundCorners(mark, 6);
  // An inset of 8 all round leaves a mark of 24 x 24 in the 40 x 40 box.
  mark.GetRectTransform().Stretch({8, 8}, {8, 8});
  mark.SetRaycastTarget(false);

  Label& label = CreateLabel(object, "Label", std::move(text));
  // The text starts at 52: the 40 of the box plus a gap of 12.
  label.GetRectTransform().Stretch({52, 0}, {0, 0});
  toggle.SetTargetGraphic(&box);
  toggle.SetMarkGraphic(&mark);
  return toggle;
}

Slider& Controls::CreateSlider(SceneObject& parent, std::string name) {
  SceneObject& object = Child(parent, std::move(name));
  RectOf(object).SetSizeDelta({320, 32});
  Slider& slider = object.AddComponent<Slider>();

  Image& track = CreatePanel(object, "Background", Palette::PaperShade);
  RoundCorners(track, 6);
  // Anchored to both ends, the track follows the slider's width and keeps its height of 12.
  track.GetRectTransform().SetAnchors({0, 0.5f}, {1, 0.5f});
  track.GetRectTransform().SetSizeDelta({0, 12});

  // The fill ends under the handle's centre, which travels the track's
  // length less one handle width.
  SceneObject& fillArea = Child(object, "Fill Area");
  RectOf(fillArea).SetAnchors({0, 0.5f}, {1, 0.5f});
  // With anchors at both ends the size delta is added to the parent's width: a slider 320 wide
  // gets an area of 288, from 16 to 304.
  RectOf(fillArea).SetSizeDelta({-32, 12});
  Image& fill = CreatePanel(fillArea, "Fill", Palette::Accent);
  RoundCorners(fill, 6);
  fill.GetRectTransform().SetAnchors({0, 0}, {0, 1});
  // Starting 16 before the area puts the fill's left edge back at the slider's own left end. Its
  // right edge lies on the right anchor, so moving that anchor from 0 to 1 takes it from 16 to 304
  // on a slider 320 wide.
  fill.GetRectTransform().SetOffsetMin({-16, 0});
  fill.GetRectTransform().SetOffsetMax({0, 0});
  fill.SetRaycastTarget(false);

  SceneObject& handleArea = Child(object, "Handle Slide Area");
  // Inset by half the handle's width of 32, so that the handle's centre has the same range as the
  // fill's end and the handle stays within the slider at both ends. Change these insets, the fill
  // area and the handle width together.
  RectOf(handleArea).Stretch({16, 0}, {16, 0});
  Image& handle = CreateImage(handleArea, "Handle", BuiltinSprites::Circle(), Palette::AccentDark);
  handle.GetRectTransform().SetSizeDelta({32, 0});

  slider.SetTargetGraphic(&handle);
  slider.SetFillRect(&fill.GetRectTransform());
  slider.SetHandleRect(&handle.GetRectTransform());
  return slider;
}

TextField& Controls::CreateTextField(SceneObject& parent, std::string name, std::string placeholder) {
  Image& background = CreatePanel(parent, std::move(name), Color::White());
  RoundCorners(background, 10);
  background.GetRectTransform().SetSizeDelta({400, 64});
  SceneObject& object = background.GetSceneObject();
  TextField& field = object.AddComponent<TextField>();

  SceneObject& area = Child(object, "Text Area");
  RectOf(area).Stretch({16, 8}, {16, 8});
  // Clips text that is longer than the field to the padded area.
  area.AddComponent<RectMask2D>();
  Label& hint = CreateLabel(area, "Placeholder", std::move(placeholder), Palette::kBodySize, Palette::InkMuted);
  hint.SetStyle(FontStyle::Italic);
  // The hint and the typed text fill the same area, so typing appears where the hint stood.
  hint.GetRectTransform().Stretch();
  Label& text = CreateLabel(area, "Text", "", Palette::kBodySize, Palette::Ink);
  text.GetRectTransform().Stretch();

  field.SetTargetGraphic(&background);
  field.SetPlaceholder(&hint);
  field.SetTextComponent(&text);
  return field;
}

ScrollRect& Controls::CreateScrollView(SceneObject& parent, std::string name) {
  Image& background = CreatePanel(parent, std::move(name), Palette::PaperShade);
  SceneObject& object = background.GetSceneObject();
  ScrollRect& scroll = object.AddComponent<ScrollRect>();

  SceneObject& viewport = Child(object, "Viewport");
  RectOf(viewport).Stretch({8, 8}, {8, 8});
  viewport.AddComponent<RectMask2D>();
  SceneObject& content = Child(viewport, "Content");
  RectTransform& contentRect = RectOf(content);
  contentRect.SetAnchors({0, 1}, {1, 1});
  // With the pivot on the top edge, like the anchors, a new height moves the bottom edge and
  // leaves the top in place.
  contentRect.SetPivot({0.5f, 1});
  contentRect.SetSizeDelta({0, 600});

  scroll.SetViewport(&RectOf(viewport));
  scroll.SetContent(&contentRect);
  scroll.SetHorizontal(false);
  return scroll;
}

}  // namespace Platform::UI
