/*
 * Builds the story page and the level viewers in code and fills in the handles their behaviours
 * work through. Build makes the browser, then the chapter display with its artwork, nodes, avatar
 * and page animator, then the arrows and effects around it. Behaviour objects go under pageParent
 * while what is seen goes under canvas, and the two are joined only by those handles. Parts are
 * created from back to front, so the order of calls decides what covers what. Pieces shown only in
 * some state are mostly created inactive and left for their owners to switch on.
 */
#include "front_end/browsing/StoryPageTemplate.h"

#include <cmath>
#include <string>
#include <vector>

#include "front_end/browsing/BrowsingTemplates.h"
#include "front_end/rewards/RewardTemplates.h"
#include "platform/ui/AnimatorController.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "shell/widget_bases/NonDrawingGraphic.h"
#include "widgets/DialogTemplates.h"

namespace TambleEngine::GraphicalInterface::StoryPageTemplate {
namespace {

namespace UI = Platform::UI;
using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using UI::Palette;
using Behavior = StoryModeChapterStateBehavior::StateType;
using HighlightObj = InteractableInterface::HighlightInfo::HighlightObj;

// Nearly everything is placed from the middle of its parent, so positions are offsets from there
// and may be negative.
constexpr UI::Vector2 centre{0.5f, 0.5f};
// With the origin in the middle, the map runs from -580 to 580 across and from -270 to 270 up. All
// spots and artwork below are written in these units, before mapScale shrinks the display.
constexpr UI::Vector2 mapSize{1160.0f, 540.0f};
constexpr float mapScale = 0.92f;

// Where each level node, the reward and the avatar's marks stand on every chapter's map.
constexpr UI::Vector2 levelSpots[nodeCount] = {{-330.0f, -110.0f}, {0.0f, 20.0f}, {330.0f, -70.0f}};
constexpr UI::Vector2 rewardSpot{470.0f, 160.0f};
// Lies 60 units beyond the map's left edge at -580, so an avatar put here stands outside the
// artwork.
constexpr UI::Vector2 startSpot{-640.0f, -170.0f};
constexpr UI::Vector2 defaultSpot{-470.0f, -150.0f};
// Straight below rewardSpot, 120 units lower. The goal flag is placed relative to this point, so
// moving it moves the flag and the end of the trail too.
constexpr UI::Vector2 victorySpot{470.0f, 40.0f};

// The colours of one chapter's artwork. far serves for the hills and also for the light on the
// meadow's trees or the cave's stalactites, detail for the tree crowns or the crystals, and base
// is handed to the display as the chapter's own colour. name only goes into the scene object's
// name; it is not the title the player reads.
struct ChapterLook {
  const char* name;
  UI::Color sky;
  UI::Color far;
  UI::Color ground;
  UI::Color detail;
  UI::Color base;
};

// Indexed by chapter, so the order here is the chapter order. Raising shippedChapterCount needs a
// new row as well: a missing one would be zeroed, with a null name that BuildChapter adds to a
// string.
constexpr ChapterLook looks[shippedChapterCount] = {
    {"Meadow",
     {0.62f, 0.82f, 0.96f, 1.0f},
     {0.55f, 0.76f, 0.5f, 1.0f},
     {0.4f, 0.66f, 0.33f, 1.0f},
     {0.2f, 0.45f, 0.22f, 1.0f},
     {0.95f, 0.98f, 0.9f, 1.0f}},
    {"Caves",
     {0.22f, 0.2f, 0.3f, 1.0f},
     {0.35f, 0.32f, 0.45f, 1.0f},
     {0.46f, 0.42f, 0.52f, 1.0f},
     {0.55f, 0.85f, 0.95f, 1.0f},
     {0.88f, 0.9f, 1.0f, 1.0f}},
};

UI::Image& Shape(SceneObject& parent, const std::string& name, std::shared_ptr<const UI::Sprite> sprite,
                 UI::Color color, UI::Vector2 position, UI::Vector2 size, float degrees = 0.0f) {
  // Compared before the sprite is moved into CreateImage, since afterwards the pointer is empty.
  // The test is by pointer, so it holds only for the shared built-in sprite and not for a
  // lookalike.
  const bool rounded = sprite == UI::BuiltinSprites::RoundedRect();
  UI::Image& image = UI::Controls::CreateImage(parent, name, std::move(sprite), color);
  // Decoration must not catch the pointer, or it would take clicks meant for the node or button it
  // is drawn on.
  image.SetRaycastTarget(false);
  // Rounded boxes keep their corners at any size.
  if (rounded) image.SetType(UI::Image::Type::Sliced);
  UI::RectTransform& rect = UI::RectTransform::Of(image.GetSceneObject());
  rect.Place(centre, centre, position, size);
  if (degrees != 0.0f) rect.SetLocalRotation(degrees);
  return image;
}

UI::Image& Disc(SceneObject& parent, const std::string& name, UI::Color color, UI::Vector2 position, float size) {
  return Shape(parent, name, UI::BuiltinSprites::Circle(), color, position, {size, size});
}

// The label starts empty; the caller or the owning behaviour fills it. Raycasts are off for the
// same reason as in Shape.
UI::Label& Text(SceneObject& parent, const std::string& name, float size, UI::Color color, UI::Vector2 position,
                UI::Vector2 extent) {
  UI::Label& label = UI::Controls::CreateLabel(parent, name, "", size, color);
  label.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  label.SetRaycastTarget(false);
  UI::RectTransform::Of(label.GetSceneObject()).Place(centre, centre, position, extent);
  return label;
}

// A bare rectangle that draws nothing. It serves both as a container for other parts and as a mark
// whose position is read later.
UI::RectTransform& Spot(SceneObject& parent, const std::string& name, UI::Vector2 position, UI::Vector2 size) {
  UI::RectTransform& rect = UI::RectTransform::CreateObject(name, &parent);
  rect.Place(centre, centre, position, size);
  return rect;
}

// The dotted trail between the spots, drawn into the artwork.
void Trail(SceneObject& root, UI::Color color) {
  // The walk starts at the default spot; startSpot is left out because it lies off the map, and
  // rewardSpot because the path ends at the flag.
  const std::vector<UI::Vector2> points{defaultSpot, levelSpots[0], levelSpots[1], levelSpots[2], victorySpot};
  // Counts on across the segments, so that each dot gets its own name.
  int dot = 0;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const UI::Vector2 a = points[i];
    const UI::Vector2 b = points[i + 1];
    const float length = std::hypot(b.x - a.x, b.y - a.y);
    // About one dot per 34 units, rounded down so the gaps are never tighter than that. The first
    // segment goes 140 across and 40 up, about 145.6 long, which gives 4 steps of about 36.4.
    const int steps = static_cast<int>(length / 34.0f);
    // Both ends are skipped because a node or mark stands there: 4 steps give 3 dots, at a
    // quarter, half and three quarters. A segment under 68 units gets none, and with 0 steps the
    // division below is never reached.
    for (int s = 1; s < steps; ++s) {
      const float t = static_cast<float>(s) / static_cast<float>(steps);
      Disc(root, "Trail" + std::to_string(dot++), color, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}, 12.0f);
    }
  }
}

