// The editor camera in an open project on the manual clock: restoring the
// saved camera, the zoom limits and snaps, the locks, input while locked,
// the glide, the wheel, both clamp modes, and a scripted mouse drag.
#include <gtest/gtest.h>

#include <cmath>

#include "editing/SortOrderManager.h"
#include "editing/Blueprint.h"
#include "editor/workspace/InstanceManager.h"
#include "editor/workspace/NavigationHandler.h"
#include "level/Instance.h"
#include "platform/ui/Input.h"
#include "platform/render/CameraComponent.h"
#include "platform/ui/ScriptedInput.h"
#include "shell/input/InputHandler.h"
#include "support/EditorFixture.h"

using namespace EditorTest;

namespace {

using Editor::NavigationHandler;
using Platform::UI::ScriptedInput;
using TambleEngine::GraphicalInterface::InputHandler;
using TambleEngine::GraphicalInterface::UICameraManager;

// Drives the editor camera one fixed frame at a time and checks where it aims and where it really
// is. Frame advances the clock and takes the input snapshot; Step then runs the input handling, if
// asked, and the persistent update that clamps the aim and glides towards it. The tests keep these
// two apart, because a wanted value can change at once while the camera needs several steps to
// arrive. Zoom limits, locks and wanted values are static in NavigationHandler, so a test sets up
// those it relies on.
constexpr double frame = 0.02;
// The share of the way one frame's glide covers.
constexpr float glide = static_cast<float>(frame) * 18.0f;

class NavigationHandlerTest : public EditorFixture {
protected:
  void SetUp() override {
    EditorFixture::SetUp();
    ASSERT_TRUE(Open(StoreProject(ProjectType::ADVANCED)));
    HoldEditingPage();
    camera = UICameraManager::WorldCamera();
    ASSERT_NE(camera, nullptr);
    mouseWasPresent = Platform::UI::Input::MousePresent();
    InputHandler::Initialize();
  }
  void TearDown() override {
    // The input handler is shut down before the mouse flag is put back, because one test runs it
    // again with the mouse absent.
    InputHandler::UnInitialize();
    Platform::UI::Input::SetMousePresent(mouseWasPresent);
    EditorFixture::TearDown();
  }

  // One frame of the given length and its input snapshot.
  static void Frame(double seconds = frame) {
    Frames(1, seconds);
    // The snapshot comes after the frame, so scripted input given before this call is what the
    // navigation sees next.
    InputHandler::UpdateCall();
  }

  // Restores a saved camera as opening the project does.
  void Restore(float x, float y, float size) {
    auto metaData = EditorManager::EditingProjectMetaData();
    metaData->EditorCameraData().CameraPos({x, y, 7});
    metaData->EditorCameraData().OrthographicSize(size);
    // Init reads the saved values back from the project's metadata, so both must be stored before
    // it runs.
    NavigationHandler::Init();
  }

  // One frame of the given length, then the editing page's camera work.
  void Step(bool withInput = false, double seconds = frame) {
    Frame(seconds);
    // Input goes first, since it changes the aim that the persistent update then clamps and glides
    // to. Without input, only the glide and the limits are at work.
    if (withInput) NavigationHandler::UpdateCall();
    NavigationHandler::UpdateCallPersistent();
  }

  float Size() const { return camera->View().OrthographicSize(); }
  Platform::Engine::Vec3 Position() const { return UICameraManager::PositionOf(*camera); }

  // The size one glide started from so that it ends at `result`.
  static float StartFor(float result, float wanted) { return (result - glide * wanted) / (1.0f - glide); }

