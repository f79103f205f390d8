// The shelf under scripted touches and the manual clock: the one drag state
// that keeps scrolling and presses apart, the hiding of long lists, the
// dock panel's slide and the attention marks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Label.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/DialogTemplates.h"
#include "widgets/ShelfIndication.h"
#include "widgets/ShelfItems.h"
#include "widgets/support/ShelfFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using DragState = BaseShelf::DragState;

// Drives real shelves with scripted touches and frames and checks what the user would notice:
// which actions ran, which cards take presses, what is visible and where the dock panel stands.
// Press and release actions append to `answers`, so one list shows both order and count. The drag
// state and the opening and closing callbacks are static on BaseShelf, shared by all shelves, so
// tests that set the drag state by hand also bring it back to NONE. Later fixtures add a dock
// panel or resources with tags for the marks.
class BaseShelfTest : public ShelfFixture {
protected:
  // The shelf with press and release actions that note "down:" and "up:" and the item's name.
  ClickShelf& NotingShelf(int cards) {
    ClickShelf& made = MakeShelf();
    made.SetPointerUp([this](const Item& item) { answers.push_back("up:" + item->name); });
    made.SetPointerDown([this](const Item& item) { answers.push_back("down:" + item->name); });
    items = Named(cards);
    Fill(made, items);
    Wait(0.5);  // past the frames in which a new list is hidden and the cards' entry
    return made;
  }

  // The listener sits on the shelf object itself, not on a card; the gating test raises its drag
  // events directly.
  UIEventListener& ColliderListener() { return *shelfObject->GetComponent<UIEventListener>(); }

  // A press on the card, a vertical drag of 120 pixels in steps, then the release.
  void DragVerticallyFrom(DispatchTest::Vector2 at) {
    Press(at);
    Frame();
    // Six steps of 20 pixels, each with its own frame, so the dispatch sees a growing movement and
    // not a single jump.
    for (int step = 1; step <= 6; ++step) {
      Move({at.x, at.y + 20.0f * static_cast<float>(step)});
      Frame();
    }
  }

  std::vector<Item> items;
};

TEST_F(BaseShelfTest, AVerticalDragTurnsTheCardsOffAndNoPressRunsUntilItEnds) {
  ClickShelf& shelf = NotingShelf(2);
  // Without this check the later "off" result could come from cards that never had their colliders
  // on.
  ASSERT_TRUE(CollidersOn(items[0]));
  DragVerticallyFrom(CentreOf(items[0]));
  EXPECT_EQ(BaseShelf::GetCurrentDragState(), DragState::VERTICAL);
  EXPECT_FALSE(ButtonInterface::Clickable());
  EXPECT_FALSE(CollidersOn(items[0]));
  EXPECT_FALSE(CollidersOn(items[1]));
  // The drag state must return to NONE within these frames, and the colliders with it.
  Release();
  Frame();
  Frames(2);
  EXPECT_EQ(BaseShelf::GetCurrentDragState(), DragState::NONE);
  EXPECT_TRUE(ButtonInterface::Clickable());
  EXPECT_TRUE(CollidersOn(items[0]));
  // The press that began the drag may have run; the release after it must not.
  EXPECT_EQ(std::count(answers.begin(), answers.end(), "up:Card0"), 0);
  (void)shelf;
}

