/*
 * Builds the scene objects of the leaderboard and stores pointers to them in HighscoreEntryBox,
 * HighscoreRankHolder and LeaderboardHolder. BuildLeaderboard creates the canvas, switches it off,
 * adds the holder, then builds the panel, the "You" row, the row list, the notes and the dock
 * button, and switches the canvas on last, because the holder's Awake reads the anchors and
 * buttons assigned here. BuildEntryBox serves both the "You" row and, through the holder's prefab
 * function, the listed rows.
 */
#include "front_end/browsing/LeaderboardTemplates.h"

#include <string>

#include "front_end/browsing/HighscoreEntryBox.h"
#include "front_end/browsing/LeaderboardHolder.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RectTransform.h"
#include "shell/input/CanvasEventCaller.h"
#include "widgets/DialogTemplates.h"

namespace TambleEngine::GraphicalInterface::Highscore::LeaderboardTemplates {
namespace {

namespace UI = Platform::UI;
using Platform::Engine::SceneObject;
using UI::Palette;

constexpr UI::Vector2 left{0.0f, 0.5f};
constexpr UI::Vector2 centre{0.5f, 0.5f};
// In the order of the rank holder's slots: first, second, third and any other place.
constexpr UI::Color badgeColors[4] = {
    {0.98f, 0.78f, 0.2f, 1.0f}, {0.75f, 0.77f, 0.80f, 1.0f}, {0.80f, 0.52f, 0.30f, 1.0f}, {0.90f, 0.87f, 0.80f, 1.0f}};
constexpr UI::Vector2 rowSize{300.0f, 56.0f};

UI::Image& Shape(SceneObject& parent, const std::string& name, std::shared_ptr<const UI::Sprite> sprite,
                 UI::Color color, UI::Vector2 anchor, UI::Vector2 position, UI::Vector2 size) {
  UI::Image& image = UI::Controls::CreateImage(parent, name, std::move(sprite), color);
  // Decoration takes no pointer hits, so it doesn't block what lies behind it. Both anchors are
  // one point, which keeps the size fixed when the parent is resized.
  image.SetRaycastTarget(false);
  UI::RectTransform::Of(image.GetSceneObject()).Place(anchor, anchor, position, size);
  return image;
}

UI::Label& Text(SceneObject& parent, const std::string& name, UI::Vector2 position, UI::Vector2 size,
                UI::HorizontalAlignment alignment) {
  UI::Label& label = UI::Controls::CreateLabel(parent, name, "", Palette::kSmallSize, Palette::Ink);
  label.SetAlignment(alignment, UI::VerticalAlignment::Middle);
  label.SetRaycastTarget(false);
  // Anchored at the middle of the left edge, so x positions in a row count from its left side.
  UI::RectTransform::Of(label.GetSceneObject()).Place(left, left, position, size);
  return label;
}

// The four badges: a medal disc per podium place and a plain disc for any other.
void Badges(HighscoreEntryBox& box, SceneObject& root) {
  SceneObject& holder = UI::RectTransform::CreateObject("rankHolder", &root).GetSceneObject();
  UI::RectTransform::Of(holder).Place(left, left, {28.0f, 0.0f}, {44.0f, 44.0f});
  auto& ranks = holder.AddComponent<HighscoreRankHolder>();
  for (int i = 0; i < 4; ++i) {
    UI::Image& disc = Shape(holder, "Rank" + std::to_string(i + 1), UI::BuiltinSprites::Circle(), badgeColors[i],
                            centre, {0.0f, 0.0f}, {44.0f, 44.0f});
    // The label has to be a child of the disc, because SetRank looks for it among the children of
    // the graphic it chose.
    UI::Label& number =
        UI::Controls::CreateLabel(disc.GetSceneObject(), "Number", "", Palette::kSmallSize, Palette::Ink);
    number.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
    number.SetStyle(UI::FontStyle::Bold);
    UI::RectTransform::Of(number.GetSceneObject()).Stretch();
    // The discs start hidden, and SetRank later switches on the one it needs.
    disc.GetSceneObject().SetActive(false);
    // The slot has to match GraphicIndex: disc 0 is for first place and disc 3 for any place past
    // third.
    ranks.ranks[static_cast<std::size_t>(i)] = &disc.GetSceneObject();
  }
  box.rankHolder = &ranks;
}

}  // namespace

HighscoreEntryBox& BuildEntryBox(SceneObject& parent) {
  UI::RectTransform& rect = UI::RectTransform::CreateObject("HighscoreEntry", &parent);
  rect.SetSizeDelta(rowSize);
  SceneObject& node = rect.GetSceneObject();
  auto& box = node.AddComponent<HighscoreEntryBox>();
  UI::Image& plate =
      Shape(node, "Plate", UI::BuiltinSprites::RoundedRect(), Palette::PaperShade, centre, {0.0f, 0.0f}, rowSize);
  // Sliced drawing stretches the middle of the sprite and leaves its rounded corners in shape at
  // 300 x 56.
  plate.SetType(UI::Image::Type::Sliced);
  // The plate is animated instead of the row's own node, whose placement belongs to the grid.
  // Badge, avatar and texts are children of the plate and follow it.
  box.animateRoot = &UI::RectTransform::Of(plate.GetSceneObject());
  SceneObject& content = plate.GetSceneObject();
  Badges(box, content);
  box.avatarImage = &Shape(content, "avatarImage", UI::BuiltinSprites::Circle(), Palette::Accent, left, {76.0f, 0.0f},
                           {36.0f, 36.0f});
  // Name and score share the row after the avatar, the score ending inside the plate's rounded end.
  box.playerNameText = &Text(content, "playerNameText", {120.0f, 0.0f}, {100.0f, 40.0f}, UI::HorizontalAlignment::Left);
  box.scoreText = &Text(content, "scoreText", {222.0f, 0.0f}, {66.0f, 40.0f}, UI::HorizontalAlignment::Right);
  return box;
}

LeaderboardHolder& BuildLeaderboard(SceneObject& parent) {
  // The sorting order 0 holds until the holder's Awake sets its own.
  UI::Canvas& canvas = UI::Controls::CreateCanvas("LeaderboardHolder", 0, &parent);
  SceneObject& root = canvas.GetSceneObject();
  UI::RectTransform::Of(root).Stretch();
  root.AddComponent<CanvasEventCaller>();
  // The holder wakes with its parts assigned: build them before it.
  root.SetActive(false);
  auto& holder = root.AddComponent<LeaderboardHolder>();

  UI::Image& panel = UI::Controls::CreatePanel(root, "dockingPart", Palette::Paper);
  UI::RectTransform& part = UI::RectTransform::Of(panel.GetSceneObject());
  // Below the currency bar of the top band.
  constexpr float margin = 16.0f;
  if (SceneObject* card = parent.FindChild("Panel")) {
    // The board takes the column right of the finish card, which moves to the left edge while the board is
    // open: neither covers the other at any window size the game's canvas scales to (at least 1280 wide).
    UI::RectTransform& cardRect = UI::RectTransform::Of(*card);
    holder.besideCard = &cardRect;
    holder.besideMargin = margin;
    part.SetAnchors({0.0f, 0.14f}, {1.0f, 0.86f});
    // Leaves room for a margin, the card and another margin. With a card 400 wide the board starts
    // at 432 and, in a parent 1280 wide, ends at 1264.
    part.SetOffsetMin({margin * 2.0f + cardRect.SizeDelta().x, 0.0f});
    part.SetOffsetMax({-margin, 0.0f});
  } else {
    // Without a card the board takes the right side of the parent, from 70 to 99 percent of its
    // width.
    part.SetAnchors({0.70f, 0.18f}, {0.99f, 0.86f});
    part.SetSizeDelta({0.0f, 0.0f});
  }
  holder.dockingPart = &part;
  UI::Label& title =
      UI::Controls::CreateLabel(panel.GetSceneObject(), "Title", "Best runs", Palette::kBodySize, Palette::Ink);
  title.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  title.SetStyle(UI::FontStyle::Bold);
  UI::RectTransform::Of(title.GetSceneObject()).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -30.0f}, {300.0f, 44.0f});

  HighscoreEntryBox& you = BuildEntryBox(panel.GetSceneObject());
  UI::RectTransform::Of(you.GetSceneObject()).Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 44.0f}, rowSize);
  holder.userHighScoreBox = &you;

  SceneObject& rows =
      UI::RectTransform::CreateObject("highscoreEntryBoxHolder", &panel.GetSceneObject()).GetSceneObject();
  // The height fits four rows of 56 with three gaps of 6: 224 + 18 = 242. A change of row size,
  // spacing or row count has to be carried over here.
  UI::RectTransform::Of(rows).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -84.0f}, {300.0f, 242.0f});
  auto& list = rows.AddComponent<UI::GridLayoutGroup>();
  list.SetCellSize(rowSize);
  list.SetSpacing({0.0f, 6.0f});
  list.SetConstraint(UI::GridLayoutGroup::Constraint::FixedColumnCount);
  list.SetConstraintCount(1);
  holder.highscoreEntryBoxHolder = &rows;
  // Captures nothing, so the holder can call it at any later time, and the grid lays out what it
  // makes.
  holder.highscoreEntryPrefab = [](SceneObject& under) -> HighscoreEntryBox& { return BuildEntryBox(under); };
  holder.loadingSwirl = &Shape(panel.GetSceneObject(), "loadingSwirl", UI::BuiltinSprites::Ring(), Palette::Accent,
                               {0.5f, 0.6f}, {0.0f, 0.0f}, {60.0f, 60.0f})
                             .GetSceneObject();
  holder.loadingSwirl->SetActive(false);
  UI::Label& failure = UI::Controls::CreateLabel(panel.GetSceneObject(), "failureText", failureMessage,
                                                 Palette::kSmallSize, Palette::InkMuted);
  failure.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  UI::RectTransform::Of(failure.GetSceneObject()).Place({0.5f, 0.6f}, {0.5f, 0.6f}, {0.0f, 0.0f}, {300.0f, 40.0f});
  failure.GetSceneObject().SetActive(false);
  holder.failureText = &failure.GetSceneObject();

  // A child of the root and not of the panel, so it can slide the opposite way when the panel
  // opens.
  ButtonInterface& dock = DialogTemplates::BuildButton(root, "dockingButton", "Scores", Palette::Accent);
  UI::RectTransform& dockRect = UI::RectTransform::Of(dock.GetSceneObject());
  dockRect.SetAnchors({0.88f, 0.44f}, {0.99f, 0.56f});
  dockRect.SetSizeDelta({0.0f, 0.0f});
  holder.dockingButton = &dock;
  holder.dockingStyle = Shelf::DockingStyle::RIGHT;
  // Under an active parent the holder's Awake runs here and docks the panel closed, so the caller
  // gets it already moved out.
  root.SetActive(true);
  return holder;
}

}  // namespace TambleEngine::GraphicalInterface::Highscore::LeaderboardTemplates
