/*
 * Builds the finish screens as trees of UI objects and stores references to the parts in the
 * screen and display components that drive them. AddTo is the entry: BuildScreen makes the frame
 * common to four of the screens and passes its panel through the star, score, statistics, reward,
 * rank and button builders, while BuildPublishScreen makes the smaller fifth one. Parts with
 * several looks are a ShowObject with one hidden child per key, so nothing of them is seen until a
 * key is shown. Each screen is switched off once its frame is wired.
 */
#include "play_screen/FinishScreenTemplates.h"

#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RectTransform.h"
#include "play_screen/FinishDailyLevelScreen.h"
#include "play_screen/FinishLevelCreatorDisplay.h"
#include "play_screen/FinishLevelPerformanceDisplay.h"
#include "play_screen/FinishLevelPublishScreen.h"
#include "play_screen/FinishLevelRewardDisplay.h"
#include "play_screen/FinishLevelScreenStory.h"
#include "shell/widget_bases/BaseInterface.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/DialogTemplates.h"
#include "widgets/ShowObject.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Engine::SceneObject;
namespace UI = Platform::UI;

// Anchors are fractions of the parent with y growing upwards. Positions hung from `top` are
// therefore negative and run down the panel, while those hung from `bottom` are positive.
constexpr UI::Vector2 centre{0.5f, 0.5f};
constexpr UI::Vector2 top{0.5f, 1.0f};
constexpr UI::Vector2 bottom{0.5f, 0.0f};
// The rows are laid out by hand against this height of 660. Measured from the top edge, the score
// takes 318 to 382, the statistics 398 to 462, the rewards 472 to 532, the rank bar 532 to 568 and
// the buttons 572 to 636, so a taller row or a lower panel makes neighbours collide.
constexpr UI::Vector2 panelSize{820.0f, 660.0f};
constexpr UI::Vector2 smallButton{150.0f, 64.0f};
constexpr UI::Color gold{0.98f, 0.76f, 0.18f, 1.0f};
// The same red, green and blue as `gold` at about a third of its opacity; change the two together.
constexpr UI::Color ghost{0.98f, 0.76f, 0.18f, 0.35f};
constexpr const char* starGlyph = "\u2605";

// Editor adds the publish parts and leaves out the leaderboard, and Daily turns the score count-up
// off. Standard and Story are built alike and differ in the screen class alone.
enum class Kind { Standard, Editor, Daily, Story };

// One point serves as both anchor and pivot, so a box hung from `top` is placed by its own top
// edge, and one hung from a corner by that corner. Resizing it then leaves that edge or corner
// where it is.
UI::RectTransform& Box(SceneObject& parent, const std::string& name, UI::Vector2 anchor, UI::Vector2 position,
                       UI::Vector2 size) {
  UI::RectTransform& rect = UI::RectTransform::CreateObject(name, &parent);
  rect.Place(anchor, anchor, position, size);
  return rect;
}

// The label starts out centred, on one line and stretched over its parent. Callers that want a
// smaller area or another alignment set it afterwards, which replaces these defaults. It takes no
// raycasts, so a label lying on a button does not catch the touch meant for the button.
UI::Label& Text(SceneObject& parent, const std::string& name, const std::string& text, float size, UI::Color color,
                bool bold = false) {
  UI::Label& label = UI::Controls::CreateLabel(parent, name, text, size, color);
  label.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  label.SetWordWrap(false);
  if (bold) label.SetStyle(UI::FontStyle::Bold);
  label.SetRaycastTarget(false);
  label.GetRectTransform().Stretch();
  return label;
}

// A background that fills its parent. It has to be made before the texts that lie on it, as the
// callers here do.
UI::Image& Plate(SceneObject& parent, const std::string& name, UI::Color color) {
  UI::Image& plate = UI::Controls::CreatePanel(parent, name, color);
  plate.SetRaycastTarget(false);
  plate.GetRectTransform().Stretch();
  return plate;
}

