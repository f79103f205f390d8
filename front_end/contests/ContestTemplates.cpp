/*
 * Builds the object trees of the contest screens in code: the vote dialog, the contest card, the
 * contest tab with its pages, the project selection, the entry browser, the level viewer and the
 * score panel. Each builder creates the objects, adds the screen's component and stores pointers
 * to the parts in that component's fields, through which the component later drives them. The vote
 * dialog and the card are registered as templates and built on demand; the others are called
 * directly with their parents. Small helpers for shapes, texts, looks, holders and entry lists are
 * shared by the builders.
 */
#include "front_end/contests/ContestTemplates.h"

#include <optional>
#include <string>

#include "front_end/browsing/BrowsingTemplates.h"
#include "front_end/browsing/StoryPageTemplate.h"
#include "front_end/contests/CreateLevelEvent.h"
#include "front_end/contests/EventLevelVoteScreen.h"
#include "front_end/hub/MainMenuSceneTemplate.h"
#include "front_end/rewards/RewardTemplates.h"
#include "platform/engine/Templates.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Controls.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "shell/widget_bases/NonDrawingGraphic.h"
#include "widgets/DialogTemplates.h"
#include "widgets/FrontEndCards.h"

namespace TambleEngine::GraphicalInterface::Events::ContestTemplates {
namespace {

using Platform::Engine::SceneObject;
namespace UI = Platform::UI;
using UI::Palette;
using HighlightObj = InteractableInterface::HighlightInfo::HighlightObj;

constexpr UI::Vector2 centre{0.5f, 0.5f};
// The vertical axis points up, so offsets from this anchor go down with negative y values.
constexpr UI::Vector2 topLeft{0.0f, 1.0f};
constexpr UI::Color Gold{0.98f, 0.78f, 0.20f, 1.0f};
constexpr UI::Color Night{0.20f, 0.24f, 0.38f, 1.0f};

// Stacks the shown children top to bottom in sibling order, each at its own
// height: the holders of a contest page differ in height.
class HolderColumn final : public Platform::Engine::Component {
public:
  // The gap is added after every shown child, the last one included, so it also pads the bottom of
  // the column.
  float spacing = 6.0f;

