// Picking colours on the colour-sampling page through the real pointer
// dispatch: the press-and-zoom, the colour under the finger in the zoomed
// view, taps and long presses on the layer cards, the layer highlight's
// pulse, and drops that never lose a sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "foundation/BehaviourExtensions.h"

#include "photo/support/ColorSamplingFixture.h"
#include "platform/ui/ScriptedInput.h"
#include "widgets/TouchIndicationInterface.h"

namespace {

using namespace PhotoTest;
using namespace TambleEngine;
using Eyedropper = ColorSamplingNew::Eyedropper;
using Platform::UI::ScriptedInput;

// Drives the colour-sampling page with pointer presses at fixed points and checks what it picks,
// highlights and stores. SetUp leaves the test on an entered page with a default blueprint.
// Picking and dropping are two gestures: a press on the photo leaves the page holding a colour,
// and a press on a card then sends that colour to the layer. The held colour lives in the page
// between the two, so the order of the helper calls decides what a card press means.
class ColorSamplingPickTest : public ColorSamplingFixture {
protected:
  void SetUp() override {
    ColorSamplingFixture::SetUp();
    Enter(MakeBlueprint());
  }
  // The photo coordinate under an ST point of the display, as the display shows it now.
  Vector2 UnderFinger(Vector2 p) const {
    // UvRect is the part of the photo on show, so the point is scaled by its size and shifted by
    // its origin. With x = 2/3 and width = 1/3, a finger at 0.5 lies over 0.833 of the photo.
    const Platform::UI::Rect uv = page->tambleDisplay->UvRect();
    return {uv.x + uv.width * p.x, uv.y + uv.height * p.y};
  }
  // Picks the colour at the display's ST point with a short press.
  void Pick(Vector2 st) { PressPhoto(PhotoPoint(st)); }
  // This is a drop only while the page holds a colour, so a Pick has to come first; with nothing
  // held the same press and release is a plain tap that opens the layer's box.
  void DropOn(int layer) {
    Press(CardPoint(layer));
    Release(CardPoint(layer));
  }
};

// A zoom of 3 shows 1/3 of each axis, and the pivot shares out the hidden 2/3: pivot 1 puts all of
// it before the view, hence an origin of 2/3.
TEST_F(ColorSamplingPickTest, AZoomOfThreeAtTheTopRightCornerShowsTheTopRightThirdOfThePhoto) {
  page->SetDisplayZoom(3.0f, {1.0f, 1.0f});
  const Platform::UI::Rect uv = page->tambleDisplay->UvRect();
  EXPECT_NEAR(uv.x, 2.0f / 3.0f, 1e-5f);
  EXPECT_NEAR(uv.y, 2.0f / 3.0f, 1e-5f);
  EXPECT_NEAR(uv.width, 1.0f / 3.0f, 1e-5f);
  EXPECT_NEAR(uv.height, 1.0f / 3.0f, 1e-5f);
  // The work area grows with the view, so it keeps covering the same part of the photo.
  EXPECT_NEAR(page->tambleWorkAreaHolderRectTransform->AnchorMin().x, -2.0f, 1e-5f);
  // The anchors span -2 to 1, three times the parent's size, with the edge at the pivot staying at
  // 1.
  EXPECT_NEAR(page->tambleWorkAreaHolderRectTransform->AnchorMax().y, 1.0f, 1e-5f);
  page->ResetZoom();
  EXPECT_EQ(page->tambleDisplay->UvRect().width, 1.0f);
  EXPECT_EQ(page->CurrentZoom(), 1.0f);
}

TEST_F(ColorSamplingPickTest, TheZoomEasesToThreeInHalfASecondWithTheEighthPower) {
  // The clock's limit on a frame's length has to allow 0.25 s, or the two long frames below would
  // count for less than half the easing each.
  Platform::Engine::Clock::SetMaximumDeltaTime(0.25);
  BehaviourExtensions::SafeStartCoroutine(*page, page->SetDisplayZoomCO(3.0f, {0.5f, 0.5f}, 0.5f), false);
  EXPECT_EQ(page->CurrentZoom(), 1.0f);
  Frames(1, 0.25);
  // Halfway through, the eased progress is 0.5^8 = 1/256, and 1 + 2/256 = 1.0078125. The end value
  // is compared exactly, so the last step has to land on the target.
  EXPECT_NEAR(page->CurrentZoom(), 1.0078125f, 1e-4f);
  Frames(1, 0.25);
  EXPECT_EQ(page->CurrentZoom(), 3.0f);
}

TEST_F(ColorSamplingPickTest, AHeldPressZoomsAroundTheFirstPointAndTheReleasePicksInTheZoomedView) {
  // Just right of the border between the red and the blue half.
  ScriptedInput::PressMouse(PhotoPoint({0.51f, 0.5f}));
  Frames(40);
  EXPECT_EQ(page->CurrentZoom(), 3.0f);
  // The first touched point stays under the finger.
  const Vector2 kept = UnderFinger({0.51f, 0.5f});
  // Zooming by 3 around 0.51 puts the view's origin at 0.51 * 2/3 = 0.34, and 0.34 + 0.51/3 is
  // 0.51 again.
  EXPECT_NEAR(kept.x, 0.51f, 1e-3f);
  EXPECT_NEAR(kept.y, 0.5f, 1e-3f);
  EXPECT_EQ(page->GetEyedropper().LastHighlightState(), Eyedropper::HighlightState::TOGGLE);
  // A small slide left: unzoomed this point would show the red half, zoomed
  // it moves a third as far over the photo and stays on the blue one.
  const Vector2 to{0.48f, 0.5f};
  // Worked out before the release, because the release resets the zoom and UvRect would then
  // answer for the whole photo. Here it gives 0.34 + 0.48/3 = 0.50.
  const Vector2 expected = UnderFinger(to);
  ScriptedInput::MoveMouse(PhotoPoint(to));
  Frames(1);
  ScriptedInput::ReleaseMouse(PhotoPoint(to));
  Frames(1);
  EXPECT_EQ(page->CurrentZoom(), 1.0f);
  EXPECT_TRUE(page->IsAddable());
  EXPECT_NEAR(page->LastCoord().x, expected.x, 2e-3f);
  EXPECT_NEAR(page->LastCoord().x, 0.50f, 2e-3f);
  EXPECT_NEAR(page->LastPixel().b, blue.b / 255.0f, 0.01f);
  EXPECT_EQ(page->LastPixel().a, 1.0f);
  EXPECT_EQ(page->GetEyedropper().LastHighlightState(), Eyedropper::HighlightState::FILL);
  EXPECT_EQ(page->GetEyedropper().AnimState(), Eyedropper::fillReleaseState);
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), Eyedropper::suckInSound), sounds.end());
}