void MeadowDetails(SceneObject& root, const ChapterLook& look) {
  // Trees at x -470, -170, 130 and 430, alternately at height 150 and 110. Each is built trunk
  // first, then crown, then the light patch, so that the crown hides the top of the trunk.
  for (int i = 0; i < 4; ++i) {
    const float x = -470.0f + 300.0f * static_cast<float>(i);
    const float y = 150.0f - 40.0f * static_cast<float>(i % 2);
    Shape(root, "Trunk" + std::to_string(i), UI::BuiltinSprites::White(), {0.45f, 0.3f, 0.18f, 1.0f}, {x, y - 40.0f},
          {18.0f, 60.0f});
    Disc(root, "Crown" + std::to_string(i), look.detail, {x, y}, 90.0f);
    Disc(root, "CrownLight" + std::to_string(i), look.far, {x - 16.0f, y + 14.0f}, 40.0f);
  }
  Disc(root, "Sun", {1.0f, 0.88f, 0.4f, 1.0f}, {480.0f, 210.0f}, 80.0f);
  // Flowers alternate white and pink, starting with white, and step through three heights (-230,
  // -212, -194) so that the row does not look ruled.
  for (int i = 0; i < 8; ++i)
    Disc(root, "Flower" + std::to_string(i), i % 2 ? UI::Color{0.98f, 0.6f, 0.7f, 1.0f} : UI::Color{1, 1, 1, 1},
         {-520.0f + 140.0f * static_cast<float>(i), -230.0f + 18.0f * static_cast<float>(i % 3)}, 16.0f);
}

void CaveDetails(SceneObject& root, const ChapterLook& look) {
  // Stalactites hang from the map's upper edge at 270. A shape is placed by its middle, so half
  // the height is taken off: for i = 1 the height is 90 and the middle 225, which spans 180 to
  // 270.
  for (int i = 0; i < 9; ++i) {
    const float x = -520.0f + 130.0f * static_cast<float>(i);
    const float h = 60.0f + 30.0f * static_cast<float>(i % 3);
    Shape(root, "Stalactite" + std::to_string(i), UI::BuiltinSprites::White(), look.far, {x, 270.0f - h / 2.0f},
          {34.0f, h}, 0.0f);
  }
  // Squares turned by 45 degrees, which makes them stand on a corner as diamonds.
  for (int i = 0; i < 5; ++i) {
    const float x = -420.0f + 210.0f * static_cast<float>(i);
    Shape(root, "Crystal" + std::to_string(i), UI::BuiltinSprites::White(), look.detail,
          {x, -215.0f + 10.0f * static_cast<float>(i % 2)}, {26.0f, 26.0f}, 45.0f);
  }
}

