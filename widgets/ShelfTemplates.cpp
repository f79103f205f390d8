/*
 * Assembles shelf cards from panels, labels and pictures, and hands the finished parts to the card
 * widget through its public fields and arrays. Picture cards are made in two stages:
 * BuildCardPartsOn lays out the visuals without a widget, then the caller adds one to the same
 * object and connects it, usually with WireCard. Resource and category cards instead start from a
 * card built elsewhere and find its parts by child name. Sibling order matters throughout, since
 * later siblings draw over earlier ones. The template builders capture nothing, so they can run at
 * any time after registration.
 */
#include "widgets/ShelfTemplates.h"

#include <utility>
#include <vector>

#include "platform/engine/Templates.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RectTransform.h"
#include "shell/widget_bases/NonDrawingGraphic.h"
#include "widgets/DialogTemplates.h"
#include "widgets/SmallWidgetTemplates.h"

namespace TambleEngine::GraphicalInterface::ShelfTemplates {
namespace {

namespace UI = Platform::UI;
using Platform::Engine::SceneObject;

// A picture filling the given well, shown by the button's texture.
UI::RawImage& Picture(ButtonInterface& card, SceneObject& well, float margin) {
  UI::RawImage& picture = UI::Controls::CreateRawImage(well, "Display");
  picture.SetRaycastTarget(false);
  // Transparent at first, because a raw image without a texture would show as a plain block; it
  // stays unseen until its colour is changed.
  picture.SetColor(UI::Color::Clear());
  UI::RectTransform::Of(picture.GetSceneObject()).Stretch({margin, margin}, {margin, margin});
  card.displayRawImage = &picture;
  return picture;
}

// The same at the texture's own aspect ratio, as large as the well allows
// within the margin: pieces of every shape keep their proportions.
void FittedPicture(ButtonInterface& card, SceneObject& well, float margin) {
  // The margin goes on a frame around the picture, because the fitter rewrites the picture's own
  // rect and would override an inset set there. In the 176 x 150 well with margin 10 the frame is
  // 156 x 130, and a 2:1 picture becomes 156 x 78.
  SceneObject& frame = UI::RectTransform::CreateObject("DisplayFrame", &well).GetSceneObject();
  UI::RectTransform::Of(frame).Stretch({margin, margin}, {margin, margin});
  auto& fitter = Picture(card, frame, 0.0f).GetSceneObject().AddComponent<UI::AspectRatioFitter>();
  fitter.SetAspectMode(UI::AspectRatioFitter::AspectMode::FitInParent);
  // No ratio is set here; the card gets the fitter so that the ratio can follow the texture it
  // shows.
  card.displayAspectRatioFitter = &fitter;
}

}  // namespace

UI::RectTransform& Rim(SceneObject& card, const char* name, UI::Color color, float margin) {
  UI::Image& rim = UI::Controls::CreatePanel(card, name, color);
  rim.SetRaycastTarget(false);
  UI::RectTransform& rect = UI::RectTransform::Of(rim.GetSceneObject());
  // Negative insets push the edges outwards: margin 8 around a 200 x 240 card gives 216 x 256.
  rect.Stretch({-margin, -margin}, {-margin, -margin});
  rim.GetSceneObject().SetAsFirstSibling();
  rim.GetSceneObject().SetActive(false);
  return rect;
}

// The lock is drawn by overlap, so the order of creation matters: the body comes after the shackle
// and covers its lower end. Measured from the middle of the shade, the shackle spans 1 to 35 in
// height and the body -27 to 11.
UI::RectTransform& LockShade(SceneObject& card) {
  UI::Image& shade = UI::Controls::CreatePanel(card, "Locked", UI::Color{0.1f, 0.1f, 0.12f, 0.55f});
  shade.SetRaycastTarget(false);
  UI::RectTransform& rect = UI::RectTransform::Of(shade.GetSceneObject());
  rect.Stretch();
  UI::Image& shackle = UI::Controls::CreatePanel(shade.GetSceneObject(), "Shackle", UI::Palette::PaperShade);
  shackle.SetRaycastTarget(false);
  UI::RectTransform::Of(shackle.GetSceneObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 18}, {30, 34});
  // Same tint as the shade but opaque, so the shackle's paper colour does not show through. It
  // leaves a band 7 wide at each side and 8 high at the top, and reaches the bottom edge, where
  // the body hides the opening.
  UI::Image& hole = UI::Controls::CreatePanel(shackle.GetSceneObject(), "Hole", UI::Color{0.1f, 0.1f, 0.12f, 1.0f});
  hole.SetRaycastTarget(false);
  UI::RectTransform::Of(hole.GetSceneObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -4}, {16, 26});
  UI::Image& body = UI::Controls::CreatePanel(shade.GetSceneObject(), "Body", UI::Palette::Paper);
  body.SetRaycastTarget(false);
  UI::RectTransform::Of(body.GetSceneObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -8}, {48, 38});
  // Switching off the shade hides the whole lock with it, as all its pieces are descendants.
  shade.GetSceneObject().SetActive(false);
  return rect;
}

ButtonInterface& BuildStandardCard(SceneObject& parent, std::string name, std::string text) {
  return DialogTemplates::BuildButton(parent, std::move(name), std::move(text), UI::Palette::Accent);
}

// The new object gets its rect transform first, which the layout calls in BuildResourceCardOn
// need.
ResourceInterface& BuildResourceCard(SceneObject& parent, std::string name, std::string title) {
  return BuildResourceCardOn(UI::RectTransform::CreateObject(std::move(name), &parent).GetSceneObject(),
                             std::move(title));
}

std::string RegisterResourceCardTemplate() {
  std::string path = DialogTemplates::PathOf("ShelfResourceCard");
  // The title is left empty because one template serves many resources.
  Platform::Engine::Templates::Register(path, [](SceneObject& root) { BuildResourceCardOn(root, ""); });
  return path;
}