TEST_F(ColorSamplingPickTest, ATransparentPixelPicksNothingAndTheEyedropperRests) {
  int picked = 0;
  // Set after SetUp has entered the page, since entering clears the hooks.
  ColorSamplingNew::SetOnPickColorSample([&picked] { ++picked; });
  Pick({0.02f, 0.97f});
  EXPECT_FALSE(page->IsAddable());
  EXPECT_TRUE(page->GetEyedropper().IsIdle());
  EXPECT_EQ(page->GetEyedropper().AnimState(), Eyedropper::idleState);
  EXPECT_EQ(picked, 0);
  // A pick on an opaque pixel shows that the hook is live, so the zero above comes from the
  // transparent pixel and not from a hook that never runs.
  Pick({0.75f, 0.5f});
  EXPECT_TRUE(page->IsAddable());
  EXPECT_EQ(picked, 1);
}

TEST_F(ColorSamplingPickTest, AReleaseOnTheBackgroundGivesAHeldColourUp) {
  int discarded = 0;
  ColorSamplingNew::SetOnDiscardColorSample([&discarded] { ++discarded; });
  Pick({0.75f, 0.5f});
  // Without a held colour the check after the background press would pass for nothing.
  ASSERT_TRUE(page->IsAddable());
  // PressPhoto takes a screen point; Pick converts from ST first, this call does not, so {5, 5} is
  // a spot near the screen's corner.
  PressPhoto({5.0f, 5.0f}, 1);
  EXPECT_FALSE(page->IsAddable());
  EXPECT_GE(discarded, 1);
}

