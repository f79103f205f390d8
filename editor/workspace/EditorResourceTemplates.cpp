/*
 * Builds the editor's resource widgets in code: the trash can with its drawn sprites, the remove
 * dialog, the variable editor and the resource library. Each builder creates the visible objects
 * first and then stores pointers to them in the component that drives them, so a control that is
 * not wired here stays unknown to its page. The two pages keep their component on an object of its
 * own under `objectsRoot`, apart from the card under `pagesRoot`. The dialog is different:
 * Register only files its builder under a path, and the layout is made when that template is asked
 * for.
 */
#include "editor/workspace/EditorResourceTemplates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "editor/workspace/BlueprintTrashCan.h"
#include "editor/workspace/EditorSceneTemplate.h"
#include "editor/workspace/GroupShelf.h"
#include "editor/workspace/RemoveResourceConfirm.h"
#include "editor/workspace/ResourceLibrary.h"
#include "editor/workspace/ScriptVariableEditTab.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/pages/UIPage.h"
#include "widgets/EditorShelves.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Templates.h"
#include "platform/render/Texture.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextField.h"
#include "widgets/DialogTemplates.h"

namespace TambleEngine::GraphicalInterface::Editor::EditorResourceTemplates {
namespace {

using Platform::Engine::SceneObject;
namespace UI = Platform::UI;

// Both the texture's side in pixels and the picture's size on the canvas. The shapes in CanSprite
// are written in fixed coordinates for 96, with 48 as the middle, so changing this alone would
// crop or shift the drawing and not scale it.
constexpr int canSize = 96;

// Inside a box given by its centre and half sizes, turned by `angle` about its left lower corner.
bool InBox(float x, float y, float cx, float cy, float hx, float hy, float angle = 0.0f, float px = 0.0f,
           float py = 0.0f) {
  // The point is turned back by the angle instead of turning the box forward, so the test below
  // can stay a plain upright one. With the open lid's 0.55 about (14, 71), the point (40.9, 92.2)
  // turns back to (48, 75), the lid's centre, and counts as inside.
  const float c = std::cos(-angle);
  const float s = std::sin(-angle);
  const float rx = px + (x - px) * c - (y - py) * s;
  const float ry = py + (x - px) * s + (y - py) * c;
  return std::fabs(rx - cx) <= hx && std::fabs(ry - cy) <= hy;
}

// A can of ink-coloured strokes: a tapering body with three ribs, a lid
// and its handle, the lid tilted up when open.
std::shared_ptr<const UI::Sprite> CanSprite(bool open) {
  auto texture = std::make_shared<Platform::Render::Texture2D>(canSize, canSize);
  // One factor is widened before multiplying, so the product is formed in the unsigned size type,
  // not in int.
  std::vector<Platform::Render::Color32> pixels(static_cast<std::size_t>(canSize) * canSize);
  const float lidAngle = open ? 0.55f : 0.0f;
  for (int py = 0; py < canSize; ++py) {
    for (int px = 0; px < canSize; ++px) {
      // Each pixel is judged at its centre, so pixel 0 is tested at 0.5 and the shapes stay
      // symmetric about 48.
      const float x = px + 0.5f;
      const float y = py + 0.5f;
      // The body narrows towards the bottom.
      const float t = std::clamp((y - 8.0f) / 60.0f, 0.0f, 1.0f);
      // Half the body's width at this height. It is 24 at y = 8 and 30 at y = 68; halfway, at y =
      // 38, t is 0.5 and half is 27, so the body runs from x = 21 to x = 75.
      const float half = 24.0f + 6.0f * t;
      const bool inBody = y >= 8.0f && y <= 68.0f && std::fabs(x - 48.0f) <= half;
      // Inset by 5 on every side, which leaves a wall 5 pixels thick and follows the taper, since
      // it is taken from the same `half`.
      const bool inInner = y >= 13.0f && y <= 63.0f && std::fabs(x - 48.0f) <= half - 5.0f;
      // The ribs are kept inside the inner area and stop 5 pixels short of its top and bottom, so
      // they never touch the wall there.
      const bool rib = inInner && y > 18.0f && y < 58.0f &&
                       (std::fabs(x - 36.0f) < 2.5f || std::fabs(x - 48.0f) < 2.5f || std::fabs(x - 60.0f) < 2.5f);
      // The turning point (14, 71) is the lid's own lower left corner, 48 - 34 and 75 - 4. The
      // handle uses the same point and angle, so the two tilt as one piece.
      const bool lid = InBox(x, y, 48.0f, 75.0f, 34.0f, 4.0f, lidAngle, 14.0f, 71.0f);
      const bool handle = InBox(x, y, 48.0f, 82.0f, 9.0f, 3.5f, lidAngle, 14.0f, 71.0f);
      Platform::Render::Color32 pixel{0, 0, 0, 0};
      // A rib also lies in the inner area, so this test has to come before the fainter fill.
      // Everything is drawn white and differs only in alpha; the colour is given by the image that
      // shows the sprite.
      if ((inBody && !inInner) || rib || lid || handle) {
        pixel = {255, 255, 255, 255};
      } else if (inInner) {
        pixel = {255, 255, 255, 70};
      }
      // Pixels are stored row by row: px = 3 in row py = 2 lands at 2 * 96 + 3 = 195.
      pixels[static_cast<std::size_t>(py) * canSize + px] = pixel;
    }
  }
  texture->SetPixels32(pixels);
  // The open lid reaches the top edge. With a repeating texture, filtering could bring it back as
  // a line along the bottom.
  texture->SetWrapMode(Platform::Render::WrapMode::Clamp);
  texture->SetName(open ? "BlueprintTrashCanOpen" : "BlueprintTrashCanClosed");
  return UI::Sprite::Create(texture->Name(), texture);
}

// Adds the resource's name and its number of uses to the standard confirm layout, with the labels
// empty or at 0 until the screen fills them.
void BuildRemoveDialog(SceneObject& root) {
  auto& screen = root.AddComponent<RemoveResourceConfirm>();
  DialogTemplates::BuildConfirmLayout(root, screen, "Remove", "Cancel", UI::Palette::Danger);
  // BuildConfirmLayout has to run first: it sets `infoText`, and that label's parent is the panel
  // the extra labels belong to.
  SceneObject& panel = *screen.infoText->GetSceneObject().Parent();
  UI::Label& name = UI::Controls::CreateLabel(panel, "ResourceName", "", UI::Palette::kTitleSize, UI::Palette::Ink);
  name.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  name.SetStyle(UI::FontStyle::Bold);
  UI::RectTransform::Of(name.GetSceneObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 20.0f}, {560.0f, 56.0f});
  screen.resourceNameText = &name;
  UI::Label& caption =
      UI::Controls::CreateLabel(panel, "ReferencesCaption", "Uses:", UI::Palette::kSmallSize, UI::Palette::InkMuted);
  caption.SetAlignment(UI::HorizontalAlignment::Right, UI::VerticalAlignment::Middle);
  // Caption and count meet at the panel's middle: the caption is right-aligned and ends 4 to its
  // left, the count is left-aligned and starts 4 to its right. The gap stays 8 however many digits
  // the count has.
  UI::RectTransform::Of(caption.GetSceneObject()).Place({0.5f, 0.5f}, {1.0f, 0.5f}, {-4.0f, -30.0f}, {200.0f, 32.0f});
  UI::Label& count = UI::Controls::CreateLabel(panel, "References", "0", UI::Palette::kBodySize, UI::Palette::Danger);
  count.SetAlignment(UI::HorizontalAlignment::Left, UI::VerticalAlignment::Middle);
  UI::RectTransform::Of(count.GetSceneObject()).Place({0.5f, 0.5f}, {0.0f, 0.5f}, {4.0f, -30.0f}, {200.0f, 32.0f});
  screen.nrReferencesText = &count;
}

// A card's bold title across its top, `top` below the card's edge.
UI::Label& BuildTitle(SceneObject& card, const char* name, const char* text, float top) {
  UI::Label& title = UI::Controls::CreateLabel(card, name, text, UI::Palette::kTitleSize, UI::Palette::Ink);
  title.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  title.SetStyle(UI::FontStyle::Bold);
  // Upwards is positive, so callers pass a negative `top`: -24 puts the title 24 below the edge.
  UI::RectTransform::Of(title.GetSceneObject()).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, top}, {900.0f, 60.0f});
  return title;
}