  // Runs every frame, so a holder that is shown, hidden or resized moves the ones below it without
  // anyone asking for a new layout. With shown heights of 84, 88 and 122 the children land at 0,
  // -90 and -184 and the column becomes 312 tall. Any position set on a child elsewhere is
  // overwritten here; its height is read and left alone.
  void LateUpdate() override {
    SceneObject& column = GetSceneObject();
    float y = 0.0f;
    for (std::size_t i = 0; i < column.ChildCount(); ++i) {
      SceneObject* child = column.Child(i);
      // A hidden child takes neither height nor spacing, so no hole is left in the page.
      if (!child || !child->ActiveSelf()) continue;
      UI::RectTransform& rect = UI::RectTransform::Of(*child);
      rect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
      rect.SetPivot({0.5f, 1.0f});
      rect.SetAnchoredPosition({0.0f, -y});
      y += rect.SizeDelta().y + spacing;
    }
    // The column is the page's scroll content: as tall as what it shows.
    UI::RectTransform& own = UI::RectTransform::Of(column);
    // The size is written only when it differs, so an unchanged page does not have its rectangle
    // set again each frame. The exact comparison works because the same heights add up to the same
    // sum.
    if (own.SizeDelta().y != y) own.SetSizeDelta({own.SizeDelta().x, y});
  }
};

// Adds a picture of fixed size. The anchor is handed to Place twice, so the position runs from
// that point of the parent to the same point of the picture: with topLeft, it is where the
// picture's top-left corner goes.
UI::Image& Shape(SceneObject& parent, const std::string& name, std::shared_ptr<const UI::Sprite> sprite,
                 UI::Color color, UI::Vector2 position, UI::Vector2 size, UI::Vector2 anchor = centre) {
  UI::Image& image = UI::Controls::CreateImage(parent, name, std::move(sprite), color);
  // Pictures made here are decoration and must not take the pointer from the widget they lie on.
  image.SetRaycastTarget(false);
  UI::RectTransform::Of(image.GetSceneObject()).Place(anchor, anchor, position, size);
  return image;
}

// The label counterpart of Shape, with the same anchor rule. It starts with an empty text: a
// caller with a fixed caption sets it on the returned label, and the others leave it to the
// component that gets the pointer.
UI::Label& Text(SceneObject& parent, const std::string& name, float size, UI::Color color, UI::Vector2 position,
                UI::Vector2 extent, UI::Vector2 anchor = centre,
                UI::HorizontalAlignment alignment = UI::HorizontalAlignment::Center) {
  UI::Label& label = UI::Controls::CreateLabel(parent, name, "", size, color);
  label.SetAlignment(alignment, UI::VerticalAlignment::Middle);
  label.SetRaycastTarget(false);
  UI::RectTransform::Of(label.GetSceneObject()).Place(anchor, anchor, position, extent);
  return label;
}

// Ties a keyword to one picture in the widget's highlight dictionary, so that switching looks
// shows or hides that picture. The picture is hidden at build time, before any look has been
// applied. A second call with the same keyword replaces the first look, so one widget needs
// distinct keywords. The look holds a plain pointer to the picture's rectangle, so the picture
// must live as long as the widget uses it.
void AddLook(InteractableInterface& widget, const std::string& keyword, UI::Image& shown, bool startActive = false) {
  shown.GetSceneObject().SetActive(startActive);
  InteractableInterface::HighlightInfo look;
  look.objectList = std::vector<std::optional<HighlightObj>>{
      HighlightObj{&UI::RectTransform::Of(shown.GetSceneObject()), {1.0f, 1.0f, 1.0f}, {}}};
  widget.CustomHighlightDict()[keyword] = look;
}

// A row of five score marks: a ring each, filled gold with the "VOTE" look.
VoteTypeInterface& BuildVoteRow(SceneObject& parent, const std::string& name, UI::Vector2 position, float width,
                                float mark) {
  SceneObject& object = UI::RectTransform::CreateObject(name, &parent).GetSceneObject();
  UI::RectTransform::Of(object).Place(centre, centre, position, {width, mark + 8.0f});
  auto& row = object.AddComponent<VoteTypeInterface>();
  // The name gets what five marks with 8 units of spacing each leave over: a row of 600 with marks
  // of 48 leaves 600 - 5 * 56 = 320. A row narrower than its five slots would make this negative.
  const float nameWidth = width - 5.0f * (mark + 8.0f);
  row.typeText = &Text(object, "TypeText", mark * 0.6f, Palette::Ink, {0.0f, 0.0f}, {nameWidth, mark}, {0.0f, 0.5f},
                       UI::HorizontalAlignment::Left);
  UI::RectTransform::Of(row.typeText->GetSceneObject()).SetPivot({0.0f, 0.5f});
  for (int i = 0; i < 5; ++i) {
    SceneObject& markObject = UI::RectTransform::CreateObject("Score" + std::to_string(i), &object).GetSceneObject();
    // The marks are laid out from the row's right edge, one slot apart. With marks of 48 the
    // offsets run from -252 for the first to -28 for the fifth.
    UI::RectTransform::Of(markObject)
        .Place({1.0f, 0.5f}, {1.0f, 0.5f}, {-(mark + 8.0f) * (4.5f - static_cast<float>(i)), 0.0f}, {mark, mark});
    // The ring and the gold fill are built with raycasts off, so the mark's own graphic is left to
    // receive the pointer.
    markObject.AddComponent<NonDrawingGraphic>();
    Shape(markObject, "Ring", UI::BuiltinSprites::Ring(), Palette::InkMuted, {0.0f, 0.0f}, {mark, mark});
    auto& button = markObject.AddComponent<ButtonInterface>();
    // The fill is 6 units smaller than the ring, which keeps the ring visible around a lit mark.
    AddLook(button, VoteTypeInterface::VOTEINDICATIONKEY,
            Shape(markObject, "Lit", UI::BuiltinSprites::Circle(), Gold, {0.0f, 0.0f}, {mark - 6.0f, mark - 6.0f}));
    button.onClickSound.clear();
    // The order of the list is the order from left to right, so an index in it identifies the
    // mark. Keep the two together when changing the loop.
    row.votingButtonOptions.push_back(&button);
  }
  return row;
}

// Fills the vote dialog's root: the screen component goes on the root, everything visible on the
// pop-up panel below it. The screen finds its parts only through the fields set here, so a new
// part needs a field as well as an object.
void BuildVoteScreen(SceneObject& root) {
  auto& screen = root.AddComponent<EventLevelVoteScreen>();
  SceneObject& panel = DialogTemplates::BuildPopUp(root);
  UI::RectTransform::Of(panel).Place(centre, centre, {0.0f, 0.0f}, {720.0f, 600.0f});
  UI::Image& ribbon = UI::Controls::CreatePanel(panel, "Ribbon", Night);
  ribbon.SetRaycastTarget(false);
  // Anchored to the panel's top edge by its own centre, the ribbon of 72 stands 36 above the panel
  // and reaches 36 into it.
  UI::RectTransform::Of(ribbon.GetSceneObject()).Place({0.5f, 1.0f}, centre, {0.0f, 0.0f}, {660.0f, 72.0f});
  UI::Label& title =
      Text(ribbon.GetSceneObject(), "Title", Palette::kTitleSize, Palette::TextOnDark, {0.0f, 0.0f}, {640.0f, 64.0f});
  title.SetStyle(UI::FontStyle::Bold);
  title.SetText("RATE THIS LEVEL");

  SceneObject& voteObject = UI::RectTransform::CreateObject("LevelVoteInterface", &panel).GetSceneObject();
  UI::RectTransform::Of(voteObject).Place(centre, centre, {0.0f, 90.0f}, {620.0f, 260.0f});
  voteObject.AddComponent<NonDrawingGraphic>();
  auto& vote = voteObject.AddComponent<VoteInterface>();
  vote.infoText = &Text(voteObject, "InfoText", Palette::kBodySize, Palette::Ink, {0.0f, 100.0f}, {600.0f, 48.0f});
  // Each row is 56 tall (the mark of 48 plus 8) and the rows are 62 apart, at 40, -22 and -84,
  // which leaves 6 between them. Their order in the list gives the order of the score types.
  for (int i = 0; i < 3; ++i)
    vote.voteTypeInterface.push_back(&BuildVoteRow(voteObject, "VoteType" + std::to_string(i),
                                                   {0.0f, 40.0f - 62.0f * static_cast<float>(i)}, 600.0f, 48.0f));
  screen.levelVoteInterface = &vote;

  UI::Label& prompt =
      Text(panel, "RewardPromptText", Palette::kSmallSize, Palette::InkMuted, {-180.0f, -110.0f}, {300.0f, 40.0f});
  screen.rewardPromptText = &prompt;
  SceneObject& tiles = UI::RectTransform::CreateObject("RewardDisplays", &panel).GetSceneObject();
  UI::RectTransform::Of(tiles).Place(centre, centre, {-180.0f, -190.0f}, {340.0f, 110.0f});
  // The reward tiles keep their own inner layout and are shrunk as a whole: 100 by 124 at a scale
  // of 0.62 shows as 62 by about 77. The positions at -110, 0 and 110 are in the unscaled units of
  // the parent.
  for (int i = 0; i < 3; ++i) {
    RewardInterface& tile = RewardTemplates::BuildRewardTile(tiles);
    UI::RectTransform::Of(tile.GetSceneObject())
        .Place(centre, centre, {-110.0f + 110.0f * static_cast<float>(i), 0.0f}, {100.0f, 124.0f});
    UI::RectTransform::Of(tile.GetSceneObject()).SetLocalScale({0.62f, 0.62f, 1.0f});
    screen.rewardDisplays.emplace_back(&tile);
  }
  ButtonInterface& confirm = DialogTemplates::BuildButton(panel, "ConfirmButton", "Vote", Palette::Success);
  UI::RectTransform::Of(confirm.GetSceneObject()).Place(centre, centre, {180.0f, -180.0f}, {240.0f, 80.0f});
  screen.confirmButtons.emplace_back(&confirm);
  // The ribbon reaches 36 below the panel's top. A button 60 high centred 76 below that edge
  // begins at 46, so the two stay 10 apart.
  ButtonInterface& close = DialogTemplates::BuildButton(panel, "CloseButton", "X", Palette::Danger);
  // Inside the panel's corner, below the ribbon: on the corner it would reach into the currency bar.
  UI::RectTransform::Of(close.GetSceneObject()).Place({1.0f, 1.0f}, centre, {-44.0f, -76.0f}, {60.0f, 60.0f});
  screen.onCloseButton = &close;
}

// A contest card: the small icon, the name, a ribbon per phase and the selection rim.
void BuildEventCard(SceneObject& root) {
  // The size matches the grid cell of the contest shelf in BuildEventTab. Change both together, or
  // the fixed positions in here no longer fit the cell.
  UI::RectTransform::Of(root).SetSizeDelta({240.0f, 120.0f});
  root.AddComponent<NonDrawingGraphic>();
  UI::Image& face = UI::Controls::CreatePanel(root, "Face", Palette::Paper);
  face.SetRaycastTarget(false);
  UI::RectTransform::Of(face.GetSceneObject()).Stretch();
  auto& card = root.AddComponent<EventInterface>();
  // The selected and unselected strips lie on the same spot at the bottom edge, so the two looks
  // are meant to exclude each other. Both start hidden, which leaves the card without a strip
  // until a look is applied.
  AddLook(card, "SELECTED",
          Shape(root, "Selected", UI::BuiltinSprites::White(), Palette::Accent, {0.0f, 0.0f}, {240.0f, 8.0f},
                {0.5f, 0.0f}));
  AddLook(card, "UNSELECTED",
          Shape(root, "Unselected", UI::BuiltinSprites::White(), Palette::PaperShade, {0.0f, 0.0f}, {240.0f, 8.0f},
                {0.5f, 0.0f}));
  UI::RawImage& icon = UI::Controls::CreateRawImage(root, "Icon");
  icon.SetRaycastTarget(false);
  UI::RectTransform::Of(icon.GetSceneObject()).Place({0.0f, 0.5f}, {0.0f, 0.5f}, {14.0f, 4.0f}, {80.0f, 80.0f});
  UI::RectTransform::Of(icon.GetSceneObject()).SetPivot({0.0f, 0.5f});
  card.display = &icon.GetSceneObject();
  UI::Label& name = Text(root, "Name", Palette::kSmallSize, Palette::Ink, {104.0f, 16.0f}, {128.0f, 56.0f},
                         {0.0f, 0.5f}, UI::HorizontalAlignment::Left);
  UI::RectTransform::Of(name.GetSceneObject()).SetPivot({0.0f, 0.5f});
  name.SetStyle(UI::FontStyle::Bold);
  name.SetWordWrap(true);
  card.textField = &name;
  // The keyword serves twice, as the key of the look and as part of the ribbon's object name, for
  // example "Ribbon_PHASE_CLOSED". It must match the keyword the card component applies, or the
  // ribbon stays hidden.
  const struct {
    const char* keyword;
    const char* text;
    UI::Color color;
  } phases[] = {{"PHASE_SUBMISSION", "SUBMIT", Palette::Success},
                {"PHASE_VALIDATION", "VOTE", Palette::Accent},
                {"PHASE_CLOSED", "CLOSED", Palette::InkMuted}};
  // The ribbons share one position, so only one phase look should be on at a time. The text is a
  // child of its ribbon and is shown and hidden with it.
  for (const auto& phase : phases) {
    UI::Image& ribbon = Shape(root, std::string("Ribbon_") + phase.keyword, UI::BuiltinSprites::RoundedRect(),
                              phase.color, {104.0f, -30.0f}, {110.0f, 30.0f}, {0.0f, 0.5f});
    UI::RectTransform::Of(ribbon.GetSceneObject()).SetPivot({0.0f, 0.5f});
    Text(ribbon.GetSceneObject(), "Text", 16.0f, Palette::TextOnDark, {0.0f, 0.0f}, {106.0f, 28.0f})
        .SetText(phase.text);
    AddLook(card, phase.keyword, ribbon);
  }
  // This mark and the one for "NULL_EVENT" use the same corner spot, while the two creation marks
  // share another one 18 units further left. One mark of each pair can therefore stand beside one
  // of the other.
  AddLook(card, "VALID_EVENT",
          Shape(root, "Valid", UI::BuiltinSprites::Circle(), Palette::Success, {-12.0f, -12.0f}, {14.0f, 14.0f},
                {1.0f, 1.0f}));
  AddLook(card, "NULL_EVENT",
          Shape(root, "Null", UI::BuiltinSprites::Ring(), Palette::InkMuted, {-12.0f, -12.0f}, {14.0f, 14.0f},
                {1.0f, 1.0f}));
  AddLook(card, "LEVEL_CREATION",
          Shape(root, "LevelMark", UI::BuiltinSprites::White(), Palette::Ink, {-30.0f, -12.0f}, {14.0f, 4.0f},
                {1.0f, 1.0f}));
  AddLook(card, "SKIN_CREATION",
          Shape(root, "SkinMark", UI::BuiltinSprites::Circle(), Palette::AccentDark, {-30.0f, -12.0f}, {10.0f, 10.0f},
                {1.0f, 1.0f}));
}

// Builds one tier tile: a medal on the left, two requirement lines at the top right and two small
// rewards below them. The index goes into the object's name and nothing else; the tier shown is
// not decided here. The caller places the tile.
TierRewardInterface& BuildTierTile(SceneObject& parent, int index) {
  SceneObject& object = UI::RectTransform::CreateObject("TierReward" + std::to_string(index), &parent).GetSceneObject();
  UI::RectTransform::Of(object).SetSizeDelta({280.0f, 112.0f});
  object.AddComponent<NonDrawingGraphic>();
  UI::Image& face = UI::Controls::CreatePanel(object, "Face", Palette::PaperShade);
  face.SetRaycastTarget(false);
  UI::RectTransform::Of(face.GetSceneObject()).Stretch();
  auto& tile = object.AddComponent<TierRewardInterface>();
  // Bronze, silver, gold and diamond medals, by tier index.
  const UI::Color medals[] = {
      {0.80f, 0.52f, 0.30f, 1.0f}, {0.75f, 0.77f, 0.80f, 1.0f}, Gold, {0.55f, 0.85f, 0.95f, 1.0f}};
  // The medals are stacked on one spot and added in tier order, so the position in tierDisplayList
  // is the tier index. All are still active when the builder returns.
  for (int i = 0; i < 4; ++i) {
    UI::Image& medal = Shape(object, "Tier" + std::to_string(i), UI::BuiltinSprites::Circle(), medals[i], {16.0f, 0.0f},
                             {52.0f, 52.0f}, {0.0f, 0.5f});
    Shape(medal.GetSceneObject(), "Core", UI::BuiltinSprites::Ring(), Palette::TextOnDark, {0.0f, 0.0f},
          {30.0f, 30.0f});
    tile.tierDisplayList.push_back(&medal.GetSceneObject());
  }
  // The two lines start 14 and 32 below the top edge and are 18 high, so the second ends at 50.
  // Wrapping is off because a second text row would run into the line below.
  for (int i = 0; i < 2; ++i) {
    UI::Label& line =
        Text(object, "Requirement" + std::to_string(i), 13.0f, Palette::Ink,
             {84.0f, -14.0f - 18.0f * static_cast<float>(i)}, {196.0f, 18.0f}, topLeft, UI::HorizontalAlignment::Left);
    line.SetWordWrap(false);
    tile.requirementTextList.push_back(&line);
  }
  // A reward tile of 160 by 200 at a scale of 0.27 takes about 43 by 54, so steps of 50 leave a
  // gap of about 7. From 2 above the bottom its top reaches 56, which in a tile of 112 stays just
  // below the requirement lines.
  for (int i = 0; i < 2; ++i) {
    RewardInterface& reward = RewardTemplates::BuildRewardTile(object);
    UI::RectTransform::Of(reward.GetSceneObject())
        .Place({0.0f, 0.0f}, {0.0f, 0.0f}, {84.0f + 50.0f * static_cast<float>(i), 2.0f}, {160.0f, 200.0f});
    UI::RectTransform::Of(reward.GetSceneObject()).SetLocalScale({0.27f, 0.27f, 1.0f});
    tile.rewardInterfaceList.push_back(&reward);
  }
  return tile;
}

// Makes one section of a contest page, as wide as the scroll area. Its position is not set,
// because HolderColumn places it each frame; the height given here is what the column reads to
// place the next section.
UI::RectTransform& Holder(SceneObject& parent, const std::string& name, float height) {
  UI::Image& holder = UI::Controls::CreatePanel(parent, name, Palette::Paper);
  holder.SetRaycastTarget(false);
  UI::RectTransform& rect = UI::RectTransform::Of(holder.GetSceneObject());
  rect.SetSizeDelta({900.0f, height});
  return rect;
}

// A wrapping text with a TextInterface on the same object. The page keeps the returned component
// rather than the label, so the text is set through it.
TextInterface& TypedText(SceneObject& parent, const std::string& name, float size, UI::Vector2 position,
                         UI::Vector2 extent) {
  UI::Label& label = Text(parent, name, size, Palette::Ink, position, extent, topLeft, UI::HorizontalAlignment::Left);
  UI::RectTransform::Of(label.GetSceneObject()).SetPivot(topLeft);
  label.SetWordWrap(true);
  auto& typed = label.GetSceneObject().AddComponent<TextInterface>();
  typed.textComp = &label;
  return typed;
}

// Builds a caption over one line of days, hours and minutes. The value labels stay empty here and
// are filled through the timer's fields; the captions and units are fixed.
TimerInterface& BuildTimer(SceneObject& parent, const std::string& name, const std::string& caption,
                           UI::Vector2 position) {
  SceneObject& object = UI::RectTransform::CreateObject(name, &parent).GetSceneObject();
  UI::RectTransform::Of(object).Place(topLeft, topLeft, position, {290.0f, 40.0f});
  UI::RectTransform::Of(object).SetPivot(topLeft);
  auto& timer = object.AddComponent<TimerInterface>();
  Text(object, "Caption", 14.0f, Palette::InkMuted, {0.0f, 0.0f}, {290.0f, 16.0f}, topLeft,
       UI::HorizontalAlignment::Left)
      .SetText(caption);
  // Each value ("25540:", "05:", "34") is followed by its unit, so the count reads as time.
  const char* units[] = {"days", "h", "min"};
  // The addresses of the timer's three separately named fields let one loop both create the labels
  // and store them.
  Platform::UI::Label** fields[] = {&timer.eventTimeLeftDaysText, &timer.eventTimeLeftHoursText,
                                    &timer.eventTimeLeftMinutesText};
  // The days may run to several digits: their field is the widest, and no field wraps.
  const float left[] = {0.0f, 136.0f, 200.0f};
  // The columns just fit the timer's width of 290. The days run from 0 to 84 with their unit from
  // 87 to 131, the hours from 136 to 176 with theirs from 179 to 199, and the minutes from 200 to
  // 234 with theirs from 237 to 287. Widening one field means moving every field after it.
  const float width[] = {84.0f, 40.0f, 34.0f};
  const float unitWidth[] = {44.0f, 20.0f, 50.0f};
  for (int i = 0; i < 3; ++i) {
    UI::Label& value = Text(object, std::string("Value_") + units[i], Palette::kSmallSize, Palette::Ink,
                            {left[i], -16.0f}, {width[i], 24.0f}, topLeft, UI::HorizontalAlignment::Right);
    UI::RectTransform::Of(value.GetSceneObject()).SetPivot(topLeft);
    value.SetStyle(UI::FontStyle::Bold);
    value.SetWordWrap(false);
    // A number too long for its field shrinks, down to size 10, since wrapping is off and the unit
    // stands right behind it.
    value.SetAutoSize(true, 10.0f, Palette::kSmallSize);
    *fields[i] = &value;
    UI::Label& unit =
        Text(object, std::string("Unit_") + units[i], 14.0f, Palette::InkMuted, {left[i] + width[i] + 3.0f, -20.0f},
             {unitWidth[i], 20.0f}, topLeft, UI::HorizontalAlignment::Left);
    UI::RectTransform::Of(unit.GetSceneObject()).SetPivot(topLeft);
    unit.SetText(units[i]);
    timer.unitTexts[i] = &unit;
  }
  return timer;
}

// One contest page: a banner over the holders in a vertical list.
template <class Page>
Page& BuildPage(SceneObject& parent, const std::string& name) {
  // The Page type must offer the fields filled below, which both contest pages do. Parts that
  // exist on one kind of page only are added afterwards, as BuildLevelCreationParts does.
  SceneObject& object = UI::RectTransform::CreateObject(name, &parent).GetSceneObject();
  UI::RectTransform::Of(object).Stretch();
  auto& page = object.AddComponent<Page>();
  // Created first, so the background lies behind the banner, the ribbons and the holders.
  UI::RawImage& background = UI::Controls::CreateRawImage(object, "Background");
  background.SetRaycastTarget(false);
  UI::RectTransform::Of(background.GetSceneObject()).Stretch();
  auto& backgroundWidget = background.GetSceneObject().AddComponent<RawImageInterface>();
  backgroundWidget.rawImage = &background;
  page.backgroundImageInterface = &backgroundWidget;

  SceneObject& bannerObject = UI::RectTransform::CreateObject("Banner", &object).GetSceneObject();
  UI::RectTransform::Of(bannerObject).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -8.0f}, {900.0f, 104.0f});
  UI::RawImage& banner = UI::Controls::CreateRawImage(bannerObject, "Picture");
  banner.SetRaycastTarget(false);
  UI::RectTransform::Of(banner.GetSceneObject()).Stretch();
  // The banner's component sits on the outer object while the picture is its child; the background
  // has both on one object.
  auto& bannerWidget = bannerObject.AddComponent<RawImageInterface>();
  bannerWidget.rawImage = &banner;
  page.bannerImageInterface = &bannerWidget;
  UI::Label& title = Text(object, "EventName", Palette::kTitleSize, Palette::TextOnDark, {0.0f, -40.0f},
                          {800.0f, 52.0f}, {0.5f, 1.0f});
  title.SetStyle(UI::FontStyle::Bold);
  page.eventNameText = &title;
  const struct {
    EventManager::EventPhase phase;
    const char* text;
    UI::Color color;
  } marks[] = {{EventManager::EventPhase::Submission, "SUBMISSIONS OPEN", Palette::Success},
               {EventManager::EventPhase::Validation, "VOTING", Palette::Accent},
               {EventManager::EventPhase::Closed, "CLOSED", Palette::InkMuted}};
  // The phase ribbons lie on top of each other below the event name, and the page picks one
  // through the dictionary. The entry is created on first access, and a phase without an entry in
  // the table has no ribbon.
  for (const auto& mark : marks) {
    UI::Image& ribbon = Shape(object, std::string("Phase_") + mark.text, UI::BuiltinSprites::RoundedRect(), mark.color,
                              {0.0f, -94.0f}, {240.0f, 30.0f}, {0.5f, 1.0f});
    Text(ribbon.GetSceneObject(), "Text", 18.0f, Palette::TextOnDark, {0.0f, 0.0f}, {230.0f, 32.0f}).SetText(mark.text);
    page.phaseGraphicDict[mark.phase].graphicList.push_back(&ribbon.GetSceneObject());
  }

