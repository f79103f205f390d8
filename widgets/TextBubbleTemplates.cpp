/*
 * Builds the speech bubbles' templates out of plain shapes, panels and labels. Register hands the
 * engine one builder for each row of a small table; a builder calls Build on its root object,
 * which adds the canvas, the event caller and the bubble component. Build then lays the hit
 * surfaces, the bubble and the portrait in that order, and each step stores pointers to its parts
 * in the component. PathOf, Dictionary and Unregister read the same table, so their paths match
 * the registered ones.
 */
#include "widgets/TextBubbleTemplates.h"

#include <array>
#include <memory>

#include "platform/engine/Templates.h"
#include "platform/ui/Animation.h"
#include "platform/ui/AnimatorController.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/pages/SortingOrderUIManager.h"
#include "shell/effects/BaseInterfaceEffectTransition.h"
#include "widgets/DialogTemplates.h"
#include "widgets/OverlayTemplates.h"

namespace TambleEngine::GraphicalInterface::TextBubbleTemplates {
namespace {

using OverlayTemplates::Shape;
using Platform::Engine::SceneObject;
using Placement = TextBubbleInterface::ScreenPlacement;
using Type = TextBubbleInterface::TextBubbleType;
namespace UI = Platform::UI;

// Zero alpha, so the hit surfaces cover the screen without showing.
constexpr UI::Color clear{0.0f, 0.0f, 0.0f, 0.0f};
// The portrait's face and the continue sign.
constexpr UI::Color skin{0.99f, 0.80f, 0.55f, 1.0f};
constexpr UI::Color apron{0.36f, 0.52f, 0.78f, 1.0f};

// One template: the placement picks the screen side, the type decides whether there is a picture,
// and the name gives the path.
struct Look {
  Placement placement;
  Type type;
  const char* name;
};

// The one list that registration and look-up share. Its size is written out: a fifth row needs it
// raised to 5, and a size above the number of rows would leave entries with a null name.
constexpr std::array<Look, 4> looks{{
    {Placement::BottomLeft, Type::NORMAL, "TextBubbleBottomLeft"},
    {Placement::BottomRight, Type::NORMAL, "TextBubbleBottomRight"},
    {Placement::BottomLeft, Type::RESOURCE, "TextBubbleResourceBottomLeft"},
    {Placement::BottomRight, Type::RESOURCE, "TextBubbleResourceBottomRight"},
}};

// A full-screen, invisible hit surface.
UI::Image& Catcher(SceneObject& root, const char* name) {
  UI::Image& catcher = UI::Controls::CreateImage(root, name, UI::BuiltinSprites::White(), clear);
  UI::RectTransform::Of(catcher.GetSceneObject()).Stretch();
  return catcher;
}

// The workshop keeper drawn in shapes: a round face with eyes, brows and a
// smile over a blue apron; a speaker's own portrait replaces the face.
void BuildPortrait(TextBubbleInterface& bubble, SceneObject& root, float side) {
  // Side is 0 for the left edge and 1 for the right, and serves directly as the horizontal anchor.
  // Build passes exactly these two values, so comparing the float with == is reliable here.
  UI::RectTransform& characterRoot = UI::RectTransform::CreateObject("CharacterRoot", &root);
  characterRoot.Place({side, 0.0f}, {0.5f, 0.0f}, {side == 0.0f ? 130.0f : -130.0f, 34.0f}, {200.0f, 230.0f});
  bubble.characterRoot = &characterRoot;
  bubble.characterRootStartScale = {1.0f, 1.0f, 1.0f};
  SceneObject& holder = characterRoot.GetSceneObject();
  Shape(holder, "Body", UI::BuiltinSprites::RoundedRect(), apron, {0.0f, -44.0f}, {160.0f, 90.0f});
  // The body comes first so that the face overlaps it: the face reaches down to -45 while the
  // body's top is at 1. The features below are children of this image and so move and scale with
  // it.
  bubble.characterPortraitImage =
      &Shape(holder, "Portrait", UI::BuiltinSprites::Circle(), skin, {0.0f, 30.0f}, {150.0f, 150.0f});
  SceneObject& face = bubble.characterPortraitImage->GetSceneObject();
  Shape(face, "EyeLeft", UI::BuiltinSprites::Circle(), UI::Palette::Ink, {-28.0f, 14.0f}, {18.0f, 24.0f});
  Shape(face, "EyeRight", UI::BuiltinSprites::Circle(), UI::Palette::Ink, {28.0f, 14.0f}, {18.0f, 24.0f});
  Shape(face, "BrowLeft", UI::BuiltinSprites::RoundedRect(), UI::Palette::AccentDark, {-28.0f, 40.0f}, {34.0f, 8.0f},
        8.0f);
  Shape(face, "BrowRight", UI::BuiltinSprites::RoundedRect(), UI::Palette::AccentDark, {28.0f, 40.0f}, {34.0f, 8.0f},
        -8.0f);
  Shape(face, "Smile", UI::BuiltinSprites::RoundedRect(), UI::Palette::Ink, {0.0f, -30.0f}, {48.0f, 10.0f});
  Shape(face, "CheekLeft", UI::BuiltinSprites::Circle(), {0.96f, 0.62f, 0.52f, 1.0f}, {-48.0f, -16.0f}, {22.0f, 16.0f});
  Shape(face, "CheekRight", UI::BuiltinSprites::Circle(), {0.96f, 0.62f, 0.52f, 1.0f}, {48.0f, -16.0f}, {22.0f, 16.0f});
  Shape(face, "Cap", UI::BuiltinSprites::RoundedRect(), UI::Palette::Accent, {0.0f, 70.0f}, {130.0f, 34.0f});
  UI::Image& plate = UI::Controls::CreatePanel(holder, "NamePlate", UI::Palette::Ink);
  // Neither the plate nor its text takes raycasts, so a press on them goes on to what lies
  // beneath.
  plate.SetRaycastTarget(false);
  UI::Controls::RoundCorners(plate, 10.0f);
  UI::RectTransform::Of(plate.GetSceneObject()).Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, -6.0f}, {220.0f, 44.0f});
  UI::Label& name = UI::Controls::CreateLabel(plate.GetSceneObject(), "CharacterName", "", UI::Palette::kSmallSize,
                                              UI::Palette::TextOnDark);
  name.SetStyle(UI::FontStyle::Bold);
  name.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  name.SetRaycastTarget(false);
  UI::RectTransform::Of(name.GetSceneObject()).Stretch({8.0f, 2.0f}, {8.0f, 2.0f});
  bubble.characterNameText = &name;
}