// Makes one chapter's artwork together with the marks that nodes, reward and avatar use. index
// must be below shippedChapterCount, as it picks the row in looks and becomes the graphic's
// chapterIndex.
StoryModeChapterGraphic& BuildChapter(SceneObject& holder, int index) {
  const ChapterLook& look = looks[index];
  SceneObject& object = Spot(holder, std::string("Chapter_") + look.name, {0.0f, 0.0f}, mapSize).GetSceneObject();
  auto& graphic = object.AddComponent<StoryModeChapterGraphic>();
  graphic.chapterIndex = index;
  graphic.baseColor = look.base;
  // The artwork gets a root of its own, beside the LevelSpots holder rather than above it, so
  // either can be switched without the other.
  SceneObject& root = Spot(object, "GraphicRoot", {0.0f, 0.0f}, mapSize).GetSceneObject();
  graphic.graphicRoot = &root;
  UI::Image& sky = UI::Controls::CreatePanel(root, "Sky", look.sky);
  sky.SetRaycastTarget(false);
  UI::RectTransform::Of(sky.GetSceneObject()).Stretch();
  // Rolling ground: a far row of hills and the near ground the path runs on.
  for (int i = 0; i < 5; ++i)
    Disc(root, "FarHill" + std::to_string(i), look.far, {-430.0f + 215.0f * static_cast<float>(i), -40.0f}, 280.0f);
  Shape(root, "Ground", UI::BuiltinSprites::White(), look.ground, {0.0f, -170.0f}, {mapSize.x, 200.0f});
  // Each index but 0 gets the cave details, so a further chapter needs its own branch here besides
  // its row in looks.
  if (index == 0) {
    MeadowDetails(root, look);
  } else {
    CaveDetails(root, look);
  }
  Trail(root, {1.0f, 1.0f, 1.0f, 0.55f});
  // The goal flag: coloured once the chapter is finished, grey before.
  Shape(root, "FlagPole", UI::BuiltinSprites::White(), Palette::Ink, {victorySpot.x + 40.0f, victorySpot.y + 30.0f},
        {8.0f, 120.0f});
  // Both flags have the same place and size, so only one should be visible at a time; the finished
  // and unfinished lists keep them apart. The flag's left edge, 542 - 28 = 514, meets the pole's
  // right edge, 510 + 4.
  UI::Image& done = Shape(root, "FlagDone", UI::BuiltinSprites::White(), Palette::Success,
                          {victorySpot.x + 72.0f, victorySpot.y + 66.0f}, {56.0f, 40.0f});
  UI::Image& open = Shape(root, "FlagOpen", UI::BuiltinSprites::White(), Palette::InkMuted,
                          {victorySpot.x + 72.0f, victorySpot.y + 66.0f}, {56.0f, 40.0f});
  graphic.finishedGraphics.emplace_back(&done.GetSceneObject());
  graphic.unfinishedGraphics.emplace_back(&open.GetSceneObject());
  SceneObject& spots = Spot(object, "LevelSpots", {0.0f, 0.0f}, mapSize).GetSceneObject();
  graphic.levelSpotsHolder = &spots;
  // Spot i is meant for level node i, so this order has to match the order in which
  // BuildChapterDisplay adds the nodes.
  for (int i = 0; i < nodeCount; ++i)
    graphic.levelSpots.emplace_back(&Spot(spots, "Spot" + std::to_string(i), levelSpots[i], {120.0f, 120.0f}));
  graphic.rewardSpot = &Spot(spots, "RewardSpot", rewardSpot, {100.0f, 125.0f});
  graphic.characterStartPos = &Spot(spots, "StartPos", startSpot, {10.0f, 10.0f});
  graphic.characterDefaultPos = &Spot(spots, "DefaultPos", defaultSpot, {10.0f, 10.0f});
  graphic.characterVictoryPos = &Spot(spots, "VictoryPos", victorySpot, {10.0f, 10.0f});
  return graphic;
}

// Registers an object as the look for a keyword and hides it until that highlight is switched on.
// The keyword must be the very string used later to activate it, such as the one SpecialName
// returns; registering the same keyword again replaces the earlier look.
void AddLook(InteractableInterface& widget, const char* keyword, SceneObject& shown) {
  shown.SetActive(false);
  InteractableInterface::HighlightInfo look;
  look.objectList =
      std::vector<std::optional<HighlightObj>>{HighlightObj{&UI::RectTransform::Of(shown), {1.0f, 1.0f, 1.0f}, {}}};
  widget.CustomHighlightDict()[keyword] = look;
}

