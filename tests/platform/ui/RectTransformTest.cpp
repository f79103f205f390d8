// Rect transforms: anchors, pivot and size inside a parent, offsets, world
// corners under scale and rotation, screen-to-local round trips, the
// canvas's screen scaling and the aspect-ratio fitter.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/AspectRatioFitter.h"
#include "support/UIFixture.h"

namespace {

using namespace Platform::UI;
using UITest::UIFixture;

// Places rectangles under a known parent and compares their corners, sizes and positions with
// figures worked out by hand. Most tests start from Parent, add a child to it, set anchors, pivot,
// offsets, rotation or scale, and read the result straight back without stepping a frame. Corners
// are in screen pixels, while sizes and local points are in the rectangle's own units, so the two
// differ as soon as a scale is involved. The canvas tests change that scale itself, and the last
// one lets a fitter choose the size.
class RectTransformTest : public UIFixture {
protected:
  // A 400 x 200 parent whose lower-left corner sits at (100, 50) on the screen.
  RectTransform& Parent() {
    Canvas& canvas = MakeCanvas("Canvas");
    auto& parent = RectTransform::CreateObject("Parent", &canvas.GetSceneObject());
    parent.Place({0, 0}, {0, 0}, {100, 50}, {400, 200});
    return parent;
  }

  // Corners run clockwise from the lower left: 0 lower left, 1 upper left, 2 upper right, 3 lower
  // right. The check suits upright rectangles only, as a turned one has four unrelated corners.
  static void ExpectCorners(const RectTransform& rect, Vector2 min, Vector2 max) {
    const auto corners = rect.GetWorldCorners();
    EXPECT_NEAR(corners[0].x, min.x, 1e-3f);
    EXPECT_NEAR(corners[0].y, min.y, 1e-3f);
    EXPECT_NEAR(corners[2].x, max.x, 1e-3f);
    EXPECT_NEAR(corners[2].y, max.y, 1e-3f);
    // Top-left and bottom-right follow from the other two for an upright rectangle.
    EXPECT_NEAR(corners[1].x, min.x, 1e-3f);
    EXPECT_NEAR(corners[1].y, max.y, 1e-3f);
    EXPECT_NEAR(corners[3].x, max.x, 1e-3f);
    EXPECT_NEAR(corners[3].y, min.y, 1e-3f);
  }
};

TEST_F(RectTransformTest, AnchorsPivotAndSizeInTheParent) {
  struct Case {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vector2 min, max;  // expected screen corners
  };
  // Size is the anchor span plus the size delta, and the anchored position moves the pivot from
  // its place in that span. For "left half", the anchors span 200 of the parent's 400. The pivot
  // sits on the span's right end at 100 + 200 and moves by 5 to 305, so the left edge is at 305 -
  // 200 = 105.
  const Case cases[] = {
      {"centred point anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, {250, 130}, {350, 170}},
      {"lower-left anchor, lower-left pivot", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 30}, {110, 70}, {160, 100}},
      {"upper-right anchor, upper-right pivot", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 30}, {440, 210}, {490, 240}},
      {"stretched, no size delta", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50}, {500, 250}},
      {"stretched, shrunk by 20 each way", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {120, 70}, {480, 230}},
      {"left half, pivot right, moved", {0, 0}, {0.5f, 1}, {1, 0.5f}, {5, 0}, {0, 0}, {105, 50}, {305, 250}},
      {"top strip 50 high", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 50}, {100, 200}, {500, 250}},
  };
  RectTransform& parent = Parent();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& rect = RectTransform::CreateObject(c.what, &parent.GetSceneObject());
    rect.SetAnchors(c.anchorMin, c.anchorMax);
    rect.SetPivot(c.pivot);
    rect.SetAnchoredPosition(c.anchoredPosition);
    rect.SetSizeDelta(c.sizeDelta);
    ExpectCorners(rect, c.min, c.max);
    EXPECT_NEAR(rect.Size().x, c.max.x - c.min.x, 1e-3f);
    EXPECT_NEAR(rect.Size().y, c.max.y - c.min.y, 1e-3f);
    // The pivot is where it says, and the local rectangle is relative to it.
    const Rect local = rect.GetRect();
    // The pivot is the origin of the local rectangle: a width of 100 with pivot 0.5 starts at -50.
    EXPECT_NEAR(local.x, -c.pivot.x * rect.Size().x, 1e-3f);
    EXPECT_NEAR(rect.Position().x, c.min.x + c.pivot.x * (c.max.x - c.min.x), 1e-3f);
  }
}