// The ShowObject starts without any keys; the caller adds its looks with Keyed. The reference
// returned is to a component that belongs to the new scene object.
ShowObject& Display(SceneObject& parent, const std::string& name, UI::Vector2 anchor, UI::Vector2 position,
                    UI::Vector2 size) {
  return Box(parent, name, anchor, position, size).GetSceneObject().AddComponent<ShowObject>();
}

// A keyed child of a display, covering it; hidden until its key shows.
SceneObject& Keyed(ShowObject& display, const std::string& key) {
  UI::RectTransform& rect = UI::RectTransform::CreateObject(key, &display.GetSceneObject());
  rect.Stretch();
  // The key is also the child's object name. Using a key twice on one display would replace the
  // first entry, and that first child would stay hidden with nothing in the dictionary leading to
  // it.
  display.showObjectDict[key] = &rect;
  rect.GetSceneObject().SetActive(false);
  return rect.GetSceneObject();
}

// The button is placed after BuildButton has made it, so the size given here is the one that
// counts, whatever size the template chose.
ButtonInterface& Button(SceneObject& parent, const std::string& name, const std::string& text, UI::Color color,
                        UI::Vector2 anchor, UI::Vector2 position, UI::Vector2 size = smallButton) {
  ButtonInterface& button = DialogTemplates::BuildButton(parent, name, text, color);
  UI::RectTransform::Of(button.GetSceneObject()).Place(anchor, anchor, position, size);
  return button;
}

void BuildStars(SceneObject& panel, FinishLevelPerformanceDisplay& performance) {
  // Star 1 (half the collectables) sits in the middle and is the largest.
  const float xs[3] = {-150.0f, 0.0f, 150.0f};
  const float sizes[3] = {120.0f, 150.0f, 120.0f};
  // The value is the star's index in `xs`, `sizes` and `starObjects` alike. Reordering this list
  // changes the order of creation and not which star a slot refers to.
  const int order[3] = {0, 1, 2};
  for (const int i : order) {
    // Between the creator's name and the score (each placed by its top edge), the glyph's line inside its box.
    ShowObject& star = Display(panel, "Star" + std::to_string(i), top, {xs[i], -170.0f + (i == 1 ? 14.0f : 0.0f)},
                               {sizes[i], sizes[i]});
    // The glyph is kept smaller than its box: 126 for the middle star of 150, and 100.8 for the
    // outer ones of 120.
    const float glyph = sizes[i] * 0.84f;
    Text(Keyed(star, "Off"), "Glyph", starGlyph, glyph, UI::Palette::PaperShade);
    Text(Keyed(star, "Ghosted"), "Glyph", starGlyph, glyph, ghost);
    Text(Keyed(star, "On"), "Glyph", starGlyph, glyph, gold);
    // The slot number has to stay the star's number, since the performance display finds its stars
    // by position in this array.
    performance.starObjects[static_cast<std::size_t>(i)].showObject = &star;
  }
}

