/*
 * Builds the colour-sampling page as a tree of scene objects and hands the page pointers to the
 * parts it works with. Build makes the page object and passes it to BuildLayout, which makes a
 * separate canvas object and runs the builders for photo, shelf, buttons, eyedropper and box on
 * it. Parts made later lie over earlier ones, so the order of those calls is also the stacking
 * order. The pointers go straight into the page's members, its eyedropper and its edit box; no
 * photo, layer or sample is filled in here.
 */
#include "photo/pages/ColorSamplingTemplates.h"

#include "photo/pages/ColorSamplingEditLayerBox.h"
#include "photo/pages/ColorSamplingEyedropper.h"
#include "photo/pages/ColorSamplingNew.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/pages/UIPage.h"
#include "shell/widget_bases/BaseInterface.h"
#include "shell/widget_bases/NonDrawingGraphic.h"
#include "widgets/DialogTemplates.h"

namespace TambleEngine::GraphicalInterface::Editor {

namespace {

namespace UI = Platform::UI;
using Platform::Engine::SceneObject;

constexpr UI::Vector2 centre{0.5f, 0.5f};
// Sized for a phone held upright: the canvas is about 680 units wide there.
constexpr float shelfHeight = 250.0f;
// Height kept free under the shelf for the two buttons and the drop hint; the shelf starts at 120,
// and the photo frame's bottom margin counts it in.
constexpr float buttonRow = 120.0f;

// Lets presses through unless the caller passes true, so a decorative panel does not take a press
// meant for the part below it.
UI::Image& Panel(SceneObject& parent, std::string name, UI::Color color, bool raycast = false) {
  UI::Image& image = UI::Controls::CreatePanel(parent, std::move(name), color);
  image.SetRaycastTarget(raycast);
  return image;
}

// Centres the text both ways, so callers only choose the rectangle.
UI::Label& Text(SceneObject& parent, std::string name, std::string text, float size, UI::Color color) {
  UI::Label& label = UI::Controls::CreateLabel(parent, std::move(name), std::move(text), size, color);
  label.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  return label;
}

// The photo in its frame: the display keeps the photo's shape, the work area
// (inside its zoom holder) takes the presses.
void BuildPhoto(ColorSamplingNew& page, SceneObject& canvas) {
  UI::Image& frame = Panel(canvas, "TambleFrame", UI::Palette::PaperShade);
  UI::Controls::RoundCorners(frame);
  // The bottom margin is 250 + 120 + 20 = 390: the shelf's top edge is at 370, which leaves a gap
  // of 20. The top margin of 110 clears the title, which ends 30 + 70 = 100 below the top.
  UI::RectTransform::Of(frame.GetSceneObject()).Stretch({24.0f, shelfHeight + buttonRow + 20.0f}, {24.0f, 110.0f});
  page.tambleDisplayHighlightParent = &frame.GetSceneObject().AddComponent<BaseInterface>();
  UI::RawImage& display = UI::Controls::CreateRawImage(frame.GetSceneObject(), "TambleDisplay");
  display.SetRaycastTarget(false);
  UI::RectTransform::Of(display.GetSceneObject()).Stretch({12.0f, 12.0f}, {12.0f, 12.0f});
  auto& fitter = display.GetSceneObject().AddComponent<UI::AspectRatioFitter>();
  // Only the mode is set here; the ratio is left to the page, which gets the fitter below.
  fitter.SetAspectMode(UI::AspectRatioFitter::AspectMode::FitInParent);
  page.tambleDisplay = &display;
  page.tambleDisplayAspectRatioFitter = &fitter;
  // The holder hangs under the display, not the frame, so the work area covers just the photo and
  // not the border left by a photo of another shape.
  UI::RectTransform& holder = UI::RectTransform::CreateObject("WorkAreaHolder", &display.GetSceneObject());
  holder.Stretch();
  page.tambleWorkAreaHolderRectTransform = &holder;
  // Alpha 0 keeps the photo visible through it; the raycast flag is on so presses land here, as
  // the display has its own turned off.
  UI::Image& area = Panel(holder.GetSceneObject(), "WorkArea", UI::Color{1.0f, 1.0f, 1.0f, 0.0f}, true);
  UI::RectTransform::Of(area.GetSceneObject()).Stretch();
  page.tambleWorkAreaImage = &area;
}

// The eyedropper rests at the photo's top-right corner.
void BuildEyedropper(ColorSamplingNew& page, SceneObject& canvas) {
  UI::RectTransform& start = UI::RectTransform::CreateObject("EyedropperStart", &canvas);
  // The rest point is 120 in and 260 down from the top-right corner. It is an object of its own,
  // so the eyedropper under it is at rest when its offset is zero.
  start.Place({1.0f, 1.0f}, centre, {-120.0f, -260.0f}, {10.0f, 10.0f});
  UI::RectTransform& root = UI::RectTransform::CreateObject("Eyedropper", &start.GetSceneObject());
  // The pivot is the bottom middle, where the tip ends, so the 30 degree turn leaves the tip's end
  // in place.
  root.Place(centre, {0.5f, 0.0f}, {0.0f, 0.0f}, {56.0f, 150.0f});
  root.SetLocalRotation(-30.0f);
  UI::Image& circle =
      UI::Controls::CreateImage(root.GetSceneObject(), "ColorCircle", UI::BuiltinSprites::Circle(), UI::Color::White());
  circle.SetRaycastTarget(false);
  // Centred 40 below the tip's end and 110 across, so it reaches from 95 below that point to 15
  // above it. Made first, it lies behind the tip.
  circle.GetRectTransform().Place({0.5f, 0.0f}, centre, {0.0f, -40.0f}, {110.0f, 110.0f});
  UI::Image& tip = Panel(root.GetSceneObject(), "Tip", UI::Palette::Ink);
  UI::Controls::RoundCorners(tip, 10.0f);
  tip.GetRectTransform().Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {20.0f, 50.0f});
  UI::Image& glass = Panel(root.GetSceneObject(), "Glass", UI::Palette::Paper);
  UI::Controls::RoundCorners(glass, 14.0f);
  // Heights overlap so that no gap shows: the tip covers 0 to 50, the glass 40 to 110 and the bulb
  // 106 to 150.
  glass.GetRectTransform().Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 40.0f}, {40.0f, 70.0f});
  UI::Image& filling = Panel(glass.GetSceneObject(), "Filling", UI::Color::White());
  UI::Controls::RoundCorners(filling, 10.0f);
  // Leaves 28 by 46 of the 40 by 70 glass for the colour; the larger top margin keeps it clear of
  // the bulb.
  filling.GetRectTransform().Stretch({6.0f, 6.0f}, {6.0f, 18.0f});
  UI::Image& bulb = Panel(root.GetSceneObject(), "Bulb", UI::Palette::Accent);
  UI::Controls::RoundCorners(bulb, 20.0f);
  bulb.GetRectTransform().Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {52.0f, 44.0f});
  circle.GetRectTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
  ColorSamplingNew::Eyedropper& eyedropper = page.GetEyedropper();
  eyedropper.rootObj = &root;
  eyedropper.filledColorImage = &filling;
  eyedropper.colorCircle = &circle;
}

