// The small widgets: the dynamic grid's cell sizes and its bad counts, the
// keyed display, the sprite flip-book (with and without sprites), typed
// texts, the count-down on a manual clock, the toggle, the follow effect,
// the texture display and the resource card's badge.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/World.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RawImage.h"
#include "widgets/GridLayoutDynamicSize.h"
#include "widgets/RawImageInterface.h"
#include "widgets/ResourceInterface.h"
#include "widgets/ShowObject.h"
#include "widgets/SpriteVideoPlayer.h"
#include "widgets/TextInterface.h"
#include "widgets/TimerInterface.h"
#include "widgets/ToggleInterface.h"
#include "widgets/UIFollowEffect.h"
#include "widgets/support/SmallWidgetFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using Platform::Engine::Handle;
using Platform::UI::GridLayoutGroup;
using Platform::UI::Vector2;
using Grid = GridLayoutDynamicSize;

// Moves on by one character after each hit, so overlapping matches count too: "aa" occurs twice in
// "aaa". The log messages counted here cannot overlap themselves.
std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// ---- The dynamic grid ----

struct GridCase {
  // Becomes the last part of the test's name, so it must be unique among the cases and hold only
  // letters, digits and underscores.
  const char* name;
  Grid::FixedConstraint constraint;
  // The number of cells along the fixed axis: columns for HORIZONTAL, rows for VERTICAL.
  int count;
  int spacing;
  Vector2 container;
  int children;
  Grid::FitType fit;
  // Serves two fit types: the shape of a cell under AspectRatio, and a factor for each axis under
  // FitAllMultiplier. The other cases leave it at {1, 1}.
  Vector2 ratio;
  // Matters only for FitConstraintAndPreferredSize; the other cases pass -1.
  int preferred;
  // The expected size and the expected line count are read by the parameterized test alone.
  // MakeGrid ignores both, so the hand-written tests can leave them empty.
  Vector2 cell;
  int lines;
};

class GridLayoutDynamicSizeTest : public SmallWidgetFixture, public ::testing::WithParamInterface<GridCase> {
protected:
  // Builds a grid from a case and returns it already sized. The layout group is added before the
  // grid that drives it, every field and child is in place before Wake, and the single frame at
  // the end lets the sizing run. The children start at 10 by 10, so any other size found later
  // comes from the layout.
  Grid& MakeGrid(const GridCase& c) {
    SceneObject& object = Holder("Grid", c.container);
    object.AddComponent<GridLayoutGroup>();
    Grid& grid = object.AddComponent<Grid>();
    grid.myConstraint = c.constraint;
    grid.constraintCount = c.count;
    grid.spacing = c.spacing;
    grid.fitType = c.fit;
    grid.gridElementAspectRatio = c.ratio;
    grid.preferredNonConstrainedCount = c.preferred;
    for (int i = 0; i < c.children; ++i) MakeRect("Cell" + std::to_string(i), {10, 10}, &object);
    Wake(object);
    Frames(1);
    return grid;
  }
};

TEST_P(GridLayoutDynamicSizeTest, SizesTheCellsToTheContainer) {
  const GridCase& c = GetParam();
  Grid& grid = MakeGrid(c);
  // An assertion, not an expectation, because the lines below dereference the layout group.
  ASSERT_TRUE(grid.IsInitialized());
  const Vector2 cell = grid.GridLayout()->CellSize();
  EXPECT_NEAR(cell.x, c.cell.x, 0.01);
  EXPECT_NEAR(cell.y, c.cell.y, 0.01);
  EXPECT_EQ(grid.SingleLineAmount(), c.lines);
  EXPECT_EQ(grid.GridLayout()->Spacing().x, static_cast<float>(c.spacing));
}

constexpr auto H = Grid::FixedConstraint::HORIZONTAL;
constexpr auto V = Grid::FixedConstraint::VERTICAL;