// Builds one level node with all its looks at once, and the behaviour then shows the ones that
// fit. Nodes are shared by the chapters, so nothing here may depend on a particular chapter.
StoryModeLevelInterface& BuildNode(SceneObject& parent, int index) {
  using Type = StoryModeLevelInterface::Type;
  SceneObject& object =
      Spot(parent, "LevelNode" + std::to_string(index), {0.0f, 0.0f}, {120.0f, 120.0f}).GetSceneObject();
  // The discs, shapes and labels of the node have raycasts off, so this component is what remains
  // on the node itself to receive the pointer.
  object.AddComponent<NonDrawingGraphic>();
  Disc(object, "Shadow", {0.0f, 0.0f, 0.0f, 0.25f}, {4.0f, -6.0f}, 104.0f);
  // The face of 86 lies over a ring of 104, which leaves a rim 9 units wide. The returned object
  // is the switch for the whole look.
  const auto typeLook = [&object](const char* name, UI::Color face, UI::Color ring) {
    SceneObject& look = Spot(object, name, {0.0f, 0.0f}, {120.0f, 120.0f}).GetSceneObject();
    Disc(look, "Ring", ring, {0.0f, 0.0f}, 104.0f);
    Disc(look, "Face", face, {0.0f, 0.0f}, 86.0f);
    return &look;
  };
  auto& node = object.AddComponent<StoryModeLevelInterface>();
  SceneObject* defeated = typeLook("Defeated", Palette::Success, {0.16f, 0.45f, 0.31f, 1.0f});
  Disc(*defeated, "Star", {0.98f, 0.78f, 0.2f, 1.0f}, {32.0f, 32.0f}, 30.0f);
  SceneObject* current = typeLook("Current", Palette::Accent, Palette::AccentDark);
  SceneObject* future = typeLook("Future", Palette::PaperShade, Palette::InkMuted);
  Shape(*future, "Lock", UI::BuiltinSprites::RoundedRect(), Palette::InkMuted, {30.0f, -30.0f}, {26.0f, 22.0f});
  // Each of the three types needs at least one object, or ValidateTypeGraphics logs an error for
  // it. All three looks are still active here; the first Set leaves only one.
  node.typeGraphicDict[Type::DEFEATED] = {defeated};
  node.typeGraphicDict[Type::CURRENT] = {current};
  node.typeGraphicDict[Type::FUTURE] = {future};
  // Created after the three looks so that it is drawn over whichever face is showing. It receives
  // the storyName given to Set, while the label below it is the base's level name.
  UI::Label& number = Text(object, "Number", Palette::kTitleSize, Palette::TextOnDark, {0.0f, 0.0f}, {80.0f, 60.0f});
  number.SetStyle(UI::FontStyle::Bold);
  node.storyNameDisplay.emplace_back(&number);
  UI::Label& name = Text(object, "LevelName", Palette::kSmallSize, Palette::Ink, {0.0f, -76.0f}, {220.0f, 30.0f});
  node.levelNameText = &name;
  // The last node's marks: a trophy waits on it until the chapter's last level is beaten.
  AddLook(node,
          StoryModeLevelInterface::SpecialName(StoryModeLevelInterface::SpecialGraphics::LastChapterLevelUnDefeated),
          Disc(object, "TrophyOpen", Palette::PaperShade, {-40.0f, 40.0f}, 34.0f).GetSceneObject());
  AddLook(node,
          StoryModeLevelInterface::SpecialName(StoryModeLevelInterface::SpecialGraphics::LastChapterLevelDefeated),
          Disc(object, "TrophyWon", {0.98f, 0.78f, 0.2f, 1.0f}, {-40.0f, 40.0f}, 34.0f).GetSceneObject());
  RewardInterface& reward = RewardTemplates::BuildRewardTile(object);
  UI::RectTransform& rewardRect = UI::RectTransform::Of(reward.GetSceneObject());
  rewardRect.Place(centre, centre, {62.0f, 52.0f}, {160.0f, 200.0f});
  // The tile keeps its normal layout of 160 by 200 and is only drawn smaller, at about 51 by 64.
  // SetLevelMetaData shows it when an unbeaten level has a reward.
  rewardRect.SetLocalScale({0.32f, 0.32f, 1.0f});
  reward.GetSceneObject().SetActive(false);
  node.rewardInterface = &reward;
  node.characterOnTopPos = &Spot(object, "OnTop", {0.0f, 92.0f}, {10.0f, 10.0f});
  node.characterIdlePos = &Spot(object, "Idle", {-92.0f, 40.0f}, {10.0f, 10.0f});
  // Six sparks on a circle of radius 70, about 60 degrees (1.047 radians) apart: the first at (70,
  // 0), the second near (35, 61). The radius keeps them clear of the disc, which reaches to 52.
  // They stay hidden until AnimateCompleted.
  for (int i = 0; i < 6; ++i) {
    const float angle = static_cast<float>(i) * 1.047f;
    UI::Image& spark = Disc(object, "Spark" + std::to_string(i), {0.98f, 0.78f, 0.2f, 1.0f},
                            {std::cos(angle) * 70.0f, std::sin(angle) * 70.0f}, 16.0f);
    spark.GetSceneObject().SetActive(false);
    node.newlyCompletedIndication.emplace_back(&spark.GetSceneObject());
  }
  node.AllGraphicImages().emplace_back(object.GetComponent<NonDrawingGraphic>());
  return node;
}

// The page turns: a leaving state waits for "Continue", then the entering one.
std::shared_ptr<const UI::AnimatorController> PageController() {
  // Made on the first call and shared afterwards; it is const, so no display can change it for
  // another.
  static const std::shared_ptr<const UI::AnimatorController> controller = [] {
    auto made = std::make_shared<UI::AnimatorController>();
    made->parameters.push_back({StoryModeChapterDisplay::CANCONTINUEKEY, UI::AnimatorParameterType::Bool, 0.0f});
    const auto state = [&made](const char* name, float length) {
      made->states.push_back({name, {name, length, false, {}}, 1.0f, ""});
    };
    // These names are also the keys of stateBehaviors in BuildChapterDisplay. Renaming a state in
    // one place only would part it from its behaviour.
    state("Idle", 0.0f);
    state(StoryModeChapterDisplay::firstEnterState, 0.5f);
    state(StoryModeChapterDisplay::directEnterState, 0.2f);
    state(StoryModeChapterDisplay::leaveLeftState, 0.3f);
    state(StoryModeChapterDisplay::leaveRightState, 0.3f);
    state("Enter_FromRight", 0.3f);
    state("Enter_FromLeft", 0.3f);
    using Mode = UI::AnimatorCondition::Mode;
    // A leaving state may go on only while this flag is true, which gives the display time to swap
    // the chapter between the two halves of the turn.
    const UI::AnimatorCondition proceed{StoryModeChapterDisplay::CANCONTINUEKEY, Mode::If, 0.0f};
    made->transitions.push_back({StoryModeChapterDisplay::firstEnterState, "Idle", {}, 1.0f});
    made->transitions.push_back({StoryModeChapterDisplay::directEnterState, "Idle", {}, 1.0f});
    // A chapter that leaves to the left is followed by one entering from the right, and the other
    // way round, so the map seems to slide one way. The two first entries skip this and go
    // straight to Idle.
    made->transitions.push_back({StoryModeChapterDisplay::leaveLeftState, "Enter_FromRight", {proceed}, 1.0f});
    made->transitions.push_back({StoryModeChapterDisplay::leaveRightState, "Enter_FromLeft", {proceed}, 1.0f});
    made->transitions.push_back({"Enter_FromRight", "Idle", {}, 1.0f});
    made->transitions.push_back({"Enter_FromLeft", "Idle", {}, 1.0f});
    made->defaultState = "Idle";
    return made;
  }();
  return controller;
}