TEST_F(RectTransformTest, OffsetsMoveEdgesAndKeepTheOthers) {
  RectTransform& parent = Parent();
  auto& rect = RectTransform::CreateObject("Child", &parent.GetSceneObject());
  // Stretch takes insets that count inwards on all sides, so the upper right one shows up negated
  // in OffsetMax. The parent's corner at (500, 250) less (30, 40) gives (470, 210).
  rect.Stretch({10, 20}, {30, 40});
  ExpectCorners(rect, {110, 70}, {470, 210});
  EXPECT_EQ(rect.OffsetMin(), (Vector2{10, 20}));
  EXPECT_EQ(rect.OffsetMax(), (Vector2{-30, -40}));

  rect.SetOffsetMin({0, 0});
  // Only the lower-left corner moves; the upper right stays at (470, 210), so size and position
  // must both be adjusted.
  ExpectCorners(rect, {100, 50}, {470, 210});
  rect.SetOffsetMax({0, 0});
  ExpectCorners(rect, {100, 50}, {500, 250});

  // A new size along one axis keeps the anchors and the pivot in place.
  rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
  // The parent's width no longer sets the size: 100 is spread around the pivot at x 300, giving
  // 250 to 350, and the height is untouched.
  ExpectCorners(rect, {250, 50}, {350, 250});
  EXPECT_EQ(rect.AnchorMin(), (Vector2{0, 0}));
  EXPECT_EQ(rect.AnchorMax(), (Vector2{1, 1}));
}

TEST_F(RectTransformTest, WorldCornersFollowScaleAndRotationOfTheChain) {
  RectTransform& parent = Parent();
  // Rotation and scale work about the pivot, so it goes to the middle first. The anchored position
  // must then be set again, because it places the pivot: the centre is (100 + 200, 50 + 100).
  parent.SetPivot({0.5f, 0.5f});
  parent.SetAnchoredPosition({300, 150});  // centre at (300, 150)
  parent.SetLocalRotation(90);
  parent.SetLocalScale({2, 2, 1});
  auto& child = RectTransform::CreateObject("Child", &parent.GetSceneObject());
  child.Place({1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 20});  // centred on the parent's right edge

  // The parent's right edge (local x 200) lies 400 px above the centre after
  // the quarter turn and the doubling.
  const Vector3 centre = child.Position();
  EXPECT_NEAR(centre.x, 300, 1e-3f);
  EXPECT_NEAR(centre.y, 550, 1e-3f);
  const auto corners = child.GetWorldCorners();
  // Bottom-left (-5, -10) turns to (+20, -10) doubled: (300 + 20, 550 - 10).
  EXPECT_NEAR(corners[0].x, 320, 1e-3f);
  EXPECT_NEAR(corners[0].y, 540, 1e-3f);
  // The opposite corner (5, 10) turns to (-10, 5), doubled to (-20, 10), and lands at (280, 560).
  // Upper right in local terms is now upper left on the screen.
  EXPECT_NEAR(corners[2].x, 280, 1e-3f);
  EXPECT_NEAR(corners[2].y, 560, 1e-3f);
}