// The fixed axis loses one spacing fewer than its count: (300 - 5) / 2 = 147.5 for two columns,
// (300 - 2 * 4) / 3 = 97.333 for three rows. FitAll takes one spacing off the free axis in these
// cases: (400 - 5) / 3 = 131.667. One child still counts as two lines, giving (400 - 5) / 2 =
// 197.5, and seven children count as three. A preferred count of 4 divides the bare height, 400 /
// 4 = 100, while the line count stays 3. The multiplier case gives 400 * 0.1 = 40 and 200 / 2 *
// 0.5 = 50.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridLayoutDynamicSizeTest,
    ::testing::Values(
        GridCase{"FitAllSixChildren", H, 2, 5, {300, 400}, 6, Grid::FitType::FitAll, {1, 1}, -1, {147.5f, 131.667f}, 3},
        GridCase{"FitAllOneChild", H, 2, 5, {300, 400}, 1, Grid::FitType::FitAll, {1, 1}, -1, {147.5f, 197.5f}, 2},
        // The fourth row overflows the container.
        GridCase{
            "FitAllSevenChildren", H, 2, 5, {300, 400}, 7, Grid::FitType::FitAll, {1, 1}, -1, {147.5f, 131.667f}, 3},
        GridCase{
            "AspectRatioRows", V, 3, 4, {500, 300}, 6, Grid::FitType::AspectRatio, {1, 1}, -1, {97.333f, 97.333f}, 2},
        GridCase{"PreferredCount",
                 H,
                 2,
                 5,
                 {300, 400},
                 6,
                 Grid::FitType::FitConstraintAndPreferredSize,
                 {1, 1},
                 4,
                 {147.5f, 100.0f},
                 3},
        GridCase{"MultiplierRows",
                 V,
                 2,
                 0,
                 {400, 200},
                 4,
                 Grid::FitType::FitAllMultiplier,
                 {0.1f, 0.5f},
                 -1,
                 {40.0f, 50.0f},
                 2}),
    [](const ::testing::TestParamInfo<GridCase>& param) { return std::string(param.param.name); });

// A suite of its own, so that plain TEST_F tests can use MakeGrid beside the parameterized ones.
// GetParam has no value here, so each test hands its case to MakeGrid directly.
class GridFaultsTest : public GridLayoutDynamicSizeTest {};

TEST_F(GridFaultsTest, PlacesTheChildrenRowByRowFromTheUpperLeft) {
  Grid& grid = MakeGrid({"", H, 2, 5, {300, 400}, 6, Grid::FitType::FitAll, {1, 1}, -1, {}, 0});
  const auto& children = grid.GetSceneObject();
  // Child 3 is the second cell of the second row. Its x is one width and one gap, 147.5 + 5 =
  // 152.5, and its y is one height and one gap downwards, -(131.667 + 5) = -136.667.
  const RectTransform& fourth = RectTransform::Of(*children.Child(3));
  EXPECT_NEAR(fourth.AnchoredPosition().x, 152.5f, 0.01);
  EXPECT_NEAR(fourth.AnchoredPosition().y, -136.667f, 0.01);
  EXPECT_NEAR(fourth.Size().y, 131.667f, 0.01);
}

TEST_F(GridFaultsTest, AConstraintCountBelowOneLogsOnceAndChangesNothing) {
  // The count is bad from the first frame on, so the layout group has never been given a size and
  // must still hold its defaults.
  Grid& grid = MakeGrid({"", H, 0, 5, {300, 400}, 6, Grid::FitType::FitAll, {1, 1}, -1, {}, 0});
  // With the frame inside MakeGrid the bad count is met several times, yet the message may appear
  // only once.
  Frames(5);
  const std::string message = "TambleEngine.GraphicalInterface.GridLayoutDynamicSize: Invalid constraint count.";
  EXPECT_EQ(Occurrences(LogText(), message), 1u);
  // A freshly constructed group supplies the values to compare with, so the test does not depend
  // on what the defaults are.
  const GridLayoutGroup defaults;
  EXPECT_EQ(grid.GridLayout()->CellSize().x, defaults.CellSize().x);
  EXPECT_EQ(grid.GridLayout()->CellSize().y, defaults.CellSize().y);
  EXPECT_EQ(grid.GridLayout()->ConstraintCount(), defaults.ConstraintCount());

  // A valid count is picked up on the next frame, without another Wake.
  grid.constraintCount = 2;
  Frames(1);
  EXPECT_NEAR(grid.GridLayout()->CellSize().y, 131.667f, 0.01);
}

