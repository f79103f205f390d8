// The drawn character as the play screen shows it: four copies on paper,
// standing facing right, walking left, jumping with its dust, and cheering
// its win with confetti.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/World.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screenshot.h"
#include "platform/render/support/RenderTestSupport.h"
#include "platform/ui/Animator.h"
#include "play_screen/Character/CharacterRigPose.h"
#include "support/CharacterFixture.h"

namespace {

using Platform::Engine::SceneObject;
using Platform::Engine::Transform;
using Controller = TambleEngine::GraphicalInterface::CharacterPlatformerAnimController;

// Draws four characters into one small frame and compares it with a stored picture. The test poses
// the fixture's root and three more characters made by Another, sets off the dust and the
// confetti, then lets nine frames pass so that poses and particles move on. Frame comes last: it
// renders what stands in the world at that moment, so whatever should show must be set up before
// it.
class CharacterArtTest : public CharacterTest::CharacterFixture {
protected:
  // With the camera's orthographic size of 1, a 320 by 160 screen shows 4 units across and 2 up,
  // 80 pixels to a unit. The reference picture depends on both numbers.
  static constexpr int width = 320;
  static constexpr int height = 160;

  void SetUp() override {
    CharacterFixture::SetUp();
    Platform::Render::GraphicsContext::Current()->SetScreenSize(width, height);
    // With no active texture the drawing goes to the screen, which is what CaptureScreen reads
    // back.
    Platform::Render::RenderTexture::SetActive(nullptr);
  }

  // A character at x in the pose of the state, `time` seconds into it.
  SceneObject& Posed(SceneObject& character, float x, Controller::Direction facing, const char* state, float time) {
    // x counts in half units: -3, -1, 1 and 3 stand at -1.5, -0.5, 0.5 and 1.5, so each character
    // gets a column one unit wide.
    Transform::Of(character)->SetLocalPosition({x * 0.5f, -0.75f, 0});
    auto& animation = *character.GetComponent<Controller>();
    animation.SetDirection(facing);
    animation.Animator()->Play(state);
    // The rig is posed with the same state the animator was just told to play, so that both start
    // from one place.
    character.GetComponent<TambleEngine::GraphicalInterface::CharacterRigPose>()->Pose(state, time);
    return character;
  }

  static Platform::Render::Image Frame() {
    SceneObject* cameraObject = SceneObject::Create("Camera");
    cameraObject->AddComponent<Transform>().SetPosition({0, 0, -10});
    auto& camera = cameraObject->AddComponent<Platform::Render::CameraComponent>().View();
    camera.SetOrthographicSize(1);
    camera.SetBackgroundColor({0.96f, 0.93f, 0.86f, 1});
    std::vector<Platform::Render::Renderer*> renderers;
    for (auto* meshRenderer : Platform::Engine::World::FindComponents<Platform::Render::MeshRenderer>()) {
      renderers.push_back(&meshRenderer->GetRenderer());
    }
    camera.Render(renderers);
    return Platform::Render::Screenshot::CaptureScreen();
  }

  static SceneObject& Another() {
    SceneObject* character = SceneObject::Create("CharacterPlatformerGraphics");
    TambleEngine::GraphicalInterface::CharacterPlatformerGraphics::Build(*character);
    return *character;
  }
};

TEST_F(CharacterArtTest, TheCharacterIsDrawnPosedAndFacedWithItsEffects) {
  Posed(*root, -3, Controller::Direction::Right, "Idle", 0);
  SceneObject& walking = Posed(Another(), -1, Controller::Direction::Left, "Walk", 0);
  walking.GetComponent<Controller>()->PlayWalk();
  walking.GetComponent<Controller>()->SetHorizontalInputSign(-1);
  SceneObject& jumping = Posed(Another(), 1, Controller::Direction::Right, "Jump", 0);
  auto& jump = *jumping.GetComponent<Controller>();
  jump.PlayWalk();
  jump.SetGrounded(false);
  jump.SetVelocity(3, -1);
  jump.SetLeanValue(4);
  SceneObject& winning = Posed(Another(), 3, Controller::Direction::Right, "Victory", 0);
  auto& jumpEffects = *jumping.GetComponent<TambleEngine::GraphicalInterface::CharacterPlatformerEffectsController>();
  // Init picks the jump system from the theme table, so it must come before PlayJumpEffect. The
  // victory systems are not part of that table.
  jumpEffects.Init();
  jumpEffects.PlayJumpEffect();
  winning.GetComponent<TambleEngine::GraphicalInterface::CharacterPlatformerEffectsController>()->PlayVictoryEffect();
  // 0.15 s into each state: a long stride, the stretch of the jump, the top
  // of a hop, with the particles on their way.
  Frames(9, frame);
  RenderTest::ExpectMatchesReference(Frame(), "character_poses",
                                     RenderTest::SourceDir() / "tests/play_screen/reference");
}

}  // namespace