// Builds a button for turning to another chapter. Its height of -50 equals the display's own
// offset, so the arrows sit level with the middle of the map.
ButtonInterface& Arrow(SceneObject& parent, const std::string& name, float x, float degrees) {
  ButtonInterface& arrow = DialogTemplates::BuildButton(parent, name, "", Palette::Accent);
  UI::RectTransform::Of(arrow.GetSceneObject()).Place(centre, centre, {x, -50.0f}, {84.0f, 84.0f});
  Shape(arrow.GetSceneObject(), "Point", UI::BuiltinSprites::White(), Palette::TextOnDark, {0.0f, 0.0f}, {30.0f, 30.0f},
        degrees);
  // The active and inactive marks share one spot above the arrow. Both start hidden, and the
  // browser's keywords choose between them.
  AddLook(arrow, StoryModeLevelBrowser::NEXTCHAPTERINDICATEACTIVE,
          Disc(arrow.GetSceneObject(), "Active", {0.98f, 0.78f, 0.2f, 1.0f}, {0.0f, 52.0f}, 18.0f).GetSceneObject());
  AddLook(arrow, StoryModeLevelBrowser::NEXTCHAPTERINDICATEINACTIVE,
          Disc(arrow.GetSceneObject(), "Inactive", Palette::InkMuted, {0.0f, 52.0f}, 18.0f).GetSceneObject());
  return arrow;
}

// The viewer's card: picture, name, creator, counts, beaten mark, play and back.
SceneObject& ViewerCard(ProjectViewerTab& viewer, SceneObject& canvas, UI::Color accent) {
  // The card hangs under the canvas and not under the viewer's object, so the viewer reaches its
  // parts only through the pointers set below.
  SceneObject& card = UI::Controls::CreatePanel(canvas, "Card", Palette::Paper).GetSceneObject();
  UI::RectTransform::Of(card).Place(centre, centre, {0.0f, -50.0f}, {1000.0f, 500.0f});
  // The band covers the card's top edge: the card reaches 250 above its middle, and the band spans
  // 226 to 250.
  Shape(card, "Band", UI::BuiltinSprites::White(), accent, {0.0f, 238.0f}, {1000.0f, 24.0f});
  SceneObject& frame = Shape(card, "PictureFrame", UI::BuiltinSprites::RoundedRect(), Palette::PaperShade,
                             {-250.0f, 50.0f}, {440.0f, 300.0f})
                           .GetSceneObject();
  UI::RawImage& picture = UI::Controls::CreateRawImage(frame, "levelThumbnailImage");
  picture.SetRaycastTarget(false);
  UI::RectTransform::Of(picture.GetSceneObject()).Stretch({10.0f, 10.0f}, {10.0f, 10.0f});
  viewer.levelThumbnailImage = &picture;
  // A drawn landscape until the level's own thumbnail arrives, never a white box.
  viewer.defaultTumbnailTexture = BrowsingTemplates::HillPicture({0.42f, 0.66f, 0.36f, 1.0f});
  picture.SetTexture(viewer.defaultTumbnailTexture);
  UI::Label& name =
      Text(card, "projectNameDisplay", Palette::kTitleSize, Palette::Ink, {240.0f, 180.0f}, {460.0f, 56.0f});
  name.SetStyle(UI::FontStyle::Bold);
  viewer.projectNameDisplay = &name;
  viewer.creatorText =
      &Text(card, "creatorText", Palette::kBodySize, Palette::InkMuted, {240.0f, 130.0f}, {460.0f, 40.0f});
  viewer.nrPlaysText =
      &Text(card, "nrPlaysText", Palette::kSmallSize, Palette::InkMuted, {140.0f, 90.0f}, {180.0f, 30.0f});
  viewer.nrLikesText =
      &Text(card, "nrLikesText", Palette::kSmallSize, Palette::InkMuted, {340.0f, 90.0f}, {180.0f, 30.0f});
  // The beaten and unbeaten marks lie on the same point, over the upper left corner of the
  // picture. They are created after the frame so that the picture does not cover them.
  viewer.beatenGraphics.push_back(&Disc(card, "Beaten", Palette::Success, {-430.0f, 170.0f}, 40.0f).GetSceneObject());
  viewer.unbeatenGraphics.push_back(
      &Shape(card, "Unbeaten", UI::BuiltinSprites::Ring(), Palette::InkMuted, {-430.0f, 170.0f}, {40.0f, 40.0f})
           .GetSceneObject());
  ButtonInterface& play = DialogTemplates::BuildButton(card, "playButton", "Play", accent);
  UI::RectTransform::Of(play.GetSceneObject()).Place(centre, centre, {260.0f, -170.0f}, {300.0f, 96.0f});
  viewer.playButton = &play;
  // In the card's lower-left corner, clear of the picture.
  ButtonInterface& close = DialogTemplates::BuildButton(card, "closeButton", "Back", Palette::InkMuted);
  UI::RectTransform::Of(close.GetSceneObject()).Place({0.0f, 0.0f}, {0.0f, 0.0f}, {110.0f, 56.0f}, {160.0f, 64.0f});
  viewer.closeButton = &close;
  // Returned so that a caller can add parts of its own, as BuildStoryViewer does with the bubble
  // and the reward.
  return card;
}

}  // namespace