void BuildScore(SceneObject& panel, FinishLevelPerformanceDisplay& performance) {
  ShowObject& score = Display(panel, "ScoreShow", top, {-120.0f, -318.0f}, {300.0f, 64.0f});
  SceneObject& on = Keyed(score, "On");
  Plate(on, "Well", UI::Palette::PaperShade);
  UI::Label& caption = Text(on, "Caption", "Score", UI::Palette::kSmallSize, UI::Palette::InkMuted);
  caption.SetAlignment(UI::HorizontalAlignment::Left, UI::VerticalAlignment::Middle);
  // Text stretched the label over the whole well, so it is placed again here: the caption at the
  // left edge and the value at the right edge of the same 300 wide box.
  caption.GetRectTransform().Place({0.0f, 0.5f}, {0.0f, 0.5f}, {16.0f, 0.0f}, {90.0f, 40.0f});
  UI::Label& value = Text(on, "Text_Score", "0", UI::Palette::kTitleSize, UI::Palette::Ink, true);
  value.SetAlignment(UI::HorizontalAlignment::Right, UI::VerticalAlignment::Middle);
  value.GetRectTransform().Place({1.0f, 0.5f}, {1.0f, 0.5f}, {-16.0f, 0.0f}, {190.0f, 56.0f});
  performance.scoreShow = &score;
  performance.textScore = &value;
  const char* const marks[3] = {"Good", "Great", "Superb"};
  for (int i = 0; i < 3; ++i) {
    // The marks stand to the right of the score box, which ends at x 30. Their centres are at 90,
    // 175 and 260, and with a width of 76 the first covers 52 to 128 and the second starts at 137,
    // a gap of 9.
    ShowObject& mark = Display(panel, std::string("ScoreMark_") + marks[i], top,
                               {90.0f + 85.0f * static_cast<float>(i), -318.0f}, {76.0f, 44.0f});
    // Names and thresholds are paired by index: Good at 1000, Great at 5000, Superb at 10000.
    // Adding a mark means extending both arrays and the loop bound.
    mark.scoreThreshold = FinishScreenTemplates::scoreMarks[i];
    SceneObject& off = Keyed(mark, "Off");
    Plate(off, "Plate", UI::Palette::PaperShade);
    Text(off, "Text", marks[i], UI::Palette::kSmallSize * 0.8f, UI::Palette::InkMuted);
    // Both looks carry the same word, so the mark can be read whether it is lit or not; plate and
    // text colour make the difference.
    SceneObject& lit = Keyed(mark, "On");
    Plate(lit, "Plate", UI::Palette::Success);
    Text(lit, "Text", marks[i], UI::Palette::kSmallSize * 0.8f, UI::Palette::TextOnDark, true);
    performance.scoreShowObjectList.emplace_back(&mark);
  }
}

void BuildStatistics(SceneObject& panel, FinishLevelPerformanceDisplay& performance) {
  ShowObject& stats = Display(panel, "SessionStats", top, {0.0f, -398.0f}, {560.0f, 64.0f});
  SceneObject& on = Keyed(stats, "On");
  const char* const captions[3] = {"Time", "Deaths", "Collected"};
  for (int i = 0; i < 3; ++i) {
    // The cells are centred at -190, 0 and 190 and are 170 wide. Together they run from -275 to
    // 275, just inside the row's 560.
    UI::RectTransform& cell = Box(on, std::string("Cell_") + captions[i], centre,
                                  {-190.0f + 190.0f * static_cast<float>(i), 0.0f}, {170.0f, 64.0f});
    Plate(cell.GetSceneObject(), "Well", UI::Palette::PaperShade);
    UI::Label& caption =
        Text(cell.GetSceneObject(), "Caption", captions[i], UI::Palette::kSmallSize * 0.8f, UI::Palette::InkMuted);
    caption.GetRectTransform().Place(top, top, {0.0f, -4.0f}, {160.0f, 24.0f});
    UI::Label& value = Text(cell.GetSceneObject(), "Value", "", UI::Palette::kBodySize, UI::Palette::Ink, true);
    value.GetRectTransform().Place(bottom, bottom, {0.0f, 4.0f}, {160.0f, 36.0f});
    // Binds to the field itself, so the assignment below fills the display's own handle; a copy
    // would leave that field empty. The order has to follow `captions`: 0 is the time, 1 the
    // deaths, 2 the collectables.
    Platform::Engine::Handle<UI::Label>& target = i == 0   ? performance.timeText
                                                  : i == 1 ? performance.nrDeathText
                                                           : performance.nrCollectableText;
    target = &value;
  }
  performance.sessionStatsShow = &stats;
}