// The whole shelf is the collider, while the cards hang under a smaller inner object of 640 - 32 =
// 608 by 250 - 50 = 200.
void BuildShelf(ColorSamplingNew& page, SceneObject& canvas) {
  UI::Image& well = Panel(canvas, "SampleShelf", UI::Palette::Paper, true);
  UI::Controls::RoundCorners(well);
  UI::RectTransform::Of(well.GetSceneObject())
      .Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, buttonRow}, {640.0f, shelfHeight});
  UI::RectTransform& items = UI::RectTransform::CreateObject("Items", &well.GetSceneObject());
  items.Stretch({16.0f, 25.0f}, {16.0f, 25.0f});
  auto& shelf = well.GetSceneObject().AddComponent<ClickShelf>();
  shelf.shelfCollider = &UI::RectTransform::Of(well.GetSceneObject());
  shelf.shelfParent = &items.GetSceneObject();
  page.sampleShelf = &shelf;
  // Shown while a picked colour is held: in the button row under the shelf, clear of the photo's frame.
  UI::Label& hint = Text(canvas, "DropHint", "Drop the colour on a layer", UI::Palette::kBodySize, UI::Palette::Accent);
  hint.SetStyle(UI::FontStyle::Bold);
  hint.GetRectTransform().Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, buttonRow * 0.5f}, {600.0f, 40.0f});
  // Starts hidden, as nothing is held when the page is built.
  hint.GetSceneObject().SetActive(false);
  page.shelfInteractableVisualCueObjects.emplace_back(&hint.GetRectTransform());
}

void BuildButtons(ColorSamplingNew& page, SceneObject& canvas) {
  ButtonInterface& done = DialogTemplates::BuildButton(canvas, "ConfirmButton", "Done", UI::Palette::Success);
  // Centred at half the button row and 84 high, so it covers 18 to 102 of the 120. On a canvas 680
  // wide, Cancel spans 30 to 270 and Done 410 to 650.
  UI::RectTransform::Of(done.GetSceneObject()).Place({1.0f, 0.0f}, centre, {-150.0f, 60.0f}, {240.0f, 84.0f});
  page.confirmButton = &done;
  ButtonInterface& cancel = DialogTemplates::BuildButton(canvas, "CloseButton", "Cancel", UI::Palette::InkMuted);
  UI::RectTransform::Of(cancel.GetSceneObject()).Place({0.0f, 0.0f}, centre, {150.0f, 60.0f}, {240.0f, 84.0f});
  page.closeButton = &cancel;
}