TEST_F(GridFaultsTest, APreferredCountBelowOneLogsOncePerValueAndKeepsTheFreeAxis) {
  Grid& grid = MakeGrid({"", H, 2, 5, {300, 400}, 6, Grid::FitType::FitConstraintAndPreferredSize, {1, 1}, 4, {}, 0});
  EXPECT_NEAR(grid.GridLayout()->CellSize().y, 100.0f, 0.01);
  const std::string message =
      "TambleEngine.GraphicalInterface.GridLayoutDynamicSize: Invalid preferred non constrainted count. Must be 1 or "
      "more.";
  // The fixed axis is still sized, (300 - 5) / 2 = 147.5, while the height keeps the 100 from the
  // last valid count.
  grid.preferredNonConstrainedCount = 0;
  Frames(4);
  EXPECT_EQ(Occurrences(LogText(), message), 1u);
  EXPECT_NEAR(grid.GridLayout()->CellSize().x, 147.5f, 0.01);
  EXPECT_NEAR(grid.GridLayout()->CellSize().y, 100.0f, 0.01);
  // A different bad value is reported again, which brings the total to two; repeated frames with
  // the same value add nothing.
  grid.preferredNonConstrainedCount = -3;
  Frames(4);
  EXPECT_EQ(Occurrences(LogText(), message), 2u);
}

TEST_F(GridFaultsTest, AnUnknownFitTypeLogsOnceAndLeavesTheCells) {
  Grid& grid = MakeGrid({"", H, 2, 5, {300, 400}, 6, Grid::FitType::FitAll, {1, 1}, -1, {}, 0});
  // The number 7 stands for no fit type that the cases use, and the cast is the only way to get it
  // into the field.
  grid.fitType = static_cast<Grid::FitType>(7);
  // Changed as well so that a resize would show: three columns would be (300 - 10) / 3 = 96.667
  // wide, so a width still at 147.5 proves that nothing was applied.
  grid.constraintCount = 3;
  Frames(4);
  EXPECT_EQ(Occurrences(LogText(), "TambleEngine.GraphicalInterface.GridLayoutDynamicSize: Invalid fit type."), 1u);
  EXPECT_NEAR(grid.GridLayout()->CellSize().x, 147.5f, 0.01);
  EXPECT_NEAR(grid.GridLayout()->CellSize().y, 131.667f, 0.01);
}

// ---- The keyed display ----

class ShowObjectTest : public SmallWidgetFixture {
protected:
  // Each child is entered under its key in the dictionary and also in children, in the order On,
  // Off, Ghosted, so the tests can reach them by index 0 to 2. The dictionary is filled before
  // Wake.
  void SetUp() override {
    SmallWidgetFixture::SetUp();
    SceneObject& object = Holder("Display", {200, 100});
    show = &object.AddComponent<ShowObject>();
    for (const char* key : {"On", "Off", "Ghosted"}) {
      RectTransform& child = MakeRect(key, {50, 50}, &object);
      show->showObjectDict[key] = &child;
      children.push_back(&child);
    }
    Wake(object);
  }
  // Counts the children's own active flags, so a hidden parent would not change the result.
  int Shown() const {
    int count = 0;
    for (auto* child : children) count += child->GetSceneObject().ActiveSelf() ? 1 : 0;
    return count;
  }
  ShowObject* show = nullptr;
  std::vector<RectTransform*> children;
};

