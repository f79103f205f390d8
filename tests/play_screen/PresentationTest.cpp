// The camera shake, the level themes and the trail scaler, in a running
// main-menu scene with their managers under the persistent host.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/support/LogCapture.h"
#include "level/support/TestProject.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/TrailRenderer.h"
#include "play_screen/CameraShake.h"
#include "play_screen/ThemeManager.h"
#include "play_screen/TrailScaler.h"
#include "shell/scenes/Scenes.h"
#include "shell/support/ShellFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;
using Platform::Engine::Vec3;

class PresentationTest : public ShellTest::ShellFixture {
protected:
  static constexpr double frame = 1.0 / 60.0;

  void SetUp() override {
    // The scenes and the host's builder must be registered before start-up, since start-up is what
    // brings the main menu and the theme manager into being.
    ShellFixture::SetUp();
    RegisterGameScenes();
    Scenes::RegisterPersistentHost([](SceneObject& host) { ThemeManager::Build(host); });
    ASSERT_TRUE(StartUpToMainMenu());
  }

  // A shaker on an object resting at (0, 0, -10), and the local positions it takes frame by frame.
  CameraShake& MakeShaker() {
    SceneObject* rig = SceneObject::Create("Rig");
    // The object is placed before the shaker is added, and this position is the rest that the
    // tests compare with.
    rig->AddComponent<Transform>().SetLocalPosition({0.0f, 0.0f, -10.0f});
    return rig->AddComponent<CameraShake>();
  }
  static Vec3 Position(const CameraShake& shake) { return Transform::Of(shake.GetSceneObject())->LocalPosition(); }
};

TEST_F(PresentationTest, AShakeOfNoTimeMovesNothing) {
  CameraShake& shake = MakeShaker();
  shake.Shake(0.0f, 1.0f);
  // A duration of zero must not leave a shake running even until the next frame.
  EXPECT_FALSE(shake.IsShaking());
  EXPECT_EQ(Position(shake), (Vec3{0.0f, 0.0f, -10.0f}));
}

TEST_F(PresentationTest, AShakeFadesOverItsLastQuarterAndEndsExactlyAtRest) {
  CameraShake& shake = MakeShaker();
  const float magnitude = 0.5f;
  std::vector<Vec3> steps;
  shake.Shake(0.1f, magnitude);
  // The shake displaces the object within the call itself, so the first step is recorded before
  // any frame has run.
  steps.push_back(Position(shake));
  while (shake.IsShaking() && steps.size() < 20) {
    Frames(1, frame);
    // The frame that ends the shake puts the object back at rest, so it is not recorded as a step.
    // The limit of 20 stops a shake that never ends.
    if (shake.IsShaking()) steps.push_back(Position(shake));
  }
  // At 60 frames a second, 0.1 seconds is 6 frames; a seventh step is allowed for rounding in the
  // summed time.
  EXPECT_GE(steps.size(), 6u);
  EXPECT_LE(steps.size(), 7u);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const float elapsed = static_cast<float>((i + 1) * frame);
    // The bound is the full 0.5 for the first 0.075 seconds and then falls in a straight line. At
    // i = 4, elapsed is 0.0833, the clamped term is 0.333 and the bound is 0.333; at i = 5 it is
    // practically zero.
    const float amplitude = (1.0f - std::clamp(elapsed / 0.1f * 4.0f - 3.0f, 0.0f, 1.0f)) * magnitude;
    EXPECT_LE(std::fabs(steps[i].x), amplitude + 1e-5f) << "step " << i;
    EXPECT_LE(std::fabs(steps[i].y), amplitude + 1e-5f) << "step " << i;
    EXPECT_EQ(steps[i].z, -10.0f);
  }
  EXPECT_EQ(Position(shake), (Vec3{0.0f, 0.0f, -10.0f}));
}

TEST_F(PresentationTest, AShakeStartedHalfWayThroughAnotherAlsoEndsAtRest) {
  CameraShake& shake = MakeShaker();
  shake.Shake(0.1f, 0.9f);
  Frames(3, frame);
  // The second shake has to start while the object is displaced. A shaker that took its current
  // position as the rest would then end in the wrong place.
  ASSERT_NE(Position(shake), (Vec3{0.0f, 0.0f, -10.0f}));
  shake.Shake(0.1f, 0.9f);
  Frames(20, frame);
  EXPECT_FALSE(shake.IsShaking());
  EXPECT_EQ(Position(shake), (Vec3{0.0f, 0.0f, -10.0f}));
}

TEST_F(PresentationTest, ThemesAreStoredOnTheLevelEvenWithoutAnAuthoredTheme) {
  TambleEngine::Play::ProjectType advanced = TambleEngine::Play::ProjectType::ADVANCED;
  LevelTest::LevelFixture level;
  LevelTest::TestProject project;
  {
    TestSupport::LogCapture log;
    // RAIN has no authored theme here, so an error is logged, but the level still stores 2 and the
    // current type still changes.
    ThemeManager::SetCurrentTheme(ThemeManager::ThemeType::RAIN, advanced, &project, 1.0f);
    EXPECT_EQ(project.GetThemeType(), 2);
    EXPECT_EQ(ThemeManager::CurrentThemeType(), ThemeManager::ThemeType::RAIN);
    EXPECT_TRUE(log.Contains("TambleEngine.GraphicalInterface.ThemeManager: Couldn't find theme.",
                             TambleEngine::Debug::LogType::Error));
  }
  {
    // A fresh capture keeps the RAIN error out of the count of zero below.
    TestSupport::LogCapture log;
    ThemeManager::SetCurrentTheme(ThemeManager::ThemeType::NIGHT, advanced, &project, 1.0f);
    EXPECT_EQ(project.GetThemeType(), 3);
    ThemeManager::SetCurrentTheme(ThemeManager::ThemeType::NONE, TambleEngine::Play::ProjectType::CLASSIC, &project,
                                  1.0f);
    EXPECT_EQ(project.GetThemeType(), 0);
    ThemeManager::SetQuadScaleMult(2.0f);
    EXPECT_EQ(log.Count(TambleEngine::Debug::LogType::Error), 0u) << "authored or NONE themes are found";
  }
}

TEST_F(PresentationTest, ATrailDrawsAtItsObjectsScaleWithinHalfASecond) {
  SceneObject* object = SceneObject::Create("Trail");
  // The scaler's fields are filled while the object is inactive, so that activation already finds
  // the width and the renderer. The width is then expected at once, without a frame.
  object->SetActive(false);
  auto& transform = object->AddComponent<Transform>();
  auto& trail = object->AddComponent<Platform::Render::TrailRenderer>();
  auto& scaler = object->AddComponent<TrailScaler>();
  scaler.trailStartWidth = 0.4f;
  scaler.trailRenderer = &trail;
  object->SetActive(true);
  EXPECT_FLOAT_EQ(trail.widthMultiplier, 0.4f);
  transform.SetLocalScale({0.5f, 0.5f, 1.0f});
  // Half a second is 30 frames; the extra one makes up for a division that lands just below 30 and
  // is cut to 29. The expected width is 0.4 times the scale 0.5, which is 0.2.
  Frames(static_cast<int>(0.5 / frame) + 1, frame);
  EXPECT_FLOAT_EQ(trail.widthMultiplier, 0.2f);
}

}  // namespace
