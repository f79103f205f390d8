// The UI utility's rectangle geometry: ST coordinates to world and screen
// points and back, viewport positions, the render-mode rule, and fitting
// one rectangle into another.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/support/LogCapture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "shell/utility/Utility.h"
#include "shell/utility/UtilityApplication.h"
#include "shell/support/ShellFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using Platform::Engine::SceneObject;
using Platform::UI::Canvas;
using Platform::UI::RectTransform;
using Platform::UI::Vector2;
using TambleEngine::Debug;

// The whole message is compared to the letter, so it has to change together with the logged text.
const std::string renderModeError =
    std::string(Utility::className) +
    ": Tried getting values when using a rendermode which we havn't defined this method "
    "for yet.";

class UtilityRectsTest : public ShellTest::ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    // The screen size is read from the application, and the expected points are computed from it
    // instead of assuming a resolution.
    width = static_cast<float>(Utility::Application::GetScreenWidth());
    height = static_cast<float>(Utility::Application::GetScreenHeight());
    overlay = &MakeCanvas("Overlay", Canvas::RenderMode::ScreenSpaceOverlay);
  }

  // Creates a canvas without a parent in the given render mode and returns its object, to which
  // test rectangles are attached.
  static SceneObject& MakeCanvas(const char* name, Canvas::RenderMode mode) {
    RectTransform& rect = RectTransform::CreateObject(name);
    rect.GetSceneObject().AddComponent<Canvas>().SetRenderMode(mode);
    return rect.GetSceneObject();
  }
  // A rectangle of that size with its pivot at the parent's centre.
  static RectTransform& Centred(SceneObject& parent, const char* name, Vector2 size) {
    RectTransform& rect = RectTransform::CreateObject(name, &parent);
    // The arguments are anchor, pivot, offset from the anchor, and size.
    rect.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    return rect;
  }
  // Rotation and scaling leave small rounding errors, hence the tolerance of a thousandth.
  static void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
  }

  float width = 0, height = 0;
  SceneObject* overlay = nullptr;
};

