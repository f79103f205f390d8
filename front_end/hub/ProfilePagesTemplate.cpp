/*
 * Builds the profile, achievement, rank, play-chooser and daily pages in code. Each page gets a
 * component on an object under the tab bar and its visible controls on a canvas page of the same
 * name. The builders store the controls in the component's fields, and this has to be done before
 * the page's OnInitPage runs, because that is where most buttons get their actions. Small helpers
 * for panels, texts, buttons and icons carry the layout: At measures from the parent's top-left
 * corner with y downwards, whereas Shape measures from the centre with y upwards.
 */
#include "front_end/hub/ProfilePagesTemplate.h"

#include <cmath>
#include <string>

#include "front_end/browsing/BrowsingTemplates.h"
#include "front_end/hub/AchievementProfileTab.h"
#include "front_end/hub/AchievementTemplates.h"
#include "front_end/hub/DailyAchievementTab.h"
#include "front_end/hub/MainMenuSceneTemplate.h"
#include "front_end/hub/MenuSelectionTab.h"
#include "front_end/hub/PlayHub.h"
#include "front_end/hub/PlayerProfileTab.h"
#include "front_end/hub/RankPreviewTab.h"
#include "front_end/hub/RegularAchievementTab.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Controls.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/SnapScrollView.h"
#include "shell/pages/UIHandler.h"
#include "shell/widget_bases/NonDrawingGraphic.h"
#include "widgets/ClickShelf.h"
#include "widgets/DialogTemplates.h"

