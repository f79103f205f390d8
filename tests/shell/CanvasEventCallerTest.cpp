// The canvas event dispatch with scripted touches: press, slide and release
// on buttons, the top listener, blocking canvases, locked frames, the
// safe-click rule, idle frames, release anywhere, one-shot callbacks, axis
// drags and drags handed to ancestors.
#include <gtest/gtest.h>

#include "shell/utility/Utility.h"

#include <string>
#include <vector>

#include "platform/ui/EventHandlers.h"
#include "shell/support/DispatchFixture.h"

namespace {

using namespace DispatchTest;
using Strings = std::vector<std::string>;

// Runs each scenario twice, with a mouse (false) and with a touch screen (true). The button covers
// x 200 to 600 and y 200 to 400 on an 800 by 600 screen, so (300, 300) is on it and (300, 100) is
// not.
class CanvasEventCallerTest : public DispatchFixture, public ::testing::WithParamInterface<bool> {
protected:
  void SetUp() override {
    touchScreen = GetParam();
    DispatchFixture::SetUp();
    page = &MakeCanvas("Page");
    button = &MakeButton(*page, "Button", {200, 200}, {400, 200});
    StartDispatch();
  }

  Caller* page = nullptr;
  Listener* button = nullptr;
};

// One gesture of three passes: press, slide and release, with the events expected over all three.
struct SlideCase {
  const char* name;
  Vector2 press;
  Vector2 slideTo;
  Strings events;  // without the per-frame states
};

// A release counts as a click when the press began on the button, the finger is still on it and
// the slide was short. On a width of 800, 24 units are 3% and still click, while 40 units are 5%
// and don't. upConsistent needs just a press that began on the button, so it comes even after
// sliding off.
TEST_P(CanvasEventCallerTest, PressSlideReleaseTable) {
  const std::vector<SlideCase> cases = {
      {"tap", {300, 300}, {300, 300}, {"Button:upConsistent", "Button:click"}},
      {"slide 3% of the width", {300, 300}, {324, 300}, {"Button:upConsistent", "Button:click"}},
      {"slide 5% of the width", {300, 300}, {340, 300}, {"Button:upConsistent"}},
      {"slide off the button", {300, 300}, {300, 100}, {"Button:upConsistent"}},
      {"slide onto the button", {300, 100}, {300, 300}, {}},
      {"press elsewhere", {100, 100}, {100, 100}, {}},
  };
  for (const SlideCase& c : cases) {
    Press(c.press);
    Frame();
    Move(c.slideTo);
    Frame();
    Release();
    Frame();
    EXPECT_EQ(Take(), c.events) << c.name;
    Frame(1.0);  // apart from the next case, and safe click skips it
    Frame();
    log->clear();
  }
}

TEST_P(CanvasEventCallerTest, SlidingOntoAButtonIsInsideAndOnButNeverAPress) {
  Press({300, 100});
  Frame();
  // Take(true) keeps the per-frame states that Take() leaves out. Both empty the log, so the next
  // comparison holds new events only.
  EXPECT_EQ(Take(true), (Strings{"Button:outside", "Button:off"}));
  Move({300, 300});
  Frame();
  EXPECT_EQ(Take(true), (Strings{"Button:enter", "Button:inside", "Button:on"}));
  // This flag separates a finger that slid on from one that went down here, and it is why the
  // release at the end brings neither upConsistent nor a click.
  EXPECT_FALSE(button->CurrentFrameInfo().isInitiallyPressedDown);
  Move({300, 100});
  Frame();
  // The drag that slid on goes on being reported while the finger is tracked.
  EXPECT_EQ(Take(true), (Strings{"Button:exit", "Button:outside", "Button:off", "Button:dragV"}));
  Release();
  Frame();
  EXPECT_EQ(Take(), Strings{});
}

TEST_P(CanvasEventCallerTest, TheListenerWithTheHighestChildSortOrderTakesTheClick) {
  // Both cover the same square, so the sort order alone decides: Back has 2 against 0 and wins in
  // spite of its name.
  Listener& front = MakeButton(*page, "Front", {250, 250}, {100, 100});
  Listener& back = MakeButton(*page, "Back", {250, 250}, {100, 100});
  front.SetChildSortOrder(0);
  back.SetChildSortOrder(2);
  Press({300, 300});
  Frame();
  Release();
  Frame();
  const Strings events = Take();
  // Looks for just the two clicks in question, so further events in the log don't matter.
  EXPECT_NE(std::find(events.begin(), events.end(), "Back:click"), events.end());
  EXPECT_EQ(std::find(events.begin(), events.end(), "Front:click"), events.end());
}

TEST_P(CanvasEventCallerTest, ABlockingPopUpInvalidatesTheListenersBelowIt) {
  Caller& popup = MakeCanvas("PopUp", 10);
  popup.SetBlockRaycast(true);
  MakeImage(popup.GetSceneObject(), "Panel", {0, 0}, {800, 600});
  // Hidden at first so that the press can begin on the button; the pop-up then appears while the
  // finger is still down.
  popup.GetSceneObject().SetActive(false);
  Press({300, 300});
  Frame();
  log->clear();
  popup.GetSceneObject().SetActive(true);
  Frame();
  // The press is closed with upConsistent but no click. A blocked listener reports outside without
  // the off that follows it when the finger is merely elsewhere.
  EXPECT_EQ(Take(true), (Strings{"Button:upConsistent", "Button:exit", "Button:outside"}));
  Release();
  Frame();
  EXPECT_EQ(Take(), Strings{});  // no click for the press the pop-up cut off
}

TEST_P(CanvasEventCallerTest, APopUpAwayFromTheFingerBlocksNothing) {
  Caller& popup = MakeCanvas("PopUp", 10);
  popup.SetBlockRaycast(true);
  // The panel covers x 0 to 100 and y 500 to 600, away from the finger at (300, 300). A blocking
  // canvas blocks only where it is hit, even though it lies above the page.
  MakeImage(popup.GetSceneObject(), "Panel", {0, 500}, {100, 100});
  Press({300, 300});
  Frame();
  Release();
  Frame();
  EXPECT_EQ(Take(), (Strings{"Button:upConsistent", "Button:click"}));
}

TEST_P(CanvasEventCallerTest, TheFrameOfAPageMoveDispatchesNothing) {
  Press({300, 300});
  // Set before the frame, a value of 2 silences that frame alone. The pass after it already
  // reports the finger.
  Caller::SetLockedFrames(2);
  Frame();
  EXPECT_EQ(Take(true), Strings{});
  Frame();
  EXPECT_EQ(Take(true), (Strings{"Button:enter", "Button:inside", "Button:on"}));
}

TEST_P(CanvasEventCallerTest, AGapOverSafeClickTimeDropsOneFrameUnlessSafeClickIsOff) {
  Frame();
  Press({300, 300});
  // The gap of 0.35 s is over the safe-click limit, so this pass is dropped and the press with it.
  Frame(0.35);
  EXPECT_EQ(Take(true), Strings{});
  Release();
  Frame();
  EXPECT_EQ(Take(), Strings{});  // the press was never seen by the dispatch

  // With the rule off, the same gap lets the pass run and the button sees the press.
  Caller::SetSafeClickActive(false);
  Press({300, 300});
  Frame(0.35);
  EXPECT_EQ(Take(true), (Strings{"Button:enter", "Button:inside", "Button:on"}));
}

TEST_P(CanvasEventCallerTest, OnlyTheFrameAfterTheLastReleaseStillRunsAPass) {
  Press({100, 100});
  Frame();
  Release();
  // Removes what the press frame logged, so that the events below belong to the release frame.
  log->clear();
  Frame();
  EXPECT_EQ(Take(true), (Strings{"Button:outside", "Button:off"}));
  // With no finger down and none just lifted, the passes stop and even the outside and off states
  // are no longer reported.
  Frame();
  Frame();
  EXPECT_EQ(Take(true), Strings{});
}

TEST_P(CanvasEventCallerTest, IdleFramesSetInFrameFSilenceFramesFAndFPlusOne) {
  Press({300, 300});
  // Sets the count before frame F takes its input, so F itself is the first of the two silent
  // frames.
  driver->beforeSnapshot = [this] { button->SetIdleFrames(2); };
  Frame();  // F
  EXPECT_EQ(Take(true), Strings{"Button:outside"});  // invalid: no press begins
  Frame();  // F + 1
  EXPECT_EQ(Take(true), Strings{"Button:outside"});
  Frame();  // F + 2: valid again, but the finger is not new there
  EXPECT_EQ(Take(true), (Strings{"Button:enter", "Button:inside", "Button:on"}));
  // The finger went down while the listener was idle, so it never counted as pressed and this
  // release stays without events.
  Release();
  Frame();
  EXPECT_EQ(Take(), Strings{});
}

TEST_P(CanvasEventCallerTest, IdleFramesEndAPressUnderWayWithoutAClick) {
  Press({300, 300});
  Frame();
  log->clear();
  // Going idle in the middle of a press closes it at once with upConsistent. The later release and
  // the frame after the idle time must not add a click.
  driver->beforeSnapshot = [this] { button->SetIdleFrames(2); };
  Frame();
  EXPECT_EQ(Take(), Strings{"Button:upConsistent"});
  Release();
  Frame();
  Frame();
  EXPECT_EQ(Take(), Strings{});
}

TEST_P(CanvasEventCallerTest, AReleaseAnywhereReachesListenersThatWereNeverTouched) {
  int anywhere = 0;
  int next = 0;
  button->SetPointerUpAnywhere([&anywhere] { ++anywhere; });
  button->SetPointerUpAnywhereNext([&next] { ++next; });
  for (int i = 0; i < 2; ++i) {
    // The press is off the button, which shows that these callbacks need no touch on their
    // listener.
    Press({100, 100});
    Frame();
    // Still the count of earlier rounds: the press itself doesn't trigger the callback, only the
    // release does.
    EXPECT_EQ(anywhere, i);
    Release();
    Frame();
  }
  EXPECT_EQ(anywhere, 2);
  EXPECT_EQ(next, 1);
}

TEST_P(CanvasEventCallerTest, TheNextPointerUpRunsOnceAndOnlyTheLastOneSet) {
  int first = 0;
  int second = 0;
  button->SetPointerUpNext([&first] { ++first; });
  // Replaces the first action instead of queuing behind it. The one that is left runs for the
  // first release alone, while the normal click goes on for both.
  button->SetPointerUpNext([&second] { ++second; });
  for (int i = 0; i < 2; ++i) {
    Press({300, 300});
    Frame();
    Release();
    Frame();
  }
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(std::count(log->begin(), log->end(), "Button:click"), 2);
}

TEST_P(CanvasEventCallerTest, AHorizontalDragBeginsOnTheFrameAfterTheThresholdAndEndsOnRelease) {
  Press({300, 300});
  Frame();
  Move({340, 300});
  Frame();  // past the threshold: the checkers begin
  EXPECT_EQ(Take(), Strings{});
  Move({360, 300});
  // The begin event and the first drag step come in the same pass, one frame after the threshold
  // was crossed.
  Frame();
  EXPECT_EQ(Take(), (Strings{"Button:beginH", "Button:dragH"}));
  Release();
  Frame();
  // No click, because 60 units are 7.5% of the width. The up event comes before the end of the
  // drag.
  EXPECT_EQ(Take(), (Strings{"Button:upConsistent", "Button:endH"}));
}

TEST_P(CanvasEventCallerTest, IsOverUIFollowsTheHits) {
  // Read during the pass, as the callbacks see it.
  bool over = true;
  // Both flags start with the opposite of what is expected, so the test fails if the callback
  // never runs.
  bool wasOver = false;
  button->SetPointerOutside([&] {
    over = Caller::IsOverUI();
    wasOver = Caller::WasOverUILastFrame();
  });
  Press({300, 300});
  Frame();
  EXPECT_TRUE(Caller::IsOverUI());
  Move({50, 50});
  Frame();
  // Within the pass that moves the finger off, IsOverUI already gives the new answer while
  // WasOverUILastFrame still gives the one from the frame before.
  EXPECT_FALSE(over);
  EXPECT_TRUE(wasOver);
  EXPECT_FALSE(Caller::IsOverUI());
}

TEST_P(CanvasEventCallerTest, ADestroyedListenerLeavesTheDispatch) {
  // Takes effect within the call, so the static list must be empty before another pass could reach
  // the dead listener.
  Platform::Engine::World::DestroyImmediate(&button->GetSceneObject());
  EXPECT_TRUE(Listener::AllListenerList().empty());
  Press({300, 300});
  Frame();
  Release();
  Frame();
  EXPECT_EQ(Take(true), Strings{});
}

// Also covers the TEST_P that follows it, because the parameters are applied when the program
// starts and not where this line stands.
INSTANTIATE_TEST_SUITE_P(MouseAndTouch, CanvasEventCallerTest, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "Touch" : "Mouse"; });