TEST_F(UtilityRectsTest, STCoordinatesMapToTheRectangleAsItIsDrawnAndBack) {
  const Vector2 centre{width / 2, height / 2};
  RectTransform& middle = Centred(*overlay, "Middle", {100, 50});
  RectTransform& corner = RectTransform::CreateObject("Corner", overlay);
  corner.Place({0, 0}, {0, 0}, {0, 0}, {40, 20});
  RectTransform& scaledParent = Centred(*overlay, "Scaled", {10, 10});
  // The scale is set on the parent, so the 100 by 50 child is drawn as 200 by 100 and its corners
  // lie 100 and 50 from the centre.
  scaledParent.SetLocalScale({2, 2, 1});
  RectTransform& inScaled = Centred(scaledParent.GetSceneObject(), "InScaled", {100, 50});
  RectTransform& turnedParent = Centred(*overlay, "Turned", {10, 10});
  turnedParent.SetLocalRotation(90);
  RectTransform& inTurned = Centred(turnedParent.GetSceneObject(), "InTurned", {100, 50});

  // (0, 0) is the bottom-left corner and (1, 1) the top-right, and values beyond continue in a
  // straight line. For (1.5, 2) on 100 by 50 that is (1.5 - 0.5) * 100 = 100 and (2 - 0.5) * 50 =
  // 75 from the centre.
  const struct {
    const char* name;
    RectTransform* rect;
    Vector2 st;
    Vector2 screen;
  } cases[] = {
      {"centre of a centred rect", &middle, {0.5f, 0.5f}, centre},
      {"bottom-left of a centred rect", &middle, {0, 0}, {centre.x - 50, centre.y - 25}},
      {"top-right of a centred rect", &middle, {1, 1}, {centre.x + 50, centre.y + 25}},
      {"beyond the top-right corner", &middle, {1.5f, 2}, {centre.x + 100, centre.y + 75}},
      {"a rect in the screen's corner", &corner, {1, 1}, {40, 20}},
      {"the screen's corner itself", &corner, {0, 0}, {0, 0}},
      {"under a parent scaled twice", &inScaled, {1, 1}, {centre.x + 100, centre.y + 50}},
      {"under a parent scaled twice, bottom-left", &inScaled, {0, 0}, {centre.x - 100, centre.y - 50}},
      // A quarter turn to the left: the bottom edge now runs upwards.
      {"under a turned parent, bottom-right", &inTurned, {1, 0}, {centre.x + 25, centre.y + 50}},
      {"under a turned parent, top-left", &inTurned, {0, 1}, {centre.x - 25, centre.y - 50}},
      {"under a turned parent, centre", &inTurned, {0.5f, 0.5f}, centre},
  };
  TestSupport::LogCapture log;
  for (const auto& c : cases) {
    // On an overlay canvas world and screen positions coincide, so both are checked against the
    // same point.
    ExpectNear(Utility::RectSTCoordToWorldPos(*c.rect, c.st), c.screen, std::string("world: ") + c.name);
    const Vector2 screen = Utility::RectSTCoordToScreenPos(*c.rect, c.st);
    ExpectNear(screen, c.screen, std::string("screen: ") + c.name);
    // Starts at a value that no case expects, so an output left unwritten would be noticed.
    Vector2 back{-9, -9};
    ASSERT_TRUE(Utility::GetLocalRectPoint(*c.rect, screen, back, false)) << c.name;
    ExpectNear(back, c.st, std::string("back: ") + c.name);
  }
  EXPECT_EQ(log.Count(Debug::LogType::Error), 0u);
  // The view position is that of the pivot as a share of the screen, so the corner rectangle gives
  // 0 and not its middle.
  ExpectNear(Utility::GetRealViewPos(middle), {0.5f, 0.5f}, "view position of the centre");
  ExpectNear(Utility::GetRealViewPos(corner), {0, 0}, "view position of the corner's pivot");
}

TEST_F(UtilityRectsTest, ScreenPointsOutsideTheRectangleGoBeyondZeroToOneUnlessClamped) {
  RectTransform& middle = Centred(*overlay, "Middle", {100, 50});
  // 100 to the right of the centre is 100 / 100 + 0.5 = 1.5, and 50 below it is -50 / 50 + 0.5 =
  // -0.5. Clamping turns these into 1 and 0.
  const Vector2 outside{width / 2 + 100, height / 2 - 50};
  Vector2 st;
  ASSERT_TRUE(Utility::GetLocalRectPoint(middle, outside, st, false));
  ExpectNear(st, {1.5f, -0.5f}, "unclamped");
  ASSERT_TRUE(Utility::GetLocalRectPoint(middle, outside, st, true));
  ExpectNear(st, {1, 0}, "clamped");

  // With a width of 0 there is no share to compute, so the call returns false and sets the output
  // to zero instead of leaving the 7s.
  RectTransform& squashed = Centred(*overlay, "Squashed", {0, 50});
  st = {7, 7};
  EXPECT_FALSE(Utility::GetLocalRectPoint(squashed, outside, st, false));
  EXPECT_EQ(st, (Vector2{0, 0}));
}

