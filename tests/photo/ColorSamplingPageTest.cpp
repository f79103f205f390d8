// The colour-sampling page itself: what Set builds from a blueprint, the
// confirmation rules of both editors, the save behind its pop-up, a cancel
// that leaves the drawing as it was, the mask kept by a save, a failing
// rebuild that keeps the page, and the work area.
#include <gtest/gtest.h>

#include "foundation/ErrorExceptionInterface.h"
#include "foundation/support/LogCapture.h"
#include "photo/support/ColorSamplingFixture.h"

namespace {

using namespace PhotoTest;
using namespace TambleEngine;
using Platform::UI::Color;

// The tests enter the page with a made-up blueprint, change samples on its cards, and then
// confirm, cancel or leave. What the page did is read from the state it reported, the notes taken
// by the loading pop-up, its rebuilt flag, and the saved level compared before and after. Saving
// runs over several frames, so tests let frames pass before checking the result. The page works on
// its own layers, and the drawing is expected to change through a successful save and not through
// editing or highlighting.
class ColorSamplingPageTest : public ColorSamplingFixture {
protected:
  // Samples added straight to the cards, as drops would.
  void AddSamples(int layer, int count) {
    // The samples share one position, so tests that use this helper check how many there are and
    // on which layer, not where they lie.
    for (int i = 0; i < count; ++i) {
      page->LayerContents().at(static_cast<std::size_t>(layer))->AddSample({{0.25f, 0.5f}, Color::White(), false});
    }
  }
  static std::vector<float> XsOf(const Play::Tamble::Layer& layer) {
    std::vector<float> xs;
    // The cast is to a reference, so a layer of another type throws here instead of giving an
    // empty list.
    for (const auto& point : dynamic_cast<const Play::Tamble::SampleLayer&>(layer).samples) xs.push_back(point->X());
    return xs;
  }
};

// --- Set ---

TEST_F(ColorSamplingPageTest, AnUnsampledBlueprintOpensOneEmptyCardPerSamplingLayer) {
  Enter(MakeBlueprint());
  ASSERT_EQ(page->LayerContents().size(), 2u);
  EXPECT_EQ(Layer(0).name, "Layer0");
  EXPECT_EQ(Layer(1).name, "Layer1");
  // The index is checked on the second card, where it differs from zero and a value that was never
  // set would show.
  EXPECT_EQ(Layer(1).layerIndex, 1);
  EXPECT_EQ(Samples(0) + Samples(1), 0u);
  EXPECT_EQ(page->sampleShelf->ShelfName(), "");
  ASSERT_EQ(page->TambleLayerList().size(), 2u);
  const auto& second = dynamic_cast<const Play::Tamble::SampleLayer&>(*page->TambleLayerList()[1]);
  // Opaque and geometry from the behaviour layer; never a trigger.
  EXPECT_TRUE(second.opaque);
  EXPECT_TRUE(second.geometry);
  EXPECT_FALSE(second.trigger);
  EXPECT_EQ(second.mode, Play::Tamble::LayerMode::Polygon);
  // The empty cards hide their sample areas.
  EXPECT_FALSE(dynamic_cast<GraphicalInterface::ColorSampleLayerInterface*>(Layer(0).GetBaseInterface())
                   ->sampleDisplayer->GetSceneObject()
                   .ActiveSelf());
}

TEST_F(ColorSamplingPageTest, ASampledBlueprintShowsItsSamplesWithTheColoursReadBackFromThePhoto) {
  Enter(
      MakeBlueprint(std::vector<std::vector<std::pair<float, float>>>{{{0.25f, 0.5f}}, {{0.75f, 0.5f}, {1.0f, 1.0f}}}));
  ASSERT_TRUE(blueprint->GetSampled());
  ASSERT_EQ(Samples(0), 1u);
  ASSERT_EQ(Samples(1), 2u);
  // Colours read from an 8-bit texture come back rounded. A tolerance of 0.01 is about 2.5 steps
  // of 255, enough for the rounding and far too little to confuse the test colours.
  const auto near = [](Color color, Color32 expected) {
    return std::abs(color.r - expected.r / 255.0f) < 0.01f && std::abs(color.g - expected.g / 255.0f) < 0.01f &&
           std::abs(color.b - expected.b / 255.0f) < 0.01f;
  };
  EXPECT_TRUE(near(Layer(0).GetColorSampleList()[0].pixel, red));
  EXPECT_TRUE(near(Layer(1).GetColorSampleList()[0].pixel, blue));
  // (1, 1) rounds to (64, 32), clamped onto the top-right pixel.
  EXPECT_TRUE(near(Layer(1).GetColorSampleList()[1].pixel, green));
  // Clamping applies to the pixel lookup alone; the stored coordinate stays at the exact corner.
  EXPECT_EQ(Layer(1).GetColorSampleList()[1].coordinate, (Vector2{1.0f, 1.0f}));
  EXPECT_FALSE(Layer(1).GetColorSampleList()[1].locked);
  EXPECT_EQ(CardElements(1), 2u);
}

TEST_F(ColorSamplingPageTest, ACompressedColourTextureIsLoggedAndThePageCarriesOn) {
  // An ordinary texture that merely claims a compressed format. Its pixels stay readable, so the
  // test reaches the format check without needing real compressed data.
  class CompressedLooking final : public DataType::Native::Texture2D {
  public:
    using DataType::Native::Texture2D::Texture2D;
    Format GetFormat() const override { return Format::ETC2_RGBA8; }
  };
  auto photo =
      std::make_unique<CompressedLooking>(PipelineTest::PaintEngine(photoWidth, photoHeight, PhotoPixel), false,
                                          DataType::Texture2D::Encode::NONE, DataType::Texture2D::FilterMode::BILINEAR);
  Edit::Blueprint& target = MakeBlueprint(std::nullopt, false, std::move(photo));
  TestSupport::LogCapture logged;
  Enter(target);
  EXPECT_TRUE(
      logged.Contains("TambleEngine.GraphicalInterface.Editor.ColorSamplingNew.Set: Compressed color textures are "
                      "not supported.",
                      Debug::LogType::Error));
  EXPECT_EQ(page->LayerContents().size(), 2u);
  // The format is an error in the log but not a failed visit, so nothing is reported back.
  EXPECT_TRUE(reports.empty());
}

TEST_F(ColorSamplingPageTest, ABlueprintWithoutBehaviourIsReportedAsFailedAndNothingIsWritten) {
  MakeBlueprint();
  blueprint->SetResource(nullptr, typeid(Play::Behavior));
  // Saved after the behaviour was taken out, so the comparison at the end shows just what the page
  // did.
  const EditingTest::Saved before = EditingTest::SaveLevel(project);
  TestSupport::LogCapture logged;
  Enter(*blueprint);
  Frames(3);
  EXPECT_TRUE(
      logged.Contains("TambleEngine.GraphicalInterface.Editor.ColorSamplingNew: The blueprint you tried "
                      "colorsampling didn't have a behavior.",
                      Debug::LogType::Error));
  EXPECT_EQ(reports, std::vector<State>{State::FAILED});
  EXPECT_TRUE(page->LayerContents().empty());
  // The failure comes from entering the page, before any card exists, so there is nothing that
  // could be rebuilt.
  EXPECT_FALSE(page->rebuilt);
  EXPECT_EQ(EditingTest::SaveLevel(project), before);
}

// --- Confirming ---

struct ConfirmCase {
  // One row of the rule table: the editor, how many layers have a sample, and the dialog that
  // should follow.
  EditorType editor;
  int sampledLayers;
  // Empty: saved at once.
  std::string dialog;
  // Also decides what confirming does. With a cancel button the dialog is a question and a yes
  // saves; without one it is a message, and the player stays on the page.
  bool hasCancel;
};

// Adds the table parameter to the page fixture, so the rows run with the same helpers.
class ColorSamplingConfirmTest : public ColorSamplingPageTest, public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(ColorSamplingConfirmTest, TheRuleOfTheEditorAndTheNumberOfSampledLayers) {
  const ConfirmCase& test = GetParam();
  editorType = test.editor;
  Enter(MakeBlueprint());
  // Layers are filled from the first one up, so a count of 1 means that layer 0 has a sample and
  // layer 1 has none.
  for (int layer = 0; layer < test.sampledLayers; ++layer) AddSamples(layer, 1);
  Confirm();
  Frames(3);
  if (test.dialog.empty()) {
    EXPECT_TRUE(OpenDialogs().empty());
    EXPECT_TRUE(page->rebuilt);
    EXPECT_EQ(reports, std::vector<State>{State::SUCCESS});
    return;
  }
  ASSERT_EQ(OpenDialogs().size(), 1u);
  EXPECT_EQ(DialogText(), test.dialog);
  EXPECT_EQ(OpenDialogs().front()->cancelButton->GetSceneObject().ActiveSelf(), test.hasCancel);
  // While the dialog is open nothing may have been rebuilt yet.
  EXPECT_FALSE(page->rebuilt);
  Answer(true);
  Frames(3);
  if (test.hasCancel) {
    EXPECT_TRUE(page->rebuilt);
    EXPECT_EQ(reports, std::vector<State>{State::SUCCESS});
  } else {
    // Only a message: the page stays.
    EXPECT_FALSE(page->rebuilt);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(Current(), GraphicalInterface::Editor::ColorSamplingTemplates::pageName);
  }
}

// Classic takes samples on both layers or, after a question, on none; exactly one is turned down
// with a message. Advanced asks for zero or one and lets the player go on in either case. With
// both layers sampled, neither editor asks.
INSTANTIATE_TEST_SUITE_P(
    Table, ColorSamplingConfirmTest,
    ::testing::Values(ConfirmCase{EditorType::Classic, 2, "", false},
                      ConfirmCase{EditorType::Classic, 0, ColorSamplingNew::noColorsClassicText, true},
                      ConfirmCase{EditorType::Classic, 1, ColorSamplingNew::bothLayersClassicText, false},
                      ConfirmCase{EditorType::Advanced, 2, "", false},
                      ConfirmCase{EditorType::Advanced, 1, ColorSamplingNew::oneLayerAdvancedText, true},
                      ConfirmCase{EditorType::Advanced, 0, ColorSamplingNew::noColorsAdvancedText, true}));

// --- Saving ---

TEST_F(ColorSamplingPageTest, ThePopUpIsUpAFrameBeforeTheRebuildAndTheSuccessComesAfterItEnded) {
  Enter(MakeBlueprint());
  AddSamples(0, 1);
  AddSamples(1, 2);
  // Entering the page may have left notes of its own; clearing them makes the indexes below count
  // from the save.
  loadingNotes.clear();
  // The frame number is kept because the rebuild must happen in the next frame. That gives the
  // pop-up one frame to be drawn before the work starts.
  const auto frame = Platform::Engine::Clock::FrameCount();
  page->ReportBack(State::SUCCESS);
  // Inside the call itself only the pop-up has begun; neither the rebuild nor the report has
  // happened.
  ASSERT_EQ(loadingNotes.size(), 1u);
  EXPECT_EQ(loadingNotes[0], "begin:Generating Geometry... popup=1 progress=0 min=0.000000 override=1");
  EXPECT_TRUE(reports.empty());
  Frames(1);
  ASSERT_EQ(loadingNotes.size(), 3u);
  EXPECT_EQ(loadingNotes[1], "rebuild frame=" + std::to_string(frame + 1) + " list=1");
  EXPECT_EQ(loadingNotes[2], "end:3");
  Frames(2);
  EXPECT_EQ(reports, std::vector<State>{State::SUCCESS});
  // The samples went into the drawing, which now holds geometry.
  ASSERT_EQ(tamble->GetLayerList().size(), 2u);
  // Both samples added to layer 1 arrive with the helper's x of 0.25.
  EXPECT_EQ(XsOf(*tamble->GetLayerList()[1]), (std::vector<float>{0.25f, 0.25f}));
  EXPECT_TRUE(blueprint->GetSampled());
  EXPECT_FALSE(dynamic_cast<const DataType::Geometry&>(*tamble->GetGeometry()).GetLayerDataList().empty());
}

TEST_F(ColorSamplingPageTest, ACancelLeavesTheDrawingsDocumentAndBytesUnchanged) {
  Enter(MakeBlueprint(std::vector<std::vector<std::pair<float, float>>>{{{0.25f, 0.5f}}, {{0.75f, 0.5f}}}));
  const EditingTest::Saved before = EditingTest::SaveLevel(project);
  AddSamples(1, 1);
  // A highlight writes the cards' samples into the page's layers.
  page->SetHighlight(1, 1.0f);
  // One sample on each layer from the blueprint and the one just added make three. The page's
  // layers have therefore really changed, and the unchanged save below shows that they are not the
  // drawing's own.
  EXPECT_EQ(page->TambleSampleCount(), 3);
  page->ReportBack(State::FAILED);
  Frames(3);
  EXPECT_EQ(reports, std::vector<State>{State::FAILED});
  EXPECT_FALSE(page->rebuilt);
  EXPECT_EQ(EditingTest::SaveLevel(project), before);
}

TEST_F(ColorSamplingPageTest, TheMaskPaintedOnTheDrawingSurvivesASave) {
  Enter(MakeBlueprint(std::nullopt, true));
  const auto* mask = tamble->GetMaskTexture();
  ASSERT_NE(mask, nullptr);
  AddSamples(0, 1);
  AddSamples(1, 1);
  Confirm();
  Frames(3);
  ASSERT_EQ(reports, std::vector<State>{State::SUCCESS});
  // The pointers are compared, so the save has to keep the same mask object; an equal copy would
  // fail.
  EXPECT_EQ(tamble->GetMaskTexture(), mask);
}

TEST_F(ColorSamplingPageTest, AFailingRebuildEndsThePopUpShowsTheErrorAndKeepsThePageAndItsSamples) {
  Enter(MakeBlueprint());
  AddSamples(0, 2);
  AddSamples(1, 1);
  // Makes the page's rebuild fail, so the error path runs without a blueprint that is really
  // broken.
  page->failRebuild = true;
  loadingNotes.clear();
  Confirm();
  Frames(3);
  // The pop-up must end on the error path as well, or it would stay over the page and the error
  // dialog.
  EXPECT_EQ(loadingNotes.back(), "end:3");
  EXPECT_TRUE(reports.empty());
  ASSERT_EQ(OpenDialogs().size(), 1u);
  EXPECT_FALSE(DialogText().empty());
  EXPECT_EQ(Current(), GraphicalInterface::Editor::ColorSamplingTemplates::pageName);
  EXPECT_EQ(Samples(0), 2u);
  EXPECT_EQ(Samples(1), 1u);
  // The error is shown as one the player can recover from; a fatal one would rule out the second
  // attempt below.
  EXPECT_FALSE(ErrorHandler::ErrorExceptionInterface::FatalExceptionOccurred());
  // The player may try again once the dialog is gone.
  Answer(true);
  page->failRebuild = false;
  // Set back so that the check after the second attempt cannot be met by anything left from the
  // first.
  page->rebuilt = false;
  Confirm();
  Frames(3);
  EXPECT_TRUE(page->rebuilt);
  EXPECT_EQ(reports, std::vector<State>{State::SUCCESS});
}

TEST_F(ColorSamplingPageTest, TheSavedLayerListFollowsTheSamplesAndTheEditor) {
  // The list flag says whether the rebuild should be given a layer list. Advanced passes one as
  // soon as any layer has a sample and none when there are no samples, while classic passes its
  // layers even when they are empty.
  struct Case {
    EditorType editor;
    std::vector<int> samplesPerLayer;
    bool list;
  };
  for (const Case& test : {Case{EditorType::Advanced, {0, 1}, true}, Case{EditorType::Advanced, {0, 0}, false},
                           Case{EditorType::Classic, {0, 0}, true}}) {
    SCOPED_TRACE(static_cast<int>(test.editor));
    editorType = test.editor;
    // The same page serves the three cases, so reports and flag from the last round are cleared
    // before the next one.
    reports.clear();
    page->rebuilt = false;
    Enter(MakeBlueprint());
    for (int layer = 0; layer < 2; ++layer) AddSamples(layer, test.samplesPerLayer[static_cast<std::size_t>(layer)]);
    // Reports success directly instead of confirming, since these sample counts would open a
    // dialog first.
    page->ReportBack(State::SUCCESS);
    Frames(3);
    ASSERT_TRUE(page->rebuilt);
    // Stops the test on a mismatch, because the lines below read the list and need it to be there.
    ASSERT_EQ(page->lastLayers.has_value(), test.list);
    if (test.list) {
      // One layer's samples only, or none: the classic map keeps its layers for the edge detection.
      EXPECT_EQ(XsOf(*(*page->lastLayers)[0]).size(), static_cast<std::size_t>(test.samplesPerLayer[0]));
      EXPECT_EQ(XsOf(*(*page->lastLayers)[1]).size(), static_cast<std::size_t>(test.samplesPerLayer[1]));
    }
  }
}

TEST_F(ColorSamplingPageTest, TheCloseButtonReportsFailureAndWritesNothing) {
  Enter(MakeBlueprint());
  // Gives the page an unsaved change, so that a close which wrote it would show up in the
  // comparison.
  AddSamples(0, 1);
  const EditingTest::Saved before = EditingTest::SaveLevel(project);
  page->closeButton->OnPointerUpEvent(false);
  Frames(3);
  EXPECT_EQ(reports, std::vector<State>{State::FAILED});
  EXPECT_FALSE(page->rebuilt);
  EXPECT_EQ(EditingTest::SaveLevel(project), before);
}

TEST_F(ColorSamplingPageTest, LeavingDestroysTheHighlightClosesTheBoxAndRestsTheEyedropper) {
  Enter(MakeBlueprint());
  AddSamples(1, 1);
  page->SetHighlight(1, 1.0f);
  // Checks that the highlight texture exists first; otherwise finding it gone after leaving would
  // prove nothing.
  ASSERT_NE(page->LayerDeltaETexture(), nullptr);
  page->GetEditLayerBox().Show(page->LayerContents()[0], {}, {});
  ASSERT_TRUE(page->GetEditLayerBox().IsOpen());
  other->GoTo();
  Frames(3);
  EXPECT_EQ(page->LayerDeltaETexture(), nullptr);
  EXPECT_EQ(page->LayerHighlightIndex(), -1);
  EXPECT_FALSE(page->GetEditLayerBox().IsOpen());
  EXPECT_TRUE(page->GetEyedropper().IsIdle());
  EXPECT_FALSE(page->GetEyedropper().graphicsAnimator->Enabled());
}

// --- Work area ---

TEST_F(ColorSamplingPageTest, TheWholePhotoAsWorkAreaIsInvisibleAndAPartOfItIsDrawnHalfSeen) {
  Enter(MakeBlueprint());
  EXPECT_EQ(page->tambleWorkAreaImage->GetColor().a, 0.0f);
  // The first pair is the centre and the second the size, both as parts of the photo. Centre
  // (0.25, 0.5) with size (0.5, 1) runs from 0.25 - 0.25 = 0 to 0.25 + 0.25 = 0.5 across and from
  // 0 to 1 in height, which gives the anchors below.
  page->SetWorkArea({0.25f, 0.5f}, {0.5f, 1.0f});
  EXPECT_FLOAT_EQ(page->tambleWorkAreaImage->GetColor().a, 0.7f);
  const auto& area = page->tambleWorkAreaImage->GetRectTransform();
  EXPECT_EQ(area.AnchorMin(), (Vector2{0.0f, 0.0f}));
  EXPECT_EQ(area.AnchorMax(), (Vector2{0.5f, 1.0f}));
  // With no offset the area follows its anchors alone, so it stays on the same part of the photo
  // at any display size.
  EXPECT_EQ(area.OffsetMin(), (Vector2{0.0f, 0.0f}));
  // Going back to the whole photo must hide the area again, not just leave it hidden on a fresh
  // page.
  page->SetWorkArea({0.5f, 0.5f}, {1.0f, 1.0f});
  EXPECT_EQ(page->tambleWorkAreaImage->GetColor().a, 0.0f);
}

}  // namespace