TEST_P(CanvasEventCallerTest, ListenersOfHigherCanvasesAreServedFirst) {
  // Created after the page but with a higher order, so its badge must come first; the canvas with
  // -5 comes last. The press at (400, 100) misses all three buttons, so each reports just its
  // outside and off states.
  Caller& overlay = MakeCanvas("Overlay", 5);
  MakeButton(overlay, "Badge", {700, 500}, {50, 50});
  Caller& under = MakeCanvas("Under", -5);
  MakeButton(under, "Backdrop", {0, 0}, {50, 50});
  Press({400, 100});
  Frame();
  EXPECT_EQ(Take(true), (Strings{"Badge:outside", "Badge:off", "Button:outside", "Button:off", "Backdrop:outside",
                                 "Backdrop:off"}));
}

// Not parameterised, because two fingers at once need a touch screen. The test calls StartDispatch
// itself, after adding its own canvas.
class TouchOnlyDispatchTest : public DispatchFixture {
protected:
  void SetUp() override {
    touchScreen = true;
    DispatchFixture::SetUp();
    page = &MakeCanvas("Page");
    button = &MakeButton(*page, "Button", {200, 200}, {400, 200});
  }

  Caller* page = nullptr;
  Listener* button = nullptr;
};

TEST_F(TouchOnlyDispatchTest, ABlockingCallerWithoutListenersLooksAtTheFirstTouchOnly) {
  Caller& blocker = MakeCanvas("Blocker", 10);
  blocker.SetBlockRaycast(true);
  MakeImage(blocker.GetSceneObject(), "Panel", {0, 0}, {100, 100});
  StartDispatch();
  Platform::UI::ScriptedInput::BeginTouch(0, {300, 300});
  // The second finger is on the blocker's panel, but the first is on the button, so the page keeps
  // its input.
  Platform::UI::ScriptedInput::BeginTouch(1, {50, 50});
  Frame();
  EXPECT_EQ(Take(true), (Strings{"Button:enter", "Button:inside", "Button:on"}));  // not blocked
  Platform::UI::ScriptedInput::EndTouch(0);
  Platform::UI::ScriptedInput::EndTouch(1);
  Frame();
  log->clear();
  // The same two points with the fingers swapped: now the first is on the panel, and the button is
  // blocked even though the second finger rests on it.
  Platform::UI::ScriptedInput::BeginTouch(0, {50, 50});
  Platform::UI::ScriptedInput::BeginTouch(1, {300, 300});
  Frame();
  EXPECT_EQ(Take(true), Strings{"Button:outside"});  // the first touch is on the blocker: invalid
}