// A place at the top, from the left (x > 0) or the right (x < 0) edge, in
// a well when framed, with a picture in it at the picture's own aspect;
// gives the picture, hidden until there is one to show.
UI::RawImage& BuildPictureFrame(SceneObject& parent, UI::Vector2 position, UI::Vector2 size, bool framed) {
  UI::Image& frame = UI::Controls::CreatePanel(parent, "Picture",
                                               framed ? UI::Palette::PaperShade : UI::Color{0.0f, 0.0f, 0.0f, 0.0f});
  UI::Controls::RoundCorners(frame);
  frame.SetRaycastTarget(false);
  // The sign of x picks both the anchor and the pivot. A position of -28 hangs the frame's right
  // side 28 inside the right edge, while 28 does the same on the left; 0 counts as left.
  const float side = position.x < 0 ? 1.0f : 0.0f;
  UI::RectTransform::Of(frame.GetSceneObject()).Place({side, 1.0f}, {side, 1.0f}, position, size);
  // The holder gives the aspect fitter a padded area to fit into. In a frame of 360 by 220 it is
  // 340 by 200, and the picture never reaches the rounded corners.
  UI::RectTransform& holder = UI::RectTransform::CreateObject("Holder", &frame.GetSceneObject());
  holder.Stretch({10.0f, 10.0f}, {10.0f, 10.0f});
  UI::RawImage& picture = UI::Controls::CreateRawImage(holder.GetSceneObject(), "Image");
  picture.SetRaycastTarget(false);
  UI::RectTransform::Of(picture.GetSceneObject()).Stretch();
  picture.GetSceneObject().AddComponent<UI::AspectRatioFitter>().SetAspectMode(
      UI::AspectRatioFitter::AspectMode::FitInParent);
  picture.GetSceneObject().SetActive(false);
  return picture;
}

}  // namespace