TEST_F(ShowObjectTest, AKeyShowsItsChildOnlyAndTheEmptyKeyHidesAllQuietly) {
  show->SetDisplayKey("Off", false);
  EXPECT_EQ(Shown(), 1);
  EXPECT_TRUE(children[1]->GetSceneObject().ActiveSelf());
  EXPECT_EQ(show->GetCurrentKey(), "Off");

  // The whole log is compared, so a message of any wording would fail the test.
  const std::string before = LogText();
  show->SetDisplayKey("", false);
  EXPECT_EQ(Shown(), 0);
  EXPECT_EQ(LogText(), before);
}

TEST_F(ShowObjectTest, AnUnknownKeyIsLoggedAndHidesAll) {
  // Something must be showing first, otherwise the unknown key could not be seen to hide it.
  show->SetDisplayKey("On", false);
  show->SetDisplayKey("X", false);
  EXPECT_EQ(Shown(), 0);
  // The key is kept even though no child belongs to it.
  EXPECT_EQ(show->GetCurrentKey(), "X");
  EXPECT_NE(
      LogText().find("TambleEngine.GraphicalInterface.ShowObject: The given key (X) didn't exist in this object."),
      std::string::npos);
}

TEST_F(ShowObjectTest, TheEaseInGrowsFromNothingAndThePopReturnsToItsScale) {
  RectTransform& root = RectTransform::Of(show->GetSceneObject());
  show->SetDisplayKey("On", true);
  // The scale drops to zero within the call itself, before any frame, so the child never flashes
  // at full size.
  EXPECT_EQ(root.LocalScale().x, 0.0f);
  Wait(0.1);
  EXPECT_GT(root.LocalScale().x, 0.0f);
  EXPECT_LT(root.LocalScale().x, 1.0f);
  // At 0.3 s in total the ease-in is over and the scale is exactly 1 again.
  Wait(0.2);
  EXPECT_FLOAT_EQ(root.LocalScale().x, 1.0f);

  // The pop works on a child while the ease-in works on the root, so the root's scale must still
  // be 1 at the end.
  show->popObject = children[0];
  show->PlayPop();
  Wait(0.1);
  // Only a departure from the rest scale is checked, not whether the child grows or shrinks.
  EXPECT_NE(children[0]->LocalScale().x, 1.0f);
  show->PlayPop();  // a pop over a running pop starts from the rest scale
  Wait(0.6);
  EXPECT_FLOAT_EQ(children[0]->LocalScale().x, 1.0f);
  EXPECT_FLOAT_EQ(root.LocalScale().x, 1.0f);
}

// ---- The sprite flip-book ----

class SpriteVideoPlayerTest : public SmallWidgetFixture {
protected:
  // Makes a player with the given number of sprites, named frame0, frame1 and so on, each shown
  // for 0.1 s. Zero is allowed and leaves the list empty. Everything is set before Wake.
  SpriteVideoPlayer& MakePlayer(int sprites, bool loop) {
    SceneObject& object = Holder("Video", {64, 64});
    image = &object.AddComponent<Platform::UI::Image>();
    SpriteVideoPlayer& made = object.AddComponent<SpriteVideoPlayer>();
    made.displayImage = image;
    made.loop = loop;
    made.interval = 0.1f;
    for (int i = 0; i < sprites; ++i) {
      auto sprite = std::make_shared<Platform::UI::Sprite>();
      sprite->name = "frame" + std::to_string(i);
      made.spriteList.push_back(sprite);
    }
    Wake(object);
    return made;
  }
  // Gives an empty string while the image has no sprite, so it can be called at any time.
  std::string ShownName() const { return image->GetSprite() ? image->GetSprite()->name : ""; }
  Platform::UI::Image* image = nullptr;
  int finished = 0;
};