// Takes the common card and adds the description bubble and the reward tile, the two parts
// StoryModeLevelViewer fills in Set. Both are plain pointers there, so they have to be wired
// before the viewer can show them.
StoryModeLevelViewer& BuildStoryViewer(SceneObject& pageParent, SceneObject& canvas) {
  auto& viewer = SceneObject::Create("StoryModeLevelViewer", &pageParent)->AddComponent<StoryModeLevelViewer>();
  SceneObject& card = ViewerCard(viewer, canvas, Palette::AccentDark);
  // The description in a speech bubble under the level's name.
  UI::Image& bubble =
      Shape(card, "Bubble", UI::BuiltinSprites::RoundedRect(), Palette::PaperShade, {240.0f, -10.0f}, {460.0f, 120.0f});
  UI::Label& description = Text(bubble.GetSceneObject(), "levelDescriptionText", Palette::kSmallSize, Palette::Ink,
                                {0.0f, 0.0f}, {440.0f, 110.0f});
  description.SetWordWrap(true);
  // Descriptions are players' text, so markup is off from the start; the viewer's Set switches it
  // off again before each text.
  description.SetRichText(false);
  viewer.levelDescriptionText = &description;
  // The tile is drawn at 0.6 through its spot, which its own show effect does not scale.
  UI::RectTransform& spot = UI::RectTransform::CreateObject("RewardSpot", &card);
  // At 0.6 the tile covers about 96 by 120 units, from -232 to -112 in height. That fits between
  // the bottom of the picture frame at -100 and the card's edge at -250, and leaves the play
  // button free.
  spot.Place(centre, centre, {-40.0f, -172.0f}, {160.0f, 200.0f});
  spot.SetLocalScale({0.6f, 0.6f, 1.0f});
  RewardInterface& reward = RewardTemplates::BuildRewardTile(spot.GetSceneObject());
  UI::RectTransform::Of(reward.GetSceneObject()).Place(centre, centre, {0.0f, 0.0f}, {160.0f, 200.0f});
  reward.GetSceneObject().SetActive(false);
  viewer.rewardDisplay = &reward;
  return viewer;
}

// Opens the file's own card builder to builders elsewhere; the caller keeps the viewer and picks
// the accent.
SceneObject& BuildViewerCard(ProjectViewerTab& viewer, SceneObject& canvas, UI::Color accent) {
  return ViewerCard(viewer, canvas, accent);
}

// Uses the common card as it is, with no description bubble or reward tile, and sets it apart by
// colour.
DailyLevelViewer& BuildDailyViewer(SceneObject& pageParent, SceneObject& canvas) {
  auto& viewer = SceneObject::Create("DailyLevelViewer", &pageParent)->AddComponent<DailyLevelViewer>();
  ViewerCard(viewer, canvas, Palette::Success);
  return viewer;
}

// Paints the avatar pixel by pixel into a new 32 by 32 texture at each call. Whatever no shape
// covers stays fully transparent.
std::shared_ptr<Platform::Render::Texture2D> AvatarPicture() {
  constexpr int size = 32;
  auto texture = std::make_shared<Platform::Render::Texture2D>(size, size);
  const Platform::Render::Color clear{0.0f, 0.0f, 0.0f, 0.0f};
  const Platform::Render::Color body{0.95f, 0.5f, 0.23f, 1.0f};
  const Platform::Render::Color dark{0.17f, 0.18f, 0.26f, 1.0f};
  const Platform::Render::Color white{1.0f, 1.0f, 1.0f, 1.0f};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // 15.5 is the middle of columns 0 to 31, so the body is symmetric. The feet and the eyes at
      // 11 and 20, each 4.5 from the middle, keep to the same axis.
      const float dx = static_cast<float>(x) - 15.5f;
      const float dy = static_cast<float>(y) - 14.0f;
      Platform::Render::Color pixel = clear;
      // Later tests paint over earlier ones, so body, feet, white of the eye and pupil must stay
      // in this order. At (11, 18) the pixel turns body, then white, then dark; at (13, 18) the
      // squared distance is 4, so it stays white.
      if (dx * dx / 150.0f + dy * dy / 170.0f < 1.0f) pixel = body;
      if ((x == 6 || x == 7 || x == 24 || x == 25) && y < 4) pixel = dark;  // feet
      for (const int eye : {11, 20}) {
        const float ex = static_cast<float>(x - eye);
        const float ey = static_cast<float>(y - 18);
        if (ex * ex + ey * ey < 9.0f) pixel = white;
        if (ex * ex + ey * ey < 2.5f) pixel = dark;
      }
      texture->SetPixel(x, y, pixel);
    }
  }
  // Applied once after the loop, when all pixels are set.
  texture->Apply();
  return texture;
}