std::shared_ptr<const UI::AnimationClip> ContinueClip() {
  // Made on the first call and then shared by every bubble; it is const because a change would
  // show in all of them.
  static const auto clip = std::make_shared<const UI::AnimationClip>(UI::AnimationClip{"ContinueSign", 0.8f, true, {}});
  return clip;
}

// Fills in the component's bubble, text, button and sign pointers, and the picture pointers only
// when withPicture is set. Parts are created from back to front.
void BuildBubble(TextBubbleInterface& bubble, SceneObject& root, float side, bool withPicture) {
  const bool left = side == 0.0f;
  const UI::Vector2 size{withPicture ? 820.0f : 700.0f, 210.0f};
  UI::RectTransform& bubbleRoot = UI::RectTransform::CreateObject("BubbleRoot", &root);
  // Side is also the pivot here, so the offset is measured to the bubble's near edge. On the left
  // the portrait spans 30 to 230 and the bubble starts at 250, a gap of 20; the right side mirrors
  // this.
  bubbleRoot.Place({side, 0.0f}, {side, 0.0f}, {left ? 250.0f : -250.0f, 60.0f}, size);
  bubble.bubbleRoot = &bubbleRoot;
  SceneObject& holder = bubbleRoot.GetSceneObject();
  // The tail pointing at the speaker, behind the card.
  Shape(holder, "Tail", UI::BuiltinSprites::White(), UI::Palette::Paper,
        {left ? -size.x / 2.0f : size.x / 2.0f, -50.0f}, {44.0f, 44.0f}, 45.0f);
  // Covers the inner half of the tail, a 44-unit square turned by 45 degrees and centred on the
  // card's edge. What stays visible is a point about 31 units long, which on the left ends near
  // 219, just short of the portrait's body at 210.
  UI::Image& card = UI::Controls::CreatePanel(holder, "Card");
  card.SetRaycastTarget(false);
  UI::Controls::RoundCorners(card);
  UI::RectTransform::Of(card.GetSceneObject()).Stretch();
  UI::Image& band = UI::Controls::CreatePanel(card.GetSceneObject(), "Band", UI::Palette::Accent);
  band.SetRaycastTarget(false);
  UI::RectTransform::Of(band.GetSceneObject()).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {size.x, 10.0f});
  bubble.AllGraphicImages().emplace_back(&card);

  // The text starts 30 units in. With a picture it is 820 - 220 = 600 wide and ends at 630, just
  // before the frame at 636; without one it is 700 - 60 = 640 wide, which leaves 30 units on the
  // right too.
  const float textWidth = size.x - (withPicture ? 220.0f : 60.0f);
  UI::Label& text = UI::Controls::CreateLabel(card.GetSceneObject(), "ContentText", "", UI::Palette::kBodySize);
  text.SetAlignment(UI::HorizontalAlignment::Left, UI::VerticalAlignment::Top);
  text.SetWordWrap(true);
  text.SetRichText(true);
  text.SetRaycastTarget(false);
  UI::RectTransform::Of(text.GetSceneObject()).Place({0.0f, 1.0f}, {0.0f, 1.0f}, {30.0f, -26.0f}, {textWidth, 150.0f});
  bubble.contentText = &text;
  bubble.AllGraphicTexts().emplace_back(&text);

  if (withPicture) {
    UI::Image& frame = UI::Controls::CreatePanel(card.GetSceneObject(), "PictureFrame", UI::Palette::PaperShade);
    frame.SetRaycastTarget(false);
    UI::RectTransform::Of(frame.GetSceneObject()).Place({1.0f, 0.5f}, {1.0f, 0.5f}, {-24.0f, 0.0f}, {160.0f, 160.0f});
    UI::RawImage& picture = UI::Controls::CreateRawImage(frame.GetSceneObject(), "VisualDisplay");
    picture.SetRaycastTarget(false);
    UI::RectTransform::Of(picture.GetSceneObject()).Stretch({8.0f, 8.0f}, {8.0f, 8.0f});
    // Keeps the picture's proportions inside the frame, whose margins of 8 leave a square of 144
    // units.
    auto& fitter = picture.GetSceneObject().AddComponent<UI::AspectRatioFitter>();
    fitter.SetAspectMode(UI::AspectRatioFitter::AspectMode::FitInParent);
    // Only the picture starts hidden; its frame stays visible.
    picture.GetSceneObject().SetActive(false);
    bubble.visualDisplayImage = &picture;
    bubble.visualDisplayFitter = &fitter;
  }

  ButtonInterface& button =
      DialogTemplates::BuildButton(card.GetSceneObject(), "ClickButton", "", UI::Palette::Success);
  // With a picture the button moves left to clear the frame: it spans 420 to 620 of 820, and the
  // frame starts at 636. Without one it spans 476 to 676 of 700.
  UI::RectTransform::Of(button.GetSceneObject())
      .Place({1.0f, 0.0f}, {1.0f, 0.0f}, {withPicture ? -200.0f : -24.0f, 18.0f}, {200.0f, 56.0f});
  bubble.clickButton = &button;

  // The continue sign: a small arrow at the card's lower corner.
  SceneObject& sign = UI::RectTransform::CreateObject("ContinueSign", &card.GetSceneObject()).GetSceneObject();
  UI::RectTransform::Of(sign).Place({1.0f, 0.0f}, {0.5f, 0.5f}, {-30.0f, 30.0f}, {36.0f, 36.0f});
  // Two bars tilted by the same angle in opposite directions make the arrow, so no sprite of its
  // own is needed.
  Shape(sign, "ArrowUpper", UI::BuiltinSprites::RoundedRect(), UI::Palette::Accent, {0.0f, 6.0f}, {26.0f, 10.0f},
        -35.0f);
  Shape(sign, "ArrowLower", UI::BuiltinSprites::RoundedRect(), UI::Palette::Accent, {0.0f, -6.0f}, {26.0f, 10.0f},
        35.0f);
  auto& animation = sign.AddComponent<UI::Animation>();
  animation.SetClip(ContinueClip());
  // The sign starts hidden. The component receives the animation rather than the object, so it
  // reaches the sign through that.
  sign.SetActive(false);
  bubble.continueSignAnimaton = &animation;
}

