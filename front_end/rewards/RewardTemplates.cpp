/*
 * Builds the reward screens and the small reward widgets in code, and hands the built parts to the
 * component that drives them. Register files one builder per look under its template path; when a
 * template is built, that builder passes the root to BuildScreen, which adds panel, ribbon,
 * picture, texts and close graphics. Both screens share this path and differ in name, title and
 * colours alone. The managers, the tile and the line skip the templates: their functions build
 * straight under the object they are given.
 */
#include "front_end/rewards/RewardTemplates.h"

#include <memory>
#include <string>

#include "front_end/rewards/RewardConfirmScreen.h"
#include "front_end/rewards/RewardManager.h"
#include "front_end/rewards/RewardPingManager.h"
#include "platform/engine/Templates.h"
#include "platform/ui/AnimatorController.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RectTransform.h"
#include "shell/effects/UIAnimator.h"
#include "shell/widget_bases/NonDrawingGraphic.h"
#include "widgets/DialogTemplates.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Engine::SceneObject;
namespace UI = Platform::UI;
using UI::Palette;

// Points as fractions of a rect, with y counted upwards. In Place the first point is the anchor on
// the parent and the second the pivot of the rect itself.
constexpr UI::Vector2 centre{0.5f, 0.5f};
constexpr UI::Vector2 top{0.5f, 1.0f};

// What sets one reward screen apart from another. The name also forms the template path, so two
// looks must not share it; ribbonEdge colours the amount text as well.
struct ScreenLook {
  const char* name;
  const char* ribbonText;
  UI::Color ribbon;
  UI::Color ribbonEdge;
};

constexpr ScreenLook basicLook{RewardManager::basicRewardScreen, "NEW REWARD!", Palette::Accent, Palette::AccentDark};
constexpr ScreenLook questLook{
    RewardManager::questRewardScreen, "QUEST COMPLETE!", Palette::Success, {0.16f, 0.45f, 0.31f, 1.0f}};

UI::Label& Text(SceneObject& parent, const char* name, float size, UI::Color color, UI::Vector2 position,
                UI::Vector2 extent) {
  return DialogTemplates::BuildCentredLabel(parent, name, size, color, position, extent);
}

UI::Image& Disc(SceneObject& parent, const char* name, UI::Color color, UI::Vector2 position, float diameter) {
  UI::Image& disc = UI::Controls::CreateImage(parent, name, UI::BuiltinSprites::Circle(), color);
  // Decoration must not catch the press meant for the object it lies on.
  disc.SetRaycastTarget(false);
  UI::RectTransform::Of(disc.GetSceneObject()).Place(centre, centre, position, {diameter, diameter});
  return disc;
}

// The ribbon across the top of the panel with the screen's title.
void BuildRibbon(SceneObject& panel, const ScreenLook& look) {
  // Made before the ribbon so that it lies behind it. It is 10 units wider on each side, and being
  // set 4 lower it shows 10 units below the ribbon but just 2 above.
  UI::Image& edge = UI::Controls::CreatePanel(panel, "RibbonEdge", look.ribbonEdge);
  edge.SetRaycastTarget(false);
  UI::RectTransform::Of(edge.GetSceneObject()).Place(top, centre, {0.0f, -4.0f}, {600.0f, 84.0f});
  UI::Image& ribbon = UI::Controls::CreatePanel(panel, "Ribbon", look.ribbon);
  ribbon.SetRaycastTarget(false);
  // Anchored at the panel's top edge by its own centre, so 36 of its 72 units stand above the
  // panel.
  UI::RectTransform::Of(ribbon.GetSceneObject()).Place(top, centre, {0.0f, 0.0f}, {580.0f, 72.0f});
  UI::Label& title =
      Text(ribbon.GetSceneObject(), "Title", Palette::kTitleSize, Palette::TextOnDark, {0.0f, 0.0f}, {560.0f, 64.0f});
  title.SetStyle(UI::FontStyle::Bold);
  title.SetText(look.ribbonText);
}

// The big picture on its glow; pressing it steps.
ButtonInterface& BuildPicture(SceneObject& panel) {
  SceneObject& object = UI::RectTransform::CreateObject("RewardDisplay", &panel).GetSceneObject();
  UI::RectTransform::Of(object).Place(centre, centre, {0.0f, 64.0f}, {260.0f, 260.0f});
  // The drawn children have their raycast target switched off, so presses are left to this
  // graphic, which covers the full 260 by 260 of the button.
  object.AddComponent<NonDrawingGraphic>();
  Disc(object, "Glow", {1.0f, 0.86f, 0.45f, 1.0f}, {0.0f, 0.0f}, 260.0f);
  Disc(object, "GlowCore", {1.0f, 0.95f, 0.78f, 1.0f}, {0.0f, 0.0f}, 220.0f);
  UI::Image& frame = UI::Controls::CreatePanel(object, "Frame", Palette::TextOnDark);
  frame.SetRaycastTarget(false);
  UI::RectTransform::Of(frame.GetSceneObject()).Place(centre, centre, {0.0f, 0.0f}, {164.0f, 164.0f});
  // The picture keeps its aspect inside the frame.
  SceneObject& well = UI::RectTransform::CreateObject("Well", &object).GetSceneObject();
  // The fitter below sizes the picture to its parent, so the picture needs a parent of its own:
  // 148 inside the frame's 164 leaves a border of 8 on each side.
  UI::RectTransform::Of(well).Place(centre, centre, {0.0f, 0.0f}, {148.0f, 148.0f});
  UI::RawImage& picture = UI::Controls::CreateRawImage(well, "Display");
  picture.SetRaycastTarget(false);
  UI::RectTransform::Of(picture.GetSceneObject()).Stretch();
  auto& fitter = picture.GetSceneObject().AddComponent<UI::AspectRatioFitter>();
  fitter.SetAspectMode(UI::AspectRatioFitter::AspectMode::FitInParent);
  auto& button = object.AddComponent<ButtonInterface>();
  button.display = &picture.GetSceneObject();
  button.onClickSound.clear();
  return button;
}