// The listener's drag steps as the dispatch raises them, in a table.
TEST_F(BaseShelfTest, TheDragStateFollowsTheGatingTable) {
  NotingShelf(3);
  UIEventListener& listener = ColliderListener();
  // The listener's accessors return the delegate for an event; calling that delegate raises the
  // event without any touch.
  const auto run = [&](const Utility::ActionDelegate& action) { action(); };
  struct Case {
    const char* name;
    std::vector<int> steps;  // 0 begin H, 1 begin V, 2 end H, 3 end V
    DragState expected;
    bool collidersOn;
  };
  // The first axis wins until the drag ends: after {0, 1} the state is still HORIZONTAL. Only a
  // vertical drag turns the colliders off, while either axis makes buttons unclickable.
  const std::vector<Case> cases = {
      {"vertical", {1}, DragState::VERTICAL, false},
      {"horizontal", {0}, DragState::HORIZONTAL, true},
      {"vertical while horizontal", {0, 1}, DragState::HORIZONTAL, true},
      {"horizontal while vertical", {1, 0}, DragState::VERTICAL, false},
      {"end of a vertical drag", {1, 3}, DragState::NONE, true},
      {"end of a horizontal drag", {0, 2}, DragState::NONE, true},
      {"end of the other axis still ends it", {1, 2}, DragState::NONE, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int step : c.steps) {
      switch (step) {
        case 0: run(listener.BeginDragHorizontal()); break;
        case 1: run(listener.BeginDragVertical()); break;
        case 2: run(listener.EndDragHorizontal()); break;
        default: run(listener.EndDragVertical()); break;
      }
    }
    EXPECT_EQ(BaseShelf::GetCurrentDragState(), c.expected);
    EXPECT_EQ(ButtonInterface::Clickable(), c.expected == DragState::NONE);
    for (const Item& item : items) EXPECT_EQ(CollidersOn(item), c.collidersOn);
    // The state is static, so each case must end its drag or the next would start inside it.
    // Ending the vertical axis is enough, since an end on either axis clears the state.
    run(listener.EndDragVertical());
  }
}

TEST_F(BaseShelfTest, PressesAndReleasesRunOnlyOutsideDragsAndAnItemsOwnReleaseWins) {
  ClickShelf& shelf = NotingShelf(3);
  // Card1 gets a release action of its own, which must run in place of the shelf's: "own:Card1"
  // appears and "up:Card1" does not.
  items[1]->individualPointerUp = [this] { answers.push_back("own:Card1"); };
  Tap(CentreOf(items[0]));
  Tap(CentreOf(items[1]));
  EXPECT_EQ(answers, (std::vector<std::string>{"down:Card0", "up:Card0", "down:Card1", "own:Card1"}));
  answers.clear();
  // Calls the shelf's handlers directly, so the drag state alone decides. Card1's own release must
  // stay silent too.
  for (DragState state : {DragState::HORIZONTAL, DragState::VERTICAL}) {
    BaseShelf::SetCurrentDragState(state);
    shelf.OnPointerDown(items[0]);
    shelf.OnPointerUp(items[0]);
    shelf.OnPointerUp(items[1]);
  }
  BaseShelf::SetCurrentDragState(DragState::NONE);
  EXPECT_TRUE(answers.empty());
  // A null release action keeps the old one.
  shelf.SetPointerUp({});
  shelf.OnPointerUp(items[2]);
  EXPECT_EQ(answers, std::vector<std::string>{"up:Card2"});
}

TEST_F(BaseShelfTest, SetActionsWithOnlyAPressKeepsTheOtherActionsAndRewiresTheCard) {
  NotingShelf(1);
  const Item& item = items[0];
  // The first argument, the release action, is empty and so leaves the old one in place; only the
  // press is replaced. The tap that follows goes through the card itself, which shows that it was
  // wired again.
  item->SetActions({}, [this](const Item&) { answers.push_back("new down"); });
  Tap(CentreOf(item));
  EXPECT_EQ(answers, (std::vector<std::string>{"new down", "up:Card0"}));
}

// --- Hiding ---

class ShelfHidingTest : public ShelfFixture {
protected:
  // The cards' parent is the shelf's first child; hiding switches this object off and not the
  // single cards.
  SceneObject& ItemParent() { return *shelfObject->Child(0); }
  void MoveShelf(float dx) {
    // Moves the shelf relative to where it stands, so successive calls add up.
    auto& rect = RectTransform::Of(*shelfObject);
    rect.SetAnchoredPosition(rect.AnchoredPosition() + Platform::UI::Vector2{dx, 0.0f});
  }
};

