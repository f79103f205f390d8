// Camera moves, waits, clamping and navigation of the world camera manager,
// in a running main-menu scene with the manager under the persistent host.
#include <gtest/gtest.h>

#include "engine_objects/Native/Texture2DUtility.h"
#include "engine_objects/Native/Utility/CameraMeshController.h"
#include "engine_objects/Native/Utility/GameObjectLink.h"
#include "platform/render/support/RenderTestSupport.h"
#include "foundation/support/LogCapture.h"
#include "level/Systems/Creator.h"
#include "level/Systems/PlaySystems.h"
#include "level/support/TestProject.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Screen.h"
#include "play_screen/UICameraManager.h"
#include "shell/scenes/Scenes.h"
#include "shell/support/ShellFixture.h"
#include "simulation/Camera/CameraSystem.h"

namespace {

using namespace TambleEngine;
using GraphicalInterface::UICameraManager;
using Platform::Engine::Vec3;

// Starts the main menu with the camera manager on the persistent host and hands the tests its
// world camera. Tests start a move or wait, advance the manual clock with Run and read the camera
// back. Those that need a playing level call Level first, and then SetPaused to stop or resume its
// session.
class UICameraManagerTest : public ShellTest::ShellFixture {
protected:
  static constexpr double frame = 1.0 / 60.0;

  void SetUp() override {
    ShellFixture::SetUp();
    RegisterGameScenes();
    // Registered before start-up, because the host built there brings the manager, and WorldCamera
    // is asked for right after.
    GraphicalInterface::Scenes::RegisterPersistentHost(
        [](Platform::Engine::SceneObject& host) { UICameraManager::Build(host); });
    ASSERT_TRUE(StartUpToMainMenu());
    camera = UICameraManager::WorldCamera();
    ASSERT_NE(camera, nullptr);
    // A known starting size that the tests compare against. It is half the view's height, so the
    // view is 10 units high.
    camera->View().SetOrthographicSize(5.0f);
    UICameraManager::SetWorldCameraNavigationToggle([this](bool enable) { navigationOn = enable; });
  }
  void TearDown() override {
    // The installed callback captures this fixture, so it must be removed before the fixture goes
    // away.
    UICameraManager::SetWorldCameraNavigationToggle({});
    // Cleared before the project is destroyed, so that the static pointer never refers to a dead
    // level.
    Play::Project::SetPlayingProject(nullptr);
    project.reset();
    Play::Systems::Creator::Install({});
    ShellFixture::TearDown();
  }

  // A playing level whose camera system keeps views inside x -20..20, y -10..10.
  Play::Project& Level() {
    Play::Systems::Creator::Factories factories;
    factories.camera = [](Play::Project& p) { return std::make_unique<Play::Systems::Native::CameraSystem>(p); };
    // The factory has to be in place before the project needs its camera system.
    Play::Systems::Creator::Install(std::move(factories));
    project = std::make_unique<LevelTest::TestProject>();
    project->GetCameraSystem()->SetMapBounds(-20, 20, -10, 10);
    Play::Project::SetPlayingProject(project.get());
    return *project;
  }
  // Level() must have been called first, since the session is reached through project.
  void SetPaused(bool paused) {
    project->GetGameSession()->SetRunning(true);
    if (paused) {
      project->GetGameSession()->Pause();
    } else {
      project->GetGameSession()->Unpause();
    }
  }
  Vec3 Position() const { return UICameraManager::PositionOf(*camera); }
  // Adding 0.5 rounds to the nearest frame, so a quotient just under a whole number loses none:
  // 0.3 s gives 18 frames, not 17.
  void Run(double seconds) { Frames(static_cast<int>(seconds / frame + 0.5), frame); }