// Turns an empty root into a finished bubble. The component is added before the parts because the
// helpers below write their pointers into it.
void Build(SceneObject& root, const Look& look) {
  UI::Controls::AddCanvas(root, SortingOrderUIManager::uiHelperSortOrder - UIHelper::textBubbleLayer);
  root.AddComponent<CanvasEventCaller>().SetBlockRaycast(true);
  auto& bubble = root.AddComponent<TextBubbleInterface>();
  // The bubble fades over the whole time it is given; the portrait and the
  // card scale on their own.
  bubble.EffectTransitionHandler().fadeEffect = BaseInterface::EffectTransition::FadeEffect::ALPHA;
  bubble.EffectTransitionHandler().enterDurationMult = 1.0f;
  // Anything but BottomLeft counts as the right side, so a new placement in the table would need
  // its own case here.
  const float side = look.placement == Placement::BottomLeft ? 0.0f : 1.0f;
  // Both hit surfaces are created before the bubble and the portrait, so they lie beneath them and
  // leave the button within reach. The component takes the first as a transform and the second as
  // an image.
  bubble.raycastBlocker = &UI::RectTransform::Of(Catcher(root, "RaycastBlocker").GetSceneObject());
  bubble.continueRaycastBlocker = &Catcher(root, "ContinueRaycastBlocker");
  BuildBubble(bubble, root, side, look.type == Type::RESOURCE);
  // Comes after the bubble so that the portrait is drawn over the tail where they meet.
  BuildPortrait(bubble, root, side);
}

}  // namespace