TEST_F(ColorSamplingPickTest, ATapOnACardOpensItsBoxAndALongPressHighlightsTheLayerForASecond) {
  // Nothing has been picked yet, so this is a tap and not a drop.
  DropOn(1);
  EXPECT_TRUE(page->GetEditLayerBox().IsOpen());
  page->GetEditLayerBox().Close();
  // Without any sample a long press shows nothing.
  Press(CardPoint(1));
  Frames(20);
  Release(CardPoint(1));
  EXPECT_FALSE(page->GetEditLayerBox().IsOpen());
  EXPECT_EQ(page->LayerDeltaETexture(), nullptr);
  // The sample goes straight into the layer, which gives the long press something to compare the
  // photo with and leaves the page holding no colour that the next press would drop.
  page->LayerContents()[1]->AddSample({{0.75f, 0.5f}, Platform::UI::Color::White(), false});
  Press(CardPoint(1));
  Frames(20);
  Release(CardPoint(1));
  EXPECT_FALSE(page->GetEditLayerBox().IsOpen());
  EXPECT_EQ(page->LayerHighlightIndex(), 1);
  ASSERT_NE(page->LayerDeltaETexture(), nullptr);
  EXPECT_EQ(page->DisplayMaterial()->GetFloat("_LayerIndexHighlight"), 1.0f);
  // The pulse is read twice: after 25 frames it has to be above half strength, and 30 frames later
  // it has to be over, with the index back at -1 and the factor at exactly 0.
  Frames(25);
  EXPECT_GT(page->DisplayMaterial()->GetFloat("_FactorHighlight"), 0.5f);
  Frames(30);
  EXPECT_EQ(page->LayerHighlightIndex(), -1);
  EXPECT_EQ(page->DisplayMaterial()->GetFloat("_FactorHighlight"), 0.0f);
}

// These four points fit a straight ramp as well as a cosine, so they fix the ends, the peak and
// the quarter value but not the curve between them.
TEST_F(ColorSamplingPickTest, TheHighlightPulsesFromNothingToFullAtHalfTimeAndBack) {
  EXPECT_NEAR(ColorSamplingNew::HighlightFactor(0.0f), 0.0f, 1e-6f);
  EXPECT_NEAR(ColorSamplingNew::HighlightFactor(0.25f), 0.5f, 1e-6f);
  EXPECT_NEAR(ColorSamplingNew::HighlightFactor(0.5f), 1.0f, 1e-6f);
  EXPECT_NEAR(ColorSamplingNew::HighlightFactor(1.0f), 0.0f, 1e-6f);
}

TEST_F(ColorSamplingPickTest, ADroppedColourIsAddedWhenTheEyedropperArrives) {
  Pick({0.75f, 0.5f});
  DropOn(0);
  // The drop takes the colour from the page at once, while the layer gets its sample later; in
  // between, the sample is in neither place the test can see.
  EXPECT_FALSE(page->IsAddable());
  EXPECT_EQ(Samples(0), 0u) << "still on its way";
  EXPECT_TRUE(FramesUntil([this] { return Samples(0) == 1; }));
  EXPECT_EQ(CardElements(0), 1u);
  EXPECT_NEAR(Layer(0).GetColorSampleList()[0].coordinate.x, 0.75f, 0.02f);
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), ColorSamplingNew::dropSound), sounds.end());
  // The arriving sample also starts the highlight of the layer it was dropped on.
  EXPECT_EQ(page->LayerHighlightIndex(), 0);
  EXPECT_TRUE(FramesUntil([this] { return page->GetEyedropper().IsIdle(); }));
}