TEST_F(SpriteVideoPlayerTest, PlaysTheSpritesInOrderAndRunsTheFinishedActionOnce) {
  SpriteVideoPlayer& player = MakePlayer(3, true);
  player.TogglePlay(true, [this] { ++finished; });
  // Read before any frame has passed: starting to play puts the first sprite up at once, so the
  // list begins with frame0.
  std::vector<std::string> shown{ShownName()};
  // Only changes are recorded. A frame lasts 0.02 s, so a sprite stays for about five frames and
  // 40 frames bring about eight changes. Two full laps of three need six changes, hence the
  // minimum of seven entries.
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    if (shown.back() != ShownName()) shown.push_back(ShownName());
  }
  // Over 0.8 s: more than two laps, the action after the first only.
  ASSERT_GE(shown.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 4),
            (std::vector<std::string>{"frame0", "frame1", "frame2", "frame0"}));
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(player.IsPlaying());

  // Hiding the object stops the playing, even with loop on.
  player.GetSceneObject().SetActive(false);
  EXPECT_FALSE(player.IsPlaying());
}

TEST_F(SpriteVideoPlayerTest, OnceWithoutLoopItEnds) {
  SpriteVideoPlayer& player = MakePlayer(2, false);
  player.TogglePlay(true, [this] { ++finished; });
  // Two sprites take 0.2 s, so 0.5 s is ample. The last sprite stays up after the end.
  Wait(0.5);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(ShownName(), "frame1");
}

TEST_F(SpriteVideoPlayerTest, WithoutSpritesItRunsTheFinishedActionOnceAndEnds) {
  // Loop is on, yet an empty list must end at once instead of going round for ever. Progress has
  // to give 0 here, where a plain division by the sprite count would be undefined.
  SpriteVideoPlayer& player = MakePlayer(0, true);
  EXPECT_EQ(player.Progress(), 0.0f);
  player.ShowNext();
  EXPECT_EQ(player.CurrentIndex(), 0);
  player.TogglePlay(true, [this] { ++finished; });
  Wait(0.2);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(player.Progress(), 0.0f);
}

TEST_F(SpriteVideoPlayerTest, ShowNextWrapsAndClearGoesBackToTheFirst) {
  // The index names the sprite that comes next. The first ShowNext shows frame0 and the second
  // shows frame1, which leaves the index at 2 and the progress at 2 / 4 = 0.5. Two more calls wrap
  // it from 4 to 0.
  SpriteVideoPlayer& player = MakePlayer(4, true);
  player.ShowNext();
  player.ShowNext();
  EXPECT_EQ(ShownName(), "frame1");
  EXPECT_FLOAT_EQ(player.Progress(), 0.5f);
  player.ShowNext();
  player.ShowNext();
  EXPECT_EQ(player.CurrentIndex(), 0);
  // Moves the index off zero, so that Clear has something to reset.
  player.ShowNext();
  player.Clear();
  EXPECT_EQ(player.CurrentIndex(), 0);
}

// ---- Typed texts ----

class TextInterfaceTest : public SmallWidgetFixture {
protected:
  // The label is handed over before Wake, and both stay reachable so a test can set through one
  // and read through the other.
  void SetUp() override {
    SmallWidgetFixture::SetUp();
    SceneObject& object = Holder("Text", {300, 60});
    label = &object.AddComponent<Platform::UI::Label>();
    text = &object.AddComponent<TextInterface>();
    text->textComp = label;
    Wake(object);
  }
  Platform::UI::Label* label = nullptr;
  TextInterface* text = nullptr;
};

TEST_F(TextInterfaceTest, ADelayUpToOneLetterStartsAtOnceLongerOnesWait) {
  // A delay this short is not waited for, so after two frames some letters must already be there.
  text->Set("Hello there", 0.01f);
  Frames(2);
  EXPECT_FALSE(label->Text().empty());
  Wait(0.3);
  EXPECT_EQ(label->Text(), "Hello there");

  text->Set("Later", 0.2f);
  // The old text goes at once, not when the delay is over, so "Hello there" is not left standing
  // while the new text waits.
  EXPECT_EQ(label->Text(), "");
  Wait(0.1);
  EXPECT_EQ(label->Text(), "");
  Wait(0.3);
  EXPECT_EQ(label->Text(), "Later");
}