// The box over the page: the shade behind it catches what lands outside
// it, the box holds the description, the samples and the can.
void BuildBox(ColorSamplingNew& page, SceneObject& canvas) {
  ColorSamplingNew::EditLayerBox& box = page.GetEditLayerBox();
  UI::Image& shade =
      UI::Controls::CreateImage(canvas, "ClickAnywhere", UI::BuiltinSprites::White(), UI::Palette::Shade);
  // Made before the panel, so the panel lies over it and takes the presses inside its own
  // rectangle.
  UI::RectTransform::Of(shade.GetSceneObject()).Stretch();
  UI::Image& panel = Panel(canvas, "EditLayerBox", UI::Palette::Paper, true);
  UI::Controls::RoundCorners(panel);
  panel.GetRectTransform().Place(centre, centre, {0.0f, 40.0f}, {600.0f, 460.0f});
  UI::Label& description =
      Text(panel.GetSceneObject(), "LayerDescription", "", UI::Palette::kBodySize, UI::Palette::Ink);
  // From the top, the description covers 20 to 130 and the samples 140 to 310. The can's area ends
  // 144 above the bottom of the 460-high panel, which is 316 from the top, just under the samples.
  description.GetRectTransform().Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -20.0f}, {540.0f, 110.0f});
  UI::Image& well = Panel(panel.GetSceneObject(), "Samples", UI::Palette::PaperShade);
  UI::Controls::RoundCorners(well, 12.0f);
  well.GetRectTransform().Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -140.0f}, {540.0f, 170.0f});
  UI::RectTransform& samples = UI::RectTransform::CreateObject("SampleDisplayer", &well.GetSceneObject());
  samples.Stretch({12.0f, 12.0f}, {12.0f, 12.0f});
  auto& grid = samples.GetSceneObject().AddComponent<UI::GridLayoutGroup>();
  // Inside its margins the well leaves 516 by 146: seven columns take 7 * 64 + 6 * 10 = 508 and
  // two rows 138, so 14 samples fit.
  grid.SetCellSize({64.0f, 64.0f});
  grid.SetSpacing({10.0f, 10.0f});
  UI::Image& can = UI::Controls::CreateImage(panel.GetSceneObject(), "TrashCan", UI::BuiltinSprites::RoundedRect(),
                                             UI::Palette::Danger);
  can.SetRaycastTarget(false);
  can.GetRectTransform().Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 24.0f}, {110.0f, 110.0f});
  UI::Label& bin = Text(can.GetSceneObject(), "Label", "Bin", UI::Palette::kBodySize, UI::Palette::TextOnDark);
  bin.GetRectTransform().Stretch();
  UI::Image& canArea =
      UI::Controls::CreateImage(panel.GetSceneObject(), "TrashCanArea", nullptr, UI::Color{1.0f, 1.0f, 1.0f, 0.0f});
  // The can's collider is larger than its picture: 20 more on either side and 10 more above and
  // below. Alpha 0 keeps it unseen.
  canArea.GetRectTransform().Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 14.0f}, {150.0f, 130.0f});
  box.rootObject = &panel.GetRectTransform();
  box.sampleDisplayer = &samples;
  box.layerDescText = &description;
  box.clickAnywhereCloseImage = &shade;
  box.trashCanCollider = &canArea;
  box.trashCanGraphics = &can;
  box.openTrashCanSprite = UI::BuiltinSprites::Ring();
  // The same sprite the can was made with, so it starts out closed.
  box.closedTrashCanSprite = UI::BuiltinSprites::RoundedRect();
}

}  // namespace

// The page's object and its canvas go into two separate trees, joined by the shared name and the
// pointers BuildLayout sets.
ColorSamplingNew& ColorSamplingTemplates::Build(SceneObject& pageParent, SceneObject& canvasParent,
                                                const std::string& name) {
  auto& page = SceneObject::Create(name, &pageParent)->AddComponent<ColorSamplingNew>();
  BuildLayout(page, canvasParent);
  return page;
}

// Run it once per page: each call makes a whole new canvas, adds another drop hint to the page's
// list and leaves an earlier canvas where it is.
void ColorSamplingTemplates::BuildLayout(ColorSamplingNew& page, SceneObject& canvasParent) {
  SceneObject& canvas = UI::RectTransform::CreateObject(page.GetSceneObject().Name(), &canvasParent).GetSceneObject();
  UI::Controls::AddCanvas(canvas);
  canvas.AddComponent<CanvasEventCaller>();
  canvas.AddComponent<UIPage>();
  // Behind everything: a release here gives a held colour up.
  UI::Image& desk = Panel(canvas, "Background", UI::Palette::Desk, true);
  UI::RectTransform::Of(desk.GetSceneObject()).Stretch();
  page.clickAnywhereResetEyedropper = &desk;
  UI::Label& title =
      Text(canvas, "Title", "Pick the colours of each layer", UI::Palette::kTitleSize * 0.8f, UI::Palette::TextOnDark);
  title.SetStyle(UI::FontStyle::Bold);
  title.GetRectTransform().Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -30.0f}, {640.0f, 70.0f});
  // The eyedropper comes after photo, shelf and buttons so that it lies over them, and the box
  // comes last so that its shade covers the eyedropper too.
  BuildPhoto(page, canvas);
  BuildShelf(page, canvas);
  BuildButtons(page, canvas);
  BuildEyedropper(page, canvas);
  BuildBox(page, canvas);
}

}  // namespace TambleEngine::GraphicalInterface::Editor
