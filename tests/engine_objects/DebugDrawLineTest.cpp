// The log front's line drawing: lines of engine-backed vectors go into the
// play view's line renderer while the debug view is on, each for its time;
// with the view off nothing is drawn, and other vector kinds are refused.
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "engine_objects/Native/Vector2.h"
#include "engine_objects/Native/Vector3.h"
#include "foundation/Debug.h"
#include "foundation/DebugLines.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/support/RenderTestSupport.h"
#include "support/EngineFixture.h"

namespace {

using namespace TambleEngine;
using Platform::Render::Color;
using Platform::Render::Vector3;
namespace Native = DataType::Native;

// A vector that is not engine-backed.
class PlainVector final : public DataType::Vector2 {
public:
  float X() const override { return 1; }
  void SetX(float) override {}
  float Y() const override { return 2; }
  void SetY(float) override {}
  // Hands out an engine-backed vector with the same 1 and 2, although the object itself is not
  // one. The refusal tested below is thus about the object passed in, not about its coordinates.
  std::unique_ptr<DataType::Vector2> XY() const override { return std::make_unique<Native::Vector2>(1.0f, 2.0f); }
  void SetXY(const DataType::Vector2&) override {}
  std::string_view FullClassName() const override { return "PlainVector"; }
};

// DebugLines is reached through static functions, so its debug view switch and its lines outlive a
// single test. The fixture resets them after each one.
class DebugDrawLineTest : public EngineFixture {
protected:
  // The view goes off before the base fixture tears down. Left on, it would carry over into the
  // next test, and the test that expects nothing to be drawn relies on starting with it off.
  void TearDown() override {
    DebugLines::SetDebugView(false);
    EngineFixture::TearDown();
  }
  // Counts a missing mesh as one without vertices, so a test can compare with an empty list in
  // either case.
  static std::vector<Vector3> Drawn() {
    const auto mesh = DebugLines::CurrentMesh();
    return mesh ? mesh->Vertices() : std::vector<Vector3>{};
  }
};

TEST_F(DebugDrawLineTest, WithTheDebugViewOnLinesAreDrawnForTheirTime) {
  DebugLines::SetDebugView(true);
  const Native::Vector3 orange(1.0f, 0.5f, 0.0f);
  Debug::DrawLine(Native::Vector2(0, 0), Native::Vector2(3, 4), orange, 0.1f);
  Debug::DrawLine(Native::Vector3(1, 1, 2), Native::Vector3(-1, 5, 2), Native::Vector3(0, 0, 1), 0.0f);
  Frames(1);
  // Vertices come in pairs, in the order of the DrawLine calls. Two-dimensional points get a z of
  // 0, while three-dimensional ones keep theirs, here 2.
  EXPECT_EQ(Drawn(), (std::vector<Vector3>{{0, 0, 0}, {3, 4, 0}, {1, 1, 2}, {-1, 5, 2}}));
  // The colour is passed as three numbers and arrives with an alpha of 1.
  EXPECT_EQ(DebugLines::CurrentMesh()->Colors().front(), (Color{1.0f, 0.5f, 0.0f, 1.0f}));
  EXPECT_EQ(DebugLines::CurrentMesh()->Topology(), Platform::Render::MeshTopology::Lines);

  // In the play view: the object's renderer draws that mesh.
  auto* object = Platform::Engine::World::FindRoot(DebugLines::objectName);
  ASSERT_NE(object, nullptr);
  auto* renderer = object->GetComponent<Platform::Render::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  // Compares the pointers: the renderer must hold the very mesh that CurrentMesh returns, not an
  // equal copy.
  EXPECT_EQ(renderer->GetRenderer().GetMesh().get(), DebugLines::CurrentMesh().get());

  // The line of no duration lasted its one frame; the other lasts 0.1 s.
  Frames(1);
  EXPECT_EQ(Drawn(), (std::vector<Vector3>{{0, 0, 0}, {3, 4, 0}}));
  // Seven frames have now run in all (1 + 1 + 5), enough for the 0.1 s to pass. The count of 0
  // shows that expired lines are removed, not just left out of the mesh.
  Frames(5);
  EXPECT_TRUE(Drawn().empty());
  EXPECT_EQ(DebugLines::LineCount(), 0u);
}

TEST_F(DebugDrawLineTest, WithTheDebugViewOffNothingIsKeptOrDrawn) {
  // Ten seconds is far longer than the one frame that follows, so the missing line cannot be put
  // down to its time running out.
  Debug::DrawLine(Native::Vector2(0, 0), Native::Vector2(3, 4), Native::Vector3(1, 1, 1), 10.0f);
  Frames(1);
  EXPECT_EQ(DebugLines::LineCount(), 0u);
  EXPECT_EQ(Platform::Engine::World::FindRoot(DebugLines::objectName), nullptr);

  // Switching it off drops what was drawn.
  DebugLines::SetDebugView(true);
  Debug::DrawLine(Native::Vector2(0, 0), Native::Vector2(3, 4), Native::Vector3(1, 1, 1), 10.0f);
  Frames(1);
  ASSERT_EQ(DebugLines::LineCount(), 1u);
  DebugLines::SetDebugView(false);
  // No frame runs between the switch and these checks, so the lines and the mesh contents must go
  // at once.
  EXPECT_EQ(DebugLines::LineCount(), 0u);
  EXPECT_TRUE(Drawn().empty());
}

TEST_F(DebugDrawLineTest, ACameraOverTheWorldsRenderersShowsTheLine) {
  RenderTest::Context();
  DebugLines::SetDebugView(true);
  // Across the middle of the view, in red.
  Debug::DrawLine(Native::Vector2(-5, 0), Native::Vector2(5, 0), Native::Vector3(1, 0, 0), 1.0f);
  Frames(1);
  auto* renderer =
      Platform::Engine::World::FindRoot(DebugLines::objectName)->GetComponent<Platform::Render::MeshRenderer>();
  Platform::Render::Camera camera;
  // At this size the line from x = -5 to x = 5 is expected to reach both side edges of the image,
  // which the pixel count below relies on.
  camera.SetOrthographicSize(5);
  Platform::Render::Renderer* drawn[] = {&renderer->GetRenderer()};
  camera.Render(drawn);
  const Platform::Render::Image image = Platform::Render::Screenshot::CaptureScreen();
  int red = 0;
  // The line at y = 0 lies on the border between the two middle rows, for instance rows 49 and 50
  // of a height of 100. Either may receive the pixels, so both are counted.
  for (int y = image.height / 2 - 1; y <= image.height / 2; ++y) {
    for (int x = 0; x < image.width; ++x) red += image.At(x, y).r > 200 && image.At(x, y).g < 50 ? 1 : 0;
  }
  // Leaves room for two missing pixels, such as one at each end. The next check, a quarter of the
  // height into the image, makes sure that red does not fill the picture.
  EXPECT_GE(red, image.width - 2);
  EXPECT_LT(image.At(image.width / 2, image.height / 4).r, 50);
}

TEST_F(DebugDrawLineTest, PointsThatAreNotEngineBackedAreRefused) {
  DebugLines::SetDebugView(true);
  const PlainVector plain;
  // Each end is tried in turn with the other one engine-backed, so both arguments must be checked.
  // The count afterwards shows that the exception comes before a line is stored.
  EXPECT_THROW(Debug::DrawLine(plain, Native::Vector2(1, 1), Native::Vector3(1, 1, 1), 1.0f), std::bad_cast);
  EXPECT_THROW(Debug::DrawLine(Native::Vector2(1, 1), plain, Native::Vector3(1, 1, 1), 1.0f), std::bad_cast);
  EXPECT_EQ(DebugLines::LineCount(), 0u);
}

}  // namespace