namespace TambleEngine::GraphicalInterface::ProfilePagesTemplate {
namespace {

using Platform::Engine::SceneObject;
namespace UI = Platform::UI;
using UI::Palette;
namespace Scene = MainMenu::MainMenuSceneTemplate;

// Height kept free for the tab bar; the pages start their content below it, the profile's first
// row at 120 + 16 = 136.
constexpr float barHeight = 120.0f;
constexpr UI::Vector2 topLeft{0.0f, 1.0f};
constexpr UI::Vector2 centre{0.5f, 0.5f};
constexpr UI::Color Gold{0.98f, 0.78f, 0.26f, 1.0f};
// The hand-made pages' cards are a little lower than the list's, two rows under the title.
constexpr float pageCardHeight = 240.0f;
// Room for this many rank tiles in the preview's row.
constexpr float rankColumns = 64.0f;

// A rectangle placed by its top-left corner, in units from the parent's top-left corner.
UI::RectTransform& At(UI::RectTransform& rect, float x, float y, float width, float height) {
  // The anchor's y runs upwards, so the downward distance is negated: x 30, y 136 becomes the
  // position (30, -136).
  rect.Place(topLeft, topLeft, {x, -y}, {width, height});
  return rect;
}

UI::Image& Panel(SceneObject& parent, const std::string& name, UI::Color color, float x, float y, float width,
                 float height) {
  UI::Image& panel = UI::Controls::CreateImage(parent, name, UI::BuiltinSprites::RoundedRect(), color);
  // Sliced keeps the rounded corners undistorted whatever the panel's width and height.
  panel.SetType(UI::Image::Type::Sliced);
  // A panel is only a background and must not catch presses meant for other controls.
  panel.SetRaycastTarget(false);
  At(UI::RectTransform::Of(panel.GetSceneObject()), x, y, width, height);
  return panel;
}

using Scene::Shape;

// The box is placed by its top-left corner and the text is centred vertically in it, so y is the
// top of the box and not the baseline. Labels never catch presses.
UI::Label& Text(SceneObject& parent, const std::string& name, const std::string& text, float size, UI::Color color,
                float x, float y, float width, float height,
                UI::HorizontalAlignment alignment = UI::HorizontalAlignment::Center) {
  UI::Label& label = UI::Controls::CreateLabel(parent, name, text, size, color);
  label.SetAlignment(alignment, UI::VerticalAlignment::Middle);
  label.SetRaycastTarget(false);
  At(UI::RectTransform::Of(label.GetSceneObject()), x, y, width, height);
  return label;
}

// Buttons lower than 60 units get the small font: "Change name" at 44 does, the chooser's "Cancel"
// at 72 keeps the size from BuildButton. The test on textField covers a button built without a
// label.
ButtonInterface& Button(SceneObject& parent, const std::string& name, const std::string& text, UI::Color color, float x,
                        float y, float width, float height) {
  ButtonInterface& button = DialogTemplates::BuildButton(parent, name, text, color);
  At(UI::RectTransform::Of(button.GetSceneObject()), x, y, width, height);
  // The small buttons of the profile keep their word on one line.
  if (height < 60.0f && button.textField) button.textField->SetFontSize(Palette::kSmallSize);
  return button;
}

// The statistics' icons, drawn on a 36-unit square around the icon's centre.
void FlagIcon(SceneObject& icon) {
  // The pole spans x from -10 to -6 and the flag from -6 to 14, so the two meet edge to edge.
  Shape(icon, "Pole", UI::BuiltinSprites::White(), Palette::Ink, {-8.0f, 0.0f}, {4.0f, 32.0f});
  Shape(icon, "Flag", UI::BuiltinSprites::White(), Palette::Danger, {4.0f, 7.0f}, {20.0f, 14.0f});
}
void StarIcon(SceneObject& icon) {
  // Five bars through the centre at 0, 36, 72, 108 and 144 degrees. Each bar shows both its ends,
  // which gives ten points spaced evenly by 36 degrees.
  for (int arm = 0; arm < 5; ++arm)
    Shape(icon, "Arm" + std::to_string(arm), UI::BuiltinSprites::White(), Gold, {0.0f, 0.0f}, {8.0f, 32.0f},
          static_cast<float>(arm) * 36.0f);
}
void CrownIcon(SceneObject& icon) {
  Shape(icon, "Band", UI::BuiltinSprites::White(), Gold, {0.0f, -8.0f}, {30.0f, 10.0f});
  // Three small squares at x -10, 0 and 10, turned by 45 degrees to stand on a corner; adding 1 to
  // the counter names them Point0 to Point2.
  for (int point = -1; point <= 1; ++point)
    Shape(icon, "Point" + std::to_string(point + 1), UI::BuiltinSprites::White(), Gold,
          {10.0f * static_cast<float>(point), 4.0f}, {9.0f, 9.0f}, 45.0f);
}
void PencilIcon(SceneObject& icon) {
  // The body is 30 long and lies on the diagonal, so its lower-left end is near (-8.6, -8.6),
  // where the tip is put. Turning the body means moving the tip too.
  Shape(icon, "Body", UI::BuiltinSprites::White(), Gold, {2.0f, 2.0f}, {9.0f, 30.0f}, -45.0f);
  Shape(icon, "Tip", UI::BuiltinSprites::White(), Palette::Ink, {-9.0f, -9.0f}, {6.0f, 6.0f}, 45.0f);
}
void PlayIcon(SceneObject& icon) {
  Shape(icon, "Disc", UI::BuiltinSprites::Circle(), Palette::Accent, {0.0f, 0.0f}, {32.0f, 32.0f});
  // The two strokes tilt towards each other and meet near (7.7, 0), forming an arrowhead that
  // points right.
  Shape(icon, "Upper", UI::BuiltinSprites::White(), Palette::Paper, {2.0f, 4.0f}, {14.0f, 5.0f}, -35.0f);
  Shape(icon, "Lower", UI::BuiltinSprites::White(), Palette::Paper, {2.0f, -4.0f}, {14.0f, 5.0f}, 35.0f);
}
void HeartIcon(SceneObject& icon) {
  Shape(icon, "Left", UI::BuiltinSprites::Circle(), Palette::Danger, {-6.0f, 5.0f}, {16.0f, 16.0f});
  Shape(icon, "Right", UI::BuiltinSprites::Circle(), Palette::Danger, {6.0f, 5.0f}, {16.0f, 16.0f});
  // The turned square reaches about 12 units from its centre, down to y -15, and fills the gap
  // beneath the two circles.
  Shape(icon, "Point", UI::BuiltinSprites::White(), Palette::Danger, {0.0f, -3.0f}, {17.0f, 17.0f}, 45.0f);
}

// One statistics line: icon, name and number; gives the number.
UI::Label& StatLine(SceneObject& panel, const std::string& name, const std::string& text, float y,
                    void (*drawIcon)(SceneObject&)) {
  // Columns within the panel: icon from 20 to 56, name from 66, number right-aligned to end at
  // 380. The bare name goes to the number's label, while icon and caption get a suffix, so the
  // three objects have distinct names.
  UI::RectTransform& icon = UI::RectTransform::CreateObject(name + "Icon", &panel);
  At(icon, 20.0f, y, 36.0f, 36.0f);
  drawIcon(icon.GetSceneObject());
  Text(panel, name + "Name", text, Palette::kSmallSize, Palette::Ink, 66.0f, y, 230.0f, 36.0f,
       UI::HorizontalAlignment::Left);
  // Shows 0 until PlayerProfileTab::UpdateStats writes the real value.
  UI::Label& number = Text(panel, name, "0", Palette::kBodySize, Palette::AccentDark, 290.0f, y, 90.0f, 36.0f,
                           UI::HorizontalAlignment::Right);
  number.SetStyle(UI::FontStyle::Bold);
  return number;
}

LevelMetaDataInterface& LevelCard(SceneObject& parent, const std::string& name, float x, float y) {
  // The spot fixes the place and the 150 by 200 size; the card is stretched over it, so moving or
  // resizing a card is done here.
  UI::RectTransform& spot = UI::RectTransform::CreateObject(name, &parent);
  At(spot, x, y, 150.0f, 200.0f);
  LevelMetaDataInterface& card = BrowsingTemplates::BuildLevelCard(spot.GetSceneObject());
  // The card is pressed on its own, not as a shelf's: it carries its hit area.
  card.GetSceneObject().AddComponent<NonDrawingGraphic>();
  UI::RectTransform::Of(card.GetSceneObject()).Stretch();
  return card;
}

// Mixes the two ways of placing: the pictures go by the card's centre, the texts and buttons by
// its top-left corner. On this 400 by 300 card the offset (-120, 70) is the point (80, 80) from
// the corner.
void PlayerSide(PlayerProfile::PlayerProfileTab& profile, SceneObject& canvas) {
  SceneObject& card =
      Panel(canvas, "PlayerCard", Palette::Paper, 30.0f, barHeight + 16.0f, 400.0f, 300.0f).GetSceneObject();
  // Made before the avatar so that it lies behind it; the diameters of 124 and 108 leave a ring 8
  // units wide.
  profile.avatarBorderImage = &Shape(card, "avatarBorderImage", UI::BuiltinSprites::Circle(), Palette::Accent,
                                     {-120.0f, 70.0f}, {124.0f, 124.0f});
  profile.avatarImage = &Shape(card, "avatarImage", UI::BuiltinSprites::Circle(), Palette::PaperShade, {-120.0f, 70.0f},
                               {108.0f, 108.0f});
  // Empty until OnEnter writes the player's name.
  profile.usernameText = &Text(card, "usernameText", "", Palette::kBodySize, Palette::Ink, 150.0f, 30.0f, 230.0f, 40.0f,
                               UI::HorizontalAlignment::Left);
  profile.usernameText->SetStyle(UI::FontStyle::Bold);
  profile.nameChangeButton =
      &Button(card, "nameChangeButton", "Change name", Palette::InkMuted, 150.0f, 80.0f, 200.0f, 44.0f);
  // Centred at (50, 188) from the corner with a size of 64, so it starts at (18, 156), exactly the
  // box of the currentLevel label below. Move the two together.
  Shape(card, "RankBadge", UI::BuiltinSprites::Circle(), Palette::AccentDark, {-150.0f, -38.0f}, {64.0f, 64.0f});
  profile.currentLevel =
      &Text(card, "currentLevel", "1", Palette::kBodySize, Palette::TextOnDark, 18.0f, 156.0f, 64.0f, 64.0f);
  profile.currentLevel->SetStyle(UI::FontStyle::Bold);
  Text(card, "RankName", "Rank", Palette::kSmallSize, Palette::InkMuted, 96.0f, 142.0f, 120.0f, 28.0f,
       UI::HorizontalAlignment::Left);
  Panel(card, "RankTrack", Palette::PaperShade, 96.0f, 174.0f, 280.0f, 24.0f);
  // Lies on the track with a margin of 4 on each side: 272 by 16 inside 280 by 24.
  UI::Image& bar = UI::Controls::CreateImage(card, "progressBarImage", UI::BuiltinSprites::White(), Palette::Accent);
  bar.SetRaycastTarget(false);
  // Filled and horizontal is what makes SetFillAmount in UpdateRankProgress work as a bar: an
  // amount of 0.5 shows 136 of the 272 units.
  bar.SetType(UI::Image::Type::Filled);
  bar.SetFillMethod(UI::Image::FillMethod::Horizontal);
  At(UI::RectTransform::Of(bar.GetSceneObject()), 100.0f, 178.0f, 272.0f, 16.0f);
  profile.progressBarImage = &bar;
  profile.rankPreviewTabButton =
      &Button(card, "rankPreviewTabButton", "Ranks", Palette::AccentDark, 14.0f, 240.0f, 120.0f, 48.0f);
  ButtonInterface& awards =
      Button(card, "achievementsButton", "Awards", Palette::Success, 140.0f, 240.0f, 120.0f, 48.0f);
  // The profile component has no field for this button, so its action is set here and not in
  // OnInitPage.
  awards.SetOnClick([] {
    if (auto* pages = UIHandler::TryGetUIObject<PlayerProfile::AchievementProfileTab>()) pages->GoTo();
  });
  profile.closeButton = &Button(card, "closeButton", "Close", Palette::InkMuted, 266.0f, 240.0f, 120.0f, 48.0f);
}

void CharacterFrame(PlayerProfile::PlayerProfileTab& profile, SceneObject& canvas) {
  // Starts at x 450, 20 units right of the player card, which ends at 30 + 400 = 430.
  SceneObject& frame =
      Panel(canvas, "CharacterFrame", Palette::PaperShade, 450.0f, barHeight + 16.0f, 300.0f, 300.0f).GetSceneObject();
  // The floor the character stands on, in pencil.
  Shape(frame, "Floor", UI::BuiltinSprites::White(), Palette::Ink, {0.0f, -54.0f}, {200.0f, 6.0f});
  // Made after the floor so that the character is drawn over the line; it catches no presses.
  UI::RawImage& render = UI::Controls::CreateRawImage(frame, "skinImageRender");
  render.SetRaycastTarget(false);
  At(UI::RectTransform::Of(render.GetSceneObject()), 30.0f, 10.0f, 240.0f, 240.0f);
  profile.skinImageRender = &render;
  profile.avatarSelectionTabButton =
      &Button(frame, "avatarSelectionTabButton", "Avatars", Palette::Accent, 10.0f, 248.0f, 135.0f, 44.0f);
  profile.skinSelectionTabButton =
      &Button(frame, "skinSelectionTabButton", "Skins", Palette::Accent, 155.0f, 248.0f, 135.0f, 44.0f);
}

// The rows of the PLAY group are 40 units apart and those of CREATE 36. The tighter step lets the
// last row, from 260 to 296, fit into the panel's 300, so another line needs a taller panel or
// smaller steps.
void Statistics(PlayerProfile::PlayerProfileTab& profile, SceneObject& canvas) {
  SceneObject& panel =
      Panel(canvas, "Statistics", Palette::Paper, 770.0f, barHeight + 16.0f, 480.0f, 300.0f).GetSceneObject();
  Text(panel, "PlayHeader", "PLAY", Palette::kSmallSize, Palette::InkMuted, 20.0f, 8.0f, 200.0f, 28.0f,
       UI::HorizontalAlignment::Left);
  profile.statsPlayLevelsBeaten = &StatLine(panel, "statsPlayLevelsBeaten", "Levels beaten", 40.0f, FlagIcon);
  profile.statsPlayStarsCollected = &StatLine(panel, "statsPlayStarsCollected", "Stars collected", 80.0f, StarIcon);
  profile.statsPlayTimesAt1 = &StatLine(panel, "statsPlayTimesAt1", "Times at #1", 120.0f, CrownIcon);
  Text(panel, "CreateHeader", "CREATE", Palette::kSmallSize, Palette::InkMuted, 20.0f, 160.0f, 200.0f, 28.0f,
       UI::HorizontalAlignment::Left);
  profile.statsCreateLevelsPublished =
      &StatLine(panel, "statsCreateLevelsPublished", "Levels published", 188.0f, PencilIcon);
  profile.statsCreateTotalPlays = &StatLine(panel, "statsCreateTotalPlays", "Total plays", 224.0f, PlayIcon);
  profile.statsCreateTotalLikes = &StatLine(panel, "statsCreateTotalLikes", "Total likes", 260.0f, HeartIcon);
}

void Levels(PlayerProfile::PlayerProfileTab& profile, SceneObject& canvas) {
  // Gives 450, which is 14 units below the upper row's end at 136 + 300 = 436.
  const float top = barHeight + 330.0f;
  SceneObject& popular = Panel(canvas, "MostPopular", Palette::Paper, 30.0f, top, 210.0f, 262.0f).GetSceneObject();
  Text(popular, "Header", "Most popular", Palette::kSmallSize, Palette::Ink, 0.0f, 4.0f, 210.0f, 28.0f);
  // A card 150 wide at x 30 stands centred in the 210-wide panel.
  profile.mostPopularExists = &LevelCard(popular, "mostPopularExists", 30.0f, 40.0f);
  // Until a level list has come, the note stands in for the card.
  profile.mostPopularExists->GetSceneObject().SetActive(false);
  // Takes the same area as the card, so only one of the two should be active; the profile's
  // UpdateStats and ShowPublishedLevels switch them.
  profile.mostPopularNone = &Text(popular, "mostPopularNone", "Publish a level to see it here!", Palette::kSmallSize,
                                  Palette::InkMuted, 10.0f, 60.0f, 190.0f, 160.0f)
                                 .GetSceneObject();
  SceneObject& recent = Panel(canvas, "RecentlyPlayed", Palette::Paper, 260.0f, top, 990.0f, 262.0f).GetSceneObject();
  Text(recent, "Header", "Recently played", Palette::kSmallSize, Palette::Ink, 0.0f, 4.0f, 990.0f, 28.0f);
  for (int i = 0; i < recentlyPlayedCards; ++i) {
    // Cards start at x 60, 290, 520 and so on, a step of 230 that leaves 80 units between
    // neighbours.
    LevelMetaDataInterface& card =
        LevelCard(recent, "recentlyPlayed" + std::to_string(i), 60.0f + 230.0f * static_cast<float>(i), 40.0f);
    // Shown once a played level fills it.
    card.GetSceneObject().SetActive(false);
    // The order of adding decides what a card shows: UpdateRecentlyPlayed puts the level at index
    // i on the card at index i.
    profile.recentlyPlayed.push_back(&card);
  }
  // The button below is a child of this note, so hiding the note hides both. Its y of 70 counts
  // from the note's top and puts it just under the 60-high text; 405 + 90 centres it in the
  // 990-wide panel.
  profile.noRecentlyPlayedHolder = &Text(recent, "noRecentlyPlayedHolder", "Play a level to see it here!",
                                         Palette::kBodySize, Palette::InkMuted, 0.0f, 100.0f, 990.0f, 60.0f)
                                        .GetSceneObject();
  // With nothing played yet, the note leads on to the levels.
  profile.playHubButton = &Button(*profile.noRecentlyPlayedHolder, "playHubButton", "Find levels", Palette::Accent,
                                  405.0f, 70.0f, 180.0f, 56.0f);
}

void BuildProfile(MainMenu::MenuSelectionTab& tabBar, SceneObject& canvasRoot) {
  // The component sits under the tab bar and its controls under the canvas root, so the fields
  // filled by the four calls below are the link between them.
  auto& profile = SceneObject::Create("PlayerProfileTab", &tabBar.GetSceneObject())
                      ->AddComponent<PlayerProfile::PlayerProfileTab>();
  Scene::AsTabPage(profile);
  SceneObject& canvas = Scene::CanvasPage(canvasRoot, "PlayerProfileTab", 0, true);
  PlayerSide(profile, canvas);
  CharacterFrame(profile, canvas);
  Statistics(profile, canvas);
  Levels(profile, canvas);
}

// An arrow button: a face with a pencil chevron.
ButtonInterface& Arrow(SceneObject& canvas, const std::string& name, bool right) {
  // Built without text, since the chevron is drawn from two bars on the button's face.
  ButtonInterface& button = DialogTemplates::BuildButton(canvas, name, "", Palette::Accent);
  // The right arrow starts 110 units before the edge and is 80 wide, which leaves the same margin
  // of 30 as on the left.
  const float x = right ? Palette::kReferenceWidth - 110.0f : 30.0f;
  At(UI::RectTransform::Of(button.GetSceneObject()), x, barHeight + 250.0f, 80.0f, 120.0f);
  // Flips both angles. For the right arrow the upper bar falls and the lower one rises towards the
  // right, so they meet there; the negative sign makes them meet on the left.
  const float sign = right ? 1.0f : -1.0f;
  Shape(button.GetSceneObject(), "Upper", UI::BuiltinSprites::White(), Palette::Paper, {0.0f, 12.0f}, {36.0f, 10.0f},
        -45.0f * sign);
  Shape(button.GetSceneObject(), "Lower", UI::BuiltinSprites::White(), Palette::Paper, {0.0f, -12.0f}, {36.0f, 10.0f},
        45.0f * sign);
  return button;
}

void BuildAchievementPages(MainMenu::MenuSelectionTab& tabBar, SceneObject& canvasRoot) {
  auto& tab = SceneObject::Create("AchievementProfileTab", &tabBar.GetSceneObject())
                  ->AddComponent<PlayerProfile::AchievementProfileTab>();
  Scene::AsTabPage(tab);
  SceneObject& canvas = Scene::CanvasPage(canvasRoot, "AchievementProfileTab", 0, true);
  Text(canvas, "Title", "Achievements", Palette::kTitleSize, Palette::TextOnDark, 0.0f, barHeight + 8.0f,
       Palette::kReferenceWidth, 56.0f)
      .SetStyle(UI::FontStyle::Bold);
  UI::RectTransform& holder = UI::RectTransform::CreateObject("pageHolder", &canvas);
  // The top inset of 120 + 64 = 184 is where the title ends, as it starts at 128 and is 56 high.
  holder.Stretch({0.0f, 0.0f}, {0.0f, barHeight + 64.0f});
  tab.pageHolder = &holder.GetSceneObject();
  int pageIndex = 0;
  for (const auto& ids : achievementPages) {
    UI::RectTransform& page =
        UI::RectTransform::CreateObject("Page" + std::to_string(pageIndex++), &holder.GetSceneObject());
    // Each page fills the whole holder, so the pages lie on top of one another and are told apart
    // only by their place under it.
    page.Stretch();
    // Reads ids[i] for each card, so every entry of achievementPages needs at least
    // achievementsPerPage ids.
    for (int i = 0; i < achievementsPerPage; ++i) {
      const bool topRow = i < 3;
      // Three cards at x -320, 0 and 320, then the next ones at -160 and 160, centred under the
      // gaps of the first row.
      const float x = topRow ? -320.0f + 320.0f * static_cast<float>(i) : -160.0f + 320.0f * static_cast<float>(i - 3);
      AchievementInterface& card =
          AchievementTemplates::BuildAchievementCard(page.GetSceneObject(), "Achievement" + std::to_string(ids[i]));
      // Anchor and pivot are the top centre, so x is the card's middle. The first row runs from 4
      // to 244 units below the holder's top and the second starts at 254, a gap of 10.
      UI::RectTransform::Of(card.GetSceneObject())
          .Place({0.5f, 1.0f}, {0.5f, 1.0f}, {x, topRow ? -4.0f : -254.0f},
                 {AchievementTemplates::cardWidth, pageCardHeight});
      // Tells the card which achievement it stands for; the object's name repeats the id only as a
      // label.
      card.SetAchievementID(ids[i]);
    }
  }
  // The arrows belong to the canvas and not to a page, so switching pages does not hide them.
  tab.goLeftButton = &Arrow(canvas, "goLeftButton", false);
  tab.goRightButton = &Arrow(canvas, "goRightButton", true);
}

// A page with a shelf of cards in rows under its title and a close button.
template <class Page>
Page& ShelfPage(MainMenu::MenuSelectionTab& tabBar, SceneObject& canvasRoot, const std::string& name,
                const std::string& title, UI::Vector2 cell, ClickShelf* Page::*shelfField) {
  // The template works for page classes that have a closeButton field and a ClickShelf pointer
  // field; AddComponent needs the template keyword because its object depends on Page.
  auto& page = SceneObject::Create(name, &tabBar.GetSceneObject())->template AddComponent<Page>();
  Scene::AsTabPage(page);
  SceneObject& canvas = Scene::CanvasPage(canvasRoot, name, 0, true);
  Text(canvas, "Title", title, Palette::kTitleSize, Palette::TextOnDark, 0.0f, barHeight + 8.0f,
       Palette::kReferenceWidth, 56.0f)
      .SetStyle(UI::FontStyle::Bold);
  // Runs from y 190 to 620 with 40 units free on both sides.
  SceneObject& shelfObject = Panel(canvas, name + "Shelf", Palette::PaperShade, 40.0f, barHeight + 70.0f,
                                   Palette::kReferenceWidth - 80.0f, 430.0f)
                                 .GetSceneObject();
  SceneObject& items = UI::RectTransform::CreateObject("Items", &shelfObject).GetSceneObject();
  // Insets the cards by 20 units on each side of the panel.
  UI::RectTransform::Of(items).Stretch({20.0f, 20.0f}, {20.0f, 20.0f});
  auto& grid = items.AddComponent<UI::GridLayoutGroup>();
  grid.SetCellSize(cell);
  grid.SetSpacing({16.0f, 16.0f});
  auto& shelf = shelfObject.AddComponent<ClickShelf>();
  // The shelf takes the whole panel as its area, while the cards go under the inset Items object.
  shelf.shelfCollider = &UI::RectTransform::Of(shelfObject);
  shelf.shelfParent = &items;
  // The member pointer lets one builder fill fields of different names, such as rankShelf and
  // achievementShelf.
  page.*shelfField = &shelf;
  ButtonInterface& close = DialogTemplates::BuildButton(canvas, "closeButton", "Close", Palette::Accent);
  // Anchored to the bottom edge, unlike the shelf, which is measured from the top: it stands 30
  // units up and is 72 high.
  UI::RectTransform::Of(close.GetSceneObject()).Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 30.0f}, {220.0f, 72.0f});
  page.closeButton = &close;
  return page;
}