TEST_F(ColorSamplingPickTest, ADropOnItsWayIsAddedAtOnceByTheNextPressOrAPageChange) {
  Pick({0.75f, 0.5f});
  DropOn(0);
  ASSERT_EQ(Samples(0), 0u);
  // This press does two jobs: going down, it finishes the pending drop, which is why the count is
  // checked before the release; coming up, it picks the colour that the next drop takes to card 1.
  Press(PhotoPoint({0.25f, 0.5f}));
  EXPECT_EQ(Samples(0), 1u);
  Release(PhotoPoint({0.25f, 0.5f}));
  DropOn(1);
  ASSERT_EQ(Samples(1), 0u);
  // Leaving the page must finish the drop too, as no later frame of this page would bring the
  // eyedropper to the card.
  other->GoTo();
  Frames(3);
  EXPECT_EQ(Samples(1), 1u);
}

TEST_F(ColorSamplingPickTest, TwoQuickDropsOnOneCardKeepBothSamples) {
  Pick({0.75f, 0.5f});
  DropOn(1);
  // The second pick starts while the first drop may still be on its way, so the first sample has
  // to be stored before its colour is replaced.
  Pick({0.25f, 0.5f});
  DropOn(1);
  EXPECT_TRUE(FramesUntil([this] { return Samples(1) == 2; }));
  // The extra frames give a late second arrival time to show up as a third sample.
  Frames(60);
  EXPECT_EQ(Samples(1), 2u);
  EXPECT_EQ(CardElements(1), 2u);
  // Rebuilding the layer list must not change the total either.
  page->UpdateTambleLayerList();
  EXPECT_EQ(page->TambleSampleCount(), 2);
}

}  // namespace

namespace {

using TambleEngine::GraphicalInterface::TouchIndicationInterface;

// Each hint replaces the one before, so one indication object is left after both calls. Pointing
// at card 1 also locks card 0, and two samples added to card 1 run the hook once: it is spent on
// first use.
TEST_F(ColorSamplingPickTest, TheTutorialPointsAtTheWorkAreaAndAtOneCardWhoseNextSampleRunsItsHook) {
  page->IndicateTakeSample({0.25f, 0.5f}, {0.5f, 0.5f});
  EXPECT_FLOAT_EQ(page->tambleWorkAreaImage->GetColor().a, 0.7f);
  EXPECT_EQ(TouchIndicationInterface::ObjectList().size(), 1u);
  int added = 0;
  page->IndicateClickLayer(1, false, true, [&added] { ++added; });
  EXPECT_EQ(TouchIndicationInterface::ObjectList().size(), 1u) << "the earlier hint is gone";
  EXPECT_FALSE(Layer(0).GetButton()->Interactable());
  EXPECT_TRUE(Layer(1).GetButton()->Interactable());
  page->LayerContents()[1]->AddSample({{0.75f, 0.5f}, Platform::UI::Color::White(), false});
  page->LayerContents()[1]->AddSample({{0.7f, 0.5f}, Platform::UI::Color::White(), false});
  EXPECT_EQ(added, 1);
}

TEST_F(ColorSamplingPickTest, EnteringClearsTheTutorialsHooks) {
  int picked = 0;
  ColorSamplingNew::SetOnPickColorSample([&picked] { ++picked; });
  // The page has to be left before it can be entered anew; the successful pick afterwards shows
  // that the zero count is due to the cleared hook.
  other->GoTo();
  Frames(3);
  Enter(*blueprint);
  Pick({0.75f, 0.5f});
  EXPECT_TRUE(page->IsAddable());
  EXPECT_EQ(picked, 0);
}

}  // namespace