  // The holders scroll under the banner: a closed or open contest shows more than fits.
  SceneObject& scrollObject = UI::RectTransform::CreateObject("HolderScroll", &object).GetSceneObject();
  // The scroll area begins 12 below the banner, which ends at 8 + 104 = 112. With its height of
  // 450 it ends at 574, inside the 580 of the tab's page area.
  UI::RectTransform::Of(scrollObject).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -124.0f}, {900.0f, 450.0f});
  UI::RectTransform::Of(scrollObject).SetPivot({0.5f, 1.0f});
  scrollObject.AddComponent<NonDrawingGraphic>();
  auto& scroll = scrollObject.AddComponent<UI::ScrollRect>();
  SceneObject& viewport = UI::RectTransform::CreateObject("Viewport", &scrollObject).GetSceneObject();
  UI::RectTransform::Of(viewport).Stretch();
  // Cuts off the holders that scroll past the area, so that they do not cover the banner above.
  viewport.AddComponent<UI::RectMask2D>();
  SceneObject& list = UI::RectTransform::CreateObject("Holders", &viewport).GetSceneObject();
  UI::RectTransform::Of(list).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {900.0f, 450.0f});
  // With the pivot at the top, a change of height by HolderColumn extends the list downwards and
  // leaves the first holder where it is. The height of 450 set above lasts only until the column's
  // first update.
  UI::RectTransform::Of(list).SetPivot({0.5f, 1.0f});
  list.AddComponent<HolderColumn>();
  scroll.SetViewport(&UI::RectTransform::Of(viewport));
  scroll.SetContent(&UI::RectTransform::Of(list));
  scroll.SetHorizontal(false);
  scroll.SetVertical(true);
  page.scrollRect = &scroll;
  // The page gets the list itself as the root of its holders, not the scroll object around it.
  page.holderGraphicRoot = &list;

  // The text ends at 16 + 580 = 596 and the timers begin at 604. The timers are 40 high and start
  // 2 and 44 below the top, so the second one ends exactly at the holder's height of 84.
  UI::RectTransform& description = Holder(list, "Description", 84.0f);
  page.eventDescriptionText =
      &TypedText(description.GetSceneObject(), "Text", Palette::kSmallSize, {16.0f, -10.0f}, {580.0f, 64.0f});
  page.submissionTimerInterface =
      &BuildTimer(description.GetSceneObject(), "SubmissionTimer", "Submissions end in", {604.0f, -2.0f});
  page.validateTimerInterface =
      &BuildTimer(description.GetSceneObject(), "ValidateTimer", "Voting ends in", {604.0f, -44.0f});
  UI::RectTransform& task = Holder(list, "Task", 88.0f);
  // The three lines of 26 start at 4, 30 and 56 below the top and end at 82, within the holder's
  // 88.
  for (int i = 0; i < 3; ++i)
    page.eventTaskInfoTexts.push_back(&TypedText(task.GetSceneObject(), "Task" + std::to_string(i), Palette::kSmallSize,
                                                 {16.0f, -4.0f - 26.0f * static_cast<float>(i)}, {860.0f, 26.0f}));
  UI::RectTransform& tiers = Holder(list, "RewardTier", 122.0f);
  // Tiles of 280 in steps of 296 leave 16 between them and together span 872 of the holder's 900.
  for (int i = 0; i < 3; ++i) {
    TierRewardInterface& tile = BuildTierTile(tiers.GetSceneObject(), i);
    UI::RectTransform::Of(tile.GetSceneObject())
        .Place(centre, centre, {-296.0f + 296.0f * static_cast<float>(i), 0.0f}, {280.0f, 112.0f});
    page.tierRewardInterfaceList.push_back(&tile);
  }
  UI::Image& noReward = Shape(tiers.GetSceneObject(), "NoReward", UI::BuiltinSprites::Ring(), Palette::InkMuted,
                              {0.0f, 0.0f}, {40.0f, 40.0f});
  // Hidden until the page has found out whether there is a reward to show. The list can hold
  // several such marks; the level-creation page adds a text of its own.
  noReward.GetSceneObject().SetActive(false);
  page.noUserRewardIndications.push_back(&noReward.GetSceneObject());
  // The dictionary lets the page find a holder by its type. It has no influence on the order on
  // screen, which follows the sibling order, that is, the order in which the holders are created
  // here.
  page.holderGraphicDict[SubEvent::HolderType::Description] = &description;
  page.holderGraphicDict[SubEvent::HolderType::Task] = &task;
  page.holderGraphicDict[SubEvent::HolderType::RewardTier] = &tiers;
  const struct {
    SubEvent::HolderType type;
    const char* name;
    const char* caption;
  } others[] = {{SubEvent::HolderType::OwnSubmission, "OwnSubmission", "Your Submissions"},
                {SubEvent::HolderType::OtherSubmission, "OtherSubmission", "Play and vote on the entries"},
                {SubEvent::HolderType::Winner, "Winner", "Winners"},
                {SubEvent::HolderType::WinnerUser, "WinnerUser", "Your result"}};
  // These holders start at 56 high with nothing but a caption. The level-creation page raises them
  // to fit its lists, while the skin page keeps them as they are.
  for (const auto& other : others) {
    UI::RectTransform& holder = Holder(list, other.name, 56.0f);
    Text(holder.GetSceneObject(), "Caption", Palette::kBodySize, Palette::Ink, {16.0f, -8.0f}, {860.0f, 40.0f}, topLeft,
         UI::HorizontalAlignment::Left)
        .SetText(other.caption);
    page.holderGraphicDict[other.type] = &holder;
  }
  // Both contest pages fill the same area of the tab, so each one starts hidden until it is
  // wanted.
  object.SetActive(false);
  return page;
}