TEST_F(TextInterfaceTest, ASecondSetCancelsTheFirstTextWaitingOrTyping) {
  text->Set("First", 0.3f);
  text->Set("Second", 0.0f);
  // Long enough for the first text's delay of 0.3 s to run out, so a start that was not cancelled
  // would show.
  Wait(0.6);
  EXPECT_EQ(label->Text(), "Second");

  text->Set("A long text that types for a while", 0.0f);
  // Two frames leave the long text partly typed, which is the other state that Set has to break
  // off. The new text has a delay, so old typing could also show in between.
  Frames(2);
  text->Set("Short", 0.1f);
  Wait(0.5);
  EXPECT_EQ(label->Text(), "Short");
}

// Checked on every frame, because a tag cut in half would appear only for a moment. Searching
// backwards from position 0 is a starts-with test: as soon as anything shows, the opening tag, its
// content and the closing tag must all be there.
TEST_F(TextInterfaceTest, TagsAppearWhole) {
  text->Set("<b>Bold</b> text", 0.0f);
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    const std::string& shown = label->Text();
    if (!shown.empty()) {
      EXPECT_EQ(shown.rfind("<b>Bold</b>", 0), 0u) << shown;
    }
  }
  EXPECT_EQ(label->Text(), "<b>Bold</b> text");
}

// ---- The count-down ----

class TimerInterfaceTest : public SmallWidgetFixture {
protected:
  void SetUp() override {
    SmallWidgetFixture::SetUp();
    SceneObject& object = Holder("Timer", {300, 60});
    timer = &object.AddComponent<TimerInterface>();
    // Goes through the addresses of the three pointer fields, so each one receives its own label.
    // They start as "?", which no count-down produces, so a label that was never written stands
    // out.
    for (auto* label :
         {&timer->eventTimeLeftDaysText, &timer->eventTimeLeftHoursText, &timer->eventTimeLeftMinutesText}) {
      *label = &Platform::UI::Controls::CreateLabel(object, "Label", "?");
    }
    Wake(object);
  }
  // Always in the order days, hours, minutes. The colon belongs to the first two texts.
  std::vector<std::string> Labels() const {
    return {timer->eventTimeLeftDaysText->Text(), timer->eventTimeLeftHoursText->Text(),
            timer->eventTimeLeftMinutesText->Text()};
  }
  using Labels_ = std::vector<std::string>;
  TimerInterface* timer = nullptr;
};

TEST_F(TimerInterfaceTest, ShowsDaysHoursAndMinutesRightAwayAndEveryThirtySeconds) {
  using namespace std::chrono;
  // 26 hours and 3 minutes split into 1 day, 2 hours and 3 minutes, padded to two digits. No frame
  // runs before the check, so Set itself must write the labels.
  timer->Set(hours(26) + minutes(3));
  EXPECT_EQ(Labels(), (Labels_{"01:", "02:", "03"}));
  // 61 s later the second refresh (at 60 s) shows one minute less.
  Frames(122, 0.5);
  EXPECT_EQ(Labels(), (Labels_{"01:", "02:", "02"}));

  // The padding is a minimum, not a limit, so 120 days keep three digits. Seconds are cut off and
  // not rounded, so 59 min 59 s stays at 59.
  timer->Set(hours(24 * 120 + 23) + minutes(59) + seconds(59));
  EXPECT_EQ(Labels(), (Labels_{"120:", "23:", "59"}));
}