namespace {

// UpdateCall is given its time step directly, so the numbers below do not depend on the frame
// clock.
TEST_F(ColorSamplingPickTest, TheEyedroppersCircleGrowsAndShrinksAtItsRatesAndItsMovesEaseIn) {
  Eyedropper& eyedropper = page->GetEyedropper();
  auto& circle = eyedropper.colorCircle->GetRectTransform();
  const float start = 1.0f;  // the layout's scale
  // Starting from zero makes the first growing step easy to read: 15 * 0.02 = 0.3 of the full
  // scale.
  circle.SetLocalScale({0.0f, 0.0f, 0.0f});
  const Platform::UI::Vector3 at = eyedropper.rootObj->Position();
  eyedropper.Highlight(Platform::UI::Color::White(), {at.x + 100.0f, at.y, 0.0f}, Eyedropper::HighlightState::TOGGLE);
  EXPECT_EQ(eyedropper.AnimState(), Eyedropper::fillHoldState);
  eyedropper.UpdateCall(0.02f);
  // Growing: 15 per second; the first step of a move does not move yet.
  EXPECT_NEAR(circle.LocalScale().x, start * 0.3f, 1e-4f);
  EXPECT_NEAR(eyedropper.rootObj->Position().x, at.x, 1e-3f);
  eyedropper.UpdateCall(0.02f);
  // The second step covers 0.02 / 0.7 of the 100 units, about 2.86.
  EXPECT_NEAR(eyedropper.rootObj->Position().x, at.x + 100.0f * 0.02f / 0.7f, 1e-2f);
  eyedropper.Highlight(Platform::UI::Color::White(), {at.x + 100.0f, at.y, 0.0f}, Eyedropper::HighlightState::FILL);
  // Shrinking takes 10 * 0.02 = 0.2 of the scale the circle has now, not of its full scale, so the
  // value before the step has to be kept.
  const float before = circle.LocalScale().x;
  eyedropper.UpdateCall(0.02f);
  // Shrinking: 10 per second.
  EXPECT_NEAR(circle.LocalScale().x, before * 0.8f, 1e-4f);
  EXPECT_FALSE(eyedropper.HasReachedWantedPos());
  for (int i = 0; i < 60; ++i) eyedropper.UpdateCall(0.02f);
  EXPECT_TRUE(eyedropper.HasReachedWantedPos());
  // The drop state lasts for a single update before the animator is back at idle.
  eyedropper.PlayDropAnimation();
  EXPECT_EQ(eyedropper.AnimState(), Eyedropper::dropState);
  eyedropper.UpdateCall(0.02f);
  EXPECT_EQ(eyedropper.AnimState(), Eyedropper::idleState);
  eyedropper.Reset(false);
  EXPECT_TRUE(eyedropper.IsIdle());
  EXPECT_EQ(eyedropper.graphicsAnimator->GetFloat(Eyedropper::animSpeedParameter), Eyedropper::animSpeed);
  EXPECT_EQ(eyedropper.filledColorImage->GetColor().a, 0.0f);
}

TEST_F(ColorSamplingPickTest, AStoredSampleThatIsNoNumberReadsThePhotoWithoutHarm) {
  // One layer holds a coordinate that is NaN, the other one far outside 0 to 1. Both samples have
  // to survive entering the page, and the far one still has to read an opaque pixel.
  Edit::Blueprint& hostile =
      MakeBlueprint(std::vector<std::vector<std::pair<float, float>>>{{{std::nanf(""), 0.5f}}, {{1e30f, -1e30f}}});
  Enter(hostile);
  ASSERT_EQ(Samples(0), 1u);
  ASSERT_EQ(Samples(1), 1u);
  EXPECT_EQ(Layer(1).GetColorSampleList()[0].pixel.a, 1.0f);
}

}  // namespace