// The screen component sits on the root and its fields are filled as the parts are made. A part
// that is not assigned to a field, such as the ribbon or the hint text, keeps the look given here.
void BuildScreen(SceneObject& root, const ScreenLook& look) {
  auto& screen = root.AddComponent<RewardConfirmScreen>();
  SceneObject& panel = DialogTemplates::BuildPopUp(root);
  // Measured from the panel's centre, its edges are at 290 and -290. Downwards follow the picture
  // (194 to -66), the name plate (-74 to -134), the description (-140 to -220) and the hint strip
  // (-228 to -272). The gaps are 6 to 8 units, so making one part taller means moving its
  // neighbours.
  UI::RectTransform::Of(panel).Place(centre, centre, {0.0f, -10.0f}, {640.0f, 580.0f});
  BuildRibbon(panel, look);
  screen.rewardDisplay = &BuildPicture(panel);

  // Spans x from 70 to 230 while the picture ends at 130, so it overlaps the picture's lower right
  // corner and has to be made after it to lie on top.
  UI::Label& amount = Text(panel, "AmountText", 64.0f, look.ribbonEdge, {150.0f, -30.0f}, {160.0f, 90.0f});
  amount.SetStyle(UI::FontStyle::Bold);
  screen.amountText = &amount;

  UI::Image& plate = UI::Controls::CreatePanel(panel, "ItemNamePanel", Palette::Ink);
  plate.SetRaycastTarget(false);
  UI::RectTransform::Of(plate.GetSceneObject()).Place(centre, centre, {0.0f, -104.0f}, {420.0f, 60.0f});
  UI::Label& name = Text(plate.GetSceneObject(), "ItemNameText", Palette::kBodySize, Palette::TextOnDark, {0.0f, 0.0f},
                         {400.0f, 52.0f});
  name.SetStyle(UI::FontStyle::Bold);
  screen.itemNamePanel = &plate.GetSceneObject();
  screen.itemNameText = &name;

  UI::Label& description =
      Text(panel, "DescriptionText", Palette::kSmallSize, Palette::Ink, {0.0f, -180.0f}, {560.0f, 80.0f});
  description.SetWordWrap(true);
  screen.descriptionText = &description;

  // Either close graphic steps like the picture: the cross and the hint strip.
  UI::Image& cross = UI::Controls::CreateImage(panel, "Close", UI::BuiltinSprites::Circle(), Palette::Danger);
  // The centre is 12 units inside the corner and the radius is 32, so the cross sticks out 20
  // units beyond the panel on both sides.
  UI::RectTransform::Of(cross.GetSceneObject()).Place({1.0f, 1.0f}, centre, {-12.0f, -12.0f}, {64.0f, 64.0f});
  UI::Label& x =
      Text(cross.GetSceneObject(), "X", Palette::kBodySize, Palette::TextOnDark, {0.0f, 0.0f}, {56.0f, 56.0f});
  x.SetStyle(UI::FontStyle::Bold);
  x.SetText("X");
  UI::Image& hint = UI::Controls::CreatePanel(panel, "TapHint", Palette::PaperShade);
  UI::RectTransform::Of(hint.GetSceneObject()).Place({0.5f, 0.0f}, centre, {0.0f, 40.0f}, {300.0f, 44.0f});
  UI::Label& hintText =
      Text(hint.GetSceneObject(), "HintText", Palette::kSmallSize, Palette::InkMuted, {0.0f, 0.0f}, {290.0f, 40.0f});
  hintText.SetText("Tap to continue");
  // These two keep their raycast target as created, unlike the decoration, because the screen
  // takes presses from them.
  screen.closeGraphics = {&cross, &hint};
  screen.animHandler = &root.AddComponent<UIAnimator>(RewardTemplates::StateController());
}

}  // namespace

