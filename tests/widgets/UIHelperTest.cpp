// The UI helper: placing hints at the screen's edges, making each overlay
// on its layer with a unique name, the one blocker, claimed releases and
// the removal of every overlay that a page move runs.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/support/ErrorLogCapture.h"
#include <cctype>

#include "platform/ui/Canvas.h"
#include "shell/pages/SortingOrderUIManager.h"
#include "widgets/OverlaysInstall.h"
#include "widgets/support/HelperFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using Platform::UI::Vector2;

// Test fixture whose helpers read an overlay's layer and number from its scene object, and build
// the controls that the release tests claim and tap.
class UIHelperTest : public HelperFixture {
protected:
  static int SortOrderOf(const BaseInterface& overlay) {
    // Reads the canvas on the overlay's own scene object, so the overlay must carry one there: the
    // component pointer is used without a check.
    return overlay.GetSceneObject().GetComponent<Platform::UI::Canvas>()->SortingOrder();
  }
  // The number that ends the name.
  static int NameNumber(const BaseInterface& overlay) {
    // Walks back from the end over the digits: "Next6" stops at index 4 and gives 6. A name with
    // no final digit gives -1, which can't equal the index of an overlay in a list. The cast to
    // unsigned char is needed because isdigit is undefined for negative char values.
    const std::string& name = overlay.GetSceneObject().Name();
    std::size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) --digits;
    return digits == name.size() ? -1 : std::stoi(name.substr(digits));
  }
  // Two controls side by side: one with a listener of its own, one without.
  std::pair<Listener&, SceneObject&> MakeControls() {
    // Both controls are 100 x 100. The tests tap 50 px in from each position on both axes: (150,
    // 150) for the owned one and (450, 150) for the bare one.
    Caller& canvas = MakeCanvas("Controls");
    Listener& owned = MakeButton(canvas, "Owned", {100.0f, 100.0f}, {100.0f, 100.0f});
    SceneObject& bare = MakeImage(canvas.GetSceneObject(), "Bare", {400.0f, 100.0f}, {100.0f, 100.0f});
    return {owned, bare};
  }
};

// The push is half the hint plus half a percent of the screen: 50 + 4 = 54 across and 20 + 3 = 23
// up or down. It is applied whole, not just by the overlap: at x = 790 the padded hint would end
// at 844, 44 px too far, yet it moves by 54. Each axis is judged alone, so a corner gets both
// pushes.
TEST_F(UIHelperTest, AHintNearAnEdgeIsPushedBackByHalfItsSizeAndHalfAPercentOfTheScreen) {
  Caller& canvas = MakeCanvas("Hints");
  struct Case {
    Vector2 at;
    Vector2 push;
  };
  // 100 x 40 on an 800 x 600 screen: 108 and 46 with the padding.
  const std::vector<Case> cases = {
      {{790.0f, 300.0f}, {-54.0f, 0.0f}},  // 10 px from the right edge
      {{400.0f, 300.0f}, {0.0f, 0.0f}},    // the middle
      {{20.0f, 590.0f}, {54.0f, -23.0f}},  // the top-left corner
      {{400.0f, 10.0f}, {0.0f, 23.0f}},
  };
  for (const Case& c : cases) {
    // A new rectangle for each case, so no anchor or offset carries over from the one before.
    RectTransform& rect = MakeRect(canvas, "Hint", {0.0f, 0.0f}, {100.0f, 40.0f});
    UIHelper::SnapRectTransformToScreen(rect, c.at);
    // The anchors hold the asked place as a share of the screen, 790 / 800 = 0.9875 for the first
    // case, while the push is kept apart in the anchored position.
    EXPECT_TRUE(Near(rect.AnchorMin(), {c.at.x / 800.0f, c.at.y / 600.0f})) << c.at.x << "," << c.at.y;
    EXPECT_EQ(rect.AnchorMin(), rect.AnchorMax());
    EXPECT_TRUE(Near(rect.AnchoredPosition(), c.push)) << c.at.x << "," << c.at.y;
  }
}

