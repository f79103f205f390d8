// Orthographic cameras: world, viewport and screen conversions, and the
// order in which cameras and renderers draw.
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Shader.h"
#include "support/Meshes.h"
#include "support/RenderTestSupport.h"

namespace {

using namespace Platform::Render;

// One row of the conversion table: a camera set-up and a pair of points that must map to each
// other. An empty aspect means it follows the target. The z of screen is the distance in front of
// the camera, not a pixel value.
struct ConversionCase {
  const char* name;
  int targetWidth, targetHeight;
  Vector3 cameraPosition;
  float rotation;
  float size;
  std::optional<float> aspect;
  Rect viewport;
  Vector3 world;
  Vector3 screen;
};

class CameraConversionTest : public ::testing::TestWithParam<ConversionCase> {
protected:
  // Builds the camera from the current row. Drawing into a texture of the row's size makes the
  // pixel results independent of the test screen.
  Camera MakeCamera() const {
    const ConversionCase& c = GetParam();
    Camera camera;
    camera.SetTargetTexture(std::make_shared<RenderTexture>(c.targetWidth, c.targetHeight));
    camera.SetPosition(c.cameraPosition);
    camera.SetRotation(c.rotation);
    camera.SetOrthographicSize(c.size);
    if (c.aspect) camera.SetAspect(*c.aspect);
    camera.SetViewportRect(c.viewport);
    return camera;
  }
};

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// Each direction starts from the table's own value, so an error in one conversion cannot be
// cancelled by the other. The depth in screen.z is what lets the way back recover the world z.
TEST_P(CameraConversionTest, WorldToScreenAndBack) {
  const Camera camera = MakeCamera();
  ExpectNear(camera.WorldToScreenPoint(GetParam().world), GetParam().screen);
  ExpectNear(camera.ScreenToWorldPoint(GetParam().screen), GetParam().world);
}

constexpr Rect kFull{0, 0, 1, 1};

// The size is half the view's height. On 200x100 with size 5 the half width is 5 * 2 = 10, so
// world (10, 5) is pixel (200, 100), with depth 0 - (-10) = 10. The right-half viewport is 100x100
// pixels, so its half width is 5 and x = 5 meets the right edge. With aspect 1.5 and size 2 the
// half width is 3 even on a square target. Turned by 90 degrees, the camera's right is world +y.
// SmallSize has 64 pixels per unit: 32 + 0.25 * 64 = 48.
INSTANTIATE_TEST_SUITE_P(
    Table, CameraConversionTest,
    ::testing::Values(
        ConversionCase{"Centre", 200, 100, {0, 0, -10}, 0, 5, {}, kFull, {0, 0, 0}, {100, 50, 10}},
        ConversionCase{"TopRightCorner", 200, 100, {0, 0, -10}, 0, 5, {}, kFull, {10, 5, 0}, {200, 100, 10}},
        ConversionCase{"BottomLeftCorner", 200, 100, {0, 0, -10}, 0, 5, {}, kFull, {-10, -5, 0}, {0, 0, 10}},
        ConversionCase{"MovedCamera", 200, 100, {3, -2, -10}, 0, 5, {}, kFull, {3, -2, 5}, {100, 50, 15}},
        ConversionCase{"BehindIsNegativeDepth", 200, 100, {0, 0, -10}, 0, 5, {}, kFull, {0, 0, -12}, {100, 50, -2}},
        ConversionCase{
            "RightHalfViewport", 200, 100, {0, 0, -10}, 0, 5, {}, {0.5f, 0, 0.5f, 1}, {5, 5, 0}, {200, 100, 10}},
        ConversionCase{"ExplicitAspect", 100, 100, {0, 0, -10}, 0, 2, 1.5f, kFull, {3, -2, 0}, {100, 0, 10}},
        ConversionCase{"RotatedQuarterTurn", 100, 100, {0, 0, -10}, 90, 5, {}, kFull, {0, 5, 0}, {100, 50, 10}},
        ConversionCase{"SmallSize", 64, 64, {1, 1, -1}, 0, 0.5f, {}, kFull, {1.25f, 0.5f, 0}, {48, 0, 1}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(CameraTest, AspectFollowsTargetUnlessSet) {
  Camera camera;
  camera.SetTargetTexture(std::make_shared<RenderTexture>(300, 100));
  EXPECT_FLOAT_EQ(camera.Aspect(), 3);
  // Half the width leaves 150x100 pixels, so the aspect that is followed drops from 3 to 1.5.
  camera.SetViewportRect({0, 0, 0.5f, 1});
  EXPECT_FLOAT_EQ(camera.Aspect(), 1.5f);
  camera.SetAspect(2);
  EXPECT_FLOAT_EQ(camera.Aspect(), 2);
  // Goes back to following the target and viewport, not to the value from before SetAspect.
  camera.ResetAspect();
  EXPECT_FLOAT_EQ(camera.Aspect(), 1.5f);
  EXPECT_EQ(camera.PixelWidth(), 150);
  EXPECT_EQ(camera.PixelHeight(), 100);
}

// Projection and view matrices put world points where the conversions say.
TEST(CameraTest, MatricesAgreeWithConversions) {
  Camera camera;
  camera.SetTargetTexture(std::make_shared<RenderTexture>(160, 90));
  camera.SetPosition({2, 1, -5});
  camera.SetRotation(20);
  camera.SetOrthographicSize(3);
  const Vector3 world{3.5f, -0.5f, 2};
  const Vector3 clip = (camera.ProjectionMatrix() * camera.WorldToCameraMatrix()).MultiplyPoint(world);
  const Vector3 viewport = camera.WorldToViewportPoint(world);
  // Clip space runs from -1 to 1 and the viewport from 0 to 1, hence (clip + 1) / 2.
  EXPECT_NEAR((clip.x + 1) / 2, viewport.x, 1e-5f);
  EXPECT_NEAR((clip.y + 1) / 2, viewport.y, 1e-5f);
}

class CameraDrawTest : public ::testing::Test {
protected:
  // The graphics context is requested first, as the shader and mesh set up next are meant for
  // drawing in it.
  void SetUp() override {
    RenderTest::Context();
    colour_ = std::make_shared<Material>(Shader::Find("Unlit/Color"));
    quad_ = RenderTest::Quad(20, 20);
  }

  // Renderers share one material and get their colour from a property block, so they differ in
  // colour while the material itself keeps its own.
  Renderer* Add(RenderWorld& world, Color color) {
    Renderer* renderer = world.CreateRenderer();
    renderer->SetMesh(quad_);
    renderer->SetSharedMaterial(colour_);
    MaterialPropertyBlock block;
    block.SetColor("_Color", color);
    renderer->SetPropertyBlock(block);
    return renderer;
  }

  // Reads the single middle pixel, so it tells which overlapping quad or background was drawn last
  // there. Call it after Render.
  static Color32 Centre() {
    return Graphics::ReadPixels({RenderTest::kScreenWidth / 2, RenderTest::kScreenHeight / 2, 1, 1})[0];
  }

  std::shared_ptr<Material> colour_;
  std::shared_ptr<Mesh> quad_;
};

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

TEST_F(CameraDrawTest, SortingLayerThenOrderThenCreation) {
  struct Case {
    int layerA, orderA, layerB, orderB;
    Color32 expected;  // A is red and made first, B is green
  };
  const Case cases[] = {
      {0, 0, 0, 0, {0, 255, 0, 255}},    // same place in the order: made later draws on top
      {0, 5, 0, 0, {255, 0, 0, 255}},    // higher order on top
      {1, -5, 0, 10, {255, 0, 0, 255}},  // the sorting layer comes before the order
      {0, 0, 0, 1, {0, 255, 0, 255}},
  };
  for (const Case& c : cases) {
    // A new world for each case keeps renderers of earlier cases out of the picture.
    RenderWorld world;
    world.CreateCamera();
    Renderer* a = Add(world, kRed);
    Renderer* b = Add(world, kGreen);
    a->SetSortingLayer(c.layerA);
    a->SetSortingOrder(c.orderA);
    b->SetSortingLayer(c.layerB);
    b->SetSortingOrder(c.orderB);
    world.Render();
    EXPECT_EQ(Centre(), c.expected) << c.layerA << "/" << c.orderA << " vs " << c.layerB << "/" << c.orderB;
  }
}

TEST_F(CameraDrawTest, WithinOnePlaceInTheOrderTheFartherDrawsFirst) {
  struct Case {
    float zA, zB;
    Color32 expected;  // A is red and made first, B is green; the camera looks along +z from -10
  };
  const Case cases[] = {
      {5, 0, {0, 255, 0, 255}},  // B nearer: on top
      {0, 5, {255, 0, 0, 255}},  // A nearer: on top though made first (a background at the far plane)
      {0, 0, {0, 255, 0, 255}},  // one depth: made later on top
  };
  for (const Case& c : cases) {
    RenderWorld world;
    world.CreateCamera();
    Renderer* a = Add(world, kRed);
    Renderer* b = Add(world, kGreen);
    // Only z differs, so the quads still cover each other on an orthographic view and the drawing
    // order alone decides the colour.
    a->SetLocalToWorld(Matrix4x4::Translate({0, 0, c.zA}));
    b->SetLocalToWorld(Matrix4x4::Translate({0, 0, c.zB}));
    world.Render();
    EXPECT_EQ(Centre(), c.expected) << c.zA << " vs " << c.zB;
  }
}

TEST_F(CameraDrawTest, CullingMaskAndDisabledRenderersAreSkipped) {
  RenderWorld world;
  Camera* camera = world.CreateCamera();
  camera->SetBackgroundColor(kBlue);
  Renderer* culled = Add(world, kRed);
  culled->SetLayer(3);
  // Every layer but 3: the red quad is masked out and the green one disabled, which leaves the
  // blue background.
  camera->SetCullingMask(~(1u << 3));
  Renderer* disabled = Add(world, kGreen);
  disabled->SetEnabled(false);
  world.Render();
  EXPECT_EQ(Centre(), (Color32{0, 0, 255, 255}));

  // Now only layer 3 passes, so the same red quad appears without any change to the renderer.
  camera->SetCullingMask(1u << 3);
  world.Render();
  EXPECT_EQ(Centre(), (Color32{255, 0, 0, 255}));
}

// Cameras draw in ascending depth: the deeper one last, over the other,
// unless it is disabled.
TEST_F(CameraDrawTest, CamerasDrawInDepthOrder) {
  RenderWorld world;
  // Made first but with the higher depth, so drawing in creation order would leave blue on top and
  // fail.
  Camera* front = world.CreateCamera();
  front->SetDepth(1);
  front->SetBackgroundColor(kRed);
  Camera* back = world.CreateCamera();
  back->SetDepth(-1);
  back->SetBackgroundColor(kBlue);
  world.Render();
  EXPECT_EQ(Centre(), (Color32{255, 0, 0, 255}));

  front->SetEnabled(false);
  world.Render();
  EXPECT_EQ(Centre(), (Color32{0, 0, 255, 255}));

  // A camera that clears nothing draws over what is there.
  front->SetEnabled(true);
  // With only depth cleared, the red background is not painted, and as the world has no renderers
  // the blue of the other camera stays.
  front->SetClearFlags(CameraClearFlags::Depth);
  world.Render();
  EXPECT_EQ(Centre(), (Color32{0, 0, 255, 255}));
}

// A camera with a viewport clears and draws only its part of the target.
TEST_F(CameraDrawTest, ViewportLimitsClearAndDrawing) {
  RenderWorld world;
  Camera* full = world.CreateCamera();
  full->SetBackgroundColor(kBlue);
  Camera* right = world.CreateCamera();
  right->SetDepth(1);
  right->SetViewportRect({0.5f, 0, 0.5f, 1});
  right->SetBackgroundColor(kGreen);
  world.Render();
  const auto row = Graphics::ReadPixels({0, 10, RenderTest::kScreenWidth, 1});
  // Columns 10 and 50 must lie on either side of the middle, which holds for a screen more than 50
  // and at most 100 pixels wide.
  EXPECT_EQ(row[10], (Color32{0, 0, 255, 255}));
  EXPECT_EQ(row[50], (Color32{0, 255, 0, 255}));
}

TEST_F(CameraDrawTest, CommandBuffersAreRecordedAndPlayedBeforeTheObjects) {
  RenderWorld world;
  Camera* camera = world.CreateCamera();
  Add(world, kRed);
  auto side = std::make_shared<RenderTexture>(8, 8);
  auto buffer = std::make_shared<CommandBuffer>();
  int recorded = 0;
  // Runs once per Render, before the buffer is played, so the commands recorded here are used in
  // the same frame. Without the Clear the second frame would hold six commands instead of three.
  camera->SetPreRender([&] {
    ++recorded;
    buffer->Clear();
    buffer->SetRenderTarget(side);
    buffer->ClearRenderTarget(false, true, kGreen);
    buffer->DrawMesh(quad_, Matrix4x4::Identity(), colour_);
  });
  camera->AddCommandBuffer(buffer);
  world.Render();
  world.Render();
  EXPECT_EQ(recorded, 2);
  EXPECT_EQ(buffer->Commands().size(), 3u) << "recorded afresh each frame";
  // The camera's own target and viewport are set up again afterwards.
  const auto corner = Graphics::ReadPixels({RenderTest::kScreenWidth - 2, RenderTest::kScreenHeight - 2, 1, 1});
  EXPECT_EQ(corner[0], (Color32{255, 0, 0, 255})) << "the camera's object over the whole screen";
  // ReadPixels reads the active target, so the side texture has to be made active first and the
  // screen restored afterwards for later tests.
  RenderTexture::SetActive(side);
  // White is the material's own colour: neither the green clear beneath the quad nor the red from
  // the renderer's property block shows.
  EXPECT_EQ(Graphics::ReadPixels({0, 0, 1, 1})[0], (Color32{255, 255, 255, 255})) << "the buffer's quad, white";
  RenderTexture::SetActive(nullptr);

  camera->RemoveCommandBuffer(buffer);
  EXPECT_TRUE(camera->CommandBuffers().empty());
}

TEST_F(CameraDrawTest, DestroyedRenderersLeaveTheWorld) {
  RenderWorld world;
  Camera* camera = world.CreateCamera();
  camera->SetBackgroundColor(kBlue);
  Renderer* renderer = Add(world, kRed);
  EXPECT_EQ(world.RendererCount(), 1);
  world.DestroyRenderer(renderer);
  world.DestroyRenderer(renderer);  // not there any more: ignored
  EXPECT_EQ(world.RendererCount(), 0);
  // With the renderer gone, only the camera's blue background is left to draw.
  world.Render();
  EXPECT_EQ(Centre(), (Color32{0, 0, 255, 255}));
  world.DestroyCamera(camera);
  EXPECT_EQ(world.CameraCount(), 0);
}

}  // namespace
