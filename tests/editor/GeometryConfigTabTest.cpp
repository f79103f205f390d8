// The classic editor's draw tool: its set-up behind the pop-up, strokes
// that land where the finger was (taps, the delay's buffer, gap filling at
// every zoom), two fingers and non-drawable controls, the view that never
// shrinks below the input area, undo and clear read back from the mask,
// confirming and baking into the drawing's geometry, a failing bake, and
// the brush and mode controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "foundation/BinaryCollectionArray.h"
#include "support/GeometryConfigFixture.h"

namespace {

using namespace EditorTest;
using Platform::UI::ScriptedInput;
using Mode = GeometryConfigTab::Mode;
namespace DataType = TambleEngine::DataType;

// Drives the draw tool as a player would, with scripted presses and touches, and reads the result
// back from the mask texture, the list of strokes and the drawing's geometry. Enter brings the
// page up on a prepared map. PhotoPoint and PhotoStroke turn photo positions from 0 to 1 into
// screen points, and MaskAt reads the mask at the same positions, so one pair of numbers names
// both the touch and the pixel. Strokes collect in Paths, undo takes the last one off, and
// confirming bakes the mask into the map. Anything that changes what the page starts from has to
// be arranged before it is entered.
class GeometryConfigTabTest : public GeometryConfigFixture {};

// Plain distance in the units of its arguments. For stamps these run from -1 to 1 across the
// photo, so a distance of 1 is half the photo's width or height.
float Distance(Platform::UI::Vector2 a, Platform::UI::Vector2 b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

// --- Entering and leaving ---

TEST_F(GeometryConfigTabTest, EnteringSetsUpTheMaskAndHighlightBehindThePopUp) {
  MakeMap();
  page->GoTo();
  // The frame the pop-up begins, the photo is hidden and nothing is set up yet.
  bool checked = false;
  // Stops after ten frames at the latest, so a set-up that never finishes fails the test instead
  // of hanging it.
  for (int i = 0; i < 10 && !page->IsReady(); ++i) {
    // Looks just once, at the first frame that shows the pop-up, because the set-up may be done
    // one frame later.
    if (!checked && !PopUps().empty()) {
      checked = true;
      EXPECT_FALSE(page->displayImage->GetSceneObject().ActiveSelf());
      EXPECT_FALSE(page->MaskTexture());
    }
    Frames(1);
  }
  // Without this, the checks inside the loop could have been skipped without anyone noticing.
  EXPECT_TRUE(checked);
  ASSERT_TRUE(page->IsReady());
  // The whole list is compared, so a second pop-up would fail here as well.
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
  // ReadPixels reads from the active render texture, so the highlight is made active first and the
  // setting is cleared again afterwards.
  Platform::Render::RenderTexture::SetActive(page->HighlightTexture());
  const int w = page->HighlightTexture()->Width();
  const int h = page->HighlightTexture()->Height();
  const auto pixels = Platform::Render::Graphics::ReadPixels({0, 0, w, h});
  Platform::Render::RenderTexture::SetActive(nullptr);
  // Pixels lie row by row, so v picks the row and u the column. In a 100 by 100 texture, (0.25,
  // 0.25) is 25 * 100 + 25 = 2525.
  const auto at = [&](float u, float v) {
    return pixels[static_cast<std::size_t>(static_cast<int>(v * h) * w + static_cast<int>(u * w))];
  };
  EXPECT_EQ(at(0.25f, 0.25f).r, 255);  // inside the block
  EXPECT_EQ(at(0.75f, 0.75f).r, 0);
  // Without a stored mask the page starts from black; the mode is Paint.
  for (const Color32 pixel : MaskPixels()) ASSERT_TRUE(Untouched(pixel));
  EXPECT_EQ(page->GetMode(), Mode::Paint);
  // The button is hidden for as long as there is no stroke to undo.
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

TEST_F(GeometryConfigTabTest, LeavingBeforeTheSetUpRanSetsNothingUp) {
  MakeMap();
  page->GoTo();
  for (int i = 0; i < 10 && PopUps().empty(); ++i) Frames(1);
  ASSERT_FALSE(PopUps().empty());
  // The test needs a frame in which the pop-up is up but the set-up has not run. If both fell into
  // one frame, there is nothing to interrupt.
  if (page->IsReady()) GTEST_SKIP() << "the set-up ran in the frame of the entry";
  host->GoTo();
  // Gives the pending set-up time to run, so that the checks below show it was dropped and not
  // merely late.
  Frames(4);
  EXPECT_EQ(Current(), "WorldEditorClassic");
  EXPECT_FALSE(page->IsReady());
  EXPECT_FALSE(page->MaskTexture());
  EXPECT_FALSE(page->HighlightTexture());
  // The loading display must be closed even though the set-up it stood for never ran.
  EXPECT_EQ(loadingNotes.back(), "end:3");
}

TEST_F(GeometryConfigTabTest, AMapObjectWithoutPhotoSendsThePlayerBack) {
  // Replaces the page's lookup of the map object before entering, so the page finds nothing to
  // draw on.
  page->currentMapObject = [] { return nullptr; };
  page->GoTo();
  Frames(5);
  EXPECT_EQ(Current(), "WorldEditorClassic");
  EXPECT_FALSE(page->IsReady());
  EXPECT_EQ(loadingNotes.back(), "end:3");
}

// --- Strokes land where the finger was ---

TEST_F(GeometryConfigTabTest, ATapShorterThanTheDelayStampsAtTheTappedPoint) {
  Enter();
  // Two equal points: a press and a release without movement, too short for the delay to pass.
  Stroke({PhotoPoint({0.7f, 0.3f}), PhotoPoint({0.7f, 0.3f})});
  ASSERT_EQ(page->Paths().size(), 1u);
  EXPECT_TRUE(page->Paths()[0].Paint);
  EXPECT_TRUE(Painted(MaskAt({0.7f, 0.3f})));
  // This is the tapped point with x and y exchanged, so a mix-up of the axes would be caught here.
  EXPECT_TRUE(Untouched(MaskAt({0.3f, 0.7f})));
  EXPECT_TRUE(Untouched(MaskAt({0.7f, 0.6f})));
  EXPECT_TRUE(page->undoButton->GetSceneObject().ActiveSelf());
}

TEST_F(GeometryConfigTabTest, DuringTheDelayOneStampPerFrameIsBufferedAndDrawnWhenTheStrokeStarts) {
  Enter();
  const Vector2 first = PhotoPoint({0.5f, 0.5f});
  ScriptedInput::PressMouse(first);
  Frames(1);
  // The first frame may already have buffered something, so growth is measured from this count and
  // not from zero.
  std::size_t buffered = page->DrawTransformBuffer().size();
  // The finger moves to 0.52, 0.54 and 0.56. Each frame must add exactly one stamp while no stroke
  // exists yet.
  for (int frame = 0; frame < 3; ++frame) {
    ScriptedInput::MoveMouse(PhotoPoint({0.5f + 0.02f * static_cast<float>(frame + 1), 0.5f}));
    Frames(1);
    EXPECT_EQ(page->DrawTransformBuffer().size(), buffered + 1);
    buffered = page->DrawTransformBuffer().size();
    EXPECT_TRUE(page->Paths().empty());
  }
  ASSERT_GE(buffered, 3u);
  // A copy, not a reference: the buffer changes once the stroke starts, and the stamps are
  // compared after that.
  const std::vector<Stamp> held = page->DrawTransformBuffer();
  Frames(2);
  ASSERT_TRUE(page->DrawingPrepared());
  ASSERT_EQ(page->Paths().size(), 1u);
  // Every buffered stamp is in the stroke, at its place.
  const auto& stamps = page->Paths()[0].list;
  for (const Stamp& stamp : held) {
    // Searches the whole stroke instead of comparing by index, since filled stamps may lie between
    // the buffered ones.
    EXPECT_TRUE(std::any_of(stamps.begin(), stamps.end(),
                            [&](const Stamp& s) { return Distance(s.Coordinate, stamp.Coordinate) < 1e-6f; }));
  }
  ScriptedInput::ReleaseMouse(first);
  Frames(2);
  EXPECT_TRUE(Painted(MaskAt({0.5f, 0.5f})));
  // 0.55 was never touched itself. It lies between the buffered points 0.54 and 0.56.
  EXPECT_TRUE(Painted(MaskAt({0.55f, 0.5f})));
}

TEST_F(GeometryConfigTabTest, StampsFollowTheFingerAcrossThePhoto) {
  Enter();
  PhotoStroke({0.2f, 0.8f}, {0.8f, 0.8f});
  ASSERT_EQ(page->Paths().size(), 1u);
  for (float x : {0.2f, 0.35f, 0.5f, 0.65f, 0.8f}) EXPECT_TRUE(Painted(MaskAt({x, 0.8f}))) << x;
  // Points to either side of the line must stay untouched, which limits how far the brush may
  // reach.
  EXPECT_TRUE(Untouched(MaskAt({0.5f, 0.5f})));
  EXPECT_TRUE(Untouched(MaskAt({0.5f, 0.95f})));
  // The stamp under the finger: its centre is the touched point.
  const Stamp stamp = page->GetDrawTransform(PhotoPoint({0.25f, 0.75f}));
  // Photo positions from 0 to 1 become stamp coordinates from -1 to 1: 2 * 0.25 - 1 = -0.5, and 2
  // * 0.75 - 1 = 0.5.
  EXPECT_NEAR(stamp.Coordinate.x, -0.5f, 1e-3f);
  EXPECT_NEAR(stamp.Coordinate.y, 0.5f, 1e-3f);
}

// One row of the table: zoom steps applied in order, and the range in which each gap between
// neighbouring stamps must then lie.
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
    // Zoom subtracts its first argument from the scale, so the current scale minus the wanted one
    // lands on the wanted one: from 1 to 4 it passes 1 - 4 = -3, and 1 - (-3) = 4.
    page->Zoom(page->displayImage->GetRectTransform().LocalScale().x - scale, middle);
  }
  // Opens the stroke that FillBetween adds its stamps to. That stroke is read back below as the
  // last path.
  page->PrepareDrawing();
  const Vector2 from{-0.3f, -0.2f};
  const Vector2 to{0.35f, 0.1f};
  page->FillBetween(from, to, {0.01f, 0.01f});
  const auto& stamps = page->Paths().back().list;
  ASSERT_FALSE(stamps.empty());
  // Measuring starts at the given point and not at the first stamp, so the first gap is checked
  // like the others.
  Vector2 previous = from;
  for (const Stamp& stamp : stamps) {
    const float gap = Distance(previous, stamp.Coordinate);
    // The line is about 0.716 long. In the unzoomed case, 42 equal gaps would be 0.01705 wide, too
    // much for the limit of 0.017, while 43 gaps of about 0.01665 fit the range.
    EXPECT_LT(gap, test.spacingBelow);
    EXPECT_GE(gap, test.spacingAtLeast);
    previous = stamp.Coordinate;
  }
  // The last gap, up to the end point, must lie in the range too. So the end point itself is not
  // among the filled stamps.
  EXPECT_LT(Distance(previous, to), test.spacingBelow);
  EXPECT_GE(Distance(previous, to), test.spacingAtLeast);
}

// The unzoomed limit is 0.017, divided by the scale before the last zoom: after 4 and then 5 it is
// 0.017 / 4 = 0.00425. The divisor stops at 10, so 12 and 40 both give 0.0017.
INSTANTIATE_TEST_SUITE_P(Table, GeometryConfigFillTest,
                         ::testing::Values(FillCase{{}, 0.017f, 0.016f}, FillCase{{4.0f, 5.0f}, 0.00425f, 0.0042f},
                                           FillCase{{12.0f, 20.0f}, 0.0017f, 0.00169f},
                                           FillCase{{40.0f, 60.0f}, 0.0017f, 0.00169f}));

TEST_F(GeometryConfigTabTest, NothingIsFilledWhenTheGapIsShorterThanOneStep) {
  Enter();
  page->PrepareDrawing();
  // 0.0169 is just below the unzoomed step of 0.017, so the two points already count as joined.
  page->FillBetween({0.0f, 0.0f}, {0.0169f, 0.0f}, {0.01f, 0.01f});
  EXPECT_EQ(page->Paths().back().Count(), 0);
  // An empty stroke has no last stamp and answers with null, which callers have to expect.
  EXPECT_EQ(page->Paths().back().Last(), nullptr);
}

TEST_F(GeometryConfigTabTest, APressStartingOnANonDrawableControlNeverDraws) {
  Enter();
  const Vector2 clear = CentreOf(Platform::UI::RectTransform::Of(page->clearButton->GetSceneObject()));
  // The path begins with five points on the clear button and then crosses the photo from x 0.7
  // down to 0.2. Where the press started decides, not where the finger is later.
  std::vector<Vector2> path{clear, clear, clear, clear, clear};
  for (int i = 1; i <= 6; ++i) path.push_back(PhotoPoint({0.8f - 0.1f * static_cast<float>(i), 0.5f}));
  Stroke(path);
  EXPECT_TRUE(page->Paths().empty());
  for (const Color32 pixel : MaskPixels()) ASSERT_TRUE(Untouched(pixel));
}

// --- The view ---

// The input area's corners lie within the photo's.
::testing::AssertionResult Covers(const Platform::UI::RectTransform& photo, const Platform::UI::RectTransform& area) {
  // Corner 0 is used as the lowest x and y and corner 2 as the highest, so two corners are enough.
  // This holds as long as neither rectangle is rotated.
  const auto p = photo.GetWorldCorners();
  const auto a = area.GetWorldCorners();
  // Absorbs rounding in the placement, so edges that just meet still count as covered.
  constexpr float slack = 0.01f;
  if (p[0].x <= a[0].x + slack && p[0].y <= a[0].y + slack && p[2].x >= a[2].x - slack && p[2].y >= a[2].y - slack) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "photo (" << p[0].x << ", " << p[0].y << ")-(" << p[2].x << ", " << p[2].y
                                       << ") area (" << a[0].x << ", " << a[0].y << ")-(" << a[2].x << ", " << a[2].y
                                       << ")";
}

TEST_F(GeometryConfigTabTest, ThePhotoAlwaysCoversTheInputAreaWhereverItIsPlaced) {
  Enter();
  auto& photo = page->displayImage->GetRectTransform();
  const auto& area = *page->inputAreaTransform;
  ASSERT_TRUE(Covers(photo, area));
  const Vector2 size = photo.Size();
  struct Place {
    Vector2 position;
    float scale;
  };
  // The positions are multiples of the photo's own size, so the cases do not depend on the screen.
  // Four widths and heights away at scale 3, for example, must be pulled back until the area is
  // covered.
  for (const Place& place : {Place{{size.x, 0.0f}, 1.0f}, Place{{-3.0f * size.x, 5.0f * size.y}, 1.0f},
                             Place{{0.3f * size.x, -0.2f * size.y}, 2.0f}, Place{{4.0f * size.x, 4.0f * size.y}, 3.0f},
                             Place{{-0.9f * size.x, 0.0f}, 1.5f}}) {
    page->SetDisplayTransform(&place.position, &place.scale);
    EXPECT_TRUE(Covers(photo, area)) << place.position.x << ", " << place.position.y << " x" << place.scale;
  }
  // A position inside the allowed range is kept as it is.
  const Vector2 inside{0.1f * size.x, 0.0f};
  const float two = 2.0f;
  // At scale 2 the photo reaches well past the area, so a shift by a tenth of its width must not
  // be corrected.
  page->SetDisplayTransform(&inside, &two);
  EXPECT_NEAR(photo.AnchoredPosition().x, inside.x, 1e-3f);
  page->ResetDisplayTransform();
  EXPECT_FLOAT_EQ(photo.LocalScale().x, 1.0f);
  EXPECT_EQ(photo.AnchoredPosition(), (Vector2{0.0f, 0.0f}));
  EXPECT_TRUE(Covers(photo, area));
}

TEST_F(GeometryConfigTabTest, ZoomKeepsThePointUnderTheFingersAndNeverGoesBelowOne) {
  Enter();
  auto& photo = page->displayImage->GetRectTransform();
  // Chosen away from the middle. At the exact centre, a zoom that ignored the finger would pass as
  // well.
  const Vector2 finger = PhotoPoint({0.6f, 0.55f});
  Vector2 before{};
  TambleEngine::GraphicalInterface::Utility::GetLocalRectPoint(photo, finger, before, false);
  // A negative step zooms in: 1 - (-1.5) = 2.5.
  page->Zoom(-1.5f, finger);
  EXPECT_FLOAT_EQ(photo.LocalScale().x, 2.5f);
  EXPECT_FLOAT_EQ(page->CurrZoom(), 1.0f);
  Vector2 after{};
  TambleEngine::GraphicalInterface::Utility::GetLocalRectPoint(photo, finger, after, false);
  EXPECT_NEAR(after.x, before.x, 1e-3f);
  EXPECT_NEAR(after.y, before.y, 1e-3f);
  page->Zoom(-1.5f, finger);
  // CurrZoom is one divided by the scale before the last zoom. It was 1 / 1 = 1 after the first
  // step and is 1 / 2.5 = 0.4 now, although the photo is already at scale 4.
  EXPECT_FLOAT_EQ(page->CurrZoom(), 0.4f);
  // 4 - 10 would be -6, so the scale is held at 1.
  page->Zoom(10.0f, finger);
  EXPECT_FLOAT_EQ(photo.LocalScale().x, 1.0f);
  EXPECT_TRUE(Covers(photo, *page->inputAreaTransform));
}

// --- Undo, erase and clear, read back from the mask ---

TEST_F(GeometryConfigTabTest, UndoAfterThreeStrokesEqualsDrawingTheFirstTwoOnly) {
  Enter();
  PhotoStroke({0.2f, 0.2f}, {0.8f, 0.3f});
  page->SetMode(Mode::Erase);
  PhotoStroke({0.5f, 0.1f}, {0.5f, 0.5f});
  // Taken after one painted and one erased stroke, so undo has to restore both kinds and their
  // order.
  const auto twoStrokes = MaskPixels();
  page->SetMode(Mode::Paint);
  PhotoStroke({0.3f, 0.7f}, {0.7f, 0.35f});
  ASSERT_EQ(page->Paths().size(), 3u);
  // Shows that the third stroke changed the mask. Otherwise the comparison after the undo would
  // prove nothing.
  ASSERT_NE(MaskPixels(), twoStrokes);
  page->Undo();
  EXPECT_EQ(page->Paths().size(), 2u);
  EXPECT_EQ(MaskPixels(), twoStrokes);
  EXPECT_TRUE(page->undoButton->GetSceneObject().ActiveSelf());
  page->Undo();
  page->Undo();
  EXPECT_TRUE(page->Paths().empty());
  for (const Color32 pixel : MaskPixels()) ASSERT_TRUE(Untouched(pixel));
  EXPECT_FALSE(page->undoButton->GetSceneObject().ActiveSelf());
  page->Undo();  // nothing left: nothing happens
  EXPECT_TRUE(page->Paths().empty());
}

TEST_F(GeometryConfigTabTest, TheUndoButtonUndoesTheLastStroke) {
  Enter();
  PhotoStroke({0.2f, 0.5f}, {0.8f, 0.5f});
  ASSERT_TRUE(page->undoButton->GetSceneObject().ActiveInHierarchy());
  auto& frame = *page->tabScreenShakes.at(0).shakeTransform;
  // Recorded before the tap, because the shake starts with the undo.
  const Vector2 rest = frame.AnchoredPosition();
  // Taps the button on screen instead of calling Undo, so the button's own wiring is tested too.
  Tap(CentreOf(Platform::UI::RectTransform::Of(page->undoButton->GetSceneObject())));
  EXPECT_TRUE(page->Paths().empty());
  EXPECT_TRUE(Untouched(MaskAt({0.5f, 0.5f})));
  // The photo shakes and comes back to rest.
  bool moved = false;
  // Samples several frames, since a shaking frame may happen to be at its resting place in any
  // single one.
  for (int i = 0; i < 5; ++i) {
    moved = moved || frame.AnchoredPosition() != rest;
    Frames(1);
  }
  EXPECT_TRUE(moved);
  Frames(60);
  EXPECT_EQ(frame.AnchoredPosition(), rest);
}

TEST_F(GeometryConfigTabTest, AnEraseStrokeOverAPaintedOneWins) {
  Enter();
  PhotoStroke({0.2f, 0.5f}, {0.8f, 0.5f});
  ASSERT_TRUE(Painted(MaskAt({0.5f, 0.5f})));
  page->eraseButton->OnPointerUpEvent(false);
  EXPECT_EQ(page->GetMode(), Mode::Erase);
  PhotoStroke({0.5f, 0.3f}, {0.5f, 0.7f});
  EXPECT_FALSE(page->Paths().back().Paint);
  EXPECT_TRUE(Erased(MaskAt({0.5f, 0.5f})));
  // Left of the erased line the paint must remain: an erase stroke works just where it passes, not
  // on the whole stroke below it.
  EXPECT_TRUE(Painted(MaskAt({0.25f, 0.5f})));
}

TEST_F(GeometryConfigTabTest, WithAStoredMaskThePageStartsFromItAndClearThenUndoStartsFromBlack) {
  // The stored mask is red on the left half, which reads as painted, and black on the right, which
  // reads as untouched. It must be in the map before the page is entered.
  MakeMap(PipelineTest::Paint(photoWidth, photoHeight, [](int x, int) {
    return x < photoWidth / 2 ? Color32{255, 0, 0, 255} : Color32{0, 0, 0, 255};
  }));
  Enter();
  EXPECT_TRUE(Painted(MaskAt({0.25f, 0.5f})));
  EXPECT_TRUE(Untouched(MaskAt({0.75f, 0.5f})));
  // Undo restores the stored mask, not black, before the clear.
  PhotoStroke({0.6f, 0.2f}, {0.9f, 0.2f});
  page->Undo();
  EXPECT_TRUE(Painted(MaskAt({0.25f, 0.5f})));
  PhotoStroke({0.6f, 0.2f}, {0.9f, 0.2f});
  page->clearButton->OnPointerUpEvent(false);
  Frames(1);
  ASSERT_EQ(DialogText(), GeometryConfigTab::resetText);
  AnswerDialog(true);
  EXPECT_TRUE(page->Cleared());
  EXPECT_TRUE(page->Paths().empty());
  // Clearing removes the stored mask as well, not just the strokes drawn in this visit.
  for (const Color32 pixel : MaskPixels()) ASSERT_TRUE(Untouched(pixel));
  PhotoStroke({0.6f, 0.8f}, {0.9f, 0.8f});
  // Undo rebuilds the mask from its starting point. After a clear that is black, so the red half
  // must not come back.
  page->Undo();
  for (const Color32 pixel : MaskPixels()) ASSERT_TRUE(Untouched(pixel));
}

TEST_F(GeometryConfigTabTest, ACancelledClearKeepsTheStrokes) {
  Enter();
  PhotoStroke({0.2f, 0.5f}, {0.8f, 0.5f});
  page->clearButton->OnPointerUpEvent(false);
  Frames(1);
  AnswerDialog(false);
  // The flag has to stay off, since a clear counts as a change when the player confirms.
  EXPECT_FALSE(page->Cleared());
  EXPECT_EQ(page->Paths().size(), 1u);
  EXPECT_TRUE(Painted(MaskAt({0.5f, 0.5f})));
}

// --- Confirming and baking ---

TEST_F(GeometryConfigTabTest, ConfirmWithoutStrokesOrClearReturnsAtOnceWithoutThePopUp) {
  Enter();
  const auto geometry = tamble->GetGeometry();
  // Drops the notes from entering, so that any pop-up found below belongs to the confirm.
  loadingNotes.clear();
  page->confirmButton->OnPointerUpEvent(false);
  Frames(3);
  EXPECT_TRUE(PopUps().empty());
  EXPECT_TRUE(OpenDialogs().empty());
  EXPECT_EQ(Current(), "WorldEditorClassic");
  EXPECT_EQ(page->bakes, 0);
  EXPECT_EQ(tamble->GetGeometry(), geometry);
  EXPECT_EQ(tamble->GetMaskTexture(), nullptr);
}

TEST_F(GeometryConfigTabTest, TheBakeStoresTheMaskAndTheGeometryFollowsIt) {
  Enter();
  // Fixes the state before the edit, so the opposite results after the bake are known to come from
  // the strokes.
  ASSERT_TRUE(GroundAt({0.25f, 0.25f}));  // the block
  ASSERT_FALSE(GroundAt({0.7f, 0.6f}));
  // Ground painted on the empty right half, the block erased.
  PhotoStroke({0.55f, 0.6f}, {0.85f, 0.6f});
  page->SetMode(Mode::Erase);
  for (const float y : {0.14f, 0.2f, 0.26f, 0.32f, 0.38f}) PhotoStroke({0.08f, y}, {0.42f, y});
  page->confirmButton->OnPointerUpEvent(false);
  Frames(1);
  ASSERT_EQ(DialogText(), GeometryConfigTab::confirmText);
  loadingNotes.clear();
  AnswerDialog(true);
  Frames(3);
  ASSERT_EQ(page->bakes, 1);
  EXPECT_EQ(PopUps(), std::vector<std::string>{"begin:Generating... popup=1 progress=0 min=0.000000 override=1"});
  EXPECT_EQ(page->lastMaskName, GeometryConfigTab::maskTextureName);
  EXPECT_EQ(Current(), "WorldEditorClassic");
  ASSERT_NE(tamble->GetMaskTexture(), nullptr);
  // Casting to a reference throws when the type does not match, so a mask of another kind fails
  // the test here.
  const auto& mask = dynamic_cast<const DataType::Texture2D&>(*tamble->GetMaskTexture());
  EXPECT_EQ(mask.GetEncode(), DataType::Texture2D::Encode::PNG);
  EXPECT_EQ(mask.GetWidth(), photoWidth);
  EXPECT_TRUE(GroundAt({0.7f, 0.6f}));
  EXPECT_FALSE(GroundAt({0.25f, 0.25f}));
  // This spot was neither painted nor part of the block, so the bake must not add ground to it.
  EXPECT_FALSE(GroundAt({0.7f, 0.3f}));

  // The drawing writes the mask as "maskTexture" and reads it back.
  TambleEngine::BinaryCollectionArray collection;
  const auto stored = tamble->Serialize(collection, TambleEngine::Edit::Tamble::Flag::Edit);
  ASSERT_TRUE(stored.contains("maskTexture"));
  auto& read = project.Create<TambleEngine::Edit::Tamble>();
  // Reads into a second drawing with the same flag, so nothing can be left over from the first
  // one.
  read.Deserialize(stored, collection, TambleEngine::Edit::Tamble::Flag::Edit);
  ASSERT_NE(read.GetMaskTexture(), nullptr);
  const auto& readMask = dynamic_cast<const DataType::Texture2D&>(*read.GetMaskTexture());
  EXPECT_EQ(readMask.GetWidth(), photoWidth);
  EXPECT_EQ(readMask.GetHeight(), photoHeight);
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
  readMask.GetPixel(static_cast<int>(0.7f * photoWidth), static_cast<int>(0.6f * photoHeight), r, g, b, a);
  // Paint is stored in the red channel. The loose limits leave room for soft brush edges and
  // rounding.
  EXPECT_GT(r, 0.5f);
  EXPECT_LT(g, 0.25f);

  // Entering again starts from the stored mask.
  page->GoTo();
  for (int i = 0; i < 20 && !page->IsReady(); ++i) Frames(1);
  EXPECT_TRUE(Painted(MaskAt({0.7f, 0.6f})));
  EXPECT_TRUE(Erased(MaskAt({0.25f, 0.25f})));
}

TEST_F(GeometryConfigTabTest, AFailingBakeKeepsThePageTheStrokesAndTheDrawingAsItWas) {
  Enter();
  page->failBake = true;
  const auto geometry = tamble->GetGeometry();
  PhotoStroke({0.55f, 0.6f}, {0.85f, 0.6f});
  // Kept to show that a failed bake leaves the mask unchanged pixel by pixel, along with the
  // strokes.
  const auto strokes = MaskPixels();
  page->confirmButton->OnPointerUpEvent(false);
  Frames(1);
  AnswerDialog(true);
  Frames(3);
  // The count goes up for a failed attempt too, so the retry below ends at 2.
  EXPECT_EQ(page->bakes, 1);
  EXPECT_EQ(loadingNotes.back(), "end:3");
  EXPECT_EQ(DialogText(), GeometryConfigTab::bakeFailedText);
  EXPECT_EQ(Current(), GeometryConfigTemplates::pageName);
  EXPECT_EQ(page->Paths().size(), 1u);
  EXPECT_EQ(MaskPixels(), strokes);
  EXPECT_EQ(tamble->GetGeometry(), geometry);
  EXPECT_EQ(tamble->GetMaskTexture(), nullptr);
  // The player retries once the pipeline works again.
  AnswerDialog(true);
  page->failBake = false;
  // No new stroke is drawn: the retry has to succeed with the one kept from the failed attempt.
  page->confirmButton->OnPointerUpEvent(false);
  Frames(1);
  AnswerDialog(true);
  Frames(3);
  EXPECT_EQ(page->bakes, 2);
  EXPECT_EQ(Current(), "WorldEditorClassic");
  EXPECT_TRUE(GroundAt({0.7f, 0.6f}));
}

TEST_F(GeometryConfigTabTest, ABakeTheRealPipelineRefusesLeavesTheMapAsItWas) {
  Enter();
  PhotoStroke({0.55f, 0.6f}, {0.85f, 0.6f});
  // Unlike the test before, failBake stays off here. The failure comes from the drawing's own
  // pipeline, so its geometry is recorded before the layers are replaced.
  const auto geometry = tamble->GetGeometry();
  // A layer entry the pipeline cannot trace makes SetImage fail.
  auto broken = PipelineTest::List(PipelineTest::SampleLayer(false, false), PipelineTest::SampleLayer(true, true));
  broken.push_back(nullptr);
  tamble->SetLayerList(std::move(broken));
  page->confirmButton->OnPointerUpEvent(false);
  Frames(1);
  AnswerDialog(true);
  Frames(3);
  EXPECT_EQ(DialogText(), GeometryConfigTab::bakeFailedText);
  EXPECT_EQ(Current(), GeometryConfigTemplates::pageName);
  EXPECT_EQ(tamble->GetGeometry(), geometry);
  EXPECT_EQ(tamble->GetMaskTexture(), nullptr);
  EXPECT_EQ(page->Paths().size(), 1u);
}

// --- Brush and mode ---

bool HighlightOn(TambleEngine::GraphicalInterface::ButtonInterface& button, const char* key) {
  // Each level may be null and is checked before the next, so a button without this highlight
  // answers false. Just the first object of the group is looked at.
  const auto& group = button.CustomHighlightDict()[key];
  return group && group->objectList && group->objectList->at(0) &&
         group->objectList->at(0)->rectTransform->GetSceneObject().ActiveSelf();
}

TEST_F(GeometryConfigTabTest, TheSecondBrushSizeIsSelectedOnEntryAndAnotherOneUnselectsEveryOtherOnEveryPage) {
  using Key = GeometryConfigTab::BrushSizeButton;
  Enter();
  ASSERT_EQ(page->brushSizeButtons.size(), 3u);
  EXPECT_TRUE(page->brushSizeButtons[1].IsSelected());
  EXPECT_TRUE(HighlightOn(*page->brushSizeButtons[1].button, Key::SELECTEDBRUSHSIZEKEY));
  EXPECT_FALSE(HighlightOn(*page->brushSizeButtons[0].button, Key::SELECTEDBRUSHSIZEKEY));
  EXPECT_FLOAT_EQ(GeometryConfigTab::BrushSizeMult(), 1.0f);
  const Vector2 medium = page->BrushScale();
  const float indicator = page->brush->SizeDelta().x;
  // The other page's button is selected too, then a button of this page.
  standby->brushSizeButtons[0].SetSelected(true, true, false);
  // Selection is shared by all pages: choosing a size on the standby page takes it away from the
  // button here.
  EXPECT_FALSE(page->brushSizeButtons[1].IsSelected());
  page->brushSizeButtons[2].button->OnPointerUpEvent(false);
  EXPECT_FALSE(standby->brushSizeButtons[0].IsSelected());
  EXPECT_FALSE(HighlightOn(*standby->brushSizeButtons[0].button, Key::SELECTEDBRUSHSIZEKEY));
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(page->brushSizeButtons[static_cast<std::size_t>(i)].IsSelected());
  EXPECT_TRUE(page->brushSizeButtons[2].IsSelected());
  EXPECT_TRUE(HighlightOn(*page->brushSizeButtons[2].button, Key::SELECTEDBRUSHSIZEKEY));
  // Every page takes the new size.
  EXPECT_FLOAT_EQ(GeometryConfigTab::BrushSizeMult(), 2.0f);
  // The multiplier went from 1 to 2, so the stamp and the visible indicator must both double, on
  // the standby page too.
  EXPECT_NEAR(page->BrushScale().x, 2.0f * medium.x, 1e-5f);
  EXPECT_NEAR(page->BrushScale().y, 2.0f * medium.y, 1e-5f);
  EXPECT_NEAR(standby->BrushScale().y, page->BrushScale().y, 1e-5f);
  EXPECT_NEAR(page->brush->SizeDelta().x, 2.0f * indicator, 1e-3f);
  // Puts the middle size back. The multiplier is static and would otherwise carry over into the
  // tests that follow.
  page->brushSizeButtons[1].SetSelected(true, true, false);
}

TEST_F(GeometryConfigTabTest, TheStampIsTwoThirdsOfTheIndicatorAndFollowsTheBrushScaleOverThePhotosScale) {
  Enter();
  const auto& area = *page->inputAreaTransform;
  // The stamp's half-size in canvas units over the input area, two thirds of the indicator's half side.
  EXPECT_NEAR(page->BrushScale().y * area.Size().y, page->brush->SizeDelta().y / 1.5f, 1e-3f);
  EXPECT_NEAR(page->BrushScale().x * area.Size().x, page->brush->SizeDelta().x / 1.5f, 1e-3f);
  const Vector2 centre = CentreOf(area);
  const Stamp before = page->GetDrawTransform(centre);
  EXPECT_NEAR(before.Scale.x, page->BrushScale().x, 1e-6f);
  // 1 - (-3) = 4. At four times the scale a stamp covers a quarter of its former share of the
  // photo, so the brush keeps its size on screen.
  page->Zoom(-3.0f, centre);
  const Stamp after = page->GetDrawTransform(centre);
  EXPECT_NEAR(after.Scale.x, page->BrushScale().x / 4.0f, 1e-6f);
  EXPECT_NEAR(after.Scale.y, page->BrushScale().y / 4.0f, 1e-6f);
}

TEST_F(GeometryConfigTabTest, PaintAndEraseSwitchTheirHighlightsAndIndications) {
  const char* key = GeometryConfigTab::selectedToolHighlightKey;
  Enter();
  // Reads the first indication of a list as representative. at() throws if the list is empty.
  const auto shown = [](const auto& list) { return list.at(0)->GetSceneObject().ActiveSelf(); };
  EXPECT_TRUE(HighlightOn(*page->paintButton, key));
  EXPECT_FALSE(HighlightOn(*page->eraseButton, key));
  EXPECT_TRUE(shown(page->drawingIndications));
  EXPECT_FALSE(shown(page->eraseIndications));
  page->eraseButton->OnPointerUpEvent(false);
  EXPECT_EQ(page->GetMode(), Mode::Erase);
  EXPECT_FALSE(HighlightOn(*page->paintButton, key));
  EXPECT_TRUE(HighlightOn(*page->eraseButton, key));
  EXPECT_FALSE(shown(page->drawingIndications));
  EXPECT_TRUE(shown(page->eraseIndications));
  page->paintButton->OnPointerUpEvent(false);
  EXPECT_EQ(page->GetMode(), Mode::Paint);
  EXPECT_TRUE(HighlightOn(*page->paintButton, key));
  EXPECT_TRUE(shown(page->drawingIndications));
  // Every entry starts in Paint.
  page->SetMode(Mode::Erase);
  // Leaves in Erase mode and enters again, so the page has to reset the mode itself.
  host->GoTo();
  Frames(2);
  Enter();
  EXPECT_EQ(page->GetMode(), Mode::Paint);
}

TEST_F(GeometryConfigTabTest, TheBrushFollowsTheFingerWhileDrawingAndHidesAfterwards) {
  Enter();
  const Vector2 at = PhotoPoint({0.4f, 0.6f});
  Platform::UI::ScriptedInput::PressMouse(at);
  // Long enough for the delay to pass, so the stroke and with it the brush have started.
  Frames(6);
  EXPECT_TRUE(page->brush->GetSceneObject().ActiveSelf());
  EXPECT_TRUE(page->drawingFollowIndications[0]->GetSceneObject().ActiveSelf());
  EXPECT_NEAR(page->brush->Position().x, at.x, 1.0f);
  EXPECT_NEAR(page->brush->Position().y, at.y, 1.0f);
  Platform::UI::ScriptedInput::ReleaseMouse(at);
  Frames(2);
  EXPECT_FALSE(page->brush->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(page->drawingFollowIndications[0]->GetSceneObject().ActiveSelf());
}

// --- Two fingers ---

class GeometryConfigTouchTest : public GeometryConfigFixture {
protected:
  void SetUp() override {
    GeometryConfigFixture::SetUp();
    // Comes after the base set-up, which builds the page that the touches are sent to.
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
  // The count before the second finger. It must not grow again until both fingers are up.
  const int stamps = page->Paths()[0].Count();
  ScriptedInput::BeginTouch(1, PhotoPoint({0.6f, 0.6f}));
  Frames(1);
  EXPECT_FALSE(page->DrawingPrepared());
  EXPECT_FALSE(page->ReadyForDrawing());
  // The second finger lifts: the first one moves on without drawing.
  ScriptedInput::EndTouch(1);
  Frames(1);
  // Moves the remaining finger from y 0.45 to 0.2. The fifth step passes through (0.4, 0.25), the
  // point found untouched below.
  for (int i = 1; i <= 6; ++i) {
    ScriptedInput::MoveTouch(0, PhotoPoint({0.4f, 0.5f - 0.05f * static_cast<float>(i)}));
    Frames(1);
  }
  EXPECT_EQ(page->Paths().size(), 1u);
  EXPECT_EQ(page->Paths()[0].Count(), stamps);
  EXPECT_TRUE(Untouched(MaskAt({0.4f, 0.25f})));
  ScriptedInput::EndTouch(0);
  Frames(2);
  // Drawing is allowed again once the last finger has left, not when the count drops back to one.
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
  // Each finger moves out by 20 five times, so they end 200 further apart than they began.
  for (int i = 1; i <= 5; ++i) {
    ScriptedInput::MoveTouch(0, {a0.x - 20.0f * static_cast<float>(i), a0.y});
    ScriptedInput::MoveTouch(1, {b0.x + 20.0f * static_cast<float>(i), b0.y});
    Frames(1);
  }
  EXPECT_GT(photo.LocalScale().x, 1.0f);
  EXPECT_TRUE(page->Paths().empty());
  // Closing until the fingers meet: far more than the spread.
  const Vector2 middle{(a0.x + b0.x) / 2.0f, a0.y};
  // Half the distance reached by the spread: half the starting gap plus the 100 that each finger
  // moved. The closing movement therefore starts without a jump.
  const float half = (b0.x - a0.x) / 2.0f + 100.0f;
  for (int i = 1; i <= 20; ++i) {
    const float left = half * (1.0f - static_cast<float>(i) / 20.0f);
    ScriptedInput::MoveTouch(0, {middle.x - left, middle.y});
    // The extra 1 keeps the fingers from meeting at one point in the last step, where left is 0.
    ScriptedInput::MoveTouch(1, {middle.x + left + 1.0f, middle.y});
    Frames(1);
    // Checked in every frame, so a scale that dips below one and recovers by the end is caught
    // too.
    ASSERT_GE(photo.LocalScale().x, 1.0f);
  }
  EXPECT_FLOAT_EQ(photo.LocalScale().x, 1.0f);
  ScriptedInput::EndTouch(0);
  ScriptedInput::EndTouch(1);
  Frames(2);
  EXPECT_TRUE(page->Paths().empty());
}

}  // namespace
