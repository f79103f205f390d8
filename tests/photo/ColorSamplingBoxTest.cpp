// The sample box of the colour-sampling page through the real pointer
// dispatch: samples dragged onto the trash can or out of the box are
// removed (the layer pulses, the card follows, the box stays), one released
// inside goes back, a tap outside closes, locked samples stay put.
#include <gtest/gtest.h>

#include "foundation/support/LogCapture.h"
#include "photo/support/ColorSamplingFixture.h"
#include "platform/ui/ScriptedInput.h"

namespace {

using namespace PhotoTest;
using namespace TambleEngine;
using Box = ColorSamplingNew::EditLayerBox;
using Platform::UI::ScriptedInput;
using ScreenOf = GraphicalInterface::Utility;

// The tests open the edit box with a tap on a layer card, then drag its sample buttons with
// scripted mouse input and compare the box, the card and the layer's sample list. Setup enters a
// page whose first layer has three samples and whose second has one, so the expected counts start
// from there. Screen points are worked out from the live layout, which is why the box must be open
// and laid out before an element's point is asked for.
class ColorSamplingBoxTest : public ColorSamplingFixture {
protected:
  void SetUp() override {
    ColorSamplingFixture::SetUp();
    Enter(MakeBlueprint(std::vector<std::vector<std::pair<float, float>>>{{{0.25f, 0.5f}, {0.3f, 0.5f}, {0.2f, 0.4f}},
                                                                          {{0.75f, 0.5f}}}));
  }
  Box& TheBox() { return page->GetEditLayerBox(); }
  void OpenBox(int layer) {
    // Press and release at the same point make a tap. The elements are then initialised and two
    // frames run, so that the buttons have their places before a test reads them.
    Press(CardPoint(layer));
    Release(CardPoint(layer));
    InitElements();
    Frames(2);
  }
  Vector2 ElementPoint(std::size_t index) {
    return ScreenOf::RectSTCoordToScreenPos(*TheBox().CurrentColorButtonList().at(index), {0.5f, 0.5f});
  }
  Vector2 CanPoint() { return ScreenOf::RectSTCoordToScreenPos(*TheBox().TrashCanRectTransform(), {0.5f, 0.5f}); }
  Vector2 InsideBox() { return ScreenOf::RectSTCoordToScreenPos(*TheBox().rootObject, {0.5f, 0.9f}); }
  static Vector2 OutsideBox() { return {540.0f, 2120.0f}; }
  // Drags from one screen point to another in small steps and lets go there.
  static void Drag(Vector2 from, Vector2 to) {
    ScriptedInput::PressMouse(from);
    Frames(1);
    // The pointer moves in ten steps with a frame after each, so the dispatch sees a drag in
    // progress and not one jump. At step 10, t is 1 and the pointer is at the target before it is
    // let go.
    for (int step = 1; step <= 10; ++step) {
      const float t = static_cast<float>(step) / 10.0f;
      ScriptedInput::MoveMouse({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
      Frames(1);
    }
    ScriptedInput::ReleaseMouse(to);
    Frames(1);
  }
  // Names are read in child order, so comparing the lists checks the order of the samples as well
  // as which ones are there.
  std::vector<std::string> ElementNames() {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < TheBox().sampleDisplayer->GetSceneObject().ChildCount(); ++i) {
      names.push_back(TheBox().sampleDisplayer->GetSceneObject().Child(i)->Name());
    }
    return names;
  }
};

TEST_F(ColorSamplingBoxTest, ATapOnACardOpensTheBoxWithTheLayersDescriptionAndSamples) {
  OpenBox(0);
  ASSERT_TRUE(TheBox().IsOpen());
  EXPECT_TRUE(TheBox().rootObject->GetSceneObject().ActiveSelf());
  EXPECT_EQ(TheBox().layerDescText->Text(), "About Layer0");
  EXPECT_EQ(ElementNames(), (std::vector<std::string>{"Colorsample_0", "Colorsample_1", "Colorsample_2"}));
  EXPECT_TRUE(TheBox().sampleDisplayer->GetSceneObject().ActiveSelf());
}

TEST_F(ColorSamplingBoxTest, ASampleDraggedOntoTheCanIsRemovedTheLayerPulsesAndTheBoxStays) {
  OpenBox(0);
  Drag(ElementPoint(1), CanPoint());
  EXPECT_EQ(Samples(0), 2u);
  EXPECT_EQ(CardElements(0), 2u) << "the card is rebuilt";
  EXPECT_EQ(TheBox().CurrentColorButtonList().size(), 2u);
  // The middle sample (0.3, 0.5) is gone and the former third one has moved up to index 1.
  EXPECT_EQ(Layer(0).GetColorSampleList()[1].coordinate, (Vector2{0.2f, 0.4f}));
  EXPECT_TRUE(TheBox().IsOpen());
  EXPECT_EQ(page->LayerHighlightIndex(), 0);
  // The pulse lasts two seconds.
  Frames(75);
  EXPECT_EQ(page->LayerHighlightIndex(), 0);
  Frames(30);
  EXPECT_EQ(page->LayerHighlightIndex(), -1);
}

TEST_F(ColorSamplingBoxTest, ASampleDraggedOutOfTheBoxIsRemovedAndTheReleaseDoesNotCloseIt) {
  OpenBox(0);
  // The button is let go outside the box, where a plain tap would close it. This release belongs
  // to the drag and must not count as such a tap.
  Drag(ElementPoint(0), OutsideBox());
  EXPECT_EQ(Samples(0), 2u);
  EXPECT_TRUE(TheBox().IsOpen());
  // Closing is blocked during a drag and for a moment after it, so some frames have to pass before
  // the next tap can close the box.
  Frames(2);
  // A tap outside now closes it, and the card is refreshed.
  Press(OutsideBox());
  Release(OutsideBox());
  EXPECT_FALSE(TheBox().IsOpen());
  EXPECT_FALSE(TheBox().rootObject->GetSceneObject().ActiveSelf());
  EXPECT_EQ(CardElements(0), 2u);
}

TEST_F(ColorSamplingBoxTest, ASampleReleasedInsideTheBoxGoesBackToItsPlace) {
  OpenBox(0);
  const std::vector<std::string> before = ElementNames();
  ScriptedInput::PressMouse(ElementPoint(1));
  Frames(1);
  // Six steps of 12 units move the pointer far enough to pick the sample up.
  for (int step = 1; step <= 6; ++step) {
    ScriptedInput::MoveMouse({ElementPoint(1).x, ElementPoint(1).y + 12.0f * static_cast<float>(step)});
    Frames(1);
  }
  // While dragged it sits on top of the box, 175 units wide.
  ASSERT_NE(TheBox().CurrentSampleButton(), nullptr);
  // Two names remain because the dragged button has left the sample area; the layer itself still
  // has its three samples.
  EXPECT_EQ(ElementNames().size(), 2u);
  EXPECT_FALSE(TheBox().CanBeClosed());
  ScriptedInput::ReleaseMouse(InsideBox());
  Frames(1);
  // The names match in order too, so the button went back to the middle and was not put at the
  // end.
  EXPECT_EQ(ElementNames(), before);
  EXPECT_EQ(Samples(0), 3u);
  EXPECT_EQ(TheBox().CurrentSampleButton(), nullptr);
  // The block on closing is lifted a frame after the release, not with it.
  Frames(1);
  EXPECT_TRUE(TheBox().CanBeClosed());
  EXPECT_TRUE(TheBox().IsOpen());
}

TEST_F(ColorSamplingBoxTest, ALockedSampleCannotBePickedUp) {
  // The new sample is locked and comes second in the layer, so it is index 1 that the drag below
  // tries to move.
  page->LayerContents()[1]->AddSample({{0.9f, 0.9f}, Platform::UI::Color::White(), true});
  Frames(2);
  OpenBox(1);
  ASSERT_EQ(TheBox().CurrentColorButtonList().size(), 2u);
  // The same drag onto the can removes an unlocked sample, so the lock alone makes the difference
  // here.
  Drag(ElementPoint(1), CanPoint());
  EXPECT_EQ(Samples(1), 2u);
  EXPECT_TRUE(Layer(1).GetColorSampleList()[1].locked);
  EXPECT_EQ(TheBox().CurrentSampleButton(), nullptr);
}

TEST_F(ColorSamplingBoxTest, AnEmptyLayerShowsItsDescriptionAndAHiddenSampleArea) {
  // A second entry replaces the sampled blueprint from setup with one that has no samples.
  Enter(MakeBlueprint());
  OpenBox(1);
  ASSERT_TRUE(TheBox().IsOpen());
  EXPECT_EQ(TheBox().layerDescText->Text(), "About Layer1");
  EXPECT_FALSE(TheBox().sampleDisplayer->GetSceneObject().ActiveSelf());
}

TEST_F(ColorSamplingBoxTest, ALockedBoxDoesNotOpenAndLockingClosesIt) {
  OpenBox(0);
  // Locking closes an open box at once, and the tap that follows shows that it also keeps the box
  // from opening again.
  TheBox().Locked(true);
  EXPECT_FALSE(TheBox().IsOpen());
  OpenBox(0);
  EXPECT_FALSE(TheBox().IsOpen());
  // Every entry unlocks it.
  other->GoTo();
  // Gives the change to the other page time to finish, so that the next call is a real new entry.
  Frames(3);
  Enter(*blueprint);
  OpenBox(0);
  EXPECT_TRUE(TheBox().IsOpen());
}

}  // namespace