// Searches the table from the top; a pair without a row gives an empty string, which callers must
// be ready for.
std::string PathOf(Placement placement, Type type) {
  for (const Look& look : looks) {
    if (look.placement == placement && look.type == type) return OverlayTemplates::PathOf(look.name);
  }
  return {};
}

UIHelper::TextBubbleDict Dictionary() {
  UIHelper::TextBubbleDict dictionary;
  // The outer index creates the inner map the first time a placement turns up, so the two rows of
  // a placement end up in the same inner map.
  for (const Look& look : looks) dictionary[look.placement][look.type] = OverlayTemplates::PathOf(look.name);
  return dictionary;
}

void Register() {
  for (const Look& look : looks) {
    // The builder keeps its own copy of the row, since it may run long after this loop ends. The
    // name inside is a string literal, so the copied pointer stays valid.
    Platform::Engine::Templates::Register(OverlayTemplates::PathOf(look.name),
                                          [look](SceneObject& root) { Build(root, look); });
  }
}

void Unregister() {
  // Works out each path the same way as Register; a change to one must be made in the other, or
  // templates would stay registered.
  for (const Look& look : looks) Platform::Engine::Templates::Unregister(OverlayTemplates::PathOf(look.name));
}

}  // namespace TambleEngine::GraphicalInterface::TextBubbleTemplates
