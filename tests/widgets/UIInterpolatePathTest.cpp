// The path effect: markers started one after another at the first point,
// gliding along the path and starting again after 99 % of the way.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "widgets/UIInterpolatePath.h"
#include "widgets/support/OverlayFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using Platform::UI::Vector2;

// A path object with three markers on a canvas. Tests hand it points through Set, which switches
// it on, and then let frames run.
class UIInterpolatePathTest : public OverlayFixture {
protected:
  void SetUp() override {
    OverlayFixture::SetUp();
    canvas = &MakeCanvas("Map");
    SceneObject& object = RectTransform::CreateObject("Path", &canvas->GetSceneObject()).GetSceneObject();
    // Switched off before the component is added, so the effect does not run while its markers are
    // still missing. Set switches the object on later.
    object.SetActive(false);
    path = &object.AddComponent<UIInterpolatePath>();
    for (int i = 0; i < 3; ++i) {
      RectTransform& marker = MakeRect(*canvas, "Marker" + std::to_string(i), {0.0f, 0.0f}, {10.0f, 10.0f});
      marker.GetSceneObject().SetParent(&object);
      path->interpolateObjects.emplace_back(&marker);
    }
  }

  // The path takes rectangles, not coordinates, so each point becomes a small rectangle of its own
  // on the canvas.
  std::vector<RectTransform*> Points(const std::vector<Vector2>& centres) {
    std::vector<RectTransform*> points;
    for (const Vector2 centre : centres) points.push_back(&MakeRect(*canvas, "Point", centre, {4.0f, 4.0f}));
    return points;
  }

  static Vector2 At(const UIInterpolatePath::InterpolateObject& marker) { return marker.Position().XY(); }

  Caller* canvas = nullptr;
  UIInterpolatePath* path = nullptr;
};

TEST_F(UIInterpolatePathTest, WithOnePointEveryMarkerStaysOnIt) {
  path->Set(Points({{300.0f, 200.0f}}));
  ASSERT_TRUE(path->GetSceneObject().ActiveSelf());
  Run(3.0);
  for (const auto& marker : path->interpolateObjects) {
    EXPECT_TRUE(marker.Active());
    EXPECT_TRUE(Near(At(marker), {300.0f, 200.0f}, 0.01f));
  }
}

TEST_F(UIInterpolatePathTest, MarkersStartOneAfterAnother) {
  path->Set(Points({{100.0f, 300.0f}, {500.0f, 300.0f}}));
  EXPECT_TRUE(path->interpolateObjects[0].Active());
  EXPECT_FALSE(path->interpolateObjects[1].Active());
  // The checks bracket the starts: the second marker begins within 0.45 s, the third between 0.45
  // s and 0.85 s.
  Run(0.45);
  EXPECT_TRUE(path->interpolateObjects[1].Active());
  EXPECT_FALSE(path->interpolateObjects[2].Active());
  Run(0.4);
  EXPECT_TRUE(path->interpolateObjects[2].Active());
}

TEST_F(UIInterpolatePathTest, WithTwoPointsAMarkerCrossesAndStartsAgainAfterNinetyNinePercent) {
  // At this pace 99 % of the way takes 0.99 / 0.6 = 1.65 s and a second restart would come at
  // about 3.3 s, so the run of 150 frames has to end between the two.
  path->moveSpeedMult = 4.0f;  // 0.6 of the way a second
  path->Set(Points({{100.0f, 300.0f}, {500.0f, 300.0f}}));
  const auto& marker = path->interpolateObjects[0];
  float previous = marker.GetInterpolateValue();
  float highest = previous;
  int restarts = 0;
  for (int frame = 0; frame < 150; ++frame) {
    Frame();
    const float value = marker.GetInterpolateValue();
    // The value grows along the way, so a drop from one frame to the next marks a restart.
    if (value < previous) {
      ++restarts;
      EXPECT_LT(value, 0.05f);
      // Put straight at its place near the start.
      EXPECT_TRUE(Near(At(marker), {100.0f + 400.0f * value, 300.0f}, 0.5f));
    }
    highest = std::max(highest, value);
    previous = value;
    EXPECT_NEAR(At(marker).y, 300.0f, 0.5f);
  }
  EXPECT_EQ(restarts, 1);
  // The marker restarts in the very frame that reaches the limit, so a value at or above it is not
  // seen; the lower bound proves that it came close to the end.
  EXPECT_LT(highest, UIInterpolatePath::restartValue);
  EXPECT_GT(highest, 0.97f);
}

TEST_F(UIInterpolatePathTest, AnEmptyPathSwitchesTheEffectOff) {
  path->Set(Points({{100.0f, 300.0f}, {500.0f, 300.0f}}));
  // Lets the effect get under way, so the empty path has to stop a running one.
  Run(0.2);
  path->Set({});
  EXPECT_FALSE(path->GetSceneObject().ActiveSelf());
}

}  // namespace
