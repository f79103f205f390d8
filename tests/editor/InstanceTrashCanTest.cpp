// The instance trash can with a dragged selection on the manual clock: when
// it opens, when it refuses, what a deletion does, and its one-shot
// listeners. The drop zone sits at a fixed place on the screen; the pointer
// is scripted.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editing/Blueprint.h"
#include "editing/Scene.h"
#include "editing/Tamble.h"
#include "editing/UtilityEditor.h"
#include "editor/workspace/InstanceEffectManager.h"
#include "editor/workspace/InstanceHandler.h"
#include "editor/workspace/InstanceManager.h"
#include "editor/workspace/InstanceReference.h"
#include "editor/workspace/InstanceTrashCan.h"
#include "editor/workspace/InstanceTrashCanTemplate.h"
#include "foundation/support/LogCapture.h"
#include "engine_objects/GameObject.h"
#include "level/Instance.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScriptedInput.h"
#include "play_screen/UICameraManager.h"
#include "shell/input/InputHandler.h"
#include "support/OpenEditorFixture.h"
#include "support/UnitQuadSheet.h"

using namespace EditorTest;

namespace {

using Editor::InstanceHandler;
using Editor::InstanceManager;
using Editor::InstanceTrashCan;
using Action = InstanceHandler::ActionType;
using Platform::UI::ScriptedInput;
using TambleEngine::GraphicalInterface::InputHandler;
using TambleEngine::Play::Instance;
using TAG = TambleEngine::Play::TagItem::TAG;

// Places instances in front of a fixed camera, drags them with a scripted mouse and checks how the
// trash can answers. Placed makes an instance, Drag selects it and starts a move, and Point turns
// a viewport point into mouse input and then runs the input, selection and can updates by hand.
// The can's state is static, so the fixture resets it before and after a test. Camera, zone and
// instance positions are fixed, which lets the distances be worked out in viewport units.
constexpr TAG destructible = TAG::ContentObject | TAG::Transformable | TAG::Instantiable | TAG::Destructable;

class InstanceTrashCanTest : public OpenEditorFixture {
protected:
  void SetUp() override {
    // Reset before the editor opens, so that nothing from an earlier test is met while opening,
    // and again below, so that nothing left by the opening reaches the test.
    InstanceTrashCan::ResetForTests();
    OpenEditorFixture::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so this one has to
    // stop itself before it uses an editor that did not open.
    if (HasFatalFailure()) return;
    InstanceTrashCan::ResetForTests();
    auto* camera = TambleEngine::GraphicalInterface::UICameraManager::WorldCamera();
    ASSERT_NE(camera, nullptr);
    TambleEngine::GraphicalInterface::UICameraManager::PlaceCamera(*camera, {0, 0, 0});
    // An orthographic size is half the view's height, so 20 world units fill the screen from
    // bottom to top.
    camera->View().SetOrthographicSize(10);
    mouseWasPresent = Platform::UI::Input::MousePresent();
    InputHandler::Initialize();
    Platform::UI::Input::SetMousePresent(true);
    can = &Editor::InstanceTrashCanTemplate::Build(*SceneObject::Create("TrashCanRoot"));
    Frames(1);
    // The hook records the shakes in this fixture through the captured pointer, so it must not be
    // called once the fixture is gone.
    InstanceTrashCan::shakeHook = [this](float duration, float magnitude) { shakes.emplace_back(duration, magnitude); };
    // Sounds played while the editor opened are dropped, so that a sound found later belongs to
    // the test's own steps.
    sounds.clear();
  }
  void TearDown() override {
    // The scripted mouse is static too: a button left down would still be held when the next test
    // starts.
    if (pressed) ScriptedInput::ReleaseMouse();
    InstanceTrashCan::ResetForTests();
    InputHandler::UnInitialize();
    Platform::UI::Input::SetMousePresent(mouseWasPresent);
    OpenEditorFixture::TearDown();
  }

