/*
 * Builds the widgets of a page that paints over a photo and hands them over by filling the page's
 * public fields. Build makes the page object and passes it to BuildLayout, which makes the canvas,
 * then runs the photo, brush and tool steps in turn, later ones drawing over earlier ones. Several
 * of those fields are lists that are appended to, so a second BuildLayout on the same page would
 * leave the first run's entries in them. Sizes and positions are in canvas units, measured from
 * the anchor given with them.
 */
#include "editor/tabs/GeometryConfigTemplates.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "editor/tabs/GeometryConfigTab.h"
#include "photo/pages/PhotoPageTemplates.h"
#include "platform/render/GraphicsContext.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Label.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "shell/widget_bases/InteractableInterface.h"
#include "widgets/DialogTemplates.h"

namespace TambleEngine::GraphicalInterface::Editor::Classic {

namespace {

namespace UI = Platform::UI;
using Platform::Engine::SceneObject;

constexpr UI::Vector2 centre{0.5f, 0.5f};
constexpr UI::Vector2 bottom{0.5f, 0.0f};
// Sized for a phone held upright: the canvas is about 680 units wide there.
constexpr float toolRow = 150.0f;
// The rows stack without touching: tool buttons are 80 high around 150 and span 110 to 190, size
// buttons are 84 high around 250 and span 208 to 292. Redo this sum when a row or a height
// changes.
constexpr float sizeRow = 250.0f;
constexpr float photoTop = 110.0f;
// Leaves room under the photo for both rows and the hint line, which starts 50 below this edge at
// 290 and ends at 326.
constexpr float photoBottom = 340.0f;

// Raycasts are off unless the caller asks for them, so that a decorative panel doesn't swallow
// presses meant for what lies behind it.
UI::Image& Panel(SceneObject& parent, std::string name, UI::Color color, bool raycast = false) {
  UI::Image& image = UI::Controls::CreatePanel(parent, std::move(name), color);
  image.SetRaycastTarget(raycast);
  return image;
}

UI::Label& Text(SceneObject& parent, std::string name, std::string text, float size, UI::Color color) {
  UI::Label& label = UI::Controls::CreateLabel(parent, std::move(name), std::move(text), size, color);
  label.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  label.SetRaycastTarget(false);
  return label;
}

// A ring around the button shown while its custom highlight is on.
void AddSelectionRing(ButtonInterface& button, const char* keyword) {
  UI::Image& ring = UI::Controls::CreateImage(button.GetSceneObject(), std::string("Selected_") + keyword,
                                              UI::BuiltinSprites::RoundedRect(), UI::Palette::Paper);
  ring.SetRaycastTarget(false);
  UI::Controls::RoundCorners(ring, UI::Palette::kCornerRadius + 6.0f);
  // Negative insets push the ring 6 units past the button on every side: a 190 by 80 button gets a
  // 202 by 92 ring. The corner radius grows by the same 6, which keeps the band even round the
  // corners.
  ring.GetRectTransform().Stretch({-6.0f, -6.0f}, {-6.0f, -6.0f});
  // Behind the button's face.
  ring.GetSceneObject().SetSiblingIndex(0);
  ring.GetSceneObject().SetActive(false);
  InteractableInterface::HighlightInfo group;
  InteractableInterface::HighlightInfo::HighlightObj object;
  object.rectTransform = &ring.GetRectTransform();
  group.objectList.emplace().emplace_back(object);
  // Paint and erase can use the same key because each button has its own dictionary. An entry
  // already under the key is replaced.
  button.CustomHighlightDict()[keyword] = group;
}

// The position is that of the button's centre, measured from the anchor: the 190 wide paint button
// at x -230 from the bottom middle reaches from -325 to -135, inside the roughly 340 units on that
// side of an upright phone's canvas.
ButtonInterface& Button(SceneObject& parent, std::string name, std::string text, UI::Color color, UI::Vector2 anchor,
                        UI::Vector2 position, UI::Vector2 size) {
  ButtonInterface& button = DialogTemplates::BuildButton(parent, std::move(name), std::move(text), color);
  UI::RectTransform::Of(button.GetSceneObject()).Place(anchor, centre, position, size);
  return button;
}

// The photo in its frame: the input area clips the photo, which covers it
// and moves and scales inside it.
void BuildPhoto(GeometryConfigTab& page, SceneObject& canvas) {
  UI::Image& frame = Panel(canvas, "PhotoFrame", UI::Palette::PaperShade);
  UI::Controls::RoundCorners(frame);
  UI::RectTransform::Of(frame.GetSceneObject()).Stretch({20.0f, photoBottom}, {20.0f, photoTop});
  // Undo and clear shake the photo.
  UIObject::ScreenShakeData shake;
  shake.shakeTransform = &UI::RectTransform::Of(frame.GetSceneObject());
  page.tabScreenShakes.push_back(shake);
  UI::Image& area = Panel(frame.GetSceneObject(), "InputArea", UI::Palette::Desk);
  area.GetRectTransform().Stretch({10.0f, 10.0f}, {10.0f, 10.0f});
  area.GetSceneObject().AddComponent<UI::RectMask2D>();
  page.inputAreaTransform = &area.GetRectTransform();
  UI::RawImage& display = UI::Controls::CreateRawImage(area.GetSceneObject(), "DisplayImage");
  UI::RectTransform::Of(display.GetSceneObject()).Stretch();
  auto& fitter = display.GetSceneObject().AddComponent<UI::AspectRatioFitter>();
  // Keeps the photo's proportions while filling the area, so one side may stick out: a 2:1 photo
  // in an area 600 square becomes 1200 by 600, and the mask hides the rest.
  fitter.SetAspectMode(UI::AspectRatioFitter::AspectMode::EnvelopeParent);
  page.displayImage = &display;
  page.aspectRatioFitter = &fitter;

  // Over the photo's top corners; a press there never draws.
  ButtonInterface& undo = Button(frame.GetSceneObject(), "UndoButton", "Undo", UI::Palette::Ink, {0.0f, 1.0f},
                                 {90.0f, -50.0f}, {140.0f, 64.0f});
  page.undoButton = &undo;
  ButtonInterface& clear = Button(frame.GetSceneObject(), "ClearButton", "Clear", UI::Palette::Danger, {1.0f, 1.0f},
                                  {-90.0f, -50.0f}, {140.0f, 64.0f});
  page.clearButton = &clear;
  // Both buttons are children of the frame and not of the input area, so the mask can't clip them
  // and they stay put when the photo moves. They still lie over the photo, which is why their
  // rectangles are listed for the page.
  page.nondrawableCollisions.emplace_back(&UI::RectTransform::Of(undo.GetSceneObject()));
  page.nondrawableCollisions.emplace_back(&UI::RectTransform::Of(clear.GetSceneObject()));
}

// The ring that shows the brush's reach, and the paint dot inside it.
void BuildBrush(GeometryConfigTab& page, SceneObject& canvas) {
  // Ring and dot go on the canvas rather than in the input area, so the mask doesn't cut them at
  // its edge. Neither takes raycasts, or they would catch presses on the photo's buttons when they
  // pass over them.
  UI::Image& ring =
      UI::Controls::CreateImage(canvas, "Brush", UI::BuiltinSprites::Ring(), UI::Color{1.0f, 1.0f, 1.0f, 0.9f});
  ring.SetRaycastTarget(false);
  ring.GetRectTransform().Place(centre, centre, {0.0f, 0.0f}, {60.0f, 60.0f});
  ring.GetSceneObject().SetActive(false);
  page.brush = &ring.GetRectTransform();
  UI::Image& dot = UI::Controls::CreateImage(canvas, "PaintDot", UI::BuiltinSprites::Circle(), UI::Palette::Accent);
  dot.SetRaycastTarget(false);
  dot.GetRectTransform().Place(centre, centre, {0.0f, 0.0f}, {14.0f, 14.0f});
  dot.GetSceneObject().SetActive(false);
  page.drawingFollowIndications.emplace_back(&dot.GetRectTransform());
}

void BuildTools(GeometryConfigTab& page, SceneObject& canvas) {
  ButtonInterface& paint =
      Button(canvas, "PaintButton", "Paint", UI::Palette::Success, bottom, {-230.0f, toolRow}, {190.0f, 80.0f});
  AddSelectionRing(paint, GeometryConfigTab::selectedToolHighlightKey);
  page.paintButton = &paint;
  ButtonInterface& erase =
      Button(canvas, "EraseButton", "Erase", UI::Palette::AccentDark, bottom, {-20.0f, toolRow}, {190.0f, 80.0f});
  AddSelectionRing(erase, GeometryConfigTab::selectedToolHighlightKey);
  page.eraseButton = &erase;
  ButtonInterface& done =
      Button(canvas, "ConfirmButton", "Done", UI::Palette::Accent, bottom, {210.0f, toolRow}, {190.0f, 80.0f});
  page.confirmButton = &done;

  UI::Label& painting = Text(canvas, "PaintHint", "Paint where the drawing should be ground", UI::Palette::kSmallSize,
                             UI::Palette::TextOnDark);
  painting.GetRectTransform().Place(bottom, bottom, {0.0f, photoBottom - 50.0f}, {640.0f, 36.0f});
  page.drawingIndications.emplace_back(&painting.GetRectTransform());
  UI::Label& erasing = Text(canvas, "EraseHint", "Erase smudges that shouldn't be ground", UI::Palette::kSmallSize,
                            UI::Palette::TextOnDark);
  erasing.GetRectTransform().Place(bottom, bottom, {0.0f, photoBottom - 50.0f}, {640.0f, 36.0f});
  // Both hints share one place, so no more than one may show at a time. The layout starts with the
  // paint hint visible.
  erasing.GetSceneObject().SetActive(false);
  page.eraseIndications.emplace_back(&erasing.GetRectTransform());

  // Three brush sizes: dots of growing size on round buttons.
  float x = -120.0f;
  const std::vector<float> dots{14.0f, 24.0f, 38.0f};
  // Index and x advance together, putting the centres at -120, 0 and 120 with 36 units between the
  // 84 wide buttons. The index also picks the factor, so brushSizeMults needs at least as many
  // entries as dots: 14 goes with 0.5, 24 with 1 and 38 with 2.
  for (std::size_t i = 0; i < dots.size(); ++i, x += 120.0f) {
    ButtonInterface& size =
        Button(canvas, "BrushSize" + std::to_string(i + 1), "", UI::Palette::Ink, bottom, {x, sizeRow}, {84.0f, 84.0f});
    UI::Image& dot =
        UI::Controls::CreateImage(size.GetSceneObject(), "Dot", UI::BuiltinSprites::Circle(), UI::Palette::Paper);
    dot.SetRaycastTarget(false);
    dot.GetRectTransform().Place(centre, centre, {0.0f, 0.0f}, {dots[i], dots[i]});
    AddSelectionRing(size, GeometryConfigTab::BrushSizeButton::SELECTEDBRUSHSIZEKEY);
    GeometryConfigTab::BrushSizeButton entry;
    entry.button = &size;
    entry.sizeMult = GeometryConfigTemplates::brushSizeMults[i];
    page.brushSizeButtons.push_back(entry);
  }
}

}  // namespace

GeometryConfigTab& GeometryConfigTemplates::Build(SceneObject& pageParent, SceneObject& canvasParent,
                                                  const std::string& name) {
  auto& page = SceneObject::Create(name, &pageParent)->AddComponent<GeometryConfigTab>();
  BuildLayout(page, canvasParent);
  return page;
}

void GeometryConfigTemplates::BuildLayout(GeometryConfigTab& page, SceneObject& canvasParent) {
  SceneObject& canvas = PhotoPageTemplates::BuildCanvasPage(canvasParent, page.GetSceneObject().Name());
  // The desk takes the presses that miss every control.
  if (SceneObject* desk = canvas.FindChild("Background")) desk->GetComponent<UI::Image>()->SetRaycastTarget(true);
  UI::Label& title =
      Text(canvas, "Title", "Touch up your drawing", UI::Palette::kTitleSize * 0.8f, UI::Palette::TextOnDark);
  title.SetStyle(UI::FontStyle::Bold);
  title.GetRectTransform().Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -24.0f}, {640.0f, 64.0f});
  BuildPhoto(page, canvas);
  BuildBrush(page, canvas);
  BuildTools(page, canvas);
  // Null without a graphics context; the rest of the layout is built all the same.
  page.drawTexture = BrushTexture();
}

