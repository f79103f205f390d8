/*
 * Builds the achievement cards and the information pop-up object by object and stores the finished
 * parts in the fields of the widget components. BuildCardOn makes the card that both kinds share
 * and DailyParts adds what only the daily one has, so cards built directly and cards made from a
 * template come out the same. Register enters the builders under their resource paths and points
 * the UIManager's interface dictionary at the two card templates; Unregister takes both away
 * again.
 */
#include "front_end/hub/AchievementTemplates.h"

#include "front_end/hub/AchievementInfoConfirmScreen.h"
#include "front_end/rewards/RewardTemplates.h"
#include "platform/engine/Templates.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RectTransform.h"
#include "shell/pages/UIHandler.h"
#include "shell/pages/UIManager.h"
#include "shell/scenes/ScenePersistent.h"
#include "shell/widget_bases/NonDrawingGraphic.h"
#include "widgets/DialogTemplates.h"

namespace TambleEngine::GraphicalInterface::AchievementTemplates {
namespace {

using Platform::Engine::SceneObject;
namespace UI = Platform::UI;
using UI::Palette;

// Anchors are fractions of the parent measured from its lower left, so parts hung from the top use
// negative y offsets and parts on the bottom edge positive ones.
constexpr UI::Vector2 centre{0.5f, 0.5f};
constexpr UI::Vector2 top{0.5f, 1.0f};
constexpr UI::Color Gold{0.98f, 0.78f, 0.26f, 1.0f};

// The label starts empty. Fixed wording is set by the caller on the returned label, while the
// other labels are handed to the card or screen to fill. Raycasts are off so that text does not
// catch a press meant for what lies under it.
UI::Label& Text(SceneObject& parent, const char* name, float size, UI::Color color, UI::Vector2 anchor,
                UI::Vector2 position, UI::Vector2 extent) {
  UI::Label& label = UI::Controls::CreateLabel(parent, name, "", size, color);
  label.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  label.SetRaycastTarget(false);
  UI::RectTransform::Of(label.GetSceneObject()).Place(anchor, centre, position, extent);
  return label;
}

UI::Image& Picture(SceneObject& parent, const char* name, std::shared_ptr<const UI::Sprite> sprite, UI::Color color,
                   UI::Vector2 anchor, UI::Vector2 position, UI::Vector2 extent) {
  UI::Image& image = UI::Controls::CreateImage(parent, name, std::move(sprite), color);
  // As with the labels, pictures are decoration and must not take the press from the card.
  image.SetRaycastTarget(false);
  UI::RectTransform::Of(image.GetSceneObject()).Place(anchor, centre, position, extent);
  return image;
}

// A round mark in the card's top-right corner: a star for claimable, a tick for owned.
SceneObject& CornerMark(SceneObject& card, const char* name, UI::Color color, const char* glyph) {
  // The disc's centre lies 26 units in from both edges and its radius is 22, which leaves a gap of
  // 4 units to the card's corner.
  UI::Image& disc =
      Picture(card, name, UI::BuiltinSprites::Circle(), color, {1.0f, 1.0f}, {-26.0f, -26.0f}, {44.0f, 44.0f});
  Text(disc.GetSceneObject(), "Glyph", Palette::kBodySize, Palette::TextOnDark, centre, {0.0f, 0.0f}, {44.0f, 44.0f})
      .SetText(glyph);
  return disc.GetSceneObject();
}

// The common card: rim, face, badge well, title, description and bar.
template <class Card>
Card& BuildCardOn(SceneObject& object) {
  // Works on an object that already exists, so the same code serves a template's root and a child
  // made by BuildCard. Card has to offer the fields and lists of AchievementInterface that are
  // filled in below.
  UI::RectTransform& rect = UI::RectTransform::Of(object);
  rect.SetSizeDelta({cardWidth, cardHeight});
  // The images and labels made in this function have their raycast target switched off, which
  // leaves this graphic on the card's own object to take the press.
  object.AddComponent<NonDrawingGraphic>();
  UI::Image& rim = UI::Controls::CreatePanel(object, "Highlight", Palette::Accent);
  rim.SetRaycastTarget(false);
  UI::RectTransform& rimRect = UI::RectTransform::Of(rim.GetSceneObject());
  // The negative margins push the rim out past the card's edge, so that it shows around the face
  // that covers the middle.
  rimRect.Stretch({-6.0f, -6.0f}, {-6.0f, -6.0f});
  // Starts hidden. The card receives the rim through HighlightArray below, as it does the veil
  // through LockedArray.
  rim.GetSceneObject().SetActive(false);
  UI::Image& face = UI::Controls::CreatePanel(object, "Face", Palette::Paper);
  face.SetRaycastTarget(false);
  UI::RectTransform::Of(face.GetSceneObject()).Stretch();
  // The locked look: the face dimmed while the goal is not reached.
  UI::Image& veil = UI::Controls::CreatePanel(object, "Locked", {0.90f, 0.87f, 0.80f, 0.55f});
  // Made after the face but before the badge, texts and bar, so that it dims the face and not the
  // content.
  veil.SetRaycastTarget(false);
  UI::RectTransform& veilRect = UI::RectTransform::Of(veil.GetSceneObject());
  veilRect.Stretch();
  veil.GetSceneObject().SetActive(false);

  // The component must be added before the bar is made, because the bar takes its first colour
  // from the card's progressBarUnownedColor.
  auto& card = object.AddComponent<Card>();
  Picture(object, "BadgeWell", UI::BuiltinSprites::Circle(), Palette::PaperShade, top, {0.0f, -62.0f},
          {104.0f, 104.0f});
  // An empty holder for the badge. It shares the well's centre and is 96 wide against 104, so a 4
  // unit ring of the well stays visible around it.
  UI::RectTransform& holder = UI::RectTransform::CreateObject("graphicsHolder", &object);
  holder.Place(top, centre, {0.0f, -62.0f}, {96.0f, 96.0f});
  card.graphicsHolder = &holder;
  UI::Label& title =
      Text(object, "titleText", Palette::kSmallSize, Palette::Ink, top, {0.0f, -134.0f}, {280.0f, 30.0f});
  title.SetStyle(UI::FontStyle::Bold);
  card.titleText = &title;
  UI::Label& description =
      Text(object, "descriptionText", 16.0f, Palette::InkMuted, top, {0.0f, -172.0f}, {280.0f, 44.0f});
  card.descriptionText = &description;
  Picture(object, "BarTrack", UI::BuiltinSprites::White(), Palette::PaperShade, {0.5f, 0.0f}, {0.0f, 30.0f},
          {240.0f, 22.0f});
  // Has the same place and size as the track, so the track shows wherever the bar is not filled.
  UI::Image& bar = Picture(object, "progressBarImage", UI::BuiltinSprites::White(), card.progressBarUnownedColor,
                           {0.5f, 0.0f}, {0.0f, 30.0f}, {240.0f, 22.0f});
  // A filled image draws only a share of its width: at a fill of one half, 120 of the 240 units.
  bar.SetType(UI::Image::Type::Filled);
  bar.SetFillMethod(UI::Image::FillMethod::Horizontal);
  card.progressBarImage = &bar;
  UI::Label& progress = Text(object, "progressText", 16.0f, Palette::Ink, {0.5f, 0.0f}, {0.0f, 30.0f}, {240.0f, 22.0f});
  card.progressText = &progress;
  // Both marks sit in the same corner, so the card must show at most one of them at a time.
  card.claimableIndications.emplace_back(&CornerMark(object, "Claimable", Palette::Accent, "!"));
  card.ownedIndications.emplace_back(&CornerMark(object, "Owned", Palette::Success, "v"));
  // The face, bar and title are registered with the card, which lets SetGraphicBaseColor treat
  // them as graphics with a base colour. The description and progress labels are left out and keep
  // a plain colour.
  card.AllGraphicImages().emplace_back(&face);
  card.AllGraphicImages().emplace_back(&bar);
  card.AllGraphicTexts().emplace_back(&title);
  // Assigned rather than appended, so the rim and the veil become the sole entries, whatever the
  // lists held before.
  card.HighlightArray() = std::vector<InteractableInterface::RectHandle>{InteractableInterface::RectHandle(&rimRect)};
  card.LockedArray() = std::vector<InteractableInterface::RectHandle>{InteractableInterface::RectHandle(&veilRect)};
  card.SetGraphicRoot(&rect);
  return card;
}

template <class Card>
Card& BuildCard(SceneObject& parent, const std::string& name) {
  return BuildCardOn<Card>(UI::RectTransform::CreateObject(name, &parent).GetSceneObject());
}

// The daily card's fill is the very image the common card uses as its bar, not a second one, so a
// change through either field shows on both.
DailyAchievementInterface& DailyParts(DailyAchievementInterface& card) {
  card.progressBarFill = card.progressBarImage;
  RewardVisual& line = RewardTemplates::BuildRewardLine(card.GetSceneObject());
  // Centred 64 units above the bottom and 40 tall, the line spans 44 to 84 and so clears the bar,
  // whose top edge is at 41.
  UI::RectTransform::Of(line.GetSceneObject()).Place({0.5f, 0.0f}, centre, {0.0f, 64.0f}, {160.0f, 40.0f});
  card.rewardsBox = &line;
  return card;
}

void BuildAchievementCardTemplate(SceneObject& root) { BuildCardOn<AchievementInterface>(root); }

void BuildDailyCardTemplate(SceneObject& root) { DailyParts(BuildCardOn<DailyAchievementInterface>(root)); }

// The screen component sits on the root while the visible parts hang under the pop-up's panel. A
// part the screen must reach later is stored in its field as soon as it is made.
void BuildInfoScreen(SceneObject& root) {
  auto& screen = root.AddComponent<AchievementInfoConfirmScreen>();
  SceneObject& panel = DialogTemplates::BuildPopUp(root);
  UI::RectTransform::Of(panel).Place(centre, centre, {0.0f, 0.0f}, {640.0f, 560.0f});
  UI::Image& ribbon = UI::Controls::CreatePanel(panel, "Ribbon", Palette::Accent);
  ribbon.SetRaycastTarget(false);
  // Centred on the panel's top edge, so half of its height, 32 units, stands out above the panel.
  UI::RectTransform::Of(ribbon.GetSceneObject()).Place(top, centre, {0.0f, 0.0f}, {620.0f, 64.0f});
  Text(ribbon.GetSceneObject(), "RibbonText", Palette::kBodySize, Palette::TextOnDark, centre, {0.0f, 0.0f},
       {600.0f, 60.0f})
      .SetText("ACHIEVEMENT");
  Picture(panel, "BadgeWell", UI::BuiltinSprites::Circle(), Palette::PaperShade, top, {0.0f, -150.0f},
          {150.0f, 150.0f});
  UI::RectTransform& holder = UI::RectTransform::CreateObject("achievementGraphicHolder", &panel);
  holder.Place(top, centre, {0.0f, -150.0f}, {136.0f, 136.0f});
  screen.achievementGraphicHolder = &holder;
  UI::Label& title = Text(panel, "titleText", Palette::kTitleSize, Palette::Ink, top, {0.0f, -260.0f}, {600.0f, 50.0f});
  title.SetStyle(UI::FontStyle::Bold);
  screen.titleText = &title;
  UI::Label& info =
      Text(panel, "infoText", Palette::kBodySize, Palette::InkMuted, top, {0.0f, -318.0f}, {560.0f, 60.0f});
  screen.infoText = &info;
  UI::RawImage& reward = UI::Controls::CreateRawImage(panel, "rewardImage");
  reward.SetRaycastTarget(false);
  // The picture spans -68 to -12 across and the amount -10 to 70, so the two read as one pair
  // without touching.
  UI::RectTransform::Of(reward.GetSceneObject()).Place(top, centre, {-40.0f, -392.0f}, {56.0f, 56.0f});
  screen.rewardImage = &reward;
  screen.rewardAmountText =
      &Text(panel, "rewardAmountText", Palette::kBodySize, Palette::Ink, top, {30.0f, -392.0f}, {80.0f, 56.0f});
  // This mark and the "Not claimed" one below share the same place and size, and neither is
  // switched off here, so the screen has to hide one of them.
  UI::Image& claimed = Picture(panel, "hasClaimedIndication", UI::BuiltinSprites::RoundedRect(), Palette::Success, top,
                               {200.0f, -392.0f}, {150.0f, 44.0f});
  Text(claimed.GetSceneObject(), "Text", Palette::kSmallSize, Palette::TextOnDark, centre, {0.0f, 0.0f},
       {150.0f, 44.0f})
      .SetText("Claimed");
  screen.hasClaimedIndication = &claimed.GetSceneObject();
  UI::Image& open = Picture(panel, "hasNotClaimedIndication", UI::BuiltinSprites::RoundedRect(), Palette::InkMuted, top,
                            {200.0f, -392.0f}, {150.0f, 44.0f});
  Text(open.GetSceneObject(), "Text", Palette::kSmallSize, Palette::TextOnDark, centre, {0.0f, 0.0f}, {150.0f, 44.0f})
      .SetText("Not claimed");
  screen.hasNotClaimedIndication = &open.GetSceneObject();
  ButtonInterface& confirm = DialogTemplates::BuildButton(panel, "confirmButton", "OK", Palette::Success);
  // Anchored and pivoted at the lower middle, so the 32 units are the gap between the button's
  // lower edge and the panel's.
  UI::RectTransform::Of(confirm.GetSceneObject())
      .Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 32.0f}, DialogTemplates::buttonSize);
  screen.confirmButton = &confirm;
}