// A shelf of project cards in a row under its caption, `left` and `width` across the page.
ClickShelf& ProjectShelf(SceneObject& canvas, const std::string& name, const std::string& caption, float left,
                         float width) {
  // The vertical centre of the shelf. A shelf of 230 centred at -20 has its top at 95, and the
  // caption of 40 centred at 120 ends at 100, just above it.
  constexpr float y = -20.0f;
  Text(canvas, name + "Caption", Palette::kBodySize, Palette::TextOnDark, {left + 10.0f, y + 140.0f}, {width, 40.0f},
       {0.0f, 0.5f}, UI::HorizontalAlignment::Left)
      .SetText(caption);
  SceneObject& shelfObject = UI::Controls::CreatePanel(canvas, name, Night).GetSceneObject();
  UI::RectTransform::Of(shelfObject).Place({0.0f, 0.5f}, {0.0f, 0.5f}, {left, y}, {width, 230.0f});
  SceneObject& items = UI::RectTransform::CreateObject("Items", &shelfObject).GetSceneObject();
  UI::RectTransform::Of(items).Stretch({15.0f, 15.0f}, {15.0f, 15.0f});
  auto& grid = items.AddComponent<UI::GridLayoutGroup>();
  // With a margin of 15 all round, the 230 high shelf has room for exactly one row of 200. Three
  // cards need 3 * 150 + 2 * 16 = 482, which fits the 490 left inside the narrower shelf of 520.
  grid.SetCellSize({150.0f, 200.0f});
  grid.SetSpacing({16.0f, 0.0f});
  auto& shelf = shelfObject.AddComponent<ClickShelf>();
  // The whole panel is the shelf's area, margins included, while the cards themselves are parented
  // to the inner grid object.
  shelf.shelfCollider = &UI::RectTransform::Of(shelfObject);
  shelf.shelfParent = &items;
  return shelf;
}