TEST_F(UIHelperTest, EveryOverlayIsOnItsLayerWithANameEndingInTheNextNumber) {
  // The fixture has already initialised the helper, so the reset is followed by a second Init. The
  // numbers then count from 0, which lets the loop compare them with the list index.
  UIHelper::ResetForTests();
  helper->Init();
  std::vector<BaseInterface*> made;
  made.push_back(UIHelper::CreateTouchIndication({400.0f, 300.0f}, 0.0f));
  made.push_back(UIHelper::CreateStandardToolTip({400.0f, 300.0f}));
  made.push_back(
      UIHelper::CreateTextBubble(Bubble::ScreenPlacement::BottomRight, false, Bubble::TextBubbleType::NORMAL));
  made.push_back(UIHelper::CreateMaskIndication());
  made.push_back(UIHelper::CreateContentScreen(UIHelper::ContentScreenType::GEASTURES, {}));
  made.push_back(UIHelper::GetBlockerInterface());
  // Steps below the helper's top sorting order, in the order of creation above. The content screen
  // and the blocker share the lowest layer, so a reordering of the calls must be matched here.
  const std::vector<int> layers = {0, 1, 2, 3, 4, 4};
  for (std::size_t i = 0; i < made.size(); ++i) {
    ASSERT_NE(made[i], nullptr) << i;
    EXPECT_EQ(SortOrderOf(*made[i]), SortingOrderUIManager::uiHelperSortOrder - layers[i]) << i;
    EXPECT_EQ(NameNumber(*made[i]), static_cast<int>(i)) << made[i]->GetSceneObject().Name();
    EXPECT_TRUE(made[i]->IsInit()) << i;
  }
  // One counter serves overlays of every kind: the six above took 0 to 5, so the next name asked
  // for gets 6.
  EXPECT_EQ(UIHelper::GetNextName("Next"), "Next6");
}

TEST_F(UIHelperTest, MissingTemplatesAndTypesAreReportedAndGiveNone) {
  FoundationTest::ErrorLogCapture errors;
  // Three different gaps: a placement missing altogether, a placement that lacks just one bubble
  // type, and a content screen type with no entry. The first two end in different messages.
  helper->textBubbleDict.erase(Bubble::ScreenPlacement::BottomRight);
  helper->textBubbleDict[Bubble::ScreenPlacement::BottomLeft].erase(Bubble::TextBubbleType::RESOURCE);
  helper->contentScreenDict.erase(UIHelper::ContentScreenType::GEOMETRYCONFIG);
  EXPECT_EQ(UIHelper::CreateTextBubble(Bubble::ScreenPlacement::BottomRight, true, Bubble::TextBubbleType::NORMAL),
            nullptr);
  EXPECT_EQ(UIHelper::CreateTextBubble(Bubble::ScreenPlacement::BottomLeft, true, Bubble::TextBubbleType::RESOURCE),
            nullptr);
  EXPECT_EQ(UIHelper::CreateContentScreen(UIHelper::ContentScreenType::GEOMETRYCONFIG, {}), nullptr);
  const std::string prefix = "TambleEngine.GraphicalInterface.UIHelper: ";
  // The whole list is compared, so an extra message or another order fails too.
  EXPECT_EQ(errors.errors,
            (std::vector<std::string>{
                prefix + "Null placement dictionary.",
                prefix + "Couldn't retrieve prefab, make sure it is assigned.",
                prefix + "Tried spawning TambleEngine.GraphicalInterface.ContentScreenBase, but gave invalid ID, make "
                         "sure the id exists along the prefabs.",
            }));
  EXPECT_TRUE(Bubble::ObjectList().empty());
}

TEST_F(UIHelperTest, TheBlockerIsMadeOnceAndSwitchedOffAtEveryCall) {
  ScreenBlockerInterface* first = UIHelper::GetBlockerInterface();
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->GetActiveState());
  // Switched on by hand, so that the second call has something to switch off.
  first->SetActive(true);
  Run(0.3);
  ScreenBlockerInterface* second = UIHelper::GetBlockerInterface();
  EXPECT_EQ(second, first);
  EXPECT_FALSE(second->GetActiveState());
}

TEST_F(UIHelperTest, AReleaseOnEitherClaimedObjectRunsTheActionOnceAndEndsBothClaims) {
  auto [owned, bare] = MakeControls();
  int runs = 0;
  // One action claimed on two objects. The bare one has no listener, so it is given a temporary
  // one, marked as such so that it can be told from the button's own when the claims end.
  UIHelper::OnClickNext({&owned.GetSceneObject(), &bare}, [&runs] { ++runs; });
  ASSERT_EQ(helper->OnNextClickObjects().size(), 2u);
  ASSERT_NE(bare.GetComponent<Listener>(), nullptr);
  EXPECT_TRUE(helper->OnNextClickObjects()[1].isTempListener);
  EXPECT_FALSE(helper->OnNextClickObjects()[0].isTempListener);

  Tap({450.0f, 150.0f});
  Frames(2);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(helper->OnNextClickObjects().empty());
  // The button's own listener stays but no longer waits for a release, while the temporary
  // listener on the other object is gone.
  EXPECT_FALSE(owned.PointerUpNext());
  EXPECT_EQ(bare.GetComponent<Listener>(), nullptr);
  // The object that was not tapped first must have lost its claim as well, or this tap would count
  // a second run.
  Tap({150.0f, 150.0f});
  EXPECT_EQ(runs, 1);
}