TEST_F(ShelfHidingTest, AfterActivationTheCardsShowFirstThenHideForFiveFramesThenShow) {
  ClickShelf& shelf = MakeShelf();
  Fill(shelf, Named(3));
  std::string pattern;
  // One character per frame, 1 for visible: one frame shown, five hidden, then shown again, which
  // reads "10000011" over eight frames.
  for (int frame = 0; frame < 8; ++frame) {
    Frame();
    pattern += ItemParent().ActiveSelf() ? "1" : "0";
  }
  EXPECT_EQ(pattern, "10000011");
}

class ShelfMotionHidingTest : public ShelfHidingTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShelfMotionHidingTest, OnlyListsOfMoreThanFifteenHideWhileTheyMove) {
  const int count = GetParam();
  ClickShelf& shelf = MakeShelf();
  Fill(shelf, Named(count));
  // Gets past the hidden frames after activation, so that any later hiding comes from the
  // movement.
  Frames(8);
  ASSERT_TRUE(ItemParent().ActiveSelf());
  MoveShelf(0.05f);  // squared movement 0.0025: too little
  Frame();
  EXPECT_TRUE(ItemParent().ActiveSelf());
  // The limit lies between the two squared distances, 0.0025 and 0.04. With this step the list of
  // 16 hides and the list of 15 stays.
  MoveShelf(0.2f);  // squared 0.04
  Frame();
  EXPECT_EQ(ItemParent().ActiveSelf(), count <= 15);
  Frame();  // still again
  EXPECT_TRUE(ItemParent().ActiveSelf());
}

// The two counts on either side of the limit.
INSTANTIATE_TEST_SUITE_P(Counts, ShelfMotionHidingTest, ::testing::Values(15, 16));

// --- Docking ---

class ShelfDockTest : public ShelfFixture {
protected:
  ClickShelf& DockingShelf() {
    // Created before the shelf, because the setup function passed to MakeShelf assigns both parts
    // to it.
    dock = &RectTransform::CreateObject("Dock", shelfObject);
    dock->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    button = &DialogTemplates::BuildButton(*shelfObject, "DockButton", "Dock", {});
    return MakeShelf([this](ClickShelf& made) {
      made.dockingPart = dock;
      made.dockingButton = button;
      made.dockingStyle = Shelf::DockingStyle::LEFT;
    });
  }
  // Anchors are fractions of the parent, so 0 is the open place and -1 is one whole parent width
  // to the left, the closed place.
  float DockMinX() const { return dock->AnchorMin().x; }

  RectTransform* dock = nullptr;
  ButtonInterface* button = nullptr;
};

TEST_F(ShelfDockTest, ADockingShelfStartsClosedAndAManualOpenRunsTheOpenActionsAndPlaysItsSound) {
  ClickShelf& shelf = DockingShelf();
  EXPECT_FALSE(shelf.IsOpenShelf());
  EXPECT_FLOAT_EQ(DockMinX(), -1.0f);
  // Both callbacks are set, to tell them apart: the "next" one is used up by the first opening,
  // the other runs at each manual opening. That gives next, every, every.
  BaseShelf::OnOpeningNextCallback() = [this] { answers.push_back("next"); };
  BaseShelf::OnOpeningCallback() = [this] { answers.push_back("every"); };
  shelf.ToggleOpen(true, true);
  // Not manual, so it adds neither an answer nor a sound between the two openings.
  shelf.ToggleOpen(false, false);
  shelf.ToggleOpen(true, true);
  EXPECT_EQ(answers, (std::vector<std::string>{"next", "every", "every"}));
  EXPECT_EQ(sounds, (std::vector<std::string>{"Editor_Shelf_Open", "Editor_Shelf_Open"}));
  // 20 frames of 0.02 s make 0.4 s, twice the length of the slide.
  Frames(20, 0.02);
  EXPECT_FLOAT_EQ(DockMinX(), 0.0f);
}