ResourceInterface& BuildResourceCardOn(SceneObject& object, std::string title) {
  ResourceInterface& card = SmallWidgetTemplates::BuildResourceCardOn(object, std::move(title));
  // The click bounce and the resets after it work on the face: the card's
  // own place is the row's, laid out after the card was made, and a reset to
  // the place it was made at would leave a gap in the row.
  if (SceneObject* face = object.FindChild("Face")) card.SetGraphicRoot(&UI::RectTransform::Of(*face));
  // The border takes the editor's colour of the resource's tag.
  UI::RectTransform& border = Rim(object, "Border", UI::Color::White(), 3.0f);
  border.GetSceneObject().SetActive(true);
  card.panelBorder = &border.GetSceneObject();
  // Made after the border and also moved to first place, so it lies behind it; with margin 8
  // against 3, a ring 5 wide shows outside the border.
  UI::RectTransform& rim = Rim(object, "Highlight", UI::Palette::AccentDark, 8.0f);
  if (SceneObject* well = object.FindChild("Face/Picture")) FittedPicture(card, *well, 6.0f);
  // Added after the face and picture so that it covers them.
  UI::RectTransform& locked = LockShade(object);
  // Both arrays are replaced, not extended, so marks set by the base builder are dropped.
  card.HighlightArray() = std::vector<InteractableInterface::RectHandle>{InteractableInterface::RectHandle(&rim)};
  card.LockedArray() = std::vector<InteractableInterface::RectHandle>{InteractableInterface::RectHandle(&locked)};
  return card;
}

ButtonInterface& BuildCategoryCard(SceneObject& parent, std::string name) {
  ButtonInterface& card = DialogTemplates::BuildButton(parent, std::move(name), "", UI::Palette::PaperShade);
  UI::RectTransform::Of(card.GetSceneObject()).SetSizeDelta({140.0f, 140.0f});
  // This card has no separate well, so the picture sits directly in the face.
  if (SceneObject* face = card.GetSceneObject().FindChild("Face")) FittedPicture(card, *face, 12.0f);
  return card;
}

CardParts BuildCardParts(SceneObject& parent, std::string name, std::string title) {
  return BuildCardPartsOn(UI::RectTransform::CreateObject(std::move(name), &parent).GetSceneObject(), std::move(title));
}

// The returned pointers do not own anything; they hold only as long as the card object lives.
CardParts BuildCardPartsOn(SceneObject& object, std::string title) {
  CardParts parts;
  parts.object = &object;
  UI::RectTransform::Of(*parts.object).SetSizeDelta({200.0f, 240.0f});
  // Face and well ignore the pointer, which leaves this invisible graphic on the root to catch it
  // over the whole card.
  parts.object->AddComponent<NonDrawingGraphic>();
  parts.face = &UI::Controls::CreatePanel(*parts.object, "Face", UI::Palette::Paper);
  parts.face->SetRaycastTarget(false);
  UI::RectTransform::Of(parts.face->GetSceneObject()).Stretch();
  UI::Image& well = UI::Controls::CreatePanel(parts.face->GetSceneObject(), "Picture", UI::Palette::PaperShade);
  well.SetRaycastTarget(false);
  // Measured from the top of the 240 high card, the well takes 12 to 162 and the title 170 to 226,
  // leaving a gap of 8 between them.
  UI::RectTransform::Of(well.GetSceneObject()).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -12.0f}, {176.0f, 150.0f});
  parts.well = &well.GetSceneObject();
  parts.title =
      &UI::Controls::CreateLabel(parts.face->GetSceneObject(), "Title", std::move(title), UI::Palette::kSmallSize);
  parts.title->SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  parts.title->GetRectTransform().Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 14.0f}, {184.0f, 56.0f});
  parts.rim = &Rim(*parts.object, "Highlight", UI::Palette::AccentDark, 8.0f);
  return parts;
}

// The widget must sit on the object the parts were built on. Call it once per card: the graphics
// are appended, so a second call would list them twice and add another picture.
void WireCard(ButtonInterface& card, const CardParts& parts) {
  // The click bounce and the resets after it work on the face: the card's
  // own place is the shelf's, which lays the cards out after they are made.
  card.SetGraphicRoot(&parts.face->GetRectTransform());
  card.AllGraphicImages().emplace_back(parts.face);
  card.AllGraphicTexts().emplace_back(parts.title);
  card.textField = parts.title;
  card.HighlightArray() = std::vector<InteractableInterface::RectHandle>{InteractableInterface::RectHandle(parts.rim)};
  // This picture stretches to fill the well whatever its shape; the group card uses the fitted one
  // instead.
  Picture(card, *parts.well, 6.0f);
}

std::string GroupCardTemplatePath() { return DialogTemplates::PathOf("ShelfGroupCard"); }

void RegisterGroupCardTemplate() {
  // Wired by hand instead of through WireCard, which would add the stretched picture.
  Platform::Engine::Templates::Register(GroupCardTemplatePath(), [](SceneObject& root) {
    const CardParts parts = BuildCardPartsOn(root, "");
    ButtonInterface& card = root.AddComponent<ButtonInterface>();
    card.SetGraphicRoot(&parts.face->GetRectTransform());
    card.AllGraphicImages().emplace_back(parts.face);
    card.AllGraphicTexts().emplace_back(parts.title);
    card.textField = parts.title;
    card.HighlightArray() =
        std::vector<InteractableInterface::RectHandle>{InteractableInterface::RectHandle(parts.rim)};
    FittedPicture(card, *parts.well, 10.0f);
  });
}

}  // namespace TambleEngine::GraphicalInterface::ShelfTemplates