  Instance& Placed(const std::string& name, float scale, TAG tag = destructible) {
    Instance& made = PlaceNew(name, tag, 0, 0, scale, scale);
    // The fixture holds a share of the mesh until the test object is destroyed, so the quad exists
    // for as long as the test may measure it.
    meshes.push_back(ShowAsUnitQuad(made));
    Frames(1);
    return made;
  }

  // Selected and being moved, with the pointer at a viewport point.
  void Drag(Instance& instance, float pointerX, float pointerY) {
    InstanceHandler::Attach(&instance);
    Wait(0.1);
    // A failed assertion here leaves Drag but not the calling test, so the tests go on to check
    // the can's state themselves.
    ASSERT_TRUE(InstanceHandler::Singleton()->StartAction({}, Action::Moving));
    Point(pointerX, pointerY);
  }
  // The pointer held down at a viewport point.
  void Point(float x, float y) {
    // Viewport fractions become pixels: on a screen 640 pixels wide, x 0.5 gives pixel 320.
    const Platform::UI::Vector2 at{x * static_cast<float>(Platform::UI::Screen::Width()),
                                   y * static_cast<float>(Platform::UI::Screen::Height())};
    // The button goes down on the first call and stays down, so later calls continue the same drag
    // instead of starting a new press.
    if (!pressed) ScriptedInput::PressMouse(at);
    pressed = true;
    ScriptedInput::MoveMouse(at);
    Frames(1);
    // The order matters: the input snapshot is taken first, the selection is updated from it, and
    // the can then judges the result of both.
    InputHandler::UpdateCall();
    InstanceHandler::UpdateCallPersistent();
    InstanceTrashCan::UpdateCallAllInstances();
  }

  // The can's drop zone moved to a viewport point.
  void PlaceZone(float x, float y) {
    auto& element = Platform::UI::RectTransform::Of(can->GetSceneObject());
    // With both anchors on the same point and no offset, the zone's place depends on the viewport
    // fraction and not on the screen's size in pixels.
    element.SetAnchors({x, y}, {x, y});
    element.SetAnchoredPosition({0.0f, 0.0f});
  }