TEST_F(RectTransformTest, ScreenToLocalRoundTrips) {
  RectTransform& parent = Parent();
  parent.SetLocalRotation(30);
  // An uneven scale between two rotations skews the child on the screen, so the way back needs the
  // full inverse of the chain; undoing one angle and one scale would miss.
  parent.SetLocalScale({1.5f, 0.5f, 1});
  auto& child = RectTransform::CreateObject("Child", &parent.GetSceneObject());
  child.Place({0.3f, 0.7f}, {0.2f, 0.9f}, {12, -7}, {80, 60});
  child.SetLocalRotation(-75);

  const Rect local = child.GetRect();
  // The fractions stop just short of the edges, so that rounding on the way there and back cannot
  // push a point outside and fail the containment check.
  for (float u : {0.01f, 0.25f, 0.5f, 0.99f}) {
    for (float v : {0.01f, 0.6f, 0.99f}) {
      const Vector2 point{local.x + u * local.width, local.y + v * local.height};
      const Vector2 screen = child.LocalPointToScreen(point);
      Vector2 back;
      ASSERT_TRUE(child.ScreenPointToLocalPoint(screen, back));
      EXPECT_NEAR(back.x, point.x, 1e-2f);
      EXPECT_NEAR(back.y, point.y, 1e-2f);
      EXPECT_TRUE(child.ContainsScreenPoint(screen));
    }
  }
  // One unit left of the local rectangle is already outside.
  EXPECT_FALSE(child.ContainsScreenPoint(child.LocalPointToScreen({local.x - 1, local.y})));

  // A rectangle squashed to nothing has no local points.
  child.SetLocalScale({0, 1, 1});
  Vector2 none;
  EXPECT_FALSE(child.ScreenPointToLocalPoint({0, 0}, none));
  // Mapping to the screen still works at zero width, but it cannot be undone, so not even the
  // pivot's own screen point counts as contained.
  EXPECT_FALSE(child.ContainsScreenPoint(child.LocalPointToScreen({0, 0})));
}

TEST_F(RectTransformTest, PositionSettersPutThePivotThere) {
  RectTransform& parent = Parent();
  parent.SetLocalRotation(45);
  auto& child = RectTransform::CreateObject("Child", &parent.GetSceneObject());
  // The anchors span an area away from the parent's origin, 80 to 320 by 40 to 80 in its units.
  // Both setters therefore have to work out the anchored position that brings the pivot to the
  // wanted point, and the first must also undo the parent's rotation.
  child.SetAnchors({0.2f, 0.2f}, {0.8f, 0.4f});
  child.SetPosition({321, 123, 0});
  EXPECT_NEAR(child.Position().x, 321, 1e-2f);
  EXPECT_NEAR(child.Position().y, 123, 1e-2f);
  child.SetLocalPosition({-4, 6, 0});
  EXPECT_NEAR(child.LocalPosition().x, -4, 1e-3f);
  EXPECT_NEAR(child.LocalPosition().y, 6, 1e-3f);
}

TEST_F(RectTransformTest, RootCanvasCoversTheScreenAtItsScale) {
  struct Case {
    int width, height;
    float match;
    float scale;
  };
  // Match 0 takes the width's ratio to the reference and 1 the height's. Between them the two are
  // blended as powers: at 1280 x 1440 the ratios are 1 and 2, and halfway gives the square root of
  // 2, not 1.5.
  const Case cases[] = {
      {1280, 720, 0.5f, 1.0f},     // the reference
      {1920, 1080, 0.5f, 1.5f},    // same shape, larger
      {1280, 1440, 0.0f, 1.0f},    // taller: the width decides
      {1280, 1440, 1.0f, 2.0f},    // the height decides
      {1280, 1440, 0.5f, std::sqrt(2.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
    Screen::SetSizeOverride(c.width, c.height);
    Canvas& canvas = MakeCanvas("Scaled");
    canvas.SetScaleMode(Canvas::ScaleMode::ScaleWithScreenSize);
    canvas.SetReferenceResolution({1280, 720});
    canvas.SetMatchWidthOrHeight(c.match);
    EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f);
    RectTransform& root = canvas.GetRectTransform();
    // The root is sized in canvas units, so its size times the scale gives the screen: 1920 / 1.5
    // = 1280 units wide.
    EXPECT_NEAR(root.Size().x * c.scale, c.width, 1e-2f);
    const auto corners = root.GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 0, 1e-2f);
    EXPECT_NEAR(corners[2].x, c.width, 1e-2f);
    EXPECT_NEAR(corners[2].y, c.height, 1e-2f);
    // A child 100 units wide covers 100 x scale pixels.
    auto& child = RectTransform::CreateObject("Child", &canvas.GetSceneObject());
    child.SetSizeDelta({100, 10});
    const auto box = child.GetWorldCorners();
    EXPECT_NEAR(box[2].x - box[0].x, 100 * c.scale, 1e-2f);
    // Removes the canvas with its child at once, so the next size is tried with no canvas left
    // from this round.
    Platform::Engine::World::DestroyImmediate(&canvas.GetSceneObject());
  }
}