std::shared_ptr<Platform::Render::Texture2D> GeometryConfigTemplates::BrushTexture() {
  if (!Platform::Render::GraphicsContext::Current()) return nullptr;
  constexpr int side = brushTextureSize;
  auto texture = std::make_shared<Platform::Render::Texture2D>(side, side);
  texture->SetName("BrushTexture");
  std::vector<Platform::Render::Color32> pixels;
  pixels.reserve(static_cast<std::size_t>(side * side));
  const float radius = static_cast<float>(side) / 2.0f;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // Half a pixel is added to measure from pixel centres, which makes the disc symmetric: with
      // a side of 64, columns 31 and 32 lie at -0.5 and 0.5 from the middle.
      const float dx = static_cast<float>(x) + 0.5f - radius;
      const float dy = static_cast<float>(y) + 0.5f - radius;
      const float distance = std::sqrt(dx * dx + dy * dy) / radius;
      // Full inside 80 % of the radius, fading to nothing at the rim.
      const float alpha = std::clamp((1.0f - distance) / 0.2f, 0.0f, 1.0f);
      // At x 60, y 31 the distance is about 0.89 of the radius, so alpha is about 0.55 and the
      // byte 139. In a corner the distance is about 1.39 and the alpha would be negative; the
      // clamp makes it 0, which the unsigned byte can hold.
      pixels.push_back({255, 255, 255, static_cast<std::uint8_t>(std::lround(alpha * 255.0f))});
    }
  }
  texture->SetPixels32(pixels);
  texture->Apply(false, false);
  return texture;
}

}  // namespace TambleEngine::GraphicalInterface::Editor::Classic