// Register and Unregister both form their paths here. They must agree, or an entry would stay
// behind.
std::string PathOf(const char* name) { return std::string(UIHandler::UIESSENTIALRESOURCEPATH) + name; }

}  // namespace

// Builds the card directly under the parent, without going through the templates that Register
// enters.
AchievementInterface& BuildAchievementCard(SceneObject& parent, const std::string& name) {
  return BuildCard<AchievementInterface>(parent, name);
}

DailyAchievementInterface& BuildDailyAchievementCard(SceneObject& parent, const std::string& name) {
  return DailyParts(BuildCard<DailyAchievementInterface>(parent, name));
}

void Register() {
  Platform::Engine::Templates::Register(PathOf(AchievementInfoConfirmScreen::templateName), BuildInfoScreen);
  Platform::Engine::Templates::Register(PathOf(achievementCard), BuildAchievementCardTemplate);
  Platform::Engine::Templates::Register(PathOf(dailyAchievementCard), BuildDailyCardTemplate);
  // The templates are entered in any case; only the shelves' dictionary needs the persistent scene
  // and its UIManager. If Register runs before they exist, the dictionary stays untouched until it
  // is called again.
  if (!ScenePersistent::Exists()) return;
  if (UIManager* manager = UIManager::Instance()) {
    // Replaces whatever was listed for the type, so a repeated call does not pile up entries.
    manager->InterfaceDictionary()[UIManager::InterfaceObjectType::ACHIEVEMENT] = {PathOf(achievementCard)};
    manager->InterfaceDictionary()[UIManager::InterfaceObjectType::DAILYACHIEVEMENT] = {PathOf(dailyAchievementCard)};
  }
}

void Unregister() {
  Platform::Engine::Templates::Unregister(PathOf(AchievementInfoConfirmScreen::templateName));
  Platform::Engine::Templates::Unregister(PathOf(achievementCard));
  Platform::Engine::Templates::Unregister(PathOf(dailyAchievementCard));
  if (!ScenePersistent::Exists()) return;
  if (UIManager* manager = UIManager::Instance()) {
    // Erases the type's whole entry; one that was there before Register is not brought back.
    manager->InterfaceDictionary().erase(UIManager::InterfaceObjectType::ACHIEVEMENT);
    manager->InterfaceDictionary().erase(UIManager::InterfaceObjectType::DAILYACHIEVEMENT);
  }
}

}  // namespace TambleEngine::GraphicalInterface::AchievementTemplates