void Register() {
  // The path is built from the trash can's own template name, so the can and this registration
  // cannot drift apart. It has to be registered before the can first asks for its dialog.
  Platform::Engine::Templates::Register(DialogTemplates::PathOf(BlueprintTrashCan::dialogTemplate), BuildRemoveDialog);
}

// Places the can at the canvas's right edge, slightly above the middle. The picture starts without
// a sprite; both sprites are drawn once here and the component gets them to switch between.
BlueprintTrashCan& BuildBlueprintTrashCan(SceneObject& canvasObject) {
  UI::Image& plate = UI::Controls::CreatePanel(canvasObject, "BlueprintTrashCan", UI::Palette::Danger);
  UI::Controls::RoundCorners(plate, 24.0f);
  UI::RectTransform& area = UI::RectTransform::Of(plate.GetSceneObject());
  area.Place({1.0f, 0.5f}, {1.0f, 0.5f}, {-24.0f, 40.0f}, {132.0f, 132.0f});
  UI::Image& picture = UI::Controls::CreateImage(plate.GetSceneObject(), "Can", nullptr, UI::Palette::TextOnDark);
  // The picture must not catch the pointer, so that the plate beneath it receives all input.
  picture.SetRaycastTarget(false);
  UI::RectTransform& pictureRect = UI::RectTransform::Of(picture.GetSceneObject());
  pictureRect.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {static_cast<float>(canSize), canSize});
  auto& can = plate.GetSceneObject().AddComponent<BlueprintTrashCan>();
  // The whole plate of 132 by 132 is the target, not just the smaller picture, which makes
  // dropping on it easier.
  can.rootCollider = &area;
  can.trashCanGraphicImage = &picture;
  can.trashCanGraphicRectTransform = &pictureRect;
  can.openTrashCanSprite = CanSprite(true);
  can.closedTrashCanSprite = CanSprite(false);
  return can;
}