// The level cards at this scale on the contest page's holders.
constexpr float smallCard = 0.55f;
// The unscaled size of a level card. The lists below lay cards out at this size and shrink the
// result, so positions on a holder have to be multiplied by smallCard.
constexpr UI::Vector2 cardSize{150.0f, 200.0f};
constexpr float cardGap = 16.0f;

// An entry list on a holder: its info text over a row of small level cards,
// with a ring while the list is fetched.
// The info text stands at the holder's top left unless told otherwise.
SubmissionDisplayer& BuildDisplayer(UI::RectTransform& holder, const std::string& name, UI::Vector2 position, int cards,
                                    std::optional<UI::Vector2> infoPosition = std::nullopt) {
  SceneObject& object = UI::RectTransform::CreateObject(name, &holder.GetSceneObject()).GetSceneObject();
  UI::RectTransform::Of(object).Stretch();
  auto& displayer = object.AddComponent<SubmissionDisplayer>();
  // The same number sets the limit of the list and the width of its shelf, so the cards shown do
  // not outgrow the row.
  displayer.maxLevels = cards;
  UI::Label& info =
      Text(object, "InfoText", Palette::kBodySize, Palette::Ink, infoPosition.value_or(UI::Vector2{position.x, -8.0f}),
           {420.0f, 36.0f}, topLeft, UI::HorizontalAlignment::Left);
  UI::RectTransform::Of(info.GetSceneObject()).SetPivot(topLeft);
  // The text starts empty and hidden, and becomes visible when the displayer has something to say.
  info.GetSceneObject().SetActive(false);
  displayer.infoText = &info;
  // The room the row takes on the holder after scaling: three cards give (150 + 16) * 3 * 0.55 =
  // 273.9. One gap after the last card is included, which callers aligning to the right edge must
  // subtract.
  const float width = (cardSize.x + cardGap) * static_cast<float>(cards) * smallCard;
  const float height = cardSize.y * smallCard;
  SceneObject& shelfObject = UI::RectTransform::CreateObject("Shelf", &object).GetSceneObject();
  UI::RectTransform::Of(shelfObject).Place(topLeft, topLeft, position, {width, height});
  UI::RectTransform::Of(shelfObject).SetPivot(topLeft);
  shelfObject.AddComponent<NonDrawingGraphic>();
  SceneObject& items = UI::RectTransform::CreateObject("Items", &shelfObject).GetSceneObject();
  // The grid works in unscaled units, so the width is divided by the scale again: 273.9 becomes
  // 498, enough for three cards of 150 with their gaps. Scaling from the top-left corner then
  // makes it cover the shelf object exactly.
  UI::RectTransform::Of(items).Place(topLeft, topLeft, {0.0f, 0.0f}, {width / smallCard, cardSize.y});
  UI::RectTransform::Of(items).SetPivot(topLeft);
  UI::RectTransform::Of(items).SetLocalScale({smallCard, smallCard, 1.0f});
  auto& grid = items.AddComponent<UI::GridLayoutGroup>();
  grid.SetCellSize(cardSize);
  grid.SetSpacing({cardGap, 0.0f});
  auto& shelf = shelfObject.AddComponent<ClickShelf>();
  shelf.shelfCollider = &UI::RectTransform::Of(shelfObject);
  shelf.shelfParent = &items;
  displayer.displayShelf = &shelf;
  UI::Image& ring = Shape(object, "Fetching", UI::BuiltinSprites::Ring(), Palette::Accent,
                          {position.x + width * 0.5f, position.y - height * 0.5f}, {44.0f, 44.0f}, topLeft);
  ring.GetSceneObject().SetActive(false);
  // The ring and the shelf are registered as opposites, one for the time before the entries have
  // arrived and one for after. The ring starts hidden because no fetch is running yet.
  displayer.notFetchedIndications.push_back(&ring.GetSceneObject());
  displayer.fetchedIndications.push_back(&shelfObject);
  return displayer;
}

