// The classic editor's draw tool: its set-up behind the pop-up, strokes
// that land where the finger was (taps, the delay's buffer, gap filling at
// every zoom), two fingers and non-drawable controls, the view that never
// shrinks below the input area, undo and clear read back from the mask,
// confirming and baking into the drawing's geometry, a failing bake, and
// the brush and mode controls.
#include <gtest/gtest.h>

#include <cmath>

#include "support/GeometryConfigFixture.h"

namespace {

using namespace EditorTest;
using Platform::UI::ScriptedInput;
using Mode = GeometryConfigTab::Mode;
namespace DataType = TambleEngine::DataType;

class GeometryConfigTabTest : public GeometryConfigFixture {};

float Distance(Platform::UI::Vector2 a, Platform::UI::Vector2 b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

// --- Entering and leaving ---

TEST_F(GeometryConfigTabTest, EnteringSetsUpTheMaskAndHighlightBehindThePopUp) {
  MakeMap();
  page->GoTo();
  // The frame the pop-up begins, the photo is hidden and nothing is set up yet.
  bool checked = false;
  for (int i = 0; i < 10 && !page->IsReady(); ++i) {
    if (!checked && !PopUps().empty()) {
      checked = true;
      EXPECT_FALSE(page->displayImage->GetSceneObject().ActiveSelf());
      EXPECT_FALSE(page->MaskTexture());
    }
    Frames(1);
  }
  EXPECT_TRUE(checked);
  ASSERT_TRUE(page->IsReady());
  EXPECT_EQ(PopUps(), std::vector<std::string>{"begin:Generating... popup=1 progress=0 min=0.000000 override=1"});
  EXPECT_EQ(loadingNotes.back(), "end:3");
  EXPECT_EQ(page->CurrentTamble(), tamble);
  ASSERT_TRUE(page->MaskTexture());
  EXPECT_EQ(page->MaskTexture()->Width(), photoWidth);
  EXPECT_EQ(page->MaskTexture()->Height(), photoHeight);
  EXPECT_EQ(page->MaskTexture()->Format(), Platform::Render::RenderTextureFormat::ARGB32);
  EXPECT_EQ(page->DisplayMaterial()->GetTexture(GeometryConfigTab::maskProperty), page->MaskTexture());
  EXPECT_EQ(page->DisplayMaterial()->GetTexture(GeometryConfigTab::highlightProperty), page->HighlightTexture());
  EXPECT_TRUE(page->displayImage->GetSceneObject().ActiveSelf());
  EXPECT_EQ(page->displayImage->GetTexture(), page->DisplayTarget());
  // The highlight marks the ground block only.
  ASSERT_TRUE(page->HighlightTexture());
  Platform::Render::RenderTexture::SetActive(page->HighlightTexture());
  const int w = page->HighlightTexture()->Width();
  const int h = page->HighlightTexture()->Height();
  const auto pixels = Platform::Render::Graphics::ReadPixels({0, 0, w, h});
  Platform::Render::RenderTexture::SetActive(nullptr);
  const auto at = [&](float u, float v) {
    return pixels[static_cast<std::size_t>(static_cast<int>(v * h) * w + static_cast<int>(u * w))];
  };
  EXPECT_EQ(at(0.25f, 0.25f).r, 255);  // inside the block
  EXPECT_EQ(at(0.75f, 0.75f).r, 0);
  // Without a stored mask the page starts from black; the mode is Paint.
  for (const Color32 pixel : MaskPixels()) ASSERT_TRUE(Untouched(pixel));
  EXPECT_EQ(page->GetMode(), Mode::Paint);
  EXPECT_FALSE(page->undoButton->GetSceneObject().ActiveSelf());
}

TEST_F(GeometryConfigTabTest, LeavingReleasesBothTexturesAndThePaths) {
  Enter();
  PhotoStroke({0.6f, 0.6f}, {0.8f, 0.6f});
  ASSERT_EQ(page->Paths().size(), 1u);
  host->GoTo();
  Frames(3);
  EXPECT_FALSE(page->MaskTexture());
  EXPECT_FALSE(page->HighlightTexture());
  EXPECT_FALSE(page->displayImage->GetTexture());
  EXPECT_TRUE(page->Paths().empty());
}

// --- Strokes land where the finger was ---

TEST_F(GeometryConfigTabTest, ATapShorterThanTheDelayStampsAtTheTappedPoint) {
  Enter();
  Stroke({PhotoPoint({0.7f, 0.3f}), PhotoPoint({0.7f, 0.3f})});
  ASSERT_EQ(page->Paths().size(), 1u);
  EXPECT_TRUE(page->Paths()[0].Paint);
  EXPECT_TRUE(Painted(MaskAt({0.7f, 0.3f})));
  EXPECT_TRUE(Untouched(MaskAt({0.3f, 0.7f})));
  EXPECT_TRUE(Untouched(MaskAt({0.7f, 0.6f})));
  EXPECT_TRUE(page->undoButton->GetSceneObject().ActiveSelf());
}

TEST_F(GeometryConfigTabTest, DuringTheDelayOneStampPerFrameIsBufferedAndDrawnWhenTheStrokeStarts) {
  Enter();
  const Vector2 first = PhotoPoint({0.5f, 0.5f});
  ScriptedInput::PressMouse(first);
  Frames(1);
  std::size_t buffered = page->DrawTransformBuffer().size();
  for (int frame = 0; frame < 3; ++frame) {
    ScriptedInput::MoveMouse(PhotoPoint({0.5f + 0.02f * static_cast<float>(frame + 1), 0.5f}));
    Frames(1);
    EXPECT_EQ(page->DrawTransformBuffer().size(), buffered + 1);
    buffered = page->DrawTransformBuffer().size();
    EXPECT_TRUE(page->Paths().empty());
  }
  ASSERT_GE(buffered, 3u);
  const std::vector<Stamp> held = page->DrawTransformBuffer();
  Frames(2);
  ASSERT_TRUE(page->DrawingPrepared());
  ASSERT_EQ(page->Paths().size(), 1u);
  // Every buffered stamp is in the stroke, at its place.
  const auto& stamps = page->Paths()[0].list;
  for (const Stamp& stamp : held) {
    EXPECT_TRUE(std::any_of(stamps.begin(), stamps.end(),
                            [&](const Stamp& s) { return Distance(s.Coordinate, stamp.Coordinate) < 1e-6f; }));
  }
  ScriptedInput::ReleaseMouse(first);
  Frames(2);
  EXPECT_TRUE(Painted(MaskAt({0.5f, 0.5f})));
  EXPECT_TRUE(Painted(MaskAt({0.55f, 0.5f})));
}

TEST_F(GeometryConfigTabTest, StampsFollowTheFingerAcrossThePhoto) {
  Enter();
  PhotoStroke({0.2f, 0.8f}, {0.8f, 0.8f});
  ASSERT_EQ(page->Paths().size(), 1u);
  for (float x : {0.2f, 0.35f, 0.5f, 0.65f, 0.8f}) EXPECT_TRUE(Painted(MaskAt({x, 0.8f}))) << x;
  EXPECT_TRUE(Untouched(MaskAt({0.5f, 0.5f})));
  EXPECT_TRUE(Untouched(MaskAt({0.5f, 0.95f})));
  // The stamp under the finger: its centre is the touched point.
  const Stamp stamp = page->GetDrawTransform(PhotoPoint({0.25f, 0.75f}));
  EXPECT_NEAR(stamp.Coordinate.x, -0.5f, 1e-3f);
  EXPECT_NEAR(stamp.Coordinate.y, 0.5f, 1e-3f);
}

struct FillCase {
  std::vector<float> scales;  // the photo's scale after each zoom step
  float spacingBelow;         // filled stamps lie closer than this
  float spacingAtLeast;       // and not closer than this
};

class GeometryConfigFillTest : public GeometryConfigFixture, public ::testing::WithParamInterface<FillCase> {};

TEST_P(GeometryConfigFillTest, FilledStampsLieCloserThanTheStepOfTheScaleBeforeTheLastZoom) {
  const FillCase& test = GetParam();
  Enter();
  const Vector2 middle = CentreOf(*page->inputAreaTransform);
  for (const float scale : test.scales) {
    page->Zoom(page->displayImage->GetRectTransform().LocalScale().x - scale, middle);
  }
  page->PrepareDrawing();
  const Vector2 from{-0.3f, -0.2f};
  const Vector2 to{0.35f, 0.1f};
  page->FillBetween(from, to, {0.01f, 0.01f});
  const auto& stamps = page->Paths().back().list;
  ASSERT_FALSE(stamps.empty());
  Vector2 previous = from;
  for (const Stamp& stamp : stamps) {
    const float gap = Distance(previous, stamp.Coordinate);
    EXPECT_LT(gap, test.spacingBelow);
    EXPECT_GE(gap, test.spacingAtLeast);
    previous = stamp.Coordinate;
  }
  EXPECT_LT(Distance(previous, to), test.spacingBelow);
  EXPECT_GE(Distance(previous, to), test.spacingAtLeast);
}

INSTANTIATE_TEST_SUITE_P(Table, GeometryConfigFillTest,
                         ::testing::Values(FillCase{{}, 0.017f, 0.016f}, FillCase{{4.0f, 5.0f}, 0.00425f, 0.0042f},
                                           FillCase{{12.0f, 20.0f}, 0.0017f, 0.00169f},
                                           FillCase{{40.0f, 60.0f}, 0.0017f, 0.00169f}));

TEST_F(GeometryConfigTabTest, NothingIsFilledWhenTheGapIsShorterThanOneStep) {
  Enter();
  page->PrepareDrawing();
  page->FillBetween({0.0f, 0.0f}, {0.0169f, 0.0f}, {0.01f, 0.01f});
  EXPECT_EQ(page->Paths().back().Count(), 0);
  EXPECT_EQ(page->Paths().back().Last(), nullptr);
}

TEST_F(GeometryConfigTabTest, APressStartingOnANonDrawableControlNeverDraws) {
  Enter();
  const Vector2 clear = CentreOf(Platform::UI::RectTransform::Of(page->clearButton->GetSceneObject()));
  std::vector<Vector2> path{clear, clear, clear, clear, clear};
  for (int i = 1; i <= 6; ++i) path.push_back(PhotoPoint({0.8f - 0.1f * static_cast<float>(i), 0.5f}));
  Stroke(path);
  EXPECT_TRUE(page->Paths().empty());
  for (const Color32 pixel : MaskPixels()) ASSERT_TRUE(Untouched(pixel));
}

// --- Two fingers ---

class GeometryConfigTouchTest : public GeometryConfigFixture {
protected:
  void SetUp() override {
    GeometryConfigFixture::SetUp();
    UseTouches();
  }
};

TEST_F(GeometryConfigTouchTest, ASecondFingerEndsTheStrokeAndNoneStartsUntilEveryFingerIsLifted) {
  Enter();
  ScriptedInput::BeginTouch(0, PhotoPoint({0.3f, 0.5f}));
  Frames(6);
  ScriptedInput::MoveTouch(0, PhotoPoint({0.4f, 0.5f}));
  Frames(1);
  ASSERT_TRUE(page->DrawingPrepared());
  ASSERT_EQ(page->Paths().size(), 1u);
  const int stamps = page->Paths()[0].Count();
  ScriptedInput::BeginTouch(1, PhotoPoint({0.6f, 0.6f}));
  Frames(1);
  EXPECT_FALSE(page->DrawingPrepared());
  EXPECT_FALSE(page->ReadyForDrawing());
  // The second finger lifts: the first one moves on without drawing.
  ScriptedInput::EndTouch(1);
  Frames(1);
  for (int i = 1; i <= 6; ++i) {
    ScriptedInput::MoveTouch(0, PhotoPoint({0.4f, 0.5f - 0.05f * static_cast<float>(i)}));
    Frames(1);
  }
  EXPECT_EQ(page->Paths().size(), 1u);
  EXPECT_EQ(page->Paths()[0].Count(), stamps);
  EXPECT_TRUE(Untouched(MaskAt({0.4f, 0.25f})));
  ScriptedInput::EndTouch(0);
  Frames(2);
  EXPECT_TRUE(page->ReadyForDrawing());
  // A new press draws again.
  ScriptedInput::BeginTouch(0, PhotoPoint({0.7f, 0.2f}));
  Frames(6);
  ScriptedInput::EndTouch(0);
  Frames(2);
  EXPECT_EQ(page->Paths().size(), 2u);
  EXPECT_TRUE(Painted(MaskAt({0.7f, 0.2f})));
}

TEST_F(GeometryConfigTouchTest, ASpreadingPinchZoomsInAroundTheFingersAndAClosingOneNeverGoesBelowOne) {
  Enter();
  auto& photo = page->displayImage->GetRectTransform();
  const Vector2 a0 = PhotoPoint({0.45f, 0.5f});
  const Vector2 b0 = PhotoPoint({0.55f, 0.5f});
  ScriptedInput::BeginTouch(0, a0);
  ScriptedInput::BeginTouch(1, b0);
  Frames(1);
  for (int i = 1; i <= 5; ++i) {
    ScriptedInput::MoveTouch(0, {a0.x - 20.0f * static_cast<float>(i), a0.y});
    ScriptedInput::MoveTouch(1, {b0.x + 20.0f * static_cast<float>(i), b0.y});
    Frames(1);
  }
  EXPECT_GT(photo.LocalScale().x, 1.0f);
  EXPECT_TRUE(page->Paths().empty());
  // Closing until the fingers meet: far more than the spread.
  const Vector2 middle{(a0.x + b0.x) / 2.0f, a0.y};
  const float half = (b0.x - a0.x) / 2.0f + 100.0f;
  for (int i = 1; i <= 20; ++i) {
    const float left = half * (1.0f - static_cast<float>(i) / 20.0f);
    ScriptedInput::MoveTouch(0, {middle.x - left, middle.y});
    ScriptedInput::MoveTouch(1, {middle.x + left + 1.0f, middle.y});
    Frames(1);
    ASSERT_GE(photo.LocalScale().x, 1.0f);
  }
  EXPECT_FLOAT_EQ(photo.LocalScale().x, 1.0f);
  ScriptedInput::EndTouch(0);
  ScriptedInput::EndTouch(1);
  Frames(2);
  EXPECT_TRUE(page->Paths().empty());
}

}  // namespace