// A scroll view behind a button: drag steps reach it before the button's own.
class ScrollArea final : public Platform::Engine::Component, public Platform::UI::IDragHandler {
public:
  explicit ScrollArea(std::shared_ptr<Log> initialLog) : log(std::move(initialLog)) {}
  void OnDrag(Platform::UI::PointerEventData&) override { log->push_back(GetSceneObject().Name() + ":scroll"); }

private:
  std::shared_ptr<Log> log;
};

class DragForwardingTest : public DispatchFixture {};

TEST_F(DragForwardingTest, DragStepsGoToTheAncestorsFirstAndEachHearsThemOnce) {
  Caller& canvas = MakeCanvas("Canvas");
  SceneObject& view = MakeImage(canvas.GetSceneObject(), "View", {0, 0}, {800, 600});
  view.AddComponent<ScrollArea>(log);
  SceneObject& content = MakeImage(view, "Content", {0, 0}, {800, 600});
  Listener& contentListener = Listener::AssignUIEventListener(content);
  contentListener.SetDrag([this] { log->push_back("Content:drag"); });
  SceneObject& item = MakeImage(content, "Item", {100, 100}, {100, 100});
  Listener& itemListener = Listener::AssignUIEventListener(item);
  itemListener.SetDrag([this] { log->push_back("Item:drag"); });
  StartDispatch();

  Platform::UI::PointerEventData data;
  // The event goes to the scroll view and the content listener before the item's own callback.
  // Both of them lie above the item, so a step passed on twice would show up as a repeated
  // View:scroll.
  itemListener.OnDrag(&data);
  EXPECT_EQ(*log, (Strings{"View:scroll", "Content:drag", "Item:drag"}));
  log->clear();
  itemListener.OnDrag(nullptr);  // no event record: the ancestors are not asked
  EXPECT_EQ(*log, Strings{"Item:drag"});
}

