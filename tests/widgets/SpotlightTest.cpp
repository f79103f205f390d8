// The spotlight's slide-in and what taps it lets through, and the mask
// manager's lifting of elements: one state per element, an exact restore on
// Clear, the overlay that the first released click fades in, and the
// missing-rectangle error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Canvas.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/input/UIEventListener.h"
#include "widgets/OverlaysInstall.h"
#include "widgets/support/OverlayFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using Platform::UI::Vector2;

class SpotlightTest : public OverlayFixture {
protected:
  // The page is 800 by 600, so the highlighted button covers 300 to 500 across and 225 to 375 up,
  // which is 0.375 to 0.625 of the screen on both axes. "Below" ends at x = 120 and so lies wholly
  // under the left panel once the slide is over. Dispatch starts after the page and the spotlight
  // exist.
  void SetUp() override {
    OverlayFixture::SetUp();
    page = &MakeCanvas("Page");
    // A quarter of the screen wide and high, at mid-screen.
    highlighted = &MakeButton(*page, "Highlighted", {300, 225}, {200, 150});
    below = &MakeButton(*page, "Below", {20, 250}, {100, 100});
    spotlight = &Make<MaskIndicationInterface>(OverlayTemplates::maskIndication);
    StartDispatch();
  }

  Caller* page = nullptr;
  Listener* highlighted = nullptr;
  Listener* below = nullptr;
  MaskIndicationInterface* spotlight = nullptr;
};

TEST_F(SpotlightTest, ThePanelsSlideToTheRectangleEdgesInAboutTheLerpTime) {
  spotlight->Set(Platform::UI::RectTransform::Of(highlighted->GetSceneObject()), true);
  EXPECT_TRUE(spotlight->raycastBlocker->GetSceneObject().ActiveSelf());
  Run(0.1);
  // After 0.1 s the left panel must still be on its way to 0.375, which rules out a jump straight
  // to the end.
  EXPECT_LT(spotlight->leftMask->AnchorMax().x, 0.3f);
  Run(0.5);
  EXPECT_FALSE(spotlight->raycastBlocker->GetSceneObject().ActiveSelf());
  EXPECT_NEAR(spotlight->leftMask->AnchorMax().x, 0.375f, 0.01f);
  EXPECT_NEAR(spotlight->rightMask->AnchorMin().x, 0.625f, 0.01f);
  EXPECT_NEAR(spotlight->botMask->AnchorMax().y, 0.375f, 0.01f);
  EXPECT_NEAR(spotlight->topMask->AnchorMin().y, 0.625f, 0.01f);
  // The lower and upper panels reach only from the left panel's edge to the right panel's edge.
  // They must match exactly during the slide's last step, or a gap or an overlap would show at the
  // corners of the hole.
  for (const RectTransform* panel : {spotlight->botMask, spotlight->topMask}) {
    EXPECT_FLOAT_EQ(panel->AnchorMin().x, spotlight->leftMask->AnchorMax().x);
    EXPECT_FLOAT_EQ(panel->AnchorMax().x, spotlight->rightMask->AnchorMin().x);
  }
  // No final snap: the slide stopped where the last interpolation left it.
  const float left = spotlight->leftMask->AnchorMax().x;
  Run(0.5);
  // Compared for exact equality, so even a tiny further movement fails.
  EXPECT_EQ(spotlight->leftMask->AnchorMax().x, left);
}