TEST_F(ShelfDockTest, AProgrammaticCloseIsSilentButResetsTheDragAndSlides) {
  ClickShelf& shelf = DockingShelf();
  shelf.ToggleOpen(true, false);
  Frames(20, 0.02);
  sounds.clear();
  BaseShelf::OnClosingNextCallback() = [this] { answers.push_back("close"); };
  // Set by hand to show that closing clears it at once, before any frame has run.
  BaseShelf::SetCurrentDragState(DragState::VERTICAL);
  shelf.ToggleOpen(false, false);
  EXPECT_EQ(BaseShelf::GetCurrentDragState(), DragState::NONE);
  EXPECT_TRUE(sounds.empty());
  EXPECT_TRUE(answers.empty());
  Frames(20, 0.02);
  EXPECT_FLOAT_EQ(DockMinX(), -1.0f);
  // The silent close left the "close" callback waiting; this manual close is the first to run it.
  shelf.ToggleOpen(true, false);
  shelf.ToggleOpen(false, true);
  EXPECT_EQ(answers, std::vector<std::string>{"close"});
  EXPECT_EQ(sounds.back(), "Editor_Shelf_Close");
}

TEST_F(ShelfDockTest, ToggleAgainWithinTheSlideReversesFromWhereThePanelIs) {
  ClickShelf& shelf = DockingShelf();
  shelf.ToggleOpen(true, true);
  Frames(6, 0.02);  // 0.1 s of the 0.2 s slide: about half way
  const float halfWay = DockMinX();
  // Wide bounds: the panel only has to be clearly under way, not at an exact point of its curve.
  EXPECT_GT(halfWay, -0.9f);
  EXPECT_LT(halfWay, -0.1f);
  shelf.ToggleOpen(false, true);
  Frame(0.02);
  // One frame after the reversal the panel may be at or left of the noted place but not yet at -1,
  // which rules out a jump to either end.
  EXPECT_LE(DockMinX(), halfWay);
  EXPECT_GT(DockMinX(), -1.0f);
  Frames(15, 0.02);
  EXPECT_FLOAT_EQ(DockMinX(), -1.0f);
}

TEST_F(ShelfDockTest, TheDockButtonTogglesAndCarriesTheMarkOnlyWhileClosed) {
  ClickShelf& shelf = DockingShelf();
  // The rule is set while the shelf is closed, so the mark goes to the dock button; opening the
  // shelf takes it off again.
  shelf.SetIndication(Shelf::Indication(true, true, "", Shelf::tagAll, 1));
  EXPECT_TRUE(button->GetHighlightIndicate());
  // The first pair of parentheses fetches the button's delegate, the second runs it, as a click
  // would.
  button->OnClick()();
  EXPECT_TRUE(shelf.IsOpenShelf());
  EXPECT_FALSE(button->GetHighlightIndicate());
}

TEST_F(ShelfFixture, OpeningAShelfWithoutADockPanelChangesNothingButTheScrollView) {
  ClickShelf& shelf = MakeShelf();
  BaseShelf::OnOpeningCallback() = [this] { answers.push_back("open"); };
  // With no docking part set there is nothing to open, so even a manual call leaves the state, the
  // callbacks and the sounds untouched.
  shelf.ToggleOpen(true, true);
  EXPECT_FALSE(shelf.IsOpenShelf());
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(sounds.empty());
}

// --- Marks ---

class FixedResource final : public Shelf::ResourceView {
public:
  // One name serves as both name and display name; the tag is a bit mask that the rules test
  // against.
  FixedResource(std::string resourceName, std::int32_t resourceTag, int priority = 0)
      : name(std::move(resourceName)), tag(resourceTag), prio(priority) {}
  const std::string& GetName() const override { return name; }
  const std::string& GetDisplayName() const override { return name; }
  std::int32_t GetTag() const override { return tag; }
  int SortPrioIndex() const override { return prio; }

  std::string name;
  std::int32_t tag;
  int prio;
};

class ShelfMarksTest : public ShelfFixture {
protected:
  static std::shared_ptr<const Shelf::ResourceView> Res(std::string name, std::int32_t tag = 1) {
    return std::make_shared<FixedResource>(std::move(name), tag);
  }
  // One digit per displayed card, in display order, so a whole result can be compared as a string
  // such as "0100".
  static std::string Marks(const BaseShelf& shelf) {
    std::string pattern;
    for (const Item& item : shelf.DisplayingContents()) {
      pattern += item->GetButton()->GetHighlightIndicate() ? "1" : "0";
    }
    return pattern;
  }
};