// Lays out the card from top to bottom: title and picture, hint, shelf of values, description,
// then the two buttons.
ScriptVariableEditTab& BuildVariableEditor(SceneObject& pagesRoot, SceneObject& objectsRoot) {
  constexpr const char* pageName = "ScriptVariableEditTab";
  SceneObject& cardObject = EditorSceneTemplate::BuildCardPage(pagesRoot, pageName, {1080.0f, 600.0f});
  auto& page = SceneObject::Create(pageName, &objectsRoot)->AddComponent<ScriptVariableEditTab>();
  page.resourceNameText = &BuildTitle(cardObject, "ResourceName", "", -24.0f);
  page.resourceDisplayImage = &BuildPictureFrame(cardObject, {28.0f, -18.0f}, {130.0f, 96.0f}, false);
  UI::Label& hint = UI::Controls::CreateLabel(cardObject, "Hint", "Tap a value to change it", UI::Palette::kSmallSize,
                                              UI::Palette::InkMuted);
  hint.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  UI::RectTransform::Of(hint.GetSceneObject()).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -84.0f}, {900.0f, 30.0f});
  UI::Image& well = UI::Controls::CreatePanel(cardObject, "VariableShelf", UI::Palette::PaperShade);
  UI::Controls::RoundCorners(well);
  UI::RectTransform::Of(well.GetSceneObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 30.0f}, {1000.0f, 250.0f});
  // Entries go under this inner object and not straight into the well, so that the margin and the
  // scale set here apply to them but not to the well itself.
  UI::RectTransform& items = UI::RectTransform::CreateObject("Items", &well.GetSceneObject());
  items.Stretch({16.0f, 16.0f}, {16.0f, 16.0f});
  // The entries are made full size; the row is shrunk to fit the well.
  items.SetLocalScale({0.8f, 0.8f, 1.0f});
  auto& shelf = well.GetSceneObject().AddComponent<ScriptVariableShelf>();
  // The shelf's area is the full well, margin included, while its entries are parented to the
  // inner row.
  shelf.shelfCollider = &UI::RectTransform::Of(well.GetSceneObject());
  shelf.shelfParent = &items.GetSceneObject();
  page.variableShelf = &shelf;
  UI::Image& description = UI::Controls::CreatePanel(cardObject, "Description", UI::Palette::Paper);
  description.SetRaycastTarget(false);
  UI::RectTransform::Of(description.GetSceneObject())
      .Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 124.0f}, {1000.0f, 70.0f});
  UI::Label& text =
      UI::Controls::CreateLabel(description.GetSceneObject(), "Text", "", UI::Palette::kBodySize, UI::Palette::Ink);
  text.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  UI::RectTransform::Of(text.GetSceneObject()).Stretch({12.0f, 4.0f}, {12.0f, 4.0f});
  // The page gets the box as well as the text in it, so it can treat the whole description as one
  // thing.
  page.descriptionGraphics = &description.GetSceneObject();
  page.descriptionText = &text;
  // Confirm sits 130 right of the middle and cancel 130 left, both on the same bottom line.
  ButtonInterface& confirm = DialogTemplates::BuildButton(cardObject, "ConfirmButton", "Done", UI::Palette::Success);
  UI::RectTransform::Of(confirm.GetSceneObject())
      .Place({0.5f, 0.0f}, {0.5f, 0.0f}, {130.0f, 28.0f}, DialogTemplates::buttonSize);
  page.confirmButton = &confirm;
  ButtonInterface& cancel = DialogTemplates::BuildButton(cardObject, "CancelButton", "Cancel", UI::Palette::InkMuted);
  UI::RectTransform::Of(cancel.GetSceneObject())
      .Place({0.5f, 0.0f}, {0.5f, 0.0f}, {-130.0f, 28.0f}, DialogTemplates::buttonSize);
  page.cancelButton = &cancel;
  return page;
}

