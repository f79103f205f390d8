// A small level drawn the way play draws it: ground outlines and a block
// with line rendering, lit by the player's light through a light camera.
#include <gtest/gtest.h>

#include "engine_objects/ShadowMaker/LightCamera.h"
#include "engine_objects/support/NativeFixture.h"
#include "foundation/PlayerPrefs.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/support/RenderTestSupport.h"
#include "play_screen/ShadowMaker/LightBlocker.h"
#include "play_screen/ShadowMaker/ShadowRendering.h"
#include "shell/services/PresentationServices.h"
#include "simulation/Control/PlayerPresentation.h"
#include "support/ShadowFixture.h"

namespace {

using namespace TestSupport;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;
using ShadowMaker::ShadowManager;

// Brings up line rendering on top of the native fixture. The shadow manager, the installed
// services and the line renderers are static state, so they are put back around each test. A test
// calls StartUp first, then BuildLevel, then Frame.
class LineRenderingScene : public NativeFixture {
protected:
  void SetUp() override {
    NativeFixture::SetUp();
    ShadowTest::Context();
    ShadowManager::Reset();
  }

  // Takes back what StartUp installed, after the base fixture's own teardown. The geometries are
  // members, so they are released later still, when the fixture object itself is destroyed.
  void TearDown() override {
    NativeFixture::TearDown();
    TambleEngine::DataType::Native::Geometry::SetLineRenderers({});
    ShadowMaker::LightCamera::SetRenderer({});
    TambleEngine::GraphicalInterface::PresentationServices::Install(nullptr);
    TambleEngine::Play::Control::PlayerPresentation::Install(nullptr);
    TambleEngine::PlayerPrefs::DeleteLocalValues();
    ShadowManager::Reset();
    Platform::Render::RenderTexture::SetActive(nullptr);
  }

  // Start-up as the program does it, with the setting as given.
  static void StartUp(int lineRendererEnabled) {
    // The setting is stored before anything is installed, so the steps below already find the
    // wanted value.
    TambleEngine::PlayerPrefs::SetLocalValue(ShadowMaker::ShadowRendering::settingsKey, lineRendererEnabled);
    ShadowMaker::ShadowRendering::Install();
    TambleEngine::GraphicalInterface::PresentationServices::Current().InitializeShadowRenderer();
    TambleEngine::Play::Control::PlayerPresentation::Current().SetShadowsActive(true);
  }

  // Outlines in sheet units, scaled into the world as drawn sheets are.
  void Sheet(Outlines outlines, float x, float y) {
    // Held by unique_ptr so that the address handed to AttachGeometry stays the same when a later
    // call makes the vector grow.
    geometries.push_back(std::make_unique<Native::Geometry>(Layers(Outline(std::move(outlines)))));
    // The line flag and the scale are set before the geometry is attached to its object.
    geometries.back()->SetLineRenderer(true);
    geometries.back()->SetScaleMultiplier(Creator::Vector2(8, 8));
    Native::GameObject& object = Make();
    object.AttachGeometry(*geometries.back(), Native::GameObject::CollisionDetectionMode::Discrete);
    object.SetPosition(x, y, 0);
  }

  // Ground of two outlines, a block above it, the player's light to the
  // upper left, and the level camera.
  Platform::Render::Camera& BuildLevel() {
    // With the scale of 8, the point (0.25, -0.03) of the second outline becomes (2, -0.24), and
    // at this position it stands at (1.4, -1.84). Both outlines share one layer, so they count as
    // one line object.
    Sheet({Rectangle(0.45f, 0.06f), {{0.25f, -0.03f}, {0.33f, -0.03f}, {0.33f, 0.03f}}}, -0.6f, -1.6f);
    Sheet({Rectangle(0.1f, 0.1f)}, 0.6f, -0.96f);

    SceneObject* light = SceneObject::Create("LightObject");
    light->AddComponent<Transform>().SetPosition({-1.5f, 0.5f, 0});
    auto& emitter = light->AddComponent<ShadowMaker::LightEmitter>();
    emitter.SetFullBrightRadius(0.8f);
    emitter.SetRadius(15);
    emitter.SetAmbient(0.25f);

    // The light camera is added to the object that already has a transform and a view camera. The
    // returned view belongs to the component, so the reference is good only while that object
    // lives.
    SceneObject* cameraObject = SceneObject::Create("Camera");
    cameraObject->AddComponent<Transform>().SetPosition({0, -0.5f, -10});
    auto& camera = cameraObject->AddComponent<Platform::Render::CameraComponent>();
    cameraObject->AddComponent<ShadowMaker::LightCamera>();
    camera.View().SetOrthographicSize(1.6f);
    return camera.View();
  }

  // Gathers the mesh renderers anew on each call, so objects made since the last frame are
  // included. Rendering has to come before the capture, which reads back what was just drawn.
  static Platform::Render::Image Frame(const Platform::Render::Camera& camera) {
    std::vector<Platform::Render::Renderer*> renderers;
    for (auto* meshRenderer : Platform::Engine::World::FindComponents<Platform::Render::MeshRenderer>()) {
      renderers.push_back(&meshRenderer->GetRenderer());
    }
    camera.Render(renderers);
    return Platform::Render::Screenshot::CaptureScreen();
  }

  std::vector<std::unique_ptr<Native::Geometry>> geometries;
};

TEST_F(LineRenderingScene, OutlinesAreDrawnAsLitLinesWithShadows) {
  // Line rendering must be running before the level is built; the objects get their line renderers
  // as they are made.
  StartUp(1);
  ASSERT_TRUE(ShadowManager::Active());
  const auto& camera = BuildLevel();
  EXPECT_EQ(ShadowMaker::LightBlocker::GetActiveBlockerList().size(), 2u) << "one line object per outline layer";
  RenderTest::ExpectMatchesReference(Frame(camera), "line_rendering_level",
                                     RenderTest::SourceDir() / "tests/play_screen/reference");
}

// The same level with the setting at 0: the manager stays inactive, no blockers are registered and
// the frame stays black.
TEST_F(LineRenderingScene, WithLineRenderingOffTheFrameShowsNoLines) {
  StartUp(0);
  EXPECT_FALSE(ShadowManager::Active());
  const auto& camera = BuildLevel();
  EXPECT_TRUE(ShadowMaker::LightBlocker::GetActiveBlockerList().empty());
  const auto frame = Frame(camera);
  // A pixel counts as lit when one of its colour channels is above 8, so values from 0 to 8 pass
  // as black.
  const auto lit = std::count_if(frame.pixels.begin(), frame.pixels.end(),
                                 [](Platform::Render::Color32 p) { return p.r > 8 || p.g > 8 || p.b > 8; });
  EXPECT_EQ(lit, 0);
}

}  // namespace