// Made on the first call and then shared as const by the screens, so it must hold nothing that
// belongs to one screen. STATE 1 leads from Hidden to Shown and 0 leads back; another value, such
// as 2, matches no transition and leaves the state as it is.
std::shared_ptr<const UI::AnimatorController> RewardTemplates::StateController() {
  static const std::shared_ptr<const UI::AnimatorController> controller = [] {
    auto made = std::make_shared<UI::AnimatorController>();
    // Starts at 0, in step with the default state Hidden, so a new screen stays hidden until STATE
    // is set to 1.
    made->parameters.push_back({"STATE", UI::AnimatorParameterType::Int, 0.0f});
    made->states.push_back({"Hidden", {"Hidden", 0.0f, false, {}}, 1.0f, ""});
    made->states.push_back({"Shown", {"Shown", 0.0f, false, {}}, 1.0f, ""});
    using Mode = UI::AnimatorCondition::Mode;
    made->transitions.push_back({"Hidden", "Shown", {{"STATE", Mode::Equals, 1.0f}}, std::nullopt});
    made->transitions.push_back({"Shown", "Hidden", {{"STATE", Mode::Equals, 0.0f}}, std::nullopt});
    made->defaultState = "Hidden";
    return made;
  }();
  return controller;
}

void RewardTemplates::Register() {
  for (const ScreenLook& look : {basicLook, questLook}) {
    // The look is captured by value: the loop runs over a temporary list, and a reference would
    // dangle by the time the template is built.
    Platform::Engine::Templates::Register(DialogTemplates::PathOf(look.name),
                                          [look](SceneObject& root) { BuildScreen(root, look); });
  }
}

void RewardTemplates::Unregister() {
  // Must name the same looks as Register, or a template would stay registered.
  for (const ScreenLook& look : {basicLook, questLook})
    Platform::Engine::Templates::Unregister(DialogTemplates::PathOf(look.name));
}

// Gives each manager a child object of its own under the host. Just the coin key is set here; the
// grant function and the achievement popup are still empty afterwards.
void RewardTemplates::AddManagers(SceneObject& host) {
  auto& manager = SceneObject::Create("RewardManager", &host)->AddComponent<RewardManager>();
  manager.coinItemKey = coinItemKey;
  SceneObject::Create("RewardPingManager", &host)->AddComponent<RewardPingManager>();
}

// The tile gets a size but no position, which is left to the caller. From its centre the title
// spans 96 to 44, the picture 44 to -52 and the info -64 to -96, so a taller title would run into
// the picture.
RewardInterface& RewardTemplates::BuildRewardTile(SceneObject& parent) {
  SceneObject& object = UI::RectTransform::CreateObject("RewardTile", &parent).GetSceneObject();
  UI::RectTransform::Of(object).SetSizeDelta({160.0f, 200.0f});
  object.AddComponent<NonDrawingGraphic>();
  UI::Image& card = UI::Controls::CreatePanel(object, "Background", Palette::PaperShade);
  card.SetRaycastTarget(false);
  UI::RectTransform::Of(card.GetSceneObject()).Stretch();
  // Room for a title of two lines ("Daily Level Reward") inside the tile.
  UI::Label& title = Text(object, "Title", Palette::kSmallSize, Palette::Ink, {0.0f, 70.0f}, {150.0f, 52.0f});
  UI::RawImage& picture = UI::Controls::CreateRawImage(object, "Visual");
  picture.SetRaycastTarget(false);
  UI::RectTransform::Of(picture.GetSceneObject()).Place(centre, centre, {0.0f, -4.0f}, {96.0f, 96.0f});
  UI::Label& info = Text(object, "Info", Palette::kSmallSize, Palette::Ink, {0.0f, -80.0f}, {150.0f, 32.0f});
  info.SetStyle(UI::FontStyle::Bold);
  auto& tile = object.AddComponent<RewardInterface>();
  tile.rewardBackgroundImage = &card;
  tile.titleText = &title;
  tile.visualImage = &picture;
  tile.infoText = &info;
  return tile;
}

// Like the tile, the line gets a size and no position.
RewardVisual& RewardTemplates::BuildRewardLine(SceneObject& parent) {
  SceneObject& object = UI::RectTransform::CreateObject("RewardLine", &parent).GetSceneObject();
  UI::RectTransform::Of(object).SetSizeDelta({160.0f, 48.0f});
  UI::Image& picture = UI::Controls::CreateImage(object, "Image");
  picture.SetRaycastTarget(false);
  picture.SetPreserveAspect(true);
  // Picture and amount are both anchored and pivoted at the left middle, so they stay at the left
  // when the line is widened. The picture takes 4 to 48 and the amount 56 to 156 of the 160 units.
  UI::RectTransform::Of(picture.GetSceneObject()).Place({0.0f, 0.5f}, {0.0f, 0.5f}, {4.0f, 0.0f}, {44.0f, 44.0f});
  UI::Label& amount = UI::Controls::CreateLabel(object, "AmountText", "", Palette::kBodySize, Palette::Ink);
  amount.SetAlignment(UI::HorizontalAlignment::Left, UI::VerticalAlignment::Middle);
  amount.SetStyle(UI::FontStyle::Bold);
  UI::RectTransform::Of(amount.GetSceneObject()).Place({0.0f, 0.5f}, {0.0f, 0.5f}, {56.0f, 0.0f}, {100.0f, 44.0f});
  auto& line = object.AddComponent<RewardVisual>();
  line.image = &picture;
  line.amountText = &amount;
  return line;
}

}  // namespace TambleEngine::GraphicalInterface