TEST_F(UtilityRectsTest, OnlyScreenOverlaysHaveScreenPositions) {
  SceneObject& world = MakeCanvas("WorldCanvas", Canvas::RenderMode::WorldSpace);
  SceneObject& camera = MakeCanvas("CameraCanvas", Canvas::RenderMode::ScreenSpaceCamera);
  for (SceneObject* canvas : {&world, &camera}) {
    // The canvas is found through a plain rectangle in between.
    RectTransform& group = Centred(*canvas, "Group", {200, 200});
    RectTransform& rect = Centred(group.GetSceneObject(), "Rect", {100, 50});
    // A new capture for each canvas keeps the count at two, one error for each of the two calls.
    TestSupport::LogCapture log;
    EXPECT_EQ(Utility::RectSTCoordToScreenPos(rect, {1, 1}), (Vector2{0, 0})) << canvas->Name();
    EXPECT_EQ(Utility::GetRealViewPos(rect), (Vector2{0, 0})) << canvas->Name();
    EXPECT_EQ(log.Count(Debug::LogType::Error), 2u) << canvas->Name();
    EXPECT_TRUE(log.Contains(renderModeError, Debug::LogType::Error)) << canvas->Name();
  }

  // Under no canvas: an error of its own, and (0, 0).
  RectTransform& loose = RectTransform::CreateObject("Loose");
  RectTransform& inLoose = Centred(loose.GetSceneObject(), "InLoose", {10, 10});
  TestSupport::LogCapture log;
  EXPECT_EQ(Utility::GetRealViewPos(inLoose), (Vector2{0, 0}));
  // Exactly one error, and not the render-mode one, tells a missing canvas apart from an
  // unsupported mode.
  EXPECT_EQ(log.Count(Debug::LogType::Error), 1u);
  EXPECT_FALSE(log.Contains(renderModeError, Debug::LogType::Error));
}

TEST_F(UtilityRectsTest, ATransitionOriginReadsItsViewPositionThroughTheUtility) {
  RectTransform& button = RectTransform::CreateObject("Button", overlay);
  button.Place({0.25f, 0.75f}, {0.5f, 0.5f}, {0, 0}, {20, 20});
  UIElement::UXData origin(&button);
  // The pivot sits on the anchor with no offset, so the view position equals the anchor.
  ExpectNear(origin.InvokerViewPos(), {0.25f, 0.75f}, "view position");
  // Kept from the first read.
  button.SetAnchors({0, 0}, {0, 0});
  // The anchors have just moved to the corner, yet the origin still reports the old place.
  ExpectNear(origin.InvokerViewPos(), {0.25f, 0.75f}, "kept");

  SceneObject& world = MakeCanvas("WorldCanvas", Canvas::RenderMode::WorldSpace);
  RectTransform& inWorld = Centred(world, "InWorld", {20, 20});
  TestSupport::LogCapture log;
  UIElement::UXData worldOrigin(&inWorld);
  // The render-mode rule applies through this route too: the origin gets (0, 0) and the error is
  // logged.
  EXPECT_EQ(worldOrigin.InvokerViewPos(), (Vector2{0, 0}));
  EXPECT_TRUE(log.Contains(renderModeError, Debug::LogType::Error));
}

TEST_F(UtilityRectsTest, AFittedRectangleCoversItsTargetExactly) {
  RectTransform& target = Centred(*overlay, "Target", {300, 200});
  target.SetLocalRotation(30);
  RectTransform& fitter = RectTransform::CreateObject("Fitter", overlay);
  // The fitter starts with its own anchor, pivot, offset, size, scale and rotation, so a setting
  // that the fit failed to replace would move its corners.
  fitter.Place({0, 0}, {0, 0}, {17, 9}, {5, 5});
  fitter.SetLocalScale({3, 0.5f, 1});
  fitter.SetLocalRotation(-45);
  Utility::FitRecttransformInRecttransform(target, fitter);
  // The fit also changes the hierarchy: the fitter becomes a child of the target.
  EXPECT_EQ(fitter.GetSceneObject().Parent(), &target.GetSceneObject());
  const auto fitted = fitter.GetWorldCorners();
  const auto wanted = target.GetWorldCorners();
  // Corners are compared by index, so a fit that covers the same area but is turned or mirrored
  // would fail.
  for (std::size_t i = 0; i < 4; ++i) {
    ExpectNear({fitted[i].x, fitted[i].y}, {wanted[i].x, wanted[i].y}, "corner " + std::to_string(i));
  }
}

}  // namespace