// The level-creation page's own parts: the entry lists, the submit and
// view-submissions buttons, the winners with their category names, and the
// player's result (card, score panel, tier tile, other entries).
void BuildLevelCreationParts(CreateLevelEvent& page) {
  using H = SubEvent::HolderType;
  // Fetches a holder that BuildPage has made and gives it a new height, keeping its width. The
  // entry must already exist, since the pointer is used without a check; this is why BuildPage has
  // to run before this function.
  const auto holder = [&page](H type, float height) -> UI::RectTransform& {
    UI::RectTransform& rect = *page.holderGraphicDict[type];
    rect.SetSizeDelta({rect.SizeDelta().x, height});
    return rect;
  };
  // The entry lists' holders: caption and button on the left, the row of cards on the right, so that the
  // description, both lists and the task lines fit the page without a scroll that cuts a button.
  const float entriesHeight = 124.0f;
  // Aligns the last card, not the gap behind it, to 16 before the right edge: 900 - 16 - 273.9 +
  // 8.8 gives 618.9, and three scaled cards with two gaps take 265.1 from there to 884. Vertically
  // the 110 high row is centred in 124, which leaves 7 above and below.
  const UI::Vector2 entriesAt{900.0f - 16.0f - (cardSize.x + cardGap) * 3.0f * smallCard + cardGap * smallCard,
                              -(entriesHeight - cardSize.y * smallCard) * 0.5f};
  // Below the caption line, and with a height of 56 ending at 112, inside the holder's 124.
  const UI::Vector2 buttonAt{16.0f, -56.0f};
  const auto placeButton = [buttonAt](ButtonInterface& button) {
    UI::RectTransform::Of(button.GetSceneObject()).Place(topLeft, topLeft, buttonAt, {190.0f, 56.0f});
  };
  UI::RectTransform& others = holder(H::OtherSubmission, entriesHeight);
  // The caption was built 860 wide and would run under the cards. Now it starts at 16 and ends 16
  // before the first card.
  if (SceneObject* caption = others.GetSceneObject().FindChild("Caption"))
    UI::RectTransform::Of(*caption).SetSizeDelta({entriesAt.x - 32.0f, 40.0f});
  page.otherSubmissionDisplay =
      &BuildDisplayer(others, "OtherSubmissionDisplay", entriesAt, 3, UI::Vector2{16.0f, -8.0f});
  ButtonInterface& view =
      DialogTemplates::BuildButton(others.GetSceneObject(), "viewSubmissionsButton", "Play", Palette::Success);
  placeButton(view);
  page.viewSubmissionsButtons.push_back(&view);

  UI::RectTransform& own = holder(H::OwnSubmission, entriesHeight);
  // The count text stands in the caption's place.
  if (SceneObject* caption = own.GetSceneObject().FindChild("Caption")) caption->SetActive(false);
  page.ownSubmissionDisplay = &BuildDisplayer(own, "OwnSubmissionDisplay", entriesAt, 3, UI::Vector2{16.0f, -8.0f});
  ButtonInterface& submit =
      DialogTemplates::BuildButton(own.GetSceneObject(), "submitLevelButton", "Submit", Palette::Success);
  placeButton(submit);
  page.submitLevelButton = &submit;

  UI::RectTransform& winners = holder(H::Winner, 130.0f);
  SubmissionDisplayer& winnerList = BuildDisplayer(winners, "WinnerDisplay", {240.0f, -8.0f}, 3);
  // The first card's centre is 240 + 41.25 = 281.25, so its label of 110 starts at 226.25; each
  // further one is 91.3 to the right. The labels join the list in card order, so label i belongs
  // to card i, and they stay hidden until a category is set.
  for (int i = 0; i < 3; ++i) {
    // Centred under its card: the label's place is its top-left corner.
    const float centreX =
        240.0f + (cardSize.x + cardGap) * smallCard * static_cast<float>(i) + cardSize.x * smallCard * 0.5f;
    UI::Label& category = Text(winners.GetSceneObject(), "Category" + std::to_string(i), 15.0f, Palette::Ink,
                               {centreX - 55.0f, -94.0f}, {110.0f, 22.0f}, topLeft);
    category.SetStyle(UI::FontStyle::Bold);
    category.GetSceneObject().SetActive(false);
    winnerList.eventCategoryTextList.push_back(&category);
  }
  page.winnerSubmissionDisplay = &winnerList;

  UI::RectTransform& result = holder(H::WinnerUser, 190.0f);
  SceneObject& resultObject = result.GetSceneObject();
  // Stands in the middle of the result holder for the time the player's result is being fetched,
  // and starts hidden.
  page.userWinningDataLoadingIndication =
      &Shape(resultObject, "Loading", UI::BuiltinSprites::Ring(), Palette::Accent, {0.0f, -10.0f}, {52.0f, 52.0f})
           .GetSceneObject();
  page.userWinningDataLoadingIndication->SetActive(false);
  // The spot reserves the scaled size of one card, 82.5 by 110. The card inside keeps its full
  // size and is scaled from its top-left corner to fill the spot.
  SceneObject& cardSpot = UI::RectTransform::CreateObject("UserWinningLevel", &resultObject).GetSceneObject();
  UI::RectTransform::Of(cardSpot).Place(topLeft, topLeft, {16.0f, -52.0f},
                                        {cardSize.x * smallCard, cardSize.y * smallCard});
  UI::RectTransform::Of(cardSpot).SetPivot(topLeft);
  LevelMetaDataInterface& card = BrowsingTemplates::BuildLevelCard(cardSpot);
  UI::RectTransform::Of(card.GetSceneObject()).Place(topLeft, topLeft, {0.0f, 0.0f}, cardSize);
  UI::RectTransform::Of(card.GetSceneObject()).SetPivot(topLeft);
  UI::RectTransform::Of(card.GetSceneObject()).SetLocalScale({smallCard, smallCard, 1.0f});
  page.userWinningLevelMetaDataInterface = &card;
  EventLevelScoreInterface& score = BuildScorePanel(resultObject);
  UI::RectTransform::Of(score.GetSceneObject()).Place(topLeft, topLeft, {116.0f, -48.0f}, {300.0f, 150.0f});
  UI::RectTransform::Of(score.GetSceneObject()).SetPivot(topLeft);
  // At 0.85 the panel is 255 wide and ends at 371, just before the tier tile at 382. The tile ends
  // at 662 and the other entries begin at 690, so widening any of these parts means moving those
  // to its right.
  UI::RectTransform::Of(score.GetSceneObject()).SetLocalScale({0.85f, 0.85f, 1.0f});
  page.userWinningLevelScoreInterface = &score;
  // The 9 merely names the object, apart from the tiles 0 to 2 of the reward holder.
  TierRewardInterface& tier = BuildTierTile(resultObject, 9);
  UI::RectTransform::Of(tier.GetSceneObject()).Place(topLeft, topLeft, {382.0f, -56.0f}, {280.0f, 112.0f});
  UI::RectTransform::Of(tier.GetSceneObject()).SetPivot(topLeft);
  page.userWinningTierRewardInterface = &tier;
  page.userHonorableMentionsDisplay = &BuildDisplayer(result, "HonorableMentions", {690.0f, -52.0f}, 2);
  UI::RectTransform::Of(page.userHonorableMentionsDisplay->infoText->GetSceneObject())
      .SetAnchoredPosition({690.0f, -12.0f});
  // The info text is normally 420 wide, which from 690 would run far past the holder's right edge
  // at 900. With 200 it ends at 890.
  UI::RectTransform::Of(page.userHonorableMentionsDisplay->infoText->GetSceneObject()).SetSizeDelta({200.0f, 36.0f});
  UI::Label& noReward = Text(resultObject, "NoUserReward", Palette::kSmallSize, Palette::InkMuted, {382.0f, -90.0f},
                             {280.0f, 40.0f}, topLeft);
  noReward.SetText("No tier reached this time");
  noReward.GetSceneObject().SetActive(false);
  // Takes the place of the tier tile, whose column it shares, and joins the list that already
  // holds the ring from BuildPage. Both are then switched together.
  page.noUserRewardIndications.push_back(&noReward.GetSceneObject());
}

}  // namespace