  InstanceTrashCan* can = nullptr;
  bool mouseWasPresent = false;
  bool pressed = false;
  std::vector<std::shared_ptr<Platform::Render::Mesh>> meshes;
  std::vector<std::pair<float, float>> shakes;
};

TEST_F(InstanceTrashCanTest, TheCanOpensByTheObjectsAndThePointersDistance) {
  struct Case {
    float zoneX;  // the instance is at the middle of the screen
    bool opens;
  };
  // The pointer is always 0.2 away from the zone.
  for (const Case& c : {Case{0.55f, true}, Case{0.65f, false}}) {
    PlaceZone(c.zoneX, 0.5f);
    Instance& rock = Placed("Rock", 2);
    // The pointer is 0.7 - 0.5 = 0.2 above the zone in both cases, so the object's own distance
    // decides: 0.55 - 0.5 = 0.05 opens the can, 0.65 - 0.5 = 0.15 does not.
    Drag(rock, c.zoneX, 0.7f);
    EXPECT_EQ(InstanceTrashCan::IsInstanceHovering(), c.opens) << c.zoneX;
    EXPECT_EQ(can->IsOpen(), c.opens) << c.zoneX;
    // The move is stopped and the selection dropped, so that the second case attaches its own rock
    // from the same starting state.
    InstanceHandler::Singleton()->StopCurrentAction();
    InstanceHandler::UnAttach(false);
    Frames(1);
  }
}

TEST_F(InstanceTrashCanTest, AHugeObjectNeverOpensItByHoveringButATapDeletesIt) {
  PlaceZone(0.5f, 0.5f);
  // A unit quad scaled by 20 is as tall as the whole view, so it covers the zone although its
  // centre and the pointer lie exactly on it.
  Instance& huge = Placed("Huge", 20);
  Drag(huge, 0.5f, 0.5f);
  EXPECT_FALSE(InstanceTrashCan::IsInstanceHovering());
  EXPECT_FALSE(can->IsOpen());
  InstanceHandler::Singleton()->StopCurrentAction();
  Frames(1);
  // The reference turns false once the instance is deleted. The plain C++ reference could not be
  // asked, since it would then refer to a destroyed object.
  const Editor::InstanceReference held(&huge);
  can->TryRemoveOnClick();
  EXPECT_FALSE(held) << "the tap deletes it";
}

TEST_F(InstanceTrashCanTest, RightAfterARotationTheCanRefuses) {
  PlaceZone(0.5f, 0.5f);
  Instance& rock = Placed("Rock", 2);
  InstanceHandler::Attach(&rock);
  Wait(0.1);
  ASSERT_TRUE(InstanceHandler::Singleton()->StartAction({}, Action::Rotating));
  // The can is updated while the rotation still runs, so that it meets the rotation before the
  // move replaces it.
  InstanceTrashCan::UpdateCallAllInstances();
  InstanceHandler::Singleton()->StopCurrentAction();
  ASSERT_TRUE(InstanceHandler::Singleton()->StartAction({}, Action::Moving));
  Point(0.5f, 0.5f);
  EXPECT_FALSE(InstanceTrashCan::CanDestroyNow()) << "refused within 0.3 s";
  const Editor::InstanceReference held(&rock);
  // The refusal has to hold in the removal itself and not just in the query above.
  InstanceTrashCan::TryRemoveDrag();
  EXPECT_TRUE(held);
  // Waiting 0.32 s passes the 0.3 s limit. The move is still active, so time alone makes the can
  // accept again.
  Wait(0.32);
  Point(0.5f, 0.5f);
  EXPECT_TRUE(InstanceTrashCan::CanDestroyNow());
}

TEST_F(InstanceTrashCanTest, DevExclusiveObjectsAreNeverDeleted) {
  PlaceZone(0.5f, 0.5f);
  // The instance carries the destructible tags as well, which leaves DevExclusive as the one
  // reason for the refusal.
  Instance& dev = Placed("Dev", 2, destructible | TAG::DevExclusive);
  InstanceHandler::Attach(&dev);
  Frames(1);
  const Editor::InstanceReference held(&dev);
  can->TryRemove(true);
  can->TryRemoveOnClick();
  EXPECT_TRUE(held);
}

TEST_F(InstanceTrashCanTest, ADeletionRemovesTheObjectNotifiesOnceAndKeepsTheCanShown) {
  PlaceZone(0.5f, 0.5f);
  Instance& rock = Placed("Rock", 2);
  std::vector<std::string> heard;
  // The listeners capture a local vector by reference, so they may be called only while this test
  // runs. The Tree listener must stay registered through the deletion of the rock.
  InstanceTrashCan::RegisterOnDeleted([&](Instance&) { heard.push_back("rock"); }, "Rock");
  InstanceTrashCan::RegisterOnDeleted([&] { heard.push_back("any"); }, "");
  InstanceTrashCan::RegisterOnDeleted([&] { heard.push_back("tree"); }, "Tree");
  Drag(rock, 0.5f, 0.5f);
  ASSERT_TRUE(can->IsOpen());
  const Editor::InstanceReference held(&rock);
  InstanceTrashCan::TryRemoveDrag();
  EXPECT_FALSE(held);
  EXPECT_EQ(heard, (std::vector<std::string>{"rock", "any"}));
  ASSERT_EQ(shakes.size(), 1u);
  EXPECT_FLOAT_EQ(shakes[0].first, 0.13f);
  EXPECT_FLOAT_EQ(shakes[0].second, 0.5f);
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Editor_Delete_Instance"), sounds.end());

  // The next deletion reaches only the listener that did not match.
  Instance& tree = Placed("Tree", 2);
  InstanceHandler::Attach(&tree);
  Frames(1);
  can->TryRemove(true);
  // The first two listeners were used up by the rock: had they stayed registered, a second "any"
  // would appear here.
  EXPECT_EQ(heard, (std::vector<std::string>{"rock", "any", "tree"}));

  Wait(0.5);
  InstanceTrashCan::UpdateCallAllInstances();
  EXPECT_TRUE(can->GraphicsShown()) << "still shown 0.5 s after";
  // The two waits bracket the time the can stays up after a deletion: it is shown after 0.5 s and
  // gone after about 0.7 s.
  Wait(0.2);
  InstanceTrashCan::UpdateCallAllInstances();
  EXPECT_FALSE(can->GraphicsShown());
}

TEST_F(InstanceTrashCanTest, AMirroredObjectShowsAMirroredPictureOfItsSheetAtTheSheetsAspect) {
  PlaceZone(0.5f, 0.5f);
  Instance& rock = Placed("Rock", 2);
  // A portrait sheet of 300 x 500 pixels.
  auto picture = std::make_shared<Platform::Render::Texture2D>(300, 500);
  TambleEngine::Edit::Tamble* sheet =
      TambleEngine::GraphicalInterface::Utility::Editor::Texture2DToTamble(picture, *project);
  ASSERT_NE(sheet, nullptr);
  auto* blueprint = project->FindResourceByName<TambleEngine::Edit::Blueprint>("Rock");
  ASSERT_NE(blueprint, nullptr);
  ASSERT_TRUE(blueprint->SetResource(sheet));
  // Only the sign of the scale reaches the picture: -2 gives -1 and 2 gives 1.
  rock.GetGameObject()->SetScale(-2, 2, 1);
  Drag(rock, 0.5f, 0.5f);
  ASSERT_TRUE(can->IsOpen());
  EXPECT_FLOAT_EQ(can->PictureScale().x, -1);
  EXPECT_FLOAT_EQ(can->PictureScale().y, 1);
  EXPECT_TRUE(can->PictureShown());
  // The aspect is width over height, 300 / 500 = 0.6.
  EXPECT_FLOAT_EQ(can->PictureAspect(), 0.6f);
}

TEST_F(InstanceTrashCanTest, AnObjectWithoutASheetShowsNoPicture) {
  PlaceZone(0.5f, 0.5f);
  Instance& rock = Placed("Rock", 2);
  Drag(rock, 0.5f, 0.5f);
  // The can opens as usual, so the missing picture is due to the missing sheet and not to a closed
  // can.
  ASSERT_TRUE(can->IsOpen());
  EXPECT_FALSE(can->PictureShown());
}

TEST_F(InstanceTrashCanTest, TheCanShowsOpenWhileTheObjectIsOverItAndClosedAgainAfter) {
  PlaceZone(0.5f, 0.5f);
  Instance& rock = Placed("Rock", 2);
  EXPECT_EQ(can->trashcanImage->GetSprite(), can->closedTrashCanSprite);
  Drag(rock, 0.5f, 0.5f);
  ASSERT_TRUE(can->IsOpen());
  EXPECT_EQ(can->trashcanImage->GetSprite(), can->openTrashCanSprite);
  EXPECT_TRUE(can->graphicRoot->GetSceneObject().ActiveInHierarchy());
  // The pointer moves 0.4 away from the zone on both axes with the button still held, so the can
  // closes during the drag and not because it ended.
  Point(0.1f, 0.9f);
  EXPECT_FALSE(can->IsOpen());
  EXPECT_EQ(can->trashcanImage->GetSprite(), can->closedTrashCanSprite);
  InstanceHandler::Singleton()->StopCurrentAction();
  InstanceHandler::UnAttach(false);
  Frames(1);
  InstanceTrashCan::UpdateCallAllInstances();
  EXPECT_FALSE(can->graphicRoot->GetSceneObject().ActiveInHierarchy()) << "hidden without a selection";
}

TEST_F(InstanceTrashCanTest, ACanWithoutItsGraphicsReportsThemAndStaysOutOfTheEditor) {
  TestSupport::LogCapture log;
  // The component is added by itself, without the template that SetUp uses to build a can with its
  // graphics. The frame that follows lets it start and find them missing.
  auto& bare = SceneObject::Create("BareCan")->AddComponent<InstanceTrashCan>();
  Frames(1);
  EXPECT_EQ(log.Count(std::string(InstanceTrashCan::className) + ": Variable was missing."), 1u);
  EXPECT_NE(InstanceTrashCan::Instance(), &bare);
}

}  // namespace