// Makes a badge with a letter and an amount beside it. The result merely refers to the scene
// objects, so it can be returned and stored by value without building the line again. The amount
// starts at 58, which is the disc's 48 plus a gap of 10, and its width of 92 ends exactly at the
// box's 150.
FinishLevelRewardDisplay::RewardShower Shower(SceneObject& parent, const std::string& name, UI::Vector2 position,
                                              UI::Color badge, const std::string& letter) {
  UI::RectTransform& rect = Box(parent, name, centre, position, {150.0f, 56.0f});
  UI::Image& disc = UI::Controls::CreateImage(rect.GetSceneObject(), "Picture", UI::BuiltinSprites::Circle(), badge);
  disc.SetRaycastTarget(false);
  disc.GetRectTransform().Place({0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {48.0f, 48.0f});
  Text(disc.GetSceneObject(), "Letter", letter, UI::Palette::kBodySize, UI::Palette::TextOnDark, true);
  UI::Label& amount = Text(rect.GetSceneObject(), "Amount", "", UI::Palette::kBodySize, UI::Palette::Ink, true);
  amount.SetAlignment(UI::HorizontalAlignment::Left, UI::VerticalAlignment::Middle);
  amount.GetRectTransform().Place({0.0f, 0.5f}, {0.0f, 0.5f}, {58.0f, 0.0f}, {92.0f, 48.0f});
  FinishLevelRewardDisplay::RewardShower shower;
  shower.root = &rect;
  shower.amountText = &amount;
  return shower;
}

// The area has two looks that cover the same place: "On" with the coin line and the reward lines,
// and "AllRewardsCollected" with a banner in their stead.
void BuildRewards(SceneObject& panel, FinishLevelRewardDisplay& rewards) {
  ShowObject& area = Display(panel, "RewardShow", top, {0.0f, -472.0f}, {560.0f, 60.0f});
  SceneObject& on = Keyed(area, "On");
  rewards.currencyRewardShower = Shower(on, "CoinLine", {-170.0f, 0.0f}, UI::Palette::Accent, "C");
  for (int i = 0; i < 2; ++i) {
    rewards.levelRewardShowers.push_back(Shower(on, "LevelReward" + std::to_string(i),
                                                {20.0f + 170.0f * static_cast<float>(i), 0.0f}, UI::Palette::Success,
                                                "R"));
    // Level rewards are optional, so their lines start hidden even inside "On"; the coin line is
    // not hidden here.
    rewards.levelRewardShowers.back().SetVisible(false);
  }
  SceneObject& collected = Keyed(area, "AllRewardsCollected");
  Plate(collected, "Plate", UI::Palette::Success);
  Text(collected, "Text", "All rewards collected!", UI::Palette::kBodySize, UI::Palette::TextOnDark, true);
  rewards.rewardShow = &area;
}

// Left inactive, so the space stays empty until the bar is wanted. The reference returned is valid
// all the same, because an inactive object keeps its components.
BaseInterface& BuildRankBar(SceneObject& panel) {
  // The place of the rank's count-up, which progression draws into it.
  UI::RectTransform& rect = Box(panel, "RankExp", top, {0.0f, -532.0f}, {560.0f, 36.0f});
  BaseInterface& bar = rect.GetSceneObject().AddComponent<BaseInterface>();
  rect.GetSceneObject().SetActive(false);
  return bar;
}

// Hung from the right edge of the screen object, not from the panel. With its width of 190 and
// margin of 16 it needs 206 beside the 820 wide panel, so the root must be at least 1232 wide for
// the two not to overlap. The rows are empty wells.
SceneObject& BuildLeaderboard(SceneObject& root) {
  UI::Image& board = UI::Controls::CreatePanel(root, "Leaderboard", UI::Palette::Paper);
  board.SetRaycastTarget(false);
  board.GetRectTransform().Place({1.0f, 0.5f}, {1.0f, 0.5f}, {-16.0f, 0.0f}, {190.0f, 420.0f});
  UI::Label& title = Text(board.GetSceneObject(), "Title", "Best runs", UI::Palette::kBodySize, UI::Palette::Ink, true);
  title.GetRectTransform().Place(top, top, {0.0f, -12.0f}, {180.0f, 40.0f});
  for (int i = 0; i < 4; ++i) {
    UI::RectTransform& row = Box(board.GetSceneObject(), "Row" + std::to_string(i), top,
                                 {0.0f, -70.0f - 56.0f * static_cast<float>(i)}, {166.0f, 46.0f});
    Plate(row.GetSceneObject(), "Well", UI::Palette::PaperShade);
  }
  return board.GetSceneObject();
}

// The mirror of the leaderboard on the left edge, with the same size and margin and so the same
// need for width.
void BuildDailyLevels(SceneObject& root, FinishDailyLevelScreen& screen) {
  UI::Image& display = UI::Controls::CreatePanel(root, "DailyLevelDisplay", UI::Palette::Paper);
  display.SetRaycastTarget(false);
  display.GetRectTransform().Place({0.0f, 0.5f}, {0.0f, 0.5f}, {16.0f, 0.0f}, {190.0f, 420.0f});
  UI::Label& title =
      Text(display.GetSceneObject(), "Title", "Daily levels", UI::Palette::kBodySize, UI::Palette::Ink, true);
  title.GetRectTransform().Place(top, top, {0.0f, -12.0f}, {180.0f, 40.0f});
  for (int i = 0; i < 3; ++i) {
    UI::Image& card = UI::Controls::CreateImage(display.GetSceneObject(), "Card" + std::to_string(i),
                                                UI::BuiltinSprites::RoundedRect(), UI::Palette::PaperShade);
    card.SetRaycastTarget(false);
    card.GetRectTransform().Place(top, top, {0.0f, -70.0f - 110.0f * static_cast<float>(i)}, {150.0f, 96.0f});
  }
  screen.dailyLevelDisplayHandler = &display.GetSceneObject();
  ButtonInterface& tile = Button(display.GetSceneObject(), "Button_ToReward", "", UI::Palette::Success, bottom,
                                 {0.0f, 16.0f}, {150.0f, 110.0f});
  UI::Label& amount = Text(tile.GetSceneObject(), "Reward", "", UI::Palette::kTitleSize, UI::Palette::TextOnDark, true);
  screen.toRewardButton = &tile;
  screen.toRewardText = &amount;
  // The tile starts hidden and without a text; the screen reaches both through the two fields set
  // above.
  tile.GetSceneObject().SetActive(false);
}

// Two pairs share a place: Menu and Edit at x -140, and in the editor Next and Publish at x 270.
// The screen has to show no more than one of each pair, since the later one lies exactly on the
// other.
void BuildButtons(SceneObject& panel, FinishLevelScreen& screen, Kind kind) {
  const float y = 24.0f;
  screen.replayButton = &Button(panel, "Button_Replay", "Replay", UI::Palette::Accent, bottom, {-300.0f, y});
  screen.quitButton = &Button(panel, "Button_Quit", "Menu", UI::Palette::InkMuted, bottom, {-140.0f, y});
  screen.quitToEditorButton =
      &Button(panel, "Button_QuitToEditor", "Edit", UI::Palette::InkMuted, bottom, {-140.0f, y});
  screen.nextButton = &Button(panel, "Button_Next", "Next \u25B6", UI::Palette::Success, bottom, {270.0f, y});
  ButtonInterface& like =
      Button(panel, "Button_Like", "\u2661", UI::Palette::Danger, bottom, {-10.0f, y}, {72.0f, 64.0f});
  UI::Label& heart = Text(like.GetSceneObject(), "Liked", "\u2665", UI::Palette::kTitleSize, UI::Palette::TextOnDark);
  heart.GetSceneObject().SetActive(false);
  InteractableInterface::HighlightInfo liked;
  InteractableInterface::HighlightInfo::HighlightObj heartObject;
  heartObject.rectTransform = &heart.GetRectTransform();
  // The list is optional: emplace creates it and returns it, and emplace_back then adds the heart.
  // The entry goes into the dictionary under `likeHighlight`, the key by which the screen can turn
  // the filled heart on.
  liked.objectList.emplace().emplace_back(heartObject);
  like.CustomHighlightDict()[FinishLevelScreen::likeHighlight] = liked;
  screen.likeButton = &like;
  screen.shareButton =
      &Button(panel, "Button_Share", "Share", UI::Palette::Accent, bottom, {95.0f, y}, {120.0f, 64.0f});
  screen.finishAnimationButton =
      &Button(panel, "Button_Skip", "Skip", UI::Palette::InkMuted, {1.0f, 1.0f}, {-16.0f, -16.0f}, {120.0f, 48.0f});
  // Everything below is for the editor alone. On the other screens the publish button and the two
  // notices are never made, so code shared by all kinds must cope with those fields being unset.
  if (kind != Kind::Editor) return;
  screen.publishButton = &Button(panel, "Button_Publish", "Publish", UI::Palette::Success, bottom, {270.0f, y});
  UI::RectTransform& publishable = Box(panel, "IsPublishable", bottom, {0.0f, 96.0f}, {600.0f, 36.0f});
  Text(publishable.GetSceneObject(), "Text", "Ready to publish!", UI::Palette::kSmallSize, UI::Palette::Success, true);
  // Takes the same rectangle as the notice above, so just one of the two can be readable at a
  // time.
  UI::RectTransform& notPublishable = Box(panel, "IsNotPublishable", bottom, {0.0f, 96.0f}, {600.0f, 36.0f});
  Text(notPublishable.GetSceneObject(), "Text", "Win with every collectable to publish", UI::Palette::kSmallSize,
       UI::Palette::Danger, true);
  screen.isPublishableObject = &publishable.GetSceneObject();
  screen.isNotPublishableObject = &notPublishable.GetSceneObject();
}

// `Screen` has to be FinishLevelScreen or derive from it, because BuildButtons takes that type.
// The display components sit on the panel object, and their labels and ShowObjects are its
// children.
template <class Screen>
Screen& BuildScreen(SceneObject& root, const char* name, Kind kind) {
  UI::RectTransform& rect = UI::RectTransform::CreateObject(name, &root);
  rect.Stretch();
  SceneObject& object = rect.GetSceneObject();
  auto& screen = object.AddComponent<Screen>();
  // Made before the panel, which has to lie over it.
  UI::Image& shade = UI::Controls::CreateImage(object, "Shade", UI::BuiltinSprites::White(), UI::Palette::Shade);
  shade.GetRectTransform().Stretch();
  UI::Image& panel = UI::Controls::CreatePanel(object, "Panel");
  panel.GetRectTransform().Place(centre, centre, {0.0f, 0.0f}, panelSize);
  SceneObject& panelObject = panel.GetSceneObject();
  // The animated root is the panel. The shade, the leaderboard and the daily list are children of
  // the screen object instead, so they are outside it.
  screen.graphicAnimateRoot = &panelObject.AddComponent<BaseInterface>();
  UI::Label& title = Text(panelObject, "Title", "Level complete!", UI::Palette::kTitleSize, UI::Palette::Ink, true);
  title.GetRectTransform().Place(top, top, {0.0f, -20.0f}, {560.0f, 56.0f});

  auto& creator = panelObject.AddComponent<FinishLevelCreatorDisplay>();
  UI::Label& levelName = Text(panelObject, "Text_LevelName", "", UI::Palette::kBodySize, UI::Palette::Accent, true);
  levelName.GetRectTransform().Place(top, top, {0.0f, -80.0f}, {760.0f, 40.0f});
  // Names of up to 64 characters shrink to fit the panel.
  levelName.SetAutoSize(true, UI::Palette::kSmallSize * 0.6f, UI::Palette::kBodySize);
  UI::Label& creatorName = Text(panelObject, "Text_Creator", "", UI::Palette::kSmallSize, UI::Palette::InkMuted);
  creatorName.GetRectTransform().Place(top, top, {0.0f, -114.0f}, {760.0f, 30.0f});
  creatorName.SetAutoSize(true, UI::Palette::kSmallSize * 0.5f, UI::Palette::kSmallSize);
  creator.levelNameText = &levelName;
  creator.creatorNameText = &creatorName;
  screen.creatorDisplay = &creator;

  auto& performance = panelObject.AddComponent<FinishLevelPerformanceDisplay>();
  BuildStars(panelObject, performance);
  BuildScore(panelObject, performance);
  BuildStatistics(panelObject, performance);
  screen.performanceDisplay = &performance;
  auto& rewards = panelObject.AddComponent<FinishLevelRewardDisplay>();
  BuildRewards(panelObject, rewards);
  screen.rewardDisplay = &rewards;
  screen.rankExpInterface = &BuildRankBar(panelObject);
  BuildButtons(panelObject, screen, kind);
  if (kind != Kind::Editor) screen.leaderboard = &BuildLeaderboard(object);
  // The daily screen has no score count-up.
  screen.animateScore = kind != Kind::Daily;
  // Hidden last, when all the fields above have been set.
  object.SetActive(false);
  return screen;
}

// Built apart from BuildScreen because FinishLevelPublishScreen is not a FinishLevelScreen and has
// no stars, score or rewards.
void BuildPublishScreen(SceneObject& root) {
  UI::RectTransform& rect = UI::RectTransform::CreateObject(FinishScreenTemplates::publishName, &root);
  rect.Stretch();
  SceneObject& object = rect.GetSceneObject();
  auto& screen = object.AddComponent<FinishLevelPublishScreen>();
  screen.screenRoot = &rect;
  UI::Image& shade = UI::Controls::CreateImage(object, "Shade", UI::BuiltinSprites::White(), UI::Palette::Shade);
  shade.GetRectTransform().Stretch();
  UI::Image& panel = UI::Controls::CreatePanel(object, "Panel");
  panel.GetRectTransform().Place(centre, centre, {0.0f, 0.0f}, {620.0f, 320.0f});
  SceneObject& panelObject = panel.GetSceneObject();
  screen.graphicAnimateRoot = &panelObject.AddComponent<BaseInterface>();
  UI::Label& title = Text(panelObject, "Title", "Play test won!", UI::Palette::kTitleSize, UI::Palette::Ink, true);
  title.GetRectTransform().Place(top, top, {0.0f, -28.0f}, {560.0f, 56.0f});
  UI::Label& info = Text(panelObject, "Info", "Your level can be beaten. Publish it for everyone to play?",
                         UI::Palette::kSmallSize, UI::Palette::InkMuted);
  // Text turns wrapping off; this sentence needs it back to fit the 540 wide box.
  info.SetWordWrap(true);
  info.GetRectTransform().Place(top, top, {0.0f, -104.0f}, {540.0f, 70.0f});
  // The two buttons are centred 260 apart, so DialogTemplates::buttonSize may be at most 260 wide
  // before they overlap.
  screen.quitButton = &Button(panelObject, "Button_Quit", "Keep editing", UI::Palette::InkMuted, bottom,
                              {-130.0f, 32.0f}, DialogTemplates::buttonSize);
  screen.publishButton = &Button(panelObject, "Button_Publish", "Publish", UI::Palette::Success, bottom,
                                 {130.0f, 32.0f}, DialogTemplates::buttonSize);
  object.SetActive(false);
}

}  // namespace

// The editor and standard screens are of one class, so the object name is what tells them apart.
// Every call builds a new set; a second call on the same root would leave two of each.
void FinishScreenTemplates::AddTo(SceneObject& root) {
  BuildScreen<FinishLevelScreen>(root, editorName, Kind::Editor);
  BuildScreen<FinishLevelScreen>(root, standardName, Kind::Standard);
  BuildPublishScreen(root);
  FinishDailyLevelScreen& daily = BuildScreen<FinishDailyLevelScreen>(root, dailyName, Kind::Daily);
  // Added after BuildScreen has already switched the screen off, so the list stays unseen until
  // the screen opens.
  BuildDailyLevels(daily.GetSceneObject(), daily);
  BuildScreen<FinishLevelScreenStory>(root, storyName, Kind::Story);
}

}  // namespace TambleEngine::GraphicalInterface