TEST_F(TimerInterfaceTest, UnderAMinuteShowsZerosAndOnceUpOnlyTheHoursZero) {
  using namespace std::chrono;
  timer->Set(seconds(30));
  EXPECT_EQ(Labels(), (Labels_{"00:", "00:", "00"}));
  // 62 frames of 0.5 s make 31 s, just past both the end of the count-down and the refresh at 30
  // s.
  Frames(62, 0.5);
  EXPECT_EQ(Labels(), (Labels_{"", "0", ""}));
  // A time already past when it is set gives the same labels at once as one that has run out.
  timer->Set(seconds(-5));
  EXPECT_EQ(Labels(), (Labels_{"", "0", ""}));
}

// ---- The toggle ----

class ToggleInterfaceTest : public SmallWidgetFixture {
protected:
  // Nothing hides either graphic here, so both are active when a test begins. The children list
  // holds the same two rectangles and decides what shrinks on hover.
  void SetUp() override {
    SmallWidgetFixture::SetUp();
    SceneObject& object = Holder("Toggle", {120, 60});
    toggle = &object.AddComponent<ToggleInterface>();
    toggle->activeGraphics = &MakeRect("On", {50, 50}, &object);
    toggle->deactiveGraphics = &MakeRect("Off", {50, 50}, &object);
    toggle->children = {toggle->activeGraphics, toggle->deactiveGraphics};
    Wake(object);
  }
  bool OnShown() const { return toggle->activeGraphics->GetSceneObject().ActiveSelf(); }
  bool OffShown() const { return toggle->deactiveGraphics->GetSceneObject().ActiveSelf(); }
  ToggleInterface* toggle = nullptr;
};

TEST_F(ToggleInterfaceTest, SetOnWithTheCurrentStateStillRefreshesBothGraphics) {
  ASSERT_FALSE(toggle->IsOn());
  // Both showing, as a template might leave them.
  EXPECT_TRUE(OnShown());
  // The state is already off, so a setter that returned early for an unchanged value would leave
  // both graphics showing.
  toggle->SetOn(false);
  EXPECT_FALSE(OnShown());
  EXPECT_TRUE(OffShown());
  toggle->SetOn(true);
  EXPECT_TRUE(OnShown());
  EXPECT_FALSE(OffShown());
  // A change from elsewhere shows too.
  toggle->SetIsOn(false);
  // SetIsOn is a different entry point from SetOn, and the graphics must follow it as well.
  EXPECT_FALSE(OnShown());
  EXPECT_TRUE(OffShown());
}

TEST_F(ToggleInterfaceTest, HoverShrinksTheChildrenAndAClickSwitchesAndSounds) {
  Platform::UI::PointerEventData pointer;
  // Hovering scales x and y to 0.9 and leaves z at 1.
  toggle->OnPointerEnter(pointer);
  EXPECT_FLOAT_EQ(toggle->activeGraphics->LocalScale().x, 0.9f);
  EXPECT_FLOAT_EQ(toggle->deactiveGraphics->LocalScale().y, 0.9f);
  EXPECT_FLOAT_EQ(toggle->deactiveGraphics->LocalScale().z, 1.0f);
  // The click comes while the pointer is still over the toggle, and it also brings the children
  // back to full size without an exit.
  toggle->OnPointerClick(pointer);
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_TRUE(OnShown());
  EXPECT_FLOAT_EQ(toggle->activeGraphics->LocalScale().x, 1.0f);
  EXPECT_EQ(sounds, (std::vector<std::string>{"UI_Click"}));

  // With no sound name the click still switches the toggle but plays nothing, so the list keeps
  // its single entry.
  toggle->onClickSound.clear();
  toggle->OnPointerEnter(pointer);
  toggle->OnPointerExit(pointer);
  EXPECT_FLOAT_EQ(toggle->activeGraphics->LocalScale().x, 1.0f);
  toggle->OnPointerClick(pointer);
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_EQ(sounds.size(), 1u);
}

// ---- The follow effect, the texture display and the resource card ----