// The rank tiles in one row that pages to a tile.
void BuildRankPreview(MainMenu::MenuSelectionTab& tabBar, SceneObject& canvasRoot) {
  auto& page = ShelfPage<MainMenu::RankPreviewTab>(tabBar, canvasRoot, "RankPreviewTab", "Ranks", {160.0f, 200.0f},
                                                   &MainMenu::RankPreviewTab::rankShelf);
  SceneObject& shelfObject = page.rankShelf->GetSceneObject();
  SceneObject& items = *page.rankShelf->shelfParent.Get();
  UI::ScrollRect& scroll = shelfObject.AddComponent<UI::ScrollRect>();
  // Takes over the inset that Items had, because Items becomes the moving content and the viewport
  // the fixed window that clips it.
  SceneObject& viewport = UI::RectTransform::CreateObject("Viewport", &shelfObject).GetSceneObject();
  UI::RectTransform::Of(viewport).Stretch({20.0f, 20.0f}, {20.0f, 20.0f});
  viewport.AddComponent<UI::RectMask2D>();
  // Items gets a new parent here, so its anchors, pivot, position and size are all set again
  // below.
  items.SetParent(&viewport);
  UI::RectTransform& content = UI::RectTransform::Of(items);
  // Anchored to the left edge over the full height with the pivot on the left, so the width
  // extends to the right and the first tile starts at the viewport's left edge.
  content.SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
  content.SetPivot({0.0f, 0.5f});
  content.SetAnchoredPosition({0.0f, 0.0f});
  // 176 is the cell width of 160 plus the spacing of 16; times 64 columns this makes 11264 units.
  // Changing the cell or the spacing in ShelfPage means changing this number.
  content.SetSizeDelta({176.0f * rankColumns, 0.0f});
  auto* grid = items.GetComponent<UI::GridLayoutGroup>();
  // One fixed row makes the tiles run on to the right instead of wrapping into further rows.
  grid->SetConstraint(UI::GridLayoutGroup::Constraint::FixedRowCount);
  grid->SetConstraintCount(1);
  scroll.SetViewport(&UI::RectTransform::Of(viewport));
  scroll.SetContent(&content);
  scroll.SetHorizontal(true);
  scroll.SetVertical(false);
  shelfObject.AddComponent<UI::SnapScrollView>();
}