TEST_F(ShelfMarksTest, AtMostMaxNrIndicationsOfTheMatchingCardsAreMarkedTheFirstInOrder) {
  ClickShelf& shelf = MakeShelf();
  shelf.SetResources({Res("Tree"), Res("Rock"), Res("Rock"), Res("Bush")}, "Resources");
  StartUpAll(*shelfObject);
  Wait(0.5);
  // No rule has been set yet, so nothing is marked.
  EXPECT_EQ(shelf.UpdateIndication(), 0);
  // Marks switched off only after a few frames of the last change (the
  // element's own rule), so each step waits.
  const auto rule = [&](Shelf::Indication indication) {
    Frames(4);
    shelf.SetIndication(indication);
    return Marks(shelf);
  };
  // Two cards are called Rock, but the limit is 1, so only the first is marked.
  EXPECT_EQ(rule(Shelf::Indication(true, false, "Rock", Shelf::tagAll, 1)), "0100");
  // An empty name matches every card; the limit of 3 leaves the fourth unmarked.
  EXPECT_EQ(rule(Shelf::Indication(true, false, "", Shelf::tagAll, 3)), "1110");
  // Names are compared with case, so "rock" finds neither Rock.
  EXPECT_EQ(rule(Shelf::Indication(true, false, "rock", Shelf::tagAll, 3)), "0000");
  EXPECT_EQ(rule(Shelf::Indication(true, false, "Bush", 2, 3)), "0000");  // Bush lacks the tag bit 2
  EXPECT_EQ(rule(Shelf::Indication(true, false, "Bush", 1, 3)), "0001");
  EXPECT_EQ(rule(Shelf::Indication()), "0000");
}

TEST_F(ShelfMarksTest, AClearRuleOnAShelfWhoseRuleWasClearWalksNothing) {
  ClickShelf& shelf = MakeShelf();
  shelf.SetResources({Res("Tree")}, "");
  StartUpAll(*shelfObject);
  Wait(0.5);
  // A mark set by hand stays, since no walk switches it off.
  shelf.DisplayingContents().front()->GetButton()->SetHightlightIndicate(true, true);
  // Replaces a clear rule with a clear rule, the one case in which the cards aren't visited.
  shelf.SetIndication(Shelf::Indication());
  EXPECT_EQ(Marks(shelf), "1");
}

TEST_F(ShelfMarksTest, AnEmptyListShowsTheEmptyTextAndMarksNothing) {
  Platform::UI::Label* empty = nullptr;
  ClickShelf& shelf = MakeShelf([&empty, this](ClickShelf& made) {
    empty = &Platform::UI::Controls::CreateLabel(*shelfObject, "Empty", "");
    made.emptyDisplayText = empty;
    made.emptyDisplayMessage = "Nothing here yet";
  });
  shelf.SetBaseContents(std::vector<Item>{}, "");
  Frames(2);
  EXPECT_TRUE(empty->GetSceneObject().ActiveSelf());
  EXPECT_EQ(empty->Text(), "Nothing here yet");
  shelf.SetIndication(Shelf::Indication(true, false, "", Shelf::tagAll, 5));
  EXPECT_EQ(shelf.UpdateIndication(), 0);
  // A list with content hides the text at once, without waiting for a frame.
  shelf.SetResources({Res("Tree")}, "");
  EXPECT_FALSE(empty->GetSceneObject().ActiveSelf());
}

TEST_F(ShelfFixture, DisplayListenersHearTheNewListOneFrameLater) {
  ClickShelf& shelf = MakeShelf();
  std::vector<std::size_t> heard;
  shelf.RegisterOnDisplayContentsChanged([&heard](const Shelf::ContentList& list) { heard.push_back(list.size()); });
  Fill(shelf, Named(4));
  // Nothing is heard inside the call that fills the shelf. After two frames there is exactly one
  // entry, so the change is reported once.
  EXPECT_TRUE(heard.empty());
  Frames(2);
  EXPECT_EQ(heard, std::vector<std::size_t>{4});
}

}  // namespace