class RegistrationTest : public DispatchFixture {};

TEST_F(RegistrationTest, TheUtilitysAssignGivesTheObjectsOneListenerAndMovesItToAGivenCaller) {
  Caller& first = MakeCanvas("First");
  Caller& second = MakeCanvas("Second");
  SceneObject& object = MakeImage(first.GetSceneObject(), "Item", {0, 0}, {10, 10});
  StartDispatch();
  Listener& listener = TambleEngine::GraphicalInterface::Utility::AssignUIEventListener(object);
  // A second call returns the listener already there. Without a given caller it belongs to the
  // canvas above the object, here First.
  EXPECT_EQ(&TambleEngine::GraphicalInterface::Utility::AssignUIEventListener(object), &listener);
  EXPECT_EQ(listener.GetCanvasEventCaller(), &first);
  TambleEngine::GraphicalInterface::Utility::AssignUIEventListener(object, second);
  EXPECT_EQ(listener.GetCanvasEventCaller(), &second);
}

TEST_F(RegistrationTest, AListenerWithoutACallerLogsAndStaysUnregistered) {
  // Has no canvas above it, so no caller can be found. A listener is returned all the same, which
  // means users have to expect a null caller.
  SceneObject& loose = *SceneObject::Create("Loose");
  StartDispatch();
  Listener& listener = Listener::AssignUIEventListener(loose);
  EXPECT_EQ(listener.GetCanvasEventCaller(), nullptr);
  EXPECT_NE(LogText().find("UIEventListener: Couldn't find corresponding canvas event caller."), std::string::npos);
}