TEST_F(RectTransformTest, NestedCanvasFollowsItsParentAndTakesTheRootScale) {
  Canvas& root = MakeCanvas("Root");
  root.SetScaleFactor(2);
  auto& panel = RectTransform::CreateObject("Panel", &root.GetSceneObject());
  panel.Place({0, 0}, {0, 0}, {10, 10}, {100, 100});
  Canvas& nested = panel.GetSceneObject().AddComponent<Canvas>();
  EXPECT_FALSE(nested.IsRootCanvas());
  // The nested canvas reports the root's scale but does not apply it a second time: the panel's
  // left edge is at 10 x 2 = 20, and its right edge at (10 + 100) x 2 = 220.
  EXPECT_FLOAT_EQ(nested.ScaleFactor(), 2);
  const auto corners = panel.GetWorldCorners();
  EXPECT_NEAR(corners[0].x, 20, 1e-3f);
  EXPECT_NEAR(corners[2].x, 220, 1e-3f);
}

TEST_F(RectTransformTest, DeepChainsLayOutFromTheRoot) {
  // A pointer, because each round moves on to the new child and a reference cannot be rebound.
  RectTransform* rect = &Parent();
  for (int i = 0; i < 50; ++i) {
    rect = &RectTransform::CreateObject("Level" + std::to_string(i), &rect->GetSceneObject());
    rect->Place({0, 0}, {0, 0}, {1, 1}, {10, 10});
  }
  // Each of the 50 levels shifts its lower-left corner by 1 from the one above: 100 + 50 = 150.
  EXPECT_NEAR(rect->GetWorldCorners()[0].x, 150, 1e-3f);
}

TEST_F(RectTransformTest, AspectRatioFitterSizesByModeAndParent) {
  struct Case {
    AspectRatioFitter::AspectMode mode;
    // Width divided by height.
    float ratio;
    Vector2 size;
  };
  // Parent 400 x 200 (ratio 2).
  const Case cases[] = {
      {AspectRatioFitter::AspectMode::FitInParent, 1.0f, {200, 200}},
      {AspectRatioFitter::AspectMode::FitInParent, 4.0f, {400, 100}},
      {AspectRatioFitter::AspectMode::EnvelopeParent, 1.0f, {400, 400}},
      {AspectRatioFitter::AspectMode::EnvelopeParent, 4.0f, {800, 200}},
      {AspectRatioFitter::AspectMode::WidthControlsHeight, 0.5f, {60, 120}},
      {AspectRatioFitter::AspectMode::HeightControlsWidth, 3.0f, {90, 30}},
  };
  RectTransform& parent = Parent();
  for (const Case& c : cases) {
    auto& rect = RectTransform::CreateObject("Fitted", &parent.GetSceneObject());
    // This starting size matters only to the last two modes, which keep one side and derive the
    // other: 60 / 0.5 = 120 high, and 30 x 3 = 90 wide. The parent modes replace both sides.
    rect.SetSizeDelta({60, 30});
    auto& fitter = rect.GetSceneObject().AddComponent<AspectRatioFitter>();
    fitter.SetAspectRatio(c.ratio);
    fitter.SetAspectMode(c.mode);
    // Fitting keeps the rectangle within the parent and enveloping covers it. For ratio 4, fitting
    // takes the width, 400 / 4 = 100 high, while enveloping takes the height, 200 x 4 = 800 wide.
    EXPECT_NEAR(rect.Size().x, c.size.x, 1e-3f) << static_cast<int>(c.mode) << " " << c.ratio;
    EXPECT_NEAR(rect.Size().y, c.size.y, 1e-3f) << static_cast<int>(c.mode) << " " << c.ratio;
  }
}

}  // namespace