TEST_F(UIHelperTest, UnregisteringDropsEveryClaimWithoutRunningIt) {
  auto [owned, bare] = MakeControls();
  int runs = 0;
  // Two separate claims, each with its own entry, unlike the shared action of the test before.
  UIHelper::OnClickNext(owned.GetSceneObject(), [&runs] { ++runs; });
  UIHelper::OnClickNext(bare, [&runs] { ++runs; });
  Overlays::OverlayUIServices services;
  services.UnregisterOnNextClickList();
  Frames(2);
  EXPECT_TRUE(helper->OnNextClickObjects().empty());
  EXPECT_EQ(bare.GetComponent<Listener>(), nullptr);
  // The button is still there to be tapped, so a claim left on it would show up as a run.
  Tap({150.0f, 150.0f});
  EXPECT_EQ(runs, 0);
}

TEST_F(UIHelperTest, APageMoveAfterAPromptRemovesTheMaskAndHandButTheButtonKeepsItsAction) {
  Caller& canvas = MakeCanvas("Page");
  RectTransform& rect = MakeRect(canvas, "Play", {600.0f, 200.0f}, {160.0f, 80.0f});
  rect.GetSceneObject().AddComponent<NonDrawingGraphic>();
  auto& button = rect.GetSceneObject().AddComponent<ButtonInterface>();
  button.StartUp();
  button.Init();
  int clicked = 0;
  // A prompt makes one mask and one hand. The blocker exists afterwards too, but is switched off.
  UIHelper::PromptClick(button, [&clicked] { ++clicked; });
  EXPECT_EQ(MaskIndicationInterface::ObjectList().size(), 1u);
  EXPECT_EQ(TouchIndicationInterface::ObjectList().size(), 1u);
  ASSERT_NE(helper->InstantiatedScreenBlocker(), nullptr);
  EXPECT_FALSE(helper->InstantiatedScreenBlocker()->GetActiveState());
  Run(0.5);

  Overlays::OverlayUIServices services;
  services.DestroyAllHelperObjects();  // what every page move runs first
  Run(0.5);
  EXPECT_TRUE(MaskIndicationInterface::ObjectList().empty());
  EXPECT_TRUE(TouchIndicationInterface::ObjectList().empty());
  // The click action lives on the button and not on the overlays, so clearing them leaves it
  // waiting and the click below still runs it once.
  EXPECT_TRUE(button.OnNextClick());
  button.TriggerClickEvent();
  EXPECT_EQ(clicked, 1);
}

TEST_F(UIHelperTest, HighlightingPointsAHandAtTheRectangleWithASpotlightWhenAsked) {
  Caller& canvas = MakeCanvas("Page");
  RectTransform& rect = MakeRect(canvas, "Target", {200.0f, 400.0f}, {120.0f, 60.0f});
  UIHelper::HighlightObject(rect, {400.0f, 300.0f}, 30.0f, false);
  EXPECT_TRUE(MaskIndicationInterface::ObjectList().empty());
  ASSERT_EQ(TouchIndicationInterface::ObjectList().size(), 1u);
  UIHelper::HighlightObject(rect, {400.0f, 300.0f}, 0.0f, true);
  EXPECT_EQ(MaskIndicationInterface::ObjectList().size(), 1u);
  EXPECT_EQ(TouchIndicationInterface::ObjectList().size(), 2u);
  // The front of the list is the hand made first, so the 30 degrees come from the first call; the
  // second asked for 0.
  EXPECT_FLOAT_EQ(TouchIndicationInterface::ObjectList().front()->rootObj->LocalRotation(), 30.0f);
}

TEST_F(UIHelperTest, ASceneUnloadRemovesEveryOverlayAndTheBlocker) {
  // A handle turns false once its object is destroyed, which a plain pointer could not show.
  const Platform::Engine::Handle<ScreenBlockerInterface> blocker(UIHelper::GetBlockerInterface());
  UIHelper::CreateTouchIndication({400.0f, 300.0f}, 0.0f);
  UIHelper::CreateStandardToolTip({400.0f, 300.0f});
  Display({"greet"}, keeper);
  UIHelper::CreateContentScreen(UIHelper::ContentScreenType::GEOMETRYCONFIG, {});
  helper->OnSceneUnloaded();
  Run(1.0);
  EXPECT_TRUE(TouchIndicationInterface::ObjectList().empty());
  EXPECT_TRUE(TooltipInterface::ObjectList().empty());
  EXPECT_TRUE(Bubble::ObjectList().empty());
  EXPECT_TRUE(ContentScreenBase::ObjectList().empty());
  EXPECT_FALSE(blocker);
  // The world is searched besides the list, so a bubble that left its list but stayed in the scene
  // would be caught.
  EXPECT_TRUE(Platform::Engine::World::FindComponents<Bubble>(true).empty());
}

}  // namespace