// The achievement cards in rows that scroll inside the shelf, clear of the close button.
void BuildRegularAchievements(MainMenu::MenuSelectionTab& tabBar, SceneObject& canvasRoot) {
  // Uses the same shelf as the rank preview but scrolls vertically, so its content is laid out the
  // other way round.
  auto& page =
      ShelfPage<MainMenu::RegularAchievementTab>(tabBar, canvasRoot, "RegularAchievementTab", "Achievements",
                                                 {AchievementTemplates::cardWidth, AchievementTemplates::cardHeight},
                                                 &MainMenu::RegularAchievementTab::achievementShelf);
  SceneObject& shelfObject = page.achievementShelf->GetSceneObject();
  SceneObject& items = *page.achievementShelf->shelfParent.Get();
  UI::ScrollRect& scroll = shelfObject.AddComponent<UI::ScrollRect>();
  // The mask on this window keeps cards that are scrolled out from being drawn over the title or
  // the close button.
  SceneObject& viewport = UI::RectTransform::CreateObject("Viewport", &shelfObject).GetSceneObject();
  UI::RectTransform::Of(viewport).Stretch({20.0f, 20.0f}, {20.0f, 20.0f});
  viewport.AddComponent<UI::RectMask2D>();
  items.SetParent(&viewport);
  UI::RectTransform& content = UI::RectTransform::Of(items);
  // Anchored along the top edge with the pivot at the top centre, so the content keeps the
  // viewport's width, its first row begins at the top, and added height extends downwards.
  content.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  content.SetPivot({0.5f, 1.0f});
  content.SetAnchoredPosition({0.0f, 0.0f});
  // A width delta of 0 means exactly the viewport's width; the height starts at that of one card.
  content.SetSizeDelta({0.0f, AchievementTemplates::cardHeight});
  auto* grid = items.GetComponent<UI::GridLayoutGroup>();
  grid->SetCentreRows(true);
  grid->SetFitHeight(true);
  scroll.SetViewport(&UI::RectTransform::Of(viewport));
  scroll.SetContent(&content);
  scroll.SetHorizontal(false);
  scroll.SetVertical(true);
}