  // Declared before project, so it is destroyed after it.
  LevelTest::LevelFixture level;
  std::unique_ptr<LevelTest::TestProject> project;
  UICameraManager::Camera* camera = nullptr;
  // What the world camera's navigation was last switched to.
  bool navigationOn = true;
};

TEST_F(UICameraManagerTest, SlerpFollowsTheSmoothStepAndKeepsTheSizeForATargetOfZero) {
  int arrived = 0;
  // The size of 0 stands for the present one, and the target's z of 0 is not taken over either:
  // the camera ends at z -10.
  UICameraManager::Slerp(
      camera, {10.0f, 0.0f, 0.0f}, 0.0f, 1.0f, [&] { ++arrived; }, nullptr);
  EXPECT_FALSE(navigationOn) << "navigation is off during the move";
  float elapsed = static_cast<float>(frame);  // the first step ran in the call
  for (int i = 0; i < 20; ++i) {
    // The move lasts one second, so elapsed time is also the fraction done. At 0.25 the smooth
    // step gives 10 * 0.0625 * 2.5 = 1.5625, where a linear move would be at 2.5.
    const float u = elapsed;
    EXPECT_NEAR(Position().x, 10.0f * u * u * (3.0f - 2.0f * u), 1e-3f) << "at " << elapsed;
    Frames(1, frame);
    elapsed += static_cast<float>(frame);
  }
  // Runs well past the end, to show that the action fires once and the camera stays at its target.
  Run(1.0);
  EXPECT_EQ(arrived, 1);
  EXPECT_FLOAT_EQ(Position().x, 10.0f);
  EXPECT_EQ(Position().z, -10.0f);
  EXPECT_FLOAT_EQ(camera->View().OrthographicSize(), 5.0f);
  EXPECT_TRUE(navigationOn);
}

TEST_F(UICameraManagerTest, AMoveOfNoTimeRunsItsActionAtOnceAndMovesNothing) {
  int arrived = 0;
  UICameraManager::Lerp(
      camera, {10.0f, 4.0f, 0.0f}, 9.0f, 0.0f, [&] { ++arrived; }, nullptr);
  // No frame has run yet, so the action must have been called inside Lerp itself. The size of 9 is
  // ignored along with the point.
  EXPECT_EQ(arrived, 1);
  EXPECT_EQ(Position(), (Vec3{0.0f, 0.0f, -10.0f}));
  EXPECT_EQ(camera->View().OrthographicSize(), 5.0f);
}

TEST_F(UICameraManagerTest, MovesOutsideTheLevelEndClampedAndWithoutALevelExactlyAtThePoint) {
  UICameraManager::Lerp(camera, {1000.0f, 3.0f, 0.0f}, 0.0f, 0.5f, {}, nullptr);
  Run(1.0);
  EXPECT_FLOAT_EQ(Position().x, 1000.0f);
  EXPECT_FLOAT_EQ(Position().y, 3.0f);

  Play::Project& playing = Level();
  UICameraManager::Lerp(camera, {1000.0f, 3.0f, 0.0f}, 0.0f, 0.5f, {}, &playing);
  Run(1.0);
  float x = 0;
  float y = 0;
  // The expected point comes from the level's own clamping for a view of size 5, so the test holds
  // for any screen shape.
  static_cast<Play::Systems::Native::CameraSystem*>(playing.GetCameraSystem())
      ->ClampToCameraBoundries(5.0f, 1000.0f, 3.0f, x, y);
  // Guards the comparison below: if clamping left 1000 unchanged, both sides could still agree.
  // The centre stops short of the edge at 20 because the whole view has to fit inside.
  EXPECT_LT(x, 20.0f);
  EXPECT_FLOAT_EQ(Position().x, x);
  EXPECT_FLOAT_EQ(Position().y, y);
}

TEST_F(UICameraManagerTest, PausingTheLevelFreezesMovesAndWaits) {
  Play::Project& playing = Level();
  SetPaused(false);
  UICameraManager::Lerp(camera, {10.0f, 0.0f, 0.0f}, 0.0f, 1.0f, {}, &playing);
  Run(0.5);
  const float halfway = Position().x;
  SetPaused(true);
  Run(2.0);
  EXPECT_EQ(Position().x, halfway);
  SetPaused(false);
  Frames(1, frame);
  // The linear move covers 10 units a second, so one frame adds about 0.167. Had the two paused
  // seconds counted, the camera would already be at 10.
  EXPECT_NEAR(Position().x, halfway + 10.0f * static_cast<float>(frame), 1e-3f) << "it goes on where it stopped";

  int waited = 0;
  UICameraManager::Wait(
      camera, 0.5f, [&] { ++waited; }, &playing);
  // Uses 0.3 s of the 0.5 s wait. The five paused seconds must add nothing, and the next 0.3 s
  // then completes it.
  Run(0.3);
  SetPaused(true);
  Run(5.0);
  EXPECT_EQ(waited, 0) << "paused frames do not count";
  SetPaused(false);
  Run(0.3);
  EXPECT_EQ(waited, 1);
}

TEST_F(UICameraManagerTest, ALevelCameraWithoutAPlayingLevelIsReportedAndKeepsItsNavigation) {
  // The object's name appears in the error message expected below.
  Platform::Engine::SceneObject* object = Platform::Engine::SceneObject::Create("PlayCamera");
  object->AddComponent<Platform::Engine::Transform>();
  object->AddComponent<DataType::Native::Utility::GameObjectLink>();
  auto& levelCamera = object->AddComponent<Platform::Render::CameraComponent>();
  Play::Project& playing = Level();
  auto* system = static_cast<Play::Systems::Native::CameraSystem*>(playing.GetCameraSystem());
  UICameraManager::ToggleCameraNavigation(&levelCamera, false);
  EXPECT_FALSE(system->IsActive()) << "the level's camera stops following while code moves it";
  UICameraManager::ToggleCameraNavigation(&levelCamera, true);
  EXPECT_TRUE(system->IsActive());

  // The level is only no longer the playing one; project still owns it, so system stays valid for
  // the last check.
  Play::Project::SetPlayingProject(nullptr);
  TestSupport::LogCapture log;
  UICameraManager::ToggleCameraNavigation(&levelCamera, false);
  EXPECT_TRUE(
      log.Contains("TambleEngine.GraphicalInterface.UICameraManager: Unable to control play "
                   "camera(PlayCamera) while playing project is null.",
                   Debug::LogType::Error));
  // The refused call must leave the camera system as the previous toggle set it.
  EXPECT_TRUE(system->IsActive());
}

TEST_F(UICameraManagerTest, InViewAndTheBoundsFollowTheScreen) {
  const auto width = static_cast<float>(Platform::UI::Screen::Width());
  const auto height = static_cast<float>(Platform::UI::Screen::Height());
  // The right edge is exclusive: x equal to the width is already outside, while 0 is inside.
  EXPECT_FALSE(UICameraManager::InView(Platform::UI::Vector2{width, 0.0f}));
  EXPECT_TRUE(UICameraManager::InView(Platform::UI::Vector2{0.0f, 0.0f}));
  // Starts at -10 and is 11 wide and high, so it reaches 1 and overlaps the screen by a single
  // unit.
  EXPECT_TRUE(UICameraManager::InView(Platform::UI::Rect{-10.0f, -10.0f, 11.0f, 11.0f}));
  EXPECT_FALSE(UICameraManager::InView(Platform::UI::Rect{width, 0.0f, 10.0f, 10.0f})) << "touching is not overlapping";
  const auto bounds = UICameraManager::GetOrthographicCameraBounds(*camera);
  // The orthographic size is half the height, so 5 gives 10; the width follows from the screen's
  // aspect ratio.
  EXPECT_FLOAT_EQ(bounds.size.y, 10.0f);
  EXPECT_FLOAT_EQ(bounds.size.x, width / height * 10.0f);
}

TEST_F(UICameraManagerTest, AWorldScreenshotLeavesTheCameraAsItWas) {
  auto context = Platform::Render::GraphicsContext::CreateOffscreen(64, 64);
  // A target of the camera's own, so that the test can tell restoring it from merely clearing it.
  auto own = std::make_shared<Platform::Render::RenderTexture>(8, 8);
  camera->View().SetTargetTexture(own);
  const auto texture = UICameraManager::ScreenshotWorld(512, 256, 1.0f);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->Width(), 512);
  EXPECT_EQ(texture->Height(), 256);
  EXPECT_EQ(texture->Name(), "ScreenshotWorld");
  EXPECT_EQ(texture->Format(), Platform::Render::TextureFormat::RGB24);
  EXPECT_FALSE(texture->IsReadable()) << "its pixels stay on the graphics side";
  EXPECT_EQ(camera->View().OrthographicSize(), 5.0f);
  EXPECT_EQ(camera->View().TargetTexture(), own);
  // The multiplier would leave the size at 12.5 if it were not undone.
  UICameraManager::ScreenshotWorld(512, 256, 2.5f);
  EXPECT_EQ(camera->View().OrthographicSize(), 5.0f) << "a size multiplier is undone too";
  // No render texture may stay bound, or later drawing would go into it.
  EXPECT_EQ(Platform::Render::RenderTexture::Active(), nullptr);
}