StoryModeChapterDisplay& BuildChapterDisplay(SceneObject& parent) {
  // Drawn a little smaller than its layout, so that the chapter's name plate
  // clears the tab bar and the chapter arrows fit beside the frame.
  SceneObject& object = Spot(parent, "StoryModeChapterDisplay", {0.0f, -50.0f}, mapSize).GetSceneObject();
  // The scale acts on everything inside, so children are laid out in full map units; the 1160 wide
  // map is drawn about 1067 wide.
  UI::RectTransform::Of(object).SetLocalScale({mapScale, mapScale, 1.0f});
  auto& display = object.AddComponent<StoryModeChapterDisplay>();
  // The frame round the artwork takes the chapter's colour (dimmed while locked).
  UI::Image& frame = Shape(object, "Frame", UI::BuiltinSprites::RoundedRect(), Palette::Paper, {0.0f, 0.0f},
                           {mapSize.x + 24.0f, mapSize.y + 24.0f});
  SceneObject& artwork = Spot(object, "Artwork", {0.0f, 0.0f}, mapSize).GetSceneObject();
  // Keys are chapter indices from 0, and these entries are the artwork the map has. All chapters
  // lie on the same place, so the display has to show one at a time.
  for (int i = 0; i < shippedChapterCount; ++i) display.graphicDict[i] = &BuildChapter(artwork, i);
  UI::Image& plate = Shape(object, "NamePlate", UI::BuiltinSprites::RoundedRect(), Palette::Paper,
                           {0.0f, mapSize.y / 2.0f - 8.0f}, {360.0f, 64.0f});
  // The plate and the frame take the chapter's colour together.
  display.chapterColorChangeGraphics = {&plate, &frame};
  UI::Label& name =
      Text(plate.GetSceneObject(), "ChapterName", Palette::kTitleSize, Palette::Ink, {0.0f, 0.0f}, {340.0f, 56.0f});
  name.SetStyle(UI::FontStyle::Bold);
  display.chapterNameTexts.emplace_back(&name);
  UI::Image& finished = Disc(plate.GetSceneObject(), "Finished", Palette::Success, {160.0f, 0.0f}, 28.0f);
  UI::Image& unfinished = Disc(plate.GetSceneObject(), "Unfinished", Palette::PaperShade, {160.0f, 0.0f}, 28.0f);
  display.finishedChapterIndications.emplace_back(&finished.GetSceneObject());
  display.unfinishedChapterIndications.emplace_back(&unfinished.GetSceneObject());
  // Created after the artwork but before the path and the nodes, so the veil darkens the map while
  // the nodes stay clear above it.
  SceneObject& locked = Spot(object, "Locked", {0.0f, 0.0f}, mapSize).GetSceneObject();
  UI::Image& veil = UI::Controls::CreatePanel(locked, "Veil", {0.1f, 0.1f, 0.15f, 0.35f});
  veil.SetRaycastTarget(false);
  UI::RectTransform::Of(veil.GetSceneObject()).Stretch();
  Shape(locked, "LockBody", UI::BuiltinSprites::RoundedRect(), Palette::Ink, {0.0f, 150.0f}, {90.0f, 72.0f});
  Shape(locked, "LockShackle", UI::BuiltinSprites::Ring(), Palette::Ink, {0.0f, 200.0f}, {64.0f, 64.0f});
  locked.SetActive(false);
  display.chapterLockedIndications.emplace_back(&locked);

  // The path markers glide over the reached spots.
  SceneObject& path = Spot(object, "Path", {0.0f, 0.0f}, mapSize).GetSceneObject();
  auto& pathEffect = path.AddComponent<UIInterpolatePath>();
  for (int i = 0; i < 6; ++i)
    pathEffect.interpolateObjects.emplace_back(&UI::RectTransform::Of(
        Disc(path, "Marker" + std::to_string(i), {1.0f, 0.95f, 0.6f, 1.0f}, {0.0f, 0.0f}, 18.0f).GetSceneObject()));
  display.pathDisplayer = &pathEffect;

  SceneObject& levels = Spot(object, "Levels", {0.0f, 0.0f}, mapSize).GetSceneObject();
  display.levelHolder = &levels;
  // Nodes start in the middle of the map, since their places belong to the chapters' levelSpots.
  // List order is node order and has to follow those spots.
  for (int i = 0; i < nodeCount; ++i) display.levelInterfaceList.emplace_back(&BuildNode(levels, i));
  RewardInterface& reward = RewardTemplates::BuildRewardTile(object);
  reward.GetSceneObject().SetActive(false);
  display.chapterRewardInterface = &reward;

  for (int i = 0; i < 8; ++i) {
    UI::Image& burst = Disc(object, "FirstEnter" + std::to_string(i), {1.0f, 1.0f, 1.0f, 0.7f},
                            {-500.0f + 140.0f * static_cast<float>(i), 230.0f}, 22.0f);
    burst.GetSceneObject().SetActive(false);
    display.firstTimeEnterEffects.emplace_back(&burst.GetSceneObject());
  }

  // Created after the nodes so that the avatar is drawn in front of them. It is hidden at the end
  // of its setup and waits there until the display brings it in.
  UI::RectTransform& holder = Spot(object, "Character", defaultSpot, {150.0f, 150.0f});
  UI::RawImage& picture = UI::Controls::CreateRawImage(holder.GetSceneObject(), "Avatar");
  picture.SetRaycastTarget(false);
  picture.SetTexture(AvatarPicture());
  UI::RectTransform::Of(picture.GetSceneObject()).Stretch();
  SceneObject& dust =
      Disc(holder.GetSceneObject(), "Dust", {1.0f, 1.0f, 1.0f, 0.6f}, {0.0f, -44.0f}, 30.0f).GetSceneObject();
  dust.SetActive(false);
  display.characterHandler.characterHolder = &holder;
  display.characterHandler.characterImage = &picture;
  display.characterHandler.onArriveEffects.emplace_back(&dust);
  // Stands in for a preview of the player's avatar by drawing the built-in picture; each call
  // makes a new texture.
  display.characterHandler.previewTexture = [] { return AvatarPicture(); };
  holder.GetSceneObject().SetActive(false);

  display.pageAnimator = &object.AddComponent<UIAnimator>(PageController());
  // The first and direct entries have no separate leaving half, so one state covers both leaving
  // and entering. The page turns split the two, and Idle has no behaviour.
  display.stateBehaviors.emplace(StoryModeChapterDisplay::firstEnterState,
                                 StoryModeChapterStateBehavior(Behavior::LeavingAndEnteringChapter));
  display.stateBehaviors.emplace(StoryModeChapterDisplay::directEnterState,
                                 StoryModeChapterStateBehavior(Behavior::LeavingAndEnteringChapter));
  display.stateBehaviors.emplace(StoryModeChapterDisplay::leaveLeftState,
                                 StoryModeChapterStateBehavior(Behavior::LeavingChapter));
  display.stateBehaviors.emplace(StoryModeChapterDisplay::leaveRightState,
                                 StoryModeChapterStateBehavior(Behavior::LeavingChapter));
  display.stateBehaviors.emplace("Enter_FromRight", StoryModeChapterStateBehavior(Behavior::EnteringChapter));
  display.stateBehaviors.emplace("Enter_FromLeft", StoryModeChapterStateBehavior(Behavior::EnteringChapter));
  return display;
}

