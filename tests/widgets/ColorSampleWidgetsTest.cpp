// The colour-sample widgets: the layer card's sample area shown exactly
// while it has samples, locked samples refused, the one-shot hook, the list
// shared with whoever set it, and the element maker's delayed step.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/support/LogCapture.h"
#include "platform/engine/World.h"
#include "widgets/ColorSampleLayerInterface.h"
#include "widgets/ColorSampleSingleInterface.h"
#include "widgets/ShelfItems.h"
#include "widgets/support/ShelfFixture.h"

namespace {

using namespace TambleEngine;
using namespace TambleEngine::GraphicalInterface;
using Platform::UI::Color;
using SampleList = ColorSampleLayerInterface::SampleList;

// The card is built and started before each test body, so the two tests that make single elements
// also run with a card already on the shelf object.
class ColorSampleWidgetsTest : public ShelfFixture {
protected:
  void SetUp() override {
    ShelfFixture::SetUp();
    card = dynamic_cast<ColorSampleLayerInterface*>(&ColorSampleLayerInterface::Build(*shelfObject, "Ground"));
    // Start-up follows Build so that it takes in the card just added to the shelf object.
    StartUpAll(*shelfObject);
  }
  bool AreaShown() const { return card->sampleDisplayer->GetSceneObject().ActiveSelf(); }
  // Counts the direct children of the displayer's object, so it equals the number of samples only
  // while sample elements are the only children there.
  std::size_t Elements() const { return card->sampleDisplayer->GetSceneObject().ChildCount(); }

  ColorSampleLayerInterface* card = nullptr;
  // The last field is the lock flag. The three samples differ in coordinates and in colour, so a
  // comparison cannot mistake one for another.
  const GraphicalInterface::Utility::ColorSample first{{0.1f, 0.2f}, Color{1.0f, 0.0f, 0.0f, 1.0f}, false};
  const GraphicalInterface::Utility::ColorSample second{{0.3f, 0.4f}, Color{0.0f, 0.0f, 1.0f, 1.0f}, false};
  const GraphicalInterface::Utility::ColorSample locked{{0.5f, 0.6f}, Color{0.0f, 1.0f, 0.0f, 1.0f}, true};
};

TEST_F(ColorSampleWidgetsTest, TheSampleAreaIsShownExactlyWhileTheListHasSamples) {
  // The list is empty but not null, so it is the number of samples, not the presence of a list,
  // that hides the area.
  card->Set("Ground", std::make_shared<SampleList>());
  EXPECT_FALSE(AreaShown());
  EXPECT_EQ(card->layerNameText->Text(), "Ground");
  card->AddSample(first);
  EXPECT_TRUE(AreaShown());
  EXPECT_EQ(Elements(), 1u);
  // Names count from one: the first element is Colorsample_1 although it is child 0.
  EXPECT_EQ(card->sampleDisplayer->GetSceneObject().Child(0)->Name(), "Colorsample_1");
  card->RemoveSample(first);
  EXPECT_FALSE(AreaShown());
  // No frame runs between the removal and this count, so the element has to leave the displayer's
  // children at once rather than at the end of a frame.
  EXPECT_EQ(Elements(), 0u);
  EXPECT_TRUE(card->GetColorSampleList().empty());
}

TEST_F(ColorSampleWidgetsTest, RemovingALockedSampleChangesNothingAndIsLogged) {
  card->Set("Ground", std::make_shared<SampleList>(SampleList{first, locked}));
  ASSERT_EQ(Elements(), 2u);
  // The capture begins after Set, so the message looked for can only come from the removal.
  TestSupport::LogCapture logged;
  card->RemoveSample(locked);
  EXPECT_TRUE(logged.Contains(
      "TambleEngine.GraphicalInterface.ColorSampleLayerInterface: Tried removing locked sample, returned.",
      Debug::LogType::Log));
  EXPECT_EQ(card->GetColorSampleList().size(), 2u);
  EXPECT_EQ(Elements(), 2u);
  // The element of the sample removed is the one that goes.
  card->RemoveSample(first);
  ASSERT_EQ(Elements(), 1u);
  // The count alone would also be 1 if the wrong element had gone, so the sample held by the
  // remaining one is compared as well.
  EXPECT_EQ(dynamic_cast<ColorSampleSingleInterface*>(
                card->sampleDisplayer->GetSceneObject().Child(0)->GetComponent<ColorSampleSingleInterface>())
                ->ColorSample(),
            locked);
}

TEST_F(ColorSampleWidgetsTest, TheOneShotHookRunsForTheNextAddedSampleOnly) {
  int runs = 0;
  card->OnNextAddedColorSample([&runs] { ++runs; });
  // The hook is already waiting when Set brings in a sample, which shows that filling the card
  // through Set neither runs it nor uses it up.
  card->Set("Ground", std::make_shared<SampleList>(SampleList{first}));
  EXPECT_EQ(runs, 0) << "not for Set";
  card->AddSample(second);
  // The second addition finds no hook left, so two additions give one run. It also shows that a
  // locked sample can be added, though not removed.
  card->AddSample(locked);
  EXPECT_EQ(runs, 1);
}

TEST_F(ColorSampleWidgetsTest, TheListIsSharedWithTheCaller) {
  auto samples = std::make_shared<SampleList>(SampleList{first});
  card->Set("Ground", samples);
  // The card writes through the shared pointer, so the caller's own list grows from one sample to
  // two.
  card->AddSample(second);
  EXPECT_EQ(samples->size(), 2u);
  // The item sets its own list on its card, so its coordinates follow the card.
  Shelf::ColorSamplingLayerContent item("Ground", 0, {first});
  EXPECT_EQ(item.Get().size(), 1u);
}

TEST_F(ColorSampleWidgetsTest, AnElementIsNamedTintedAndMadeInteractableOneFrameLaterWhenAsked) {
  // The lock image follows the sample's flag and interaction follows the last argument. This
  // element has both, so a locked sample can still become interactable.
  auto* withCollision = ColorSampleSingleInterface::CreateSampleElement(locked, *shelfObject, 7, caller, true);
  auto* withoutCollision = ColorSampleSingleInterface::CreateSampleElement(first, *shelfObject, 8, caller, false);
  ASSERT_NE(withCollision, nullptr);
  EXPECT_EQ(withCollision->GetSceneObject().Name(), "Colorsample_7");
  EXPECT_EQ(withCollision->sampleColorImage->GetColor(), locked.pixel);
  EXPECT_TRUE(withCollision->lockedImage->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(withoutCollision->lockedImage->GetSceneObject().ActiveSelf());
  // The delayed step comes one frame after creation, so two frames are enough for it to have run.
  Frames(2);
  EXPECT_TRUE(withCollision->Interactable());
  EXPECT_FALSE(withoutCollision->Interactable());
  EXPECT_FALSE(withoutCollision->CollisionObject()->RaycastTarget());
}

TEST_F(ColorSampleWidgetsTest, AnElementDestroyedBeforeItsDelayedStepIsLeftAlone) {
  auto* element = ColorSampleSingleInterface::CreateSampleElement(first, *shelfObject, 1, caller, true);
  // No frame has passed since creation, so the delayed step is still pending when its element is
  // destroyed.
  Platform::Engine::World::Destroy(&element->GetSceneObject());
  Frames(3);
  // There is no value left to compare: the test passes by getting through the three frames without
  // touching the destroyed element.
  SUCCEED();
}

}  // namespace