TEST_F(SpotlightTest, WithBlockingOnlyTheHolePassesTapsAndWithoutEveryTapPasses) {
  struct Case {
    bool blockInput;
    // The events expected from a tap at (70, 300), the middle of "Below", where the left panel
    // lies on top of it. The next field is for a tap at (400, 300), the middle of the highlighted
    // button.
    std::vector<std::string> onPanel;
    std::vector<std::string> inHole;
  };
  const std::vector<Case> cases = {
      {true, {}, {"Highlighted:upConsistent", "Highlighted:click"}},
      {false, {"Below:upConsistent", "Below:click"}, {"Highlighted:upConsistent", "Highlighted:click"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blockInput);
    // The same spotlight is set again for the second case, so the second Set must also undo the
    // blocking that the first one put in place.
    spotlight->Set(Platform::UI::RectTransform::Of(highlighted->GetSceneObject()), c.blockInput);
    if (c.blockInput) {
      // During the slide the blocker takes every tap.
      Tap({400, 300});
      EXPECT_TRUE(Take().empty());
    }
    // Longer than the slide, so the blocker is gone before the taps that count. Take then empties
    // the record, so each comparison sees one tap only.
    Run(0.7);
    Take();
    Tap({70, 300});
    EXPECT_EQ(Take(), c.onPanel);
    Run(0.5);
    Tap({400, 300});
    EXPECT_EQ(Take(), c.inHole);
    Run(0.5);
  }
}

class MaskManagerTest : public OverlayFixture {
protected:
  // The managers are made after the page, and dispatch starts last, when both are there to receive
  // taps.
  void SetUp() override {
    OverlayFixture::SetUp();
    page = &MakeCanvas("Page", 10);
    MakeManagers();
    StartDispatch();
  }

  // Reads the overlay's colour directly. Visible is a separate flag, and the tests below show the
  // two differing.
  float OverlayAlpha() const { return maskManager->visualInterface->GetColor().a; }

  Caller* page = nullptr;
};

TEST_F(MaskManagerTest, AddingTwiceKeepsOneStateAndTheOrderIsReappliedEveryFrame) {
  Listener& button = MakeButton(*page, "Button", {100, 100}, {80, 40});
  RectTransform& rect = RectTransform::Of(button.GetSceneObject());
  MaskManager::Add(&rect, true, 2);
  MaskManager::Add(&rect, true, 2);
  ASSERT_EQ(maskManager->MaskStates().size(), 1u);
  auto* canvas = button.GetSceneObject().GetComponent<Platform::UI::Canvas>();
  ASSERT_NE(canvas, nullptr);
  // The order is the base 995, plus 1, plus the 2 passed to Add, which makes 998. A second Add for
  // the same rectangle must not raise it further.
  EXPECT_EQ(canvas->SortingOrder(), 995 + 1 + 2);
  // Stands for other code changing the order meanwhile. The next update has to put 998 back.
  canvas->SetSortingOrder(3);
  maskManager->OnUpdate();
  EXPECT_EQ(canvas->SortingOrder(), 998);
  EXPECT_TRUE(maskManager->collisionButton->GetSceneObject().ActiveSelf());
}

TEST_F(MaskManagerTest, ClearGivesBackCanvasesAndListenersExactly) {
  // One element with a canvas of its own, one without, whose listener
  // (and its child's) belong to the page's caller.
  Listener& owned = MakeButton(*page, "Owned", {100, 100}, {80, 40});
  auto& ownCanvas = owned.GetSceneObject().AddComponent<Platform::UI::Canvas>();
  // The order 7 without override differs from what lifting sets, so the checks after Clear can
  // tell a real restore from values left behind.
  ownCanvas.SetSortingOrder(7);
  ownCanvas.SetOverrideSorting(false);
  Listener& plain = MakeButton(*page, "Plain", {300, 100}, {80, 40});
  SceneObject& child = MakeImage(plain.GetSceneObject(), "Child", {0, 0}, {20, 20});
  Listener& childListener = Listener::AssignUIEventListener(child, *page);
  ASSERT_EQ(plain.GetCanvasEventCaller(), page);

  // Lifting turns override on and replaces the order of the canvas that is there: 995 + 1 + 0 =
  // 996. The second element has no canvas, so it is given one, with an event caller of its own.
  MaskManager::Add(&RectTransform::Of(owned.GetSceneObject()), false, 0);
  MaskManager::Add(&RectTransform::Of(plain.GetSceneObject()), false, 1);
  EXPECT_TRUE(ownCanvas.OverrideSorting());
  EXPECT_EQ(ownCanvas.OwnSortingOrder(), 996);
  // The listener and its child's must both move to the added caller. Otherwise their events would
  // still go through the page, which now lies beneath the mask.
  CanvasEventCaller* added = plain.GetSceneObject().GetComponent<CanvasEventCaller>();
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(plain.GetCanvasEventCaller(), added);
  EXPECT_EQ(childListener.GetCanvasEventCaller(), added);
  // A tap on the lifted element reaches it through its own canvas.
  Tap({340, 120});
  EXPECT_EQ(Take(), (std::vector<std::string>{"Plain:upConsistent", "Plain:click"}));

  MaskManager::Clear(false);
  Frames(1);
  EXPECT_TRUE(maskManager->MaskStates().empty());
  // What the element owned gets its old values back, while what was added for the lifting is
  // removed altogether and the listeners return to the page's caller.
  EXPECT_EQ(ownCanvas.OwnSortingOrder(), 7);
  EXPECT_FALSE(ownCanvas.OverrideSorting());
  EXPECT_EQ(plain.GetSceneObject().GetComponent<Platform::UI::Canvas>(), nullptr);
  EXPECT_EQ(plain.GetSceneObject().GetComponent<CanvasEventCaller>(), nullptr);
  EXPECT_EQ(plain.GetCanvasEventCaller(), page);
  EXPECT_EQ(childListener.GetCanvasEventCaller(), page);
  EXPECT_FALSE(maskManager->collisionButton->GetSceneObject().ActiveSelf());
  Run(0.5);
  // The same tap as before, at the middle of the button, now has to arrive through the page again.
  Tap({340, 120});
  EXPECT_EQ(Take(), (std::vector<std::string>{"Plain:upConsistent", "Plain:click"}));
}

TEST_F(MaskManagerTest, AddingNoRectangleLogsAndChangesNothing) {
  // A null rectangle is turned away before anything is stored or activated, so the button that
  // catches clicks stays hidden.
  MaskManager::Add(nullptr, true, 0);
  EXPECT_TRUE(maskManager->MaskStates().empty());
  EXPECT_FALSE(maskManager->collisionButton->GetSceneObject().ActiveSelf());
  EXPECT_NE(LogText().find("TambleEngine.GraphicalInterface.MaskManager: Tried masking null transform."),
            std::string::npos);
}

TEST_F(MaskManagerTest, AReleasedClickFadesTheOverlayInUnlessVisualsAreNotAllowed) {
  Listener& button = MakeButton(*page, "Button", {100, 100}, {80, 40});
  MaskManager::Add(&RectTransform::Of(button.GetSceneObject()), false, 0);
  MaskManager::SetAllowVisible(false);
  // The tap is far from the lifted button, which ends at (180, 140); a released click counts
  // wherever it lands. It sets Visible even while visuals are not allowed, and only the fade is
  // held back.
  Tap({600, 400});
  Run(0.5);
  EXPECT_TRUE(MaskManager::Visible());
  EXPECT_FLOAT_EQ(OverlayAlpha(), 0.0f);
  // No further click is needed: the flag is already set, so allowing visuals starts the fade.
  MaskManager::SetAllowVisible(true);
  Run(0.5);
  EXPECT_NEAR(OverlayAlpha(), MaskManager::visibleAlpha, 1e-3);

  // Clearing fades out and keeps Visible; the click-up hook is gone.
  MaskManager::Clear(false);
  Run(0.5);
  EXPECT_NEAR(OverlayAlpha(), 0.0f, 1e-3);
  EXPECT_TRUE(MaskManager::Visible());
  // The argument decides about the flag: false leaves Visible as it was, true resets it. The tap
  // after this must not set it again.
  MaskManager::Clear(true);
  EXPECT_FALSE(MaskManager::Visible());
  Tap({600, 400});
  Run(0.5);
  EXPECT_FALSE(MaskManager::Visible());
}

TEST_F(MaskManagerTest, TheHookIsRegisteredOnceHoweverOftenTheMaskIsActivated) {
  Listener& button = MakeButton(*page, "Button", {100, 100}, {80, 40});
  // If each Add registered the hook anew, the one removal in Clear would leave two behind, and the
  // tap would make the mask visible again.
  for (int i = 0; i < 3; ++i) MaskManager::Add(&RectTransform::Of(button.GetSceneObject()), false, 0);
  MaskManager::Clear(true);
  // One removal took the only registration out.
  Tap({600, 400});
  Run(0.5);
  EXPECT_FALSE(MaskManager::Visible());
}

// What the page queue calls before every move reaches the overlays.
TEST_F(MaskManagerTest, ThePageMachinerysServicesClearTheMaskAndRemoveTheHintOverlays) {
  Listener& button = MakeButton(*page, "Button", {100, 100}, {80, 40});
  MaskManager::Add(&RectTransform::Of(button.GetSceneObject()), true, 0);
  // One overlay of each kind is made, so that the empty lists at the end prove a removal.
  Make<TouchIndicationInterface>(OverlayTemplates::touchIndication);
  Make<MaskIndicationInterface>(OverlayTemplates::maskIndication);
  Make<TooltipInterface>(OverlayTemplates::standardToolTip);
  Overlays::OverlayUIServices services;
  services.ClearMasks();
  EXPECT_TRUE(maskManager->MaskStates().empty());
  EXPECT_EQ(button.GetSceneObject().GetComponent<Platform::UI::Canvas>(), nullptr);
  // The lists are read straight after the call, so the overlays must leave them at once and not a
  // frame later.
  services.DestroyAllHelperObjects();
  EXPECT_TRUE(TouchIndicationInterface::ObjectList().empty());
  EXPECT_TRUE(MaskIndicationInterface::ObjectList().empty());
  EXPECT_TRUE(TooltipInterface::ObjectList().empty());
}

}  // namespace