TEST_F(UICameraManagerTest, AWorldScreenshotShowsTheBackgroundAroundTheCamera) {
  auto context = Platform::Render::GraphicsContext::CreateOffscreen(64, 64);
  // Away from the origin, so a background that failed to follow the camera would show in the
  // picture.
  UICameraManager::PlaceCamera(*camera, {12.0f, -3.0f, -10.0f});
  auto& background = camera->GetSceneObject().AddComponent<DataType::Native::Utility::CameraMeshController>();
  background.Initialize();
  const Vec3 before = Position();
  const auto texture = UICameraManager::ScreenshotWorld(512, 256, 1.0f);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(Position(), before);
  EXPECT_EQ(camera->View().OrthographicSize(), 5.0f);
  Platform::Render::Image image{texture->Width(), texture->Height(), {}};
  // Pixels are fetched through the utility and converted to 8-bit colours for the comparison with
  // the reference.
  for (const auto& color : DataType::Native::Texture2D::Utility::GetPixels(texture)) {
    image.pixels.push_back(Platform::Render::Color32::FromColor(color));
  }
  // An intended change to how the background is drawn needs a new reference image in this
  // directory.
  RenderTest::ExpectMatchesReference(image, "screenshot_world",
                                     RenderTest::SourceDir() / "tests/play_screen/reference");
}

}  // namespace