TEST_F(SmallWidgetFixture, TheFollowEffectGlidesAfterItsTargetAndAgainAfterBeingHidden) {
  RectTransform& target = MakeRect("Target", {10, 10});
  SceneObject& object = Holder("Follower", {10, 10});
  auto& follow = object.AddComponent<UIFollowEffect>();
  follow.followTransform = &target;
  follow.speedMult = 10.0f;
  RectTransform& own = RectTransform::Of(object);
  Wake(object);
  const auto start = own.Position();
  // Each frame covers speedMult times the frame time of what is left: 10 * 0.02 = 0.2. So the
  // first step is 20 of the 100 units in x and 10 of the 50 in y.
  target.SetPosition({start.x + 100.0f, start.y + 50.0f, 0.0f});
  Frames(1);
  EXPECT_NEAR(own.Position().x, start.x + 20.0f, 0.01);
  EXPECT_NEAR(own.Position().y, start.y + 10.0f, 0.01);
  // A fifth of the rest goes each frame, so after 60 more frames less than a thousandth of a unit
  // remains.
  Frames(60);
  EXPECT_NEAR(own.Position().x, start.x + 100.0f, 0.1);

  // Hidden and shown again, it follows anew.
  canvasObject->SetActive(false);
  Frames(1);
  canvasObject->SetActive(true);
  target.SetPosition({start.x, start.y, 0.0f});
  Frames(1);
  // One step back from 100 towards 0 covers a fifth, which leaves 80. Had the following not
  // resumed, it would still stand at 100.
  EXPECT_NEAR(own.Position().x, start.x + 80.0f, 0.1);
}

TEST_F(SmallWidgetFixture, TheTextureDisplayTakesTheTexturesAspectRatio) {
  SceneObject& object = Holder("Picture", {200, 200});
  auto& display = object.AddComponent<RawImageInterface>();
  display.rawImage = &object.AddComponent<Platform::UI::RawImage>();
  display.aspectRatioFitter = &object.AddComponent<Platform::UI::AspectRatioFitter>();
  Wake(object);
  auto texture = std::make_shared<Platform::Render::Texture2D>(200, 100);
  display.Set(texture);
  EXPECT_EQ(display.rawImage->GetTexture(), texture);
  EXPECT_FLOAT_EQ(display.aspectRatioFitter->AspectRatio(), 2.0f);
  // Taking the texture away clears the picture but keeps the last ratio, 200 / 100 = 2, since
  // there is no size to work out a new one.
  display.Set(nullptr);
  EXPECT_EQ(display.rawImage->GetTexture(), nullptr);
  EXPECT_FLOAT_EQ(display.aspectRatioFitter->AspectRatio(), 2.0f);
}

TEST_F(SmallWidgetFixture, TheResourceBadgeShowsForValuesAboveZeroInTheShortestForm) {
  SceneObject& object = Holder("Resource", {120, 120});
  auto& card = object.AddComponent<ResourceInterface>();
  card.assetValueHolder = &MakeRect("Badge", {40, 40}, &object);
  // The label sits inside the badge's holder, so it is hidden together with it.
  card.assetValueText = &Platform::UI::Controls::CreateLabel(card.assetValueHolder->GetSceneObject(), "Value", "");
  Wake(object);
  struct Case {
    float value;
    bool shown;
    const char* text;
  };
  // The text is written even when the badge is hidden, as the rows for 0 and -1 show. Whole values
  // lose the decimal point, and 0.1f must read "0.1" although a float cannot hold it exactly.
  for (const Case& c : {Case{0.0f, false, "0"}, Case{-1.0f, false, "-1"}, Case{2.5f, true, "2.5"},
                        Case{3.0f, true, "3"}, Case{0.1f, true, "0.1"}, Case{1250.75f, true, "1250.75"}}) {
    card.SetAssetValue(c.value);
    EXPECT_EQ(card.assetValueHolder->GetSceneObject().ActiveSelf(), c.shown) << c.value;
    EXPECT_EQ(card.assetValueText->Text(), c.text) << c.value;
  }
}

}  // namespace