StoryModeLevelBrowser& Build(SceneObject& pageParent, SceneObject& /*canvasRoot*/, SceneObject& canvas) {
  auto& browser = SceneObject::Create("StoryModeLevelBrowser", &pageParent)->AddComponent<StoryModeLevelBrowser>();
  SceneObject& content =
      Spot(canvas, "StoryContent", {0.0f, 0.0f}, {Palette::kReferenceWidth, Palette::kReferenceHeight})
          .GetSceneObject();
  // The whole content doubles as the finished-loading object, so showing or hiding it switches the
  // complete page at once.
  browser.finishedLoadingIndication = &content;
  browser.chapterDisplayer = &BuildChapterDisplay(content);
  // Beside the scaled frame, inside the reference width.
  const float arrowX = (mapSize.x + 24.0f) * mapScale / 2.0f + 48.0f;
  // arrowX comes to 1184 * 0.92 / 2 + 48, about 592.6. With half an arrow, 42, taken off, its
  // inner edge is some 6 units clear of the scaled frame.
  browser.goLeftButton = &Arrow(content, "goLeftButton", -arrowX, 45.0f);
  browser.goRightButton = &Arrow(content, "goRightButton", arrowX, 45.0f);
  ButtonInterface& soon = DialogTemplates::BuildButton(content, "comingSoonButton", "Soon!", Palette::InkMuted);
  // Takes exactly the place of the right arrow, so the browser must show only one of the two.
  UI::RectTransform::Of(soon.GetSceneObject()).Place(centre, centre, {arrowX, -50.0f}, {84.0f, 84.0f});
  if (UI::Label* soonText = soon.textField.Get()) soonText->SetFontSize(Palette::kSmallSize);
  browser.invalidGoRightIndications.emplace_back(&soon);
  // A child of the canvas and not of the content, because it has to stay visible while the content
  // is hidden.
  UI::Label& loading = Text(canvas, "Loading", Palette::kTitleSize, Palette::TextOnDark, {0.0f, 0.0f}, {600.0f, 80.0f});
  loading.SetText("Loading story...");
  browser.loadingIndication = &loading.GetSceneObject();
  // Ten pieces about 36 degrees apart on an ellipse 300 wide and 160 high to each side of (0, 60):
  // piece 0 at (300, 60), piece 5 close to (-300, 60). Each is turned 37 degrees further than the
  // last so they look scattered, and all wait hidden for the beaten-chapter effect.
  for (int i = 0; i < 10; ++i) {
    const float angle = static_cast<float>(i) * 0.628f;
    UI::Image& confetti =
        Shape(content, "Confetti" + std::to_string(i), UI::BuiltinSprites::White(),
              i % 2 ? Palette::Accent : Palette::Success, {std::cos(angle) * 300.0f, 60.0f + std::sin(angle) * 160.0f},
              {18.0f, 10.0f}, static_cast<float>(i) * 37.0f);
    confetti.GetSceneObject().SetActive(false);
    browser.beatChapterEffects.emplace_back(&confetti.GetSceneObject());
  }
  return browser;
}

}  // namespace TambleEngine::GraphicalInterface::StoryPageTemplate