  UICameraManager::Camera* camera = nullptr;
  bool mouseWasPresent = true;
};

TEST_F(NavigationHandlerTest, ASavedCameraOutsideTheLimitsOpensAtTheDefaultZoom) {
  struct Case {
    float saved;
    float opened;
  };
  // Sizes of 3 and 120 lie outside 5 to 95 and fall back to 20. The limits themselves are
  // accepted, so 5 and 95 open as saved.
  for (const Case c : {Case{3, 20}, Case{120, 20}, Case{50, 50}, Case{5, 5}, Case{95, 95}}) {
    SCOPED_TRACE(c.saved);
    // The old limit, clamp mode and lock are set wrong on purpose, to show that Init replaces or
    // ignores them. With a maximum of 40 left in force, a saved size of 50 could not open at 50.
    NavigationHandler::MaxZoom(40);
    NavigationHandler::ClampMode(NavigationHandler::CLAMPMODE::CAMERAINSIDE);
    NavigationHandler::Locked(true);
    Restore(12, -4, c.saved);
    EXPECT_FLOAT_EQ(Size(), c.opened);
    EXPECT_FLOAT_EQ(NavigationHandler::WantedZoom(), c.opened);
    EXPECT_EQ(Position(), (Platform::Engine::Vec3{12, -4, 0})) << "at z 0, whatever was saved";
    EXPECT_FLOAT_EQ(NavigationHandler::WantedPosition().x, 12) << "the locks are ignored";
    EXPECT_FLOAT_EQ(NavigationHandler::WantedPosition().y, -4);
    EXPECT_FLOAT_EQ(NavigationHandler::MaxZoom(), 95);
    EXPECT_FLOAT_EQ(NavigationHandler::MinZoom(), 5);
    EXPECT_EQ(NavigationHandler::ClampMode(), NavigationHandler::CLAMPMODE::POSITIONINSIDE);
    // Dropped at the end of each round, so that no lock is left for the next test.
    NavigationHandler::Locked(false);
  }
}

TEST_F(NavigationHandlerTest, TheEditingModelsDepthOrderAcceptsTheEditorCamera) {
  // The depth order measures its bands from the camera, which it wants at z 0.
  Editor::EditorSortOrder::Install(nullptr);
  // The pointers are asserted before use, since a missing depth order would otherwise crash the
  // test instead of failing it.
  EditorManager::SwitchEditorMode(Mode::EDIT, false);
  Editor::SortOrderManager* order = Editor::SortOrderManager::Instance();
  ASSERT_NE(order, nullptr);
  ASSERT_NE(order->GetContentHandler(), nullptr);
  EXPECT_TRUE(order->GetContentHandler()->IsSet());
  EXPECT_FLOAT_EQ(order->GetContentHandler()->GetThreshold().x, 10);
  EXPECT_FLOAT_EQ(order->GetMapHandler()->GetThreshold().y, 220);
}

TEST_F(NavigationHandlerTest, TheWantedZoomIsHeldToTheLimitsEvenWhileLocked) {
  NavigationHandler::Locked(true);
  // With true as the second argument the new zoom is taken despite the lock, and the step applies
  // the limits: 120 becomes 95, and 1 becomes 5.
  NavigationHandler::SetWantedZoom(120, true);
  Step();
  EXPECT_FLOAT_EQ(NavigationHandler::WantedZoom(), 95);
  NavigationHandler::SetWantedZoom(1, true);
  Step();
  EXPECT_FLOAT_EQ(NavigationHandler::WantedZoom(), 5);
}

TEST_F(NavigationHandlerTest, TheSizeSnapsOnlyPastTheLimitsMargin) {
  struct Case {
    float minimum;
    float glidedTo;
    float kept;
  };
  // The margin depends on the limit. Around 5 and 95 a size 0.5 or 0.9 outside is kept, while 1.1
  // or 1.5 outside snaps back. At a minimum of 1.5 it is narrower: 0.4 below is kept and 0.6 below
  // snaps.
  for (const Case c : {Case{5, 95.5f, 95.5f}, Case{5, 96.5f, 95}, Case{5, 4.1f, 4.1f}, Case{5, 3.9f, 5},
                       Case{1.5f, 1.1f, 1.1f}, Case{1.5f, 0.9f, 1.5f}}) {
    SCOPED_TRACE(std::to_string(c.minimum) + " " + std::to_string(c.glidedTo));
    // Set before the wanted zoom, which would otherwise be raised from 1.5 to the usual minimum of
    // 5.
    NavigationHandler::MinZoom(c.minimum);
    const float wanted = c.glidedTo > 50 ? 95.0f : c.minimum;
    NavigationHandler::SetWantedZoom(wanted, true);
    // The start is worked backwards from the glide share 0.02 * 18 = 0.36. To land on 96.5 with 95
    // wanted, it is (96.5 - 34.2) / 0.64 = 97.34, and one step takes 36 % of the remaining 2.34
    // off it.
    camera->View().SetOrthographicSize(StartFor(c.glidedTo, wanted));
    Step();
    EXPECT_NEAR(Size(), c.kept, 1e-3f);
  }
}

TEST_F(NavigationHandlerTest, ATimedLockLastsUntilTheLockIsDropped) {
  NavigationHandler::SetLockedFor(0.1f);
  EXPECT_TRUE(NavigationHandler::Locked());
  // Locked() counts both kinds of lock, while LockedRaw() tells of the plain one alone.
  EXPECT_FALSE(NavigationHandler::LockedRaw());
  Wait(0.2);
  EXPECT_FALSE(NavigationHandler::Locked()) << "a timed lock ends by itself";

  NavigationHandler::Locked(true);
  NavigationHandler::SetLockedFor(0.1f);
  Wait(0.2);
  // The timed lock has run out by now, so the plain lock must be what still holds.
  EXPECT_TRUE(NavigationHandler::Locked());
  NavigationHandler::SetLockedFor(100);
  NavigationHandler::Locked(false);
  EXPECT_FALSE(NavigationHandler::Locked()) << "dropping the lock ends the timed one too";
}

TEST_F(NavigationHandlerTest, WhileLockedInputIsIgnoredButTheCameraStillGlides) {
  // Starts from a known place without a glide, so that position and zoom can be compared with
  // exact numbers.
  NavigationHandler::MoveToPosition(0, 0, 20, true, true);
  NavigationHandler::SetWantedPosition(10, 0, true);
  NavigationHandler::Locked(true);
  ScriptedInput::PressMouse({320, 180});
  Step(true);
  ScriptedInput::MoveMouse({420, 180});
  Step(true);
  ScriptedInput::Scroll(1);
  Step(true);
  EXPECT_FLOAT_EQ(NavigationHandler::WantedPosition().x, 10) << "no pan";
  EXPECT_FLOAT_EQ(NavigationHandler::WantedZoom(), 20) << "no zoom";
  EXPECT_FALSE(NavigationHandler::IsPerformingAction());
  // Three steps of 0.36 each bring the camera from 0 to about 3.6, 5.9 and 7.4 on the way to 10.
  EXPECT_GT(Position().x, 5) << "the glide goes on";
  ScriptedInput::ReleaseMouse();
}

TEST_F(NavigationHandlerTest, WithTheGlideLockedTheCameraStaysExactlyWhereItIs) {
  NavigationHandler::MoveToPosition(3, 4, 20, true, true);
  NavigationHandler::lockedLerping = true;
  NavigationHandler::SetWantedPosition(-30, 40, true);
  NavigationHandler::SetWantedZoom(60, true);
  // Ten steps would cover almost the whole way if the glide ran, so an unchanged position is no
  // matter of too little time.
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_EQ(Position(), (Platform::Engine::Vec3{3, 4, 0}));
  EXPECT_FLOAT_EQ(Size(), 20);
  EXPECT_FLOAT_EQ(NavigationHandler::WantedPosition().x, -30) << "nor is it clamped";
}

TEST_F(NavigationHandlerTest, OneWheelNotchZoomsInProportionToTheZoom) {
  NavigationHandler::MoveToPosition(0, 0, 20, true, true);
  // A click first: the wheel alone does not tell where the pointer is.
  ScriptedInput::PressMouse({320, 180});
  Step();
  ScriptedInput::ReleaseMouse();
  Step();
  ScriptedInput::Scroll(1);
  // Frame is used instead of Step, so that the scroll value can be read before the navigation
  // handles it.
  Frame();
  ASSERT_EQ(InputHandler::CurrentFrameInputType(), InputHandler::FrameInputType::Scroll);
  const float d = InputHandler::GetDeltaScroll();
  ASSERT_NE(d, 0.0f);
  NavigationHandler::UpdateCall();
  // The factor 14 is 0.7 times the current size of 20, so the same notch moves the zoom further
  // when the camera is zoomed out.
  EXPECT_FLOAT_EQ(NavigationHandler::WantedZoom() - 20, 14 * d);
  EXPECT_LT(d, 0.0f) << "rolling forward zooms in";
  EXPECT_TRUE(NavigationHandler::IsPerformingAction());
}

TEST_F(NavigationHandlerTest, TheWantedPositionIsClampedByTheClampMode) {
  // The second vector reaches from the centre to the edge, so positions may run from -100 to 100
  // and from -50 to 50.
  EditorManager::SetEditorBounds({{0, 0, 0}, {100, 50, 0}});
  NavigationHandler::SetWantedPosition(500, -80, false);
  Step();
  EXPECT_FLOAT_EQ(NavigationHandler::WantedPosition().x, 100);
  EXPECT_FLOAT_EQ(NavigationHandler::WantedPosition().y, -50);

  NavigationHandler::ClampMode(NavigationHandler::CLAMPMODE::CAMERAINSIDE);
  NavigationHandler::SetWantedPosition(500, -80, false);
  Step();
  UICameraManager::Vector3 expected{500, -80, 0};
  // The expected place is computed with the world camera's own clamp at the current size, so this
  // mode is checked against that clamp and not against fixed numbers.
  UICameraManager::ClampToProjectBounds(Size(), expected, EditorManager::EditingProject());
  EXPECT_FLOAT_EQ(NavigationHandler::WantedPosition().x, expected.x) << "the world camera's clamp decides";
  EXPECT_FLOAT_EQ(NavigationHandler::WantedPosition().y, expected.y);

  NavigationHandler::ClampMode(NavigationHandler::CLAMPMODE::POSITIONINSIDE);
  NavigationHandler::SetWantedPosition(500, -80, false);
  // The lock comes after the aim is set, so what is tested is the clamping and not whether a
  // locked camera takes a new aim.
  NavigationHandler::Locked(true);
  Step();
  EXPECT_FLOAT_EQ(NavigationHandler::WantedPosition().x, 500) << "a locked camera is not clamped";
}

TEST_F(NavigationHandlerTest, ALeftButtonDragPansTheLevelWithThePointer) {
  NavigationHandler::MoveToPosition(0, 0, 10, true, true);
  ScriptedInput::PressMouse({300, 180});
  // The press and a still frame come first, so that the move that follows is read as a drag from
  // the pressed point.
  Step(true);
  Step(true);
  ScriptedInput::MoveMouse({400, 180});
  Frame();
  ASSERT_EQ(InputHandler::CurrentFrameInputType(), InputHandler::FrameInputType::One);
  const auto moved = InputHandler::GetDeltaMousePosClamped();
  // The screen is 360 pixels high and shows 20 units at size 10, which makes 18 pixels a unit; 100
  // pixels are then 5.56 units.
  EXPECT_NEAR(moved.x, 100.0f / 18.0f, 1e-3f) << "100 pixels at 18 pixels a unit";
  NavigationHandler::UpdateCall();
  NavigationHandler::UpdateCallPersistent();
  EXPECT_NEAR(NavigationHandler::WantedPosition().x, -moved.x, 1e-4f) << "the level follows the pointer";
  EXPECT_NEAR(NavigationHandler::WantedPosition().y, 0, 1e-4f);
  EXPECT_TRUE(NavigationHandler::IsPerformingAction());
  // After 40 steps 0.64 to the power of 40 of the way remains, which is far below the tolerance.
  // The pointer rests meanwhile, so the aim does not move on.
  for (int i = 0; i < 40; ++i) Step(true);
  EXPECT_NEAR(Position().x, -moved.x, 1e-3f) << "the camera arrives within the glide";
  EXPECT_FLOAT_EQ(Position().z, 0);

  // Zoomed far out, 300 pixels are 158 units: the level moves by 50.
  NavigationHandler::MoveToPosition(0, 0, 95, true, true);
  // The button is still down at x 400, so this continues the drag by 300 pixels to the left. At
  // size 95 a pixel is 190 / 360 = 0.53 units, and the pan is cut from 158 to 50.
  ScriptedInput::MoveMouse({100, 180});
  Frame();
  NavigationHandler::UpdateCall();
  EXPECT_FLOAT_EQ(NavigationHandler::WantedPosition().x, 50);
  ScriptedInput::ReleaseMouse();
}

TEST_F(NavigationHandlerTest, SpreadingTwoFingersZoomsInByTheCamerasSize) {
  InputHandler::UnInitialize();
  // The mouse is taken away while the input handler is down, so that it starts again in a world
  // without one and reads the touches.
  Platform::UI::Input::SetMousePresent(false);
  InputHandler::Initialize();
  NavigationHandler::MoveToPosition(0, 0, 20, true, true);
  ScriptedInput::BeginTouch(0, {220, 180});
  ScriptedInput::BeginTouch(1, {420, 180});
  Step(true);
  ScriptedInput::MoveTouch(1, {484, 180});
  Frame();
  ASSERT_EQ(InputHandler::CurrentFrameInputType(), InputHandler::FrameInputType::Two);
  const float d = InputHandler::GetDeltaScroll();
  EXPECT_NEAR(d, 0.1f, 1e-4f) << "64 pixels of 640 in viewport units";
  NavigationHandler::UpdateCall();
  // The delta of 0.1 gives 20 - 0.1 * 1.4 * 20 = 17.2. The factor is negative because spreading
  // gives a positive delta, whereas rolling the wheel forward gives a negative one.
  EXPECT_NEAR(NavigationHandler::WantedZoom(), 20 + d * -1.4f * 20, 1e-4f);
  EXPECT_TRUE(NavigationHandler::IsPerformingAction());
  ScriptedInput::EndTouch(0);
  ScriptedInput::EndTouch(1);
  // One more frame lets the input handler see that both fingers were lifted.
  Frame();
}

TEST_F(NavigationHandlerTest, MovingTheWorldCameraByCodeSwitchesNavigationOff) {
  // The world-camera service reaches the editor camera through its hook.
  UICameraManager::Slerp(camera, {10, 0, 0}, 0, 0.5f, {}, nullptr);
  EXPECT_TRUE(NavigationHandler::Locked());
  EXPECT_TRUE(NavigationHandler::lockedLerping);
  // The wait outlasts the move, after which both locks must have been released without any call
  // from here.
  Wait(1.0);
  EXPECT_FALSE(NavigationHandler::Locked());
  EXPECT_FALSE(NavigationHandler::lockedLerping);
}

TEST_F(NavigationHandlerTest, FocusingOnAnInstanceAimsAtItThroughTheLocks) {
  auto* project = EditorManager::EditingProject();
  auto& blueprint =
      project->Create<TambleEngine::Edit::Blueprint>(false, std::vector<TambleEngine::Play::Resource::Key>{});
  blueprint.SetTag(TambleEngine::Play::TagItem::TAG::ContentObject);
  TambleEngine::Play::Instance* instance =
      Editor::InstanceManager::CreateInstance(blueprint, 0.5f, 0.5f, *Editor::ProjectHandler::GetMainScene(project),
                                              true, 20, Editor::InstanceEffectManager::EffectType::SMALL);
  ASSERT_NE(instance, nullptr);
  // The instance is moved after its creation, so the aim must come from its present position and
  // not from where it was first placed.
  instance->GetGameObject()->SetPosition(30, -12, 20);
  NavigationHandler::FocusCameraOnInstance(instance, 8);
  EXPECT_FLOAT_EQ(NavigationHandler::WantedPosition().x, 30);
  EXPECT_FLOAT_EQ(NavigationHandler::WantedPosition().y, -12);
  EXPECT_FLOAT_EQ(NavigationHandler::WantedZoom(), 8);
  NavigationHandler::Locked(true);
  NavigationHandler::FocusCameraOnInstance(instance, 40);
  EXPECT_FLOAT_EQ(NavigationHandler::WantedZoom(), 8) << "a locked camera keeps its aim";
  // Nothing is checked after this call: it passes if focusing on no instance returns without a
  // crash.
  NavigationHandler::FocusCameraOnInstance(nullptr);
  NavigationHandler::Locked(false);
}

}  // namespace