TEST_F(RegistrationTest, MovingARegisteredListenerNeedsRunTimeMovesAllowed) {
  Caller& first = MakeCanvas("First");
  Caller& second = MakeCanvas("Second");
  SceneObject& object = MakeImage(first.GetSceneObject(), "Item", {0, 0}, {10, 10});
  StartDispatch();
  Listener& listener = Listener::AssignUIEventListener(object);
  EXPECT_EQ(listener.GetCanvasEventCaller(), &first);
  // The false refuses moves at run time: the listener stays with First and the attempt is logged.
  second.AddListener(listener, false);
  EXPECT_EQ(listener.GetCanvasEventCaller(), &first);
  EXPECT_NE(LogText().find("Tried adding listener in runtime, but it wasn't allowed."), std::string::npos);
  Listener::AssignUIEventListener(object, second);
  EXPECT_EQ(listener.GetCanvasEventCaller(), &second);
  // A move takes the listener out of the old caller's list as well as adding it to the new one, so
  // it is never held by both.
  EXPECT_TRUE(first.OwnedListenerList().empty());
  EXPECT_EQ(second.OwnedListenerList().size(), 1u);
}

TEST_F(RegistrationTest, NegativeIdleFramesMeanNone) {
  SceneObject& object = *SceneObject::Create("Item");
  Listener& listener = object.AddComponent<Listener>();
  // Clamped to 0 when set, so readers of the count needn't handle negative values.
  listener.SetIdleFrames(-5);
  EXPECT_EQ(listener.IdleFrames(), 0);
  listener.SetIdleFrames(3);
  EXPECT_EQ(listener.IdleFrames(), 3);
}

}  // namespace