void BuildPlayHub(MainMenu::MenuSelectionTab& tabBar, SceneObject& canvasRoot) {
  auto& hub = SceneObject::Create("PlayHub", &tabBar.GetSceneObject())->AddComponent<PlayHub>();
  Scene::AsTabPage(hub);
  SceneObject& canvas = Scene::CanvasPage(canvasRoot, "PlayHub", 0, true);
  Text(canvas, "Title", "What do you want to play?", Palette::kTitleSize, Palette::TextOnDark, 0.0f, barHeight + 40.0f,
       Palette::kReferenceWidth, 56.0f);
  // The two choices span 300 to 600 and 680 to 980, and Cancel 530 to 750, so all are centred on x
  // 640. Their y values count from the canvas top and not from below the bar.
  hub.storyModeButton =
      &Button(canvas, "storyModeButton", "Story", Palette::AccentDark, 300.0f, 320.0f, 300.0f, 120.0f);
  hub.levelbrowserButton =
      &Button(canvas, "levelbrowserButton", "Player levels", Palette::Accent, 680.0f, 320.0f, 300.0f, 120.0f);
  hub.cancelButton = &Button(canvas, "cancelButton", "Cancel", Palette::InkMuted, 530.0f, 560.0f, 220.0f, 72.0f);
}

}  // namespace

// The one entry point of these builders: call it once for a tab bar and canvas root, as each call
// creates a complete new set of pages.
void BuildPages(MainMenu::MenuSelectionTab& tabBar, SceneObject& canvasRoot) {
  // Done ahead of the builders because two of them work with achievement cards.
  AchievementTemplates::Register();
  BuildProfile(tabBar, canvasRoot);
  BuildAchievementPages(tabBar, canvasRoot);
  BuildRankPreview(tabBar, canvasRoot);
  BuildRegularAchievements(tabBar, canvasRoot);
  BuildPlayHub(tabBar, canvasRoot);
  auto& daily = SceneObject::Create("DailyAchievementTab", &tabBar.GetSceneObject())
                    ->AddComponent<PlayerProfile::DailyAchievementTab>();
  Scene::AsTabPage(daily);
  Scene::Title(Scene::CanvasPage(canvasRoot, "DailyAchievementTab", 0, true), "Daily achievements");
}

}  // namespace TambleEngine::GraphicalInterface::ProfilePagesTemplate