// Builds the page in two places: the component on an object of its own under pageParent, and what
// the player sees on a canvas page under canvasRoot. The fields set here are the link between the
// two. The other tab pages are built in the same way.
EventProjectSelection& BuildProjectSelection(SceneObject& pageParent, SceneObject& canvasRoot) {
  auto& page = SceneObject::Create("EventProjectSelection", &pageParent)->AddComponent<EventProjectSelection>();
  MainMenu::MainMenuSceneTemplate::AsTabPage(page);
  SceneObject& canvas = MainMenu::MainMenuSceneTemplate::CanvasPage(canvasRoot, "EventProjectSelection", 0, true);
  // Side by side below the tab bar: at most three entries stand on the submitted shelf.
  page.submittedShelf = &ProjectShelf(canvas, "SubmittedShelf", "Submitted to this contest", 40.0f, 520.0f);
  // The submitted shelf ends at 40 + 520 = 560, so this one starts 20 further right.
  page.projectShelf = &ProjectShelf(canvas, "ProjectShelf", "Your projects", 580.0f, 660.0f);
  ButtonInterface& add = DialogTemplates::BuildButton(canvas, "addProjectButton", "New project", Palette::Success);
  UI::RectTransform::Of(add.GetSceneObject()).Place({1.0f, 0.0f}, {1.0f, 0.0f}, {-150.0f, 14.0f}, {260.0f, 56.0f});
  page.addProjectButton = &add;
  ButtonInterface& close = DialogTemplates::BuildButton(canvas, "closeButton", "Back", Palette::Accent);
  UI::RectTransform::Of(close.GetSceneObject()).Place({0.0f, 0.0f}, {0.0f, 0.0f}, {130.0f, 14.0f}, {220.0f, 56.0f});
  page.closeButton = &close;
  return page;
}

// Builds the entry browser: a title, a shelf of cards, a text for an empty result, a progress ring
// in the shelf's middle and two buttons. The cards themselves are not made here; the browser puts
// them on the shelf once it has levels.
EventLevelbrowser& BuildEventLevelBrowser(SceneObject& pageParent, SceneObject& canvasRoot) {
  auto& browser = SceneObject::Create("EventLevelbrowser", &pageParent)->AddComponent<EventLevelbrowser>();
  MainMenu::MainMenuSceneTemplate::AsTabPage(browser);
  SceneObject& canvas = MainMenu::MainMenuSceneTemplate::CanvasPage(canvasRoot, "EventLevelbrowser", 0, true);
  // The title sits below the tab bar (placed by its top edge), the cards below the title.
  Text(canvas, "Title", Palette::kTitleSize, Palette::TextOnDark, {0.0f, -134.0f}, {900.0f, 56.0f}, {0.5f, 1.0f})
      .SetText("Entries");
  // Six cards in two rows of three.
  SceneObject& shelfObject = UI::Controls::CreatePanel(canvas, "selectionShelf", Night).GetSceneObject();
  UI::RectTransform::Of(shelfObject).Place(centre, centre, {0.0f, -60.0f}, {560.0f, 440.0f});
  SceneObject& items = UI::RectTransform::CreateObject("Items", &shelfObject).GetSceneObject();
  UI::RectTransform::Of(items).Stretch({20.0f, 15.0f}, {20.0f, 15.0f});
  auto& grid = items.AddComponent<UI::GridLayoutGroup>();
  // Inside the margins the panel offers 520 by 410. Three cards take 3 * 160 + 2 * 14 = 508 across
  // and two rows exactly 2 * 200 + 10 = 410 down, so a larger cell or gap would lose a column or
  // spill out of the panel.
  grid.SetCellSize({160.0f, 200.0f});
  grid.SetSpacing({14.0f, 10.0f});
  auto& shelf = shelfObject.AddComponent<ClickShelf>();
  shelf.shelfCollider = &UI::RectTransform::Of(shelfObject);
  shelf.shelfParent = &items;
  browser.selectionShelf = &shelf;
  UI::Label& empty =
      Text(canvas, "noLevelsIndication", Palette::kBodySize, Palette::TextOnDark, {0.0f, -60.0f}, {520.0f, 80.0f});
  // Has no text yet; the browser supplies it when it shows the label.
  empty.GetSceneObject().SetActive(false);
  browser.noLevelsIndication = &empty;
  // Unlike the empty-result text, the ring is left active, so a fresh page shows it before the
  // first levels are there.
  browser.progressCircle =
      &Shape(canvas, "progressCircle", UI::BuiltinSprites::Ring(), Palette::Accent, {0.0f, -60.0f}, {80.0f, 80.0f})
           .GetSceneObject();
  ButtonInterface& refresh = DialogTemplates::BuildButton(canvas, "refreshButton", "Others", Palette::Success);
  UI::RectTransform::Of(refresh.GetSceneObject()).Place({1.0f, 0.0f}, {1.0f, 0.0f}, {-150.0f, 14.0f}, {220.0f, 56.0f});
  browser.refreshButton = &refresh;
  ButtonInterface& close = DialogTemplates::BuildButton(canvas, "closeButton", "Back", Palette::Accent);
  UI::RectTransform::Of(close.GetSceneObject()).Place({0.0f, 0.0f}, {0.0f, 0.0f}, {130.0f, 14.0f}, {220.0f, 56.0f});
  browser.closeButton = &close;
  return browser;
}