ResourceLibrary& BuildResourceLibrary(SceneObject& pagesRoot, SceneObject& objectsRoot) {
  constexpr const char* pageName = "ResourceLibrary";
  SceneObject& cardObject = EditorSceneTemplate::BuildCardPage(pagesRoot, pageName, {1160.0f, 600.0f});
  auto& page = SceneObject::Create(pageName, &objectsRoot)->AddComponent<ResourceLibrary>();
  BuildTitle(cardObject, "Title", "Resource Library", -20.0f);
  // The shelf on the left, the selected resource on the right.
  GroupShelf& shelf = EditorSceneTemplate::BuildGroupShelf(cardObject, "LibraryShelf", {720.0f, 300.0f});
  // The shelf takes x = 28 to 748 of the 1160 wide card. The picture, 360 wide and 28 from the
  // right edge, starts at 772, which leaves 24 between them.
  UI::RectTransform::Of(shelf.GetSceneObject()).Place({0.0f, 1.0f}, {0.0f, 1.0f}, {28.0f, -96.0f}, {720.0f, 300.0f});
  // The recolouring is optional: a shelf built without an image on its own object keeps its look.
  if (auto* well = shelf.GetSceneObject().GetComponent<UI::Image>()) well->SetColor(UI::Palette::PaperShade);
  page.groupShelf = &shelf;
  UI::RawImage& picture = BuildPictureFrame(cardObject, {-28.0f, -96.0f}, {360.0f, 220.0f}, true);
  page.imageDisplay = &picture.GetSceneObject();
  UI::TextField& name = UI::Controls::CreateTextField(cardObject, "ResourceName", "Name");
  // The picture ends 96 + 220 = 316 below the top, so the name field starts 16 beneath it.
  UI::RectTransform::Of(name.GetSceneObject()).Place({1.0f, 1.0f}, {1.0f, 1.0f}, {-28.0f, -332.0f}, {360.0f, 64.0f});
  name.GetSceneObject().SetActive(false);
  page.currentResourceNameInputField = &name;
  // Each row names the page's member to fill through a pointer to member, so one loop can build,
  // place and wire all three buttons.
  struct Control {
    Platform::Engine::Handle<ButtonInterface> ResourceLibrary::*slot;
    const char* name;
    const char* text;
    UI::Color colour;
    float x;
  };
  // Edit is shown by the edit tabs' issue only; the page hides it.
  const Control controls[] = {
      {&ResourceLibrary::createResourceButton, "CreateResourceButton", "New", UI::Palette::Accent, -28.0f},
      {&ResourceLibrary::removeResourceButton, "RemoveResourceButton", "Remove", UI::Palette::Danger, -268.0f},
      {&ResourceLibrary::editButton, "EditButton", "Edit", UI::Palette::AccentDark, -508.0f},
  };
  for (const Control& control : controls) {
    ButtonInterface& button = DialogTemplates::BuildButton(cardObject, control.name, control.text, control.colour);
    // The rows run leftwards from the right edge in steps of 240: -28, -268, -508. A further
    // button continues at -748, where the Back button's side of the card has to be kept in mind.
    UI::RectTransform::Of(button.GetSceneObject())
        .Place({1.0f, 0.0f}, {1.0f, 0.0f}, {control.x, 28.0f}, DialogTemplates::buttonSize);
    // Only the New button starts visible, since removing needs a selected resource.
    button.GetSceneObject().SetActive(control.slot == &ResourceLibrary::createResourceButton);
    // The member access in `control.slot` binds tighter than `.*`, so this writes to the page's
    // member that the row points at.
    page.*control.slot = &button;
  }
  ButtonInterface& back = DialogTemplates::BuildButton(cardObject, "BackButton", "Back", UI::Palette::InkMuted);
  UI::RectTransform::Of(back.GetSceneObject())
      .Place({0.0f, 0.0f}, {0.0f, 0.0f}, {28.0f, 28.0f}, DialogTemplates::buttonSize);
  // The click handler holds a handle and not a reference, so a click that comes after the page is
  // destroyed does nothing.
  const Platform::Engine::Handle<ResourceLibrary> self(&page);
  back.SetOnClick([self] {
    if (self) self->ReportBack(false);
  });
  return page;
}

}  // namespace TambleEngine::GraphicalInterface::Editor::EditorResourceTemplates