// Uses the viewer card of the story pages for its canvas and passes gold as its colour, so a
// change to that builder changes this page too.
EventLevelViewer& BuildEventLevelViewer(SceneObject& pageParent, SceneObject& canvasRoot) {
  auto& viewer = SceneObject::Create("EventLevelViewer", &pageParent)->AddComponent<EventLevelViewer>();
  MainMenu::MainMenuSceneTemplate::AsTabPage(viewer);
  StoryPageTemplate::BuildViewerCard(
      viewer, MainMenu::MainMenuSceneTemplate::CanvasPage(canvasRoot, "EventLevelViewer", 0, true), Gold);
  return viewer;
}

// Makes the vote dialog and the contest card available under their paths. The functions registered
// here run later, once for each root object to be filled, so they must not rely on anything from
// this call. Register before the tab asks for cards, since it knows the card by its path alone.
void Register() {
  Platform::Engine::Templates::Register(DialogTemplates::PathOf(EventLevelVoteScreen::templateName),
                                        [](SceneObject& root) { BuildVoteScreen(root); });
  Platform::Engine::Templates::Register(eventCardPath, [](SceneObject& root) { BuildEventCard(root); });
}

// Has to name the same paths as Register. A template added there needs its counterpart here, or
// its path stays registered.
void Unregister() {
  Platform::Engine::Templates::Unregister(DialogTemplates::PathOf(EventLevelVoteScreen::templateName));
  Platform::Engine::Templates::Unregister(eventCardPath);
}

// Builds the score panel at a fixed size with its rows and total empty. The caller places and
// scales it, as the result holder of the level-creation page does.
EventLevelScoreInterface& BuildScorePanel(SceneObject& parent) {
  SceneObject& object = UI::RectTransform::CreateObject("EventLevelScoreInterface", &parent).GetSceneObject();
  UI::RectTransform::Of(object).SetSizeDelta({300.0f, 150.0f});
  UI::Image& face = UI::Controls::CreatePanel(object, "Face", Palette::Paper);
  face.SetRaycastTarget(false);
  UI::RectTransform::Of(face.GetSceneObject()).Stretch();
  auto& panel = object.AddComponent<EventLevelScoreInterface>();
  // Rows of 36 (the mark of 28 plus 8) stand 40 apart, at 44, 4 and -36. Shifted left by 24, a row
  // of 240 ends at 96 from the panel's middle, while the badge begins at 102. Each row leaves 240
  // - 5 * 36 = 60 for its name.
  for (int i = 0; i < 3; ++i)
    panel.voteTypeInterface.push_back(&BuildVoteRow(object, "VoteType" + std::to_string(i),
                                                    {-24.0f, 44.0f - 40.0f * static_cast<float>(i)}, 240.0f, 28.0f));
  UI::Image& badge =
      Shape(object, "TotalBadge", UI::BuiltinSprites::Circle(), Gold, {-8.0f, 0.0f}, {40.0f, 40.0f}, {1.0f, 0.5f});
  UI::Label& total =
      Text(badge.GetSceneObject(), "Total", Palette::kBodySize, Palette::Ink, {0.0f, 0.0f}, {40.0f, 40.0f});
  total.SetStyle(UI::FontStyle::Bold);
  panel.eventScoreTotalText = &total;
  return panel;
}

// Builds the contest tab: the shelf of contests on the left, the area with the two contest pages
// on the right and a text for when there are none. The pages share one area and start hidden, so
// the tab component decides which of them to show.
EventTab& BuildEventTab(SceneObject& pageParent, SceneObject& canvasRoot) {
  auto& tab = SceneObject::Create("EventTab", &pageParent)->AddComponent<EventTab>();
  MainMenu::MainMenuSceneTemplate::AsTabPage(tab);
  SceneObject& canvas = MainMenu::MainMenuSceneTemplate::CanvasPage(canvasRoot, "EventTab", 0, true);
  // The tab gets the template's path rather than a card, so its cards can be made only while the
  // template is registered.
  tab.eventCardTemplate = eventCardPath;

  SceneObject& shelfObject = UI::Controls::CreatePanel(canvas, "EventShelf", Night).GetSceneObject();
  UI::RectTransform::Of(shelfObject).Place({0.0f, 0.5f}, {0.0f, 0.5f}, {20.0f, -20.0f}, {270.0f, 480.0f});
  UI::RectTransform::Of(shelfObject).SetPivot({0.0f, 0.5f});
  SceneObject& items = UI::RectTransform::CreateObject("Items", &shelfObject).GetSceneObject();
  UI::RectTransform::Of(items).Stretch({15.0f, 15.0f}, {15.0f, 15.0f});
  auto& grid = items.AddComponent<UI::GridLayoutGroup>();
  // The shelf of 270 less its margins is exactly one card wide, which makes the grid a single
  // column. Of the 450 left in height, three cards take 3 * 120 + 2 * 12 = 384.
  grid.SetCellSize({240.0f, 120.0f});
  grid.SetSpacing({0.0f, 12.0f});
  auto& shelf = shelfObject.AddComponent<ClickShelf>();
  shelf.shelfCollider = &UI::RectTransform::Of(shelfObject);
  shelf.shelfParent = &items;
  tab.eventShelf = &shelf;

  SceneObject& pages = UI::RectTransform::CreateObject("Pages", &canvas).GetSceneObject();
  UI::RectTransform::Of(pages).Place({1.0f, 0.5f}, {1.0f, 0.5f}, {-20.0f, -60.0f}, {940.0f, 580.0f});
  UI::RectTransform::Of(pages).SetPivot({1.0f, 0.5f});
  UI::Image& backing = UI::Controls::CreatePanel(pages, "Backing", Night);
  backing.SetRaycastTarget(false);
  UI::RectTransform::Of(backing.GetSceneObject()).Stretch();
  // The parent of both pages is the indication for existing contests, so hiding it hides the
  // backing and whichever page is open.
  tab.validEventIndications.push_back(&pages);
  tab.createLevelEvent = &BuildPage<CreateLevelEvent>(pages, "CreateLevelEvent");
  // Must follow BuildPage, which makes the holders this call resizes and fills. The skin page gets
  // the common parts alone.
  BuildLevelCreationParts(*tab.createLevelEvent);
  tab.createSkinEvent = &BuildPage<CreateSkinEvent>(pages, "CreateSkinEvent");

  UI::Label& none = Text(canvas, "NoEvents", Palette::kTitleSize, Palette::TextOnDark, {0.0f, -40.0f}, {800.0f, 80.0f});
  none.SetText("No contests right now");
  // Hidden at first, so that the tab does not claim there are no contests before the list has been
  // looked at.
  none.GetSceneObject().SetActive(false);
  tab.noEventIndications.push_back(&none.GetSceneObject());

  ButtonInterface& close = DialogTemplates::BuildButton(canvas, "closeButton", "Close", Palette::Accent);
  UI::RectTransform::Of(close.GetSceneObject()).Place({0.0f, 0.0f}, {0.0f, 0.0f}, {20.0f, 16.0f}, {270.0f, 56.0f});
  tab.closeButton = &close;
  return tab;
}

}  // namespace TambleEngine::GraphicalInterface::Events::ContestTemplates
