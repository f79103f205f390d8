// The selection in an open project seen through the world camera, on the
// manual clock: attaching and its locks, the permission checks and their
// feedback, the callbacks, the transform operations within their limits,
// and scripted mouse and touch gestures. The info bar, follower and effects
// do not draw yet; their hooks record what the selection asked of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editing/Behavior.h"
#include "editing/Blueprint.h"
#include "editing/ScriptData.h"
#include "editing/ScriptMetaData.h"
#include "foundation/BinaryCollectionArray.h"
#include "level/Scripting/VariableInstance.h"
#include "editing/Scene.h"
#include "editing/SortOrderManager.h"
#include "editor/workspace/EditorBounds.h"
#include "editor/workspace/GameObjectValues.h"
#include "editor/workspace/InstanceEffectManager.h"
#include "editor/workspace/InstanceHandler.h"
#include "editor/workspace/InstanceHandlerDesktop.h"
#include "editor/workspace/InstanceHandlerTouch.h"
#include "editor/workspace/InstanceInfoBar.h"
#include "editor/workspace/InstanceManager.h"
#include "editor/workspace/InstanceWorldSpaceFollow.h"
#include "engine_objects/GameObject.h"
#include "foundation/support/LogCapture.h"
#include "level/Instance.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Input.h"
#include "platform/ui/ScriptedInput.h"
#include "shell/input/InputHandler.h"
#include "support/EditorFixture.h"
#include "support/UnitQuadSheet.h"

using namespace EditorTest;

namespace {

using Editor::InstanceHandler;
using Editor::InstanceManager;
using Action = InstanceHandler::ActionType;
using Platform::Engine::SceneObject;
using Platform::Engine::Vec3;
using Platform::UI::ScriptedInput;
using TambleEngine::GraphicalInterface::InputHandler;
using TambleEngine::Play::Instance;
using TAG = TambleEngine::Play::TagItem::TAG;
namespace DataType = TambleEngine::DataType;

// One Step() moves the manual clock by this much, so time limits turn into frame counts: two
// frames are 0.04 s, still inside the 0.055 s in which a fresh selection starts no action, and
// thirty frames are 0.6 s, long enough to outlast a 0.2 s bounce.
constexpr double frame = 0.02;
// 640 x 360 pixels over a view 20 units high, centred on the origin.
constexpr float pixelsPerUnit = 18.0f;
// The refusal tests add one tag to this set or leave some of it out, so that the tag under test is
// what makes the difference.
const TAG movable = TAG::ContentObject | TAG::Transformable | TAG::Instantiable;

// World units to pixels with the origin at the middle of the screen: Screen(2, 0) is {356, 180}.
// It holds as long as the camera stays at the origin with the orthographic size of 10 that SetUp
// gives it; moving or zooming the camera would put each scripted pointer in the wrong place.
Platform::UI::Vector2 Screen(float x, float y) { return {320 + x * pixelsPerUnit, 180 + y * pixelsPerUnit}; }

// rfind with position 0 can match at the start of the string and nowhere else, so this is a prefix
// test. A short prefix counts all variants of a call, and a longer one with its argument, such as
// "PlayFlipInstanceEffect LEFT", narrows the count to that variant.
int Count(const std::vector<std::string>& calls, const std::string& prefix) {
  return static_cast<int>(
      std::count_if(calls.begin(), calls.end(), [&](const std::string& call) { return call.rfind(prefix, 0) == 0; }));
}

// The selection, the hooks, the effect templates and the section table are static and outlive a
// test. SetUp therefore puts them into a known state, and TearDown has to undo whatever a test or
// SetUp changed there. A new static setting used by a test needs its counterpart in both.
class InstanceHandlerTest : public EditorFixture {
protected:
  void SetUp() override {
    EditorFixture::SetUp();
    InstanceManager::ResetForTests();
    // This runs before the project is opened, so the section already carries the other type by
    // then. The flag has to be set by the constructor of a derived fixture, because a test body
    // runs too late to influence it.
    if (outsideEditorSection) {
      // The editor's scene as another section would use it.
      TambleEngine::GraphicalInterface::GraphicalInterfaceManager::RegisterSectionClass(
          typeid(Editor::EditorSection),
          TambleEngine::GraphicalInterface::GraphicalInterfaceManager::SectionType::ONBOARDING);
    }
    ASSERT_TRUE(Open(StoreProject(ProjectType::ADVANCED)));
    HoldEditingPage();
    project = EditorManager::EditingProject();
    scene = Editor::ProjectHandler::GetMainScene(project);
    ASSERT_NE(scene, nullptr);
    camera = TambleEngine::GraphicalInterface::UICameraManager::WorldCamera();
    ASSERT_NE(camera, nullptr);
    TambleEngine::GraphicalInterface::UICameraManager::PlaceCamera(*camera, {0, 0, 0});
    // The orthographic size is half the height of the view, so 10 gives the 20 units that
    // pixelsPerUnit is worked out from: 360 / 20 = 18.
    camera->View().SetOrthographicSize(10);
    Editor::NavigationHandler::lockedLerping = true;
    // Kept because UseTouch() turns the mouse off in a static setting; TearDown puts this value
    // back.
    mouseWasPresent = Platform::UI::Input::MousePresent();
    InputHandler::Initialize();
    // One recorder serves the info bar, the follower, the effects and the sounds, so their calls
    // end up in a single list in the order they happened. It captures the fixture, so a hook that
    // stayed installed after the test would write into a destroyed object.
    const auto record = [this](const std::string& call) { calls.push_back(call); };
    Editor::InstanceInfoBar::callHook = record;
    Editor::InstanceWorldSpaceFollow::callHook = record;
    Editor::InstanceEffectManager::callHook = record;
    InstanceHandler::soundHook = record;
    // The effects' shakes and bounces would move the camera and the
    // selection under the gestures measured here.
    savedEffects = Editor::InstanceEffectManager::Templates();
    // A reference to the shared templates, not a copy: the empty curves assigned below apply to
    // the whole program until TearDown writes savedEffects back.
    auto& effects = Editor::InstanceEffectManager::Templates();
    effects.selectInstanceAnimCurve = {};
    effects.moveInstanceAnimCurve = {};
    effects.zOrderChangeAnimCurve = {};
    effects.flipInstanceAnimCurve = {};
    Editor::InstanceEffectManager::shakeHook = [](float, float) {};
    // Wide bounds unless a test narrows them.
    EditorManager::SetEditorBounds(Editor::EditorBounds::FromCenterAndSize({0, 0, 0}, {400, 400, 0}));
  }
  // The section type is registered as EDITOR again whether or not the flag was set, so the
  // outside-editor fixture leaves nothing behind for the next test. The selection is reset before
  // the instances and the project it refers to are taken down by InstanceManager and the base
  // fixture.
  void TearDown() override {
    TambleEngine::GraphicalInterface::GraphicalInterfaceManager::RegisterSectionClass(
        typeid(Editor::EditorSection),
        TambleEngine::GraphicalInterface::GraphicalInterfaceManager::SectionType::EDITOR);
    Editor::InstanceInfoBar::callHook = {};
    Editor::InstanceWorldSpaceFollow::callHook = {};
    Editor::InstanceEffectManager::callHook = {};
    Editor::InstanceEffectManager::shakeHook = {};
    Editor::InstanceEffectManager::Templates() = savedEffects;
    InstanceHandler::ResetForTests();
    InputHandler::UnInitialize();
    Platform::UI::Input::SetMousePresent(mouseWasPresent);
    InstanceManager::ResetForTests();
    EditorFixture::TearDown();
  }

  Editor::InstanceEffectManager::Assets savedEffects;

  // The range of 0.1 to 200 set here is what the scale tests calculate with: requests of 500 end
  // at 200, and the middle of the range is 100.05. A test that needs another range overrides it on
  // its instance before selecting.
  TambleEngine::Edit::Blueprint& MakeBlueprint(const std::string& name, TAG tag, float scale) {
    auto& made =
        project->Create<TambleEngine::Edit::Blueprint>(false, std::vector<TambleEngine::Play::Resource::Key>{});
    made.SetName(name);
    made.SetTag(tag);
    made.GetGameObject()->SetScale(scale, scale, 1);
    made.GetGameObject()->SetScaleMinMax(0.1f, 200);
    return made;
  }

  // The mesh is held in the fixture until the test is over. The quad is one unit wide, so the
  // scale of an instance is also its drawn size in world units: scale 2 draws 2 units wide.
  void Show(Instance& instance) { meshes.push_back(ShowAsUnitQuad(instance)); }

  // A shown instance of the blueprint centred at (x, y, z).
  Instance& Place(TambleEngine::Edit::Blueprint& blueprint, float x, float y, float z) {
    Instance* made = InstanceManager::CreateInstance(blueprint, 0.5f, 0.5f, *scene, true, z,
                                                     Editor::InstanceEffectManager::EffectType::SMALL);
    EXPECT_NE(made, nullptr);
    // This replaces the position that came out of the creation call, so the tests can compare
    // against exact coordinates.
    made->GetGameObject()->SetPosition(x, y, z);
    Show(*made);
    return *made;
  }
  // The same of a blueprint of its own.
  Instance& Placed(const std::string& name, float x, float y, float z = 20, float scale = 2, TAG tag = movable) {
    // A fresh blueprint for each call keeps tag and scale range from being shared between two
    // instances of one test. Use MakeBlueprint() and Place() when the blueprint itself has to be
    // prepared first.
    return Place(MakeBlueprint(name, tag, scale), x, y, z);
  }

  // Gives the blueprint a behaviour of one layer whose two scripts both
  // declare a number "speed".
  void GiveTwoSpeedScripts(TambleEngine::Edit::Blueprint& blueprint) {
    // The layer with key -1 has to exist before the scripts are added, as they are added to that
    // layer. An instance should be placed after this method has run: the tests that do so find
    // both variables in the instance's list.
    auto& behavior = project->Create<TambleEngine::Edit::Behavior>();
    TambleEngine::BinaryCollectionArray none;
    behavior.Deserialize(TambleEngine::Json::parse(R"({"layers": [{"key": "-1", "layerData": {}}]})"), none,
                         SerializeAttribute::Flag::Edit);
    for (const char* name : {"Walker", "Runner"}) {
      auto& script = project->Create<TambleEngine::Edit::ScriptData>();
      behavior.AddScriptData(script, -1);
      // Both scripts use the same variable name on purpose. Anything that looks a variable up by
      // name alone cannot tell the two apart, which is what the duplicate test is after.
      TambleEngine::Edit::ScriptMetaData::Variables exposed = {
          {"speed", std::make_shared<TambleEngine::Edit::VariableMetaData>("numbervariable")}};
      script.SetCode(TambleEngine::Edit::ScriptMetaData(name, false, false, exposed));
    }
    blueprint.SetResource(&behavior, typeid(TambleEngine::Play::Behavior));
  }

  // The values come in the order of the instance's variable list, so a comparison with {3, 9} also
  // fails when two values were swapped.
  static std::vector<float> Speeds(const Instance& instance) {
    std::vector<float> speeds;
    for (const auto* variable : instance.GetVariableList()->GetList()) {
      speeds.push_back(variable->GetValue<float>().second);
    }
    return speeds;
  }

  // Selects the instance and lets the attach delay pass.
  InstanceHandler& Select(Instance& instance) {
    // The wait of 0.1 s is longer than the 0.055 s during which no action starts, so a gesture may
    // follow directly. The returned handler belongs to this selection: after UnAttach()
    // Singleton() is null, and a test has to call Select() again for the next one.
    InstanceHandler::Attach(&instance);
    EXPECT_EQ(InstanceHandler::CurrentInstance(), &instance);
    Wait(0.1);
    return *InstanceHandler::Singleton();
  }

  // One frame with the editing page's routing: the input snapshot, the
  // selection's dispatch, then its easing.
  static void Step(bool routed = true) {
    Frames(1, frame);
    InputHandler::UpdateCall();
    if (routed) {
      // The singleton is fetched anew in each frame because a callback during the previous one may
      // have dropped the selection.
      if (InstanceHandler* handler = InstanceHandler::Singleton()) handler->UpdateCall();
    }
    // Called without looking for a selection first, so frames after a deselect also exercise it
    // with nothing attached.
    InstanceHandler::UpdateCallPersistent();
  }
  static void Steps(int count) {
    for (int i = 0; i < count; ++i) Step();
  }

  static Vec3 PositionOf(const Instance& instance) {
    return Editor::GameObjectValues::PositionOf(*instance.GetGameObject());
  }
  static Vec3 ScaleOf(const Instance& instance) { return Editor::GameObjectValues::ScaleOf(*instance.GetGameObject()); }
  static float RotationZ(const Instance& instance) {
    float x = 0;
    float y = 0;
    float z = 0;
    instance.GetGameObject()->GetRotation(x, y, z);
    return z;
  }

  // A left-button drag in world units, one frame per step.
  static void MouseDrag(Vec3 from, Vec3 to, int steps) {
    ScriptedInput::PressMouse(Screen(from.x, from.y));
    Step();
    for (int i = 1; i <= steps; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(steps);
      ScriptedInput::MoveMouse(Screen(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
      Step();
    }
  }
  static void MouseRelease() {
    ScriptedInput::ReleaseMouse();
    Steps(2);
  }

  static void LiftFingers(int first, int second) {
    ScriptedInput::EndTouch(first);
    ScriptedInput::EndTouch(second);
    Steps(3);
  }

  // The mouse is switched off before the input is initialized again, so that the new setup starts
  // without one. Call this before Select(): the tests that do so get an InstanceHandlerTouch,
  // while the others get the desktop handler.
  void UseTouch() {
    Platform::UI::Input::SetMousePresent(false);
    InputHandler::UnInitialize();
    InputHandler::Initialize();
  }

  // The project, scene and camera are borrowed from their managers; the fixture does not delete
  // them. They are set by SetUp, and the tests rely on them being non-null.
  TambleEngine::Edit::Project* project = nullptr;
  TambleEngine::Edit::Scene* scene = nullptr;
  TambleEngine::GraphicalInterface::UICameraManager::Camera* camera = nullptr;
  std::vector<std::shared_ptr<Platform::Render::Mesh>> meshes;
  // Not emptied during a test, so counts add up from SetUp on. A check after a second event has to
  // include the calls of the first.
  std::vector<std::string> calls;
  bool mouseWasPresent = true;
  bool outsideEditorSection = false;
};

class InstanceHandlerOutsideEditorTest : public InstanceHandlerTest {
protected:
  // googletest constructs the fixture before it calls SetUp, so the flag is already true when
  // SetUp reads it.
  InstanceHandlerOutsideEditorTest() { outsideEditorSection = true; }
};

// --- Attaching ---

TEST_F(InstanceHandlerTest, AttachRefusesInvalidAndUnselectableInstances) {
  // The capture has to exist before the call whose message it should catch.
  TestSupport::LogCapture log;
  InstanceHandler::Attach(nullptr);
  bool logged = false;
  for (const auto& entry : log.Entries()) {
    logged |= entry.message.find("Tried attaching an Instance Handler on an invalid Instance") != std::string::npos;
  }
  EXPECT_TRUE(logged);

  // The first instance has all the tags for moving plus DevExclusive, the second lacks
  // Transformable and Instantiable. A single check after both attempts is enough, since either
  // success would leave a singleton behind.
  Instance& dev = Placed("Dev", 0, 0, 20, 2, movable | TAG::DevExclusive);
  Instance& fixed = Placed("Fixed", 0, 0, 20, 2, TAG::ContentObject);
  InstanceHandler::Attach(&dev);
  InstanceHandler::Attach(&fixed);
  EXPECT_EQ(InstanceHandler::Singleton(), nullptr);

  Instance& rock = Placed("Rock", 0, 0);
  InstanceHandler::Locked(true);
  InstanceHandler::Attach(&rock);
  EXPECT_EQ(InstanceHandler::Singleton(), nullptr) << "nothing is selected while locked";
  InstanceHandler::Locked(false);
  InstanceHandler::Attach(&rock);
  EXPECT_EQ(InstanceHandler::CurrentInstance(), &rock);
  EXPECT_NE(dynamic_cast<Editor::InstanceHandlerDesktop*>(InstanceHandler::Singleton()), nullptr);
  // Exactly one effect in the whole test: the refused attempts above, including the one while
  // locked, must not have played any.
  EXPECT_EQ(Count(calls, "PlaySelectInstanceEffect"), 1);
  EXPECT_EQ(Count(calls, "ClearTrail"), 1);
}

TEST_F(InstanceHandlerTest, TheDeselectLockKeepsTheSelectionUntilItIsDeletedOrLocked) {
  Instance& first = Placed("First", 0, 0);
  Instance& second = Placed("Second", 5, 0);
  Select(first);
  // The lock is set after the first selection exists. From here both ways of changing it,
  // attaching another instance and an explicit UnAttach(), have to leave it in place.
  InstanceHandler::LockedDeselect(true);
  InstanceHandler::Attach(&second);
  EXPECT_EQ(InstanceHandler::CurrentInstance(), &first) << "a tap on another instance keeps the first";
  InstanceHandler::UnAttach(false);
  EXPECT_EQ(InstanceHandler::CurrentInstance(), &first);

  InstanceHandler::DestroyInstance();
  EXPECT_EQ(InstanceHandler::Singleton(), nullptr) << "deleting the selection drops it anyway";
  EXPECT_TRUE(first.IsCleared());

  // The second round begins without the deselect lock, so the selection is made normally and the
  // lock is added afterwards. It then shows that Locked(true) is stronger than the deselect lock
  // but does not change it.
  InstanceHandler::LockedDeselect(false);
  Select(second);
  InstanceHandler::LockedDeselect(true);
  InstanceHandler::Locked(true);
  EXPECT_EQ(InstanceHandler::Singleton(), nullptr) << "locking drops the selection";
  EXPECT_TRUE(InstanceHandler::LockedDeselect()) << "and keeps the deselect lock";
}

TEST_F(InstanceHandlerTest, ClearDropsTheSelectionAndLocksButNotTheGestureLock) {
  Select(Placed("Rock", 0, 0));
  InstanceHandler::LockedTranslation(true);
  InstanceHandler::LockedScaledAndRotation(true);
  // Set together with the two other locks so that the checks below can show the difference:
  // Clear() resets translation and scaling with rotation, and leaves this one on.
  InstanceHandler::LockedGestures(true);
  InstanceHandler::RegisterOnSelected([] {}, "", false);
  InstanceHandler::Clear();
  EXPECT_EQ(InstanceHandler::Singleton(), nullptr);
  EXPECT_FALSE(InstanceHandler::LockedTranslation());
  EXPECT_FALSE(InstanceHandler::LockedScaledAndRotation());
  EXPECT_TRUE(InstanceHandler::LockedGestures());
}

TEST_F(InstanceHandlerTest, AReferenceToARemovedInstanceCountsAsMissing) {
  Instance& rock = Placed("Rock", 0, 0);
  Select(rock);
  // The instance is removed through its manager and not through the handler, so the selection
  // still stands when its target goes. The calls below then have to do nothing instead of working
  // on a removed instance.
  InstanceManager::DestroyInstance(&rock);
  EXPECT_EQ(InstanceHandler::CurrentInstance(), nullptr);
  InstanceHandler::UpdateCallPersistent();
  InstanceHandler::DuplicateInstance();
  InstanceHandler::FlipInstance();
  EXPECT_EQ(InstanceHandler::CurrentInstance(), nullptr);
}

// --- Dragging ---

TEST_F(InstanceHandlerTest, ADragRightAfterSelectingDoesNothingAndLaterFollowsThePointer) {
  Instance& rock = Placed("Rock", 0, 0);
  // Attach() is called directly here, because Select() would wait until the delay under test is
  // over. The press and the move take two frames, 0.04 s, which is less than 0.055 s.
  InstanceHandler::Attach(&rock);
  ScriptedInput::PressMouse(Screen(0, 0));
  Step();
  ScriptedInput::MoveMouse(Screen(2, 0));
  Step();
  EXPECT_EQ(InstanceHandler::CurrentActionType(), Action::None) << "within 0.055 s no action starts";
  ScriptedInput::ReleaseMouse();
  Steps(2);
  EXPECT_NEAR(PositionOf(rock).x, 0, 1e-4f);

  Wait(0.1);
  MouseDrag({0, 0, 0}, {3, -2, 0}, 3);
  EXPECT_EQ(InstanceHandler::CurrentActionType(), Action::Moving);
  // The drag returns right after its last pointer move; one more frame lets the instance arrive
  // there before its position is compared.
  Step();
  EXPECT_NEAR(PositionOf(rock).x, 3, 1e-3f) << "one to one with the pointer";
  EXPECT_NEAR(PositionOf(rock).y, -2, 1e-3f);
  EXPECT_FLOAT_EQ(PositionOf(rock).z, 20);
  MouseRelease();
  EXPECT_EQ(InstanceHandler::CurrentActionType(), Action::None);
}

TEST_F(InstanceHandlerTest, ADragPastTheEditorBoundsStopsOnTheBoundAndComesBackAtOnce) {
  EditorManager::SetEditorBounds(Editor::EditorBounds::FromCenterAndSize({0, 0, 0}, {8, 8, 0}));
  Instance& rock = Placed("Rock", 0, 0, 25);
  Select(rock);
  // The bounds are 8 wide and centred, so they end at 4 on each side. The target x of 7 is cut to
  // 4 while the y of 1 is inside and passes through: each axis is limited on its own.
  MouseDrag({0, 0, 0}, {7, 1, 0}, 2);
  Step();
  EXPECT_NEAR(InstanceHandler::Singleton()->WantedPosition().x, 7, 1e-3f) << "the wanted position follows outside";
  EXPECT_NEAR(PositionOf(rock).x, 4, 1e-3f) << "the instance stops on the bound";
  EXPECT_NEAR(PositionOf(rock).y, 1, 1e-3f);
  EXPECT_FLOAT_EQ(PositionOf(rock).z, 25) << "the depth is never changed";
  // Since the wanted position was 7 and not the clamped 4, going back to 3 needs no extra travel.
  // Had the 3 units beyond the bound been lost, the instance would lag behind the pointer from
  // here on.
  ScriptedInput::MoveMouse(Screen(3, 1));
  Steps(2);
  EXPECT_NEAR(PositionOf(rock).x, 3, 1e-3f) << "back inside it moves at once";
  MouseRelease();
}

TEST_F(InstanceHandlerOutsideEditorTest, TheWholeDrawingStaysInsideTheCameraView) {
  // Without this check the test could run under the editor's rule, where the position is limited
  // and not the whole drawing, and would fail with misleading numbers.
  ASSERT_NE(TambleEngine::GraphicalInterface::GraphicalInterfaceManager::CurrentSectionType(),
            TambleEngine::GraphicalInterface::GraphicalInterfaceManager::SectionType::EDITOR);
  Instance& rock = Placed("Rock", 0, 0);
  Select(rock);
  // The target is beyond the view on both axes. Half the view is 320 / 18 = 17.78 wide and 10
  // high; taking off half the drawing, 1 unit, leaves 16.78 and 9 as the furthest centre.
  MouseDrag({0, 0, 0}, {30, 12, 0}, 3);
  Step();
  // The view is 35.56 by 20 units about the origin; the drawing is 2 wide.
  EXPECT_NEAR(PositionOf(rock).x, 320.0f / pixelsPerUnit - 1, 1e-3f);
  EXPECT_NEAR(PositionOf(rock).y, 9, 1e-3f);
  MouseRelease();
}

// --- Permissions ---

TEST_F(InstanceHandlerTest, ALockedTranslationIsRefusedQuietlyForSmallDragsAndIndicatedBeyond) {
  Instance& locked = Placed("Locked", 0, 0, 20, 2, movable | TAG::LockTranslation);
  InstanceHandler& handler = Select(locked);
  // The lock does not prevent the action from starting. The refusal comes from SetPosition(),
  // which leaves the wanted position at 0 and, somewhere between 0.5 and 0.65 units, begins to
  // show the indicator.
  ASSERT_TRUE(handler.StartAction({}, Action::Moving));
  handler.SetPosition({0.5f, 0, 20});
  EXPECT_EQ(Count(calls, "IndicateLockedTranslate"), 0);
  EXPECT_NEAR(handler.WantedPosition().x, 0, 1e-4f);
  handler.SetPosition({0.65f, 0, 20});
  EXPECT_EQ(Count(calls, "IndicateLockedTranslate"), 1);
  EXPECT_NEAR(handler.WantedPosition().x, 0, 1e-4f);
}

TEST_F(InstanceHandlerTest, ATranslationBlockShowsItsMessageAndCallbackOnlyBeyondThreeUnits) {
  int feedback = 0;
  InstanceHandler::AddTranslationBlock(TAG::Player, "Stay put", [&] { ++feedback; });
  Instance& player = Placed("Player", 0, 0, 20, 2, movable | TAG::Player);
  InstanceHandler& handler = Select(player);
  ASSERT_TRUE(handler.StartAction({}, Action::Moving));
  handler.SetPosition({2, 0, 20});
  // The trailing space makes the prefix cover the indicator with any message. At 2 units it was
  // shown once, and the next check proves that it came without the block's text.
  EXPECT_EQ(Count(calls, "IndicateLockedTranslate "), 1);
  EXPECT_EQ(Count(calls, "IndicateLockedTranslate Stay put"), 0);
  EXPECT_EQ(feedback, 0);
  // A refused move leaves the instance at 0, so both requests are measured from there: 3.1 and 3.2
  // are each beyond 3, although they lie just 0.1 apart.
  handler.SetPosition({3.1f, 0, 20});
  handler.SetPosition({3.2f, 0, 20});
  EXPECT_EQ(Count(calls, "IndicateLockedTranslate Stay put"), 2) << "on every frame beyond 3";
  EXPECT_EQ(feedback, 2);
  EXPECT_NEAR(PositionOf(player).x, 0, 1e-4f);
}

TEST_F(InstanceHandlerTest, AnObjectiveRefusesRotatingAndScalingWithTheirIndicators) {
  // As the advanced editor sets up.
  InstanceHandler::AddRotationBlock(TAG::Objective, "", nullptr);
  InstanceHandler::AddScalingBlock(TAG::Objective, "", nullptr);
  Instance& goal = Placed("Goal", 0, 0, 20, 2, movable | TAG::Objective);
  Select(goal);
  // The question has a side effect: a refusal also shows the indicator. Calling it once more in
  // this test would change the counts below.
  EXPECT_FALSE(InstanceHandler::CanRotateCurrent());
  EXPECT_EQ(Count(calls, "IndicateLockedRotation"), 1);
  EXPECT_FALSE(InstanceHandler::CanScaleCurrent(false));
  EXPECT_EQ(Count(calls, "IndicateLockedScale"), 1);

  InstanceHandler::AnimateInstance({[](float) { return 0.1f; }, 1.0f}, &goal, true, true);
  // Required for the next check to mean anything, because the scale indicator is held back just
  // while this animation runs.
  ASSERT_TRUE(InstanceHandler::IsAnimating());
  EXPECT_FALSE(InstanceHandler::CanScaleCurrent(true));
  EXPECT_EQ(Count(calls, "IndicateLockedScale"), 1) << "no scale indicator during the selection animation";
  InstanceHandler::FinishAnimation();

  // The right button on it starts nothing and shows the rotation indicator.
  ScriptedInput::PressMouse(Screen(0, 0), 1);
  Step();
  EXPECT_EQ(InstanceHandler::CurrentActionType(), Action::None);
  // At least two, not exactly two: one came from the direct question above, and the held button
  // may be refused in more than one frame.
  EXPECT_GE(Count(calls, "IndicateLockedRotation"), 2);
  ScriptedInput::ReleaseMouse(1);
  Step();
}

// A bounce that has ended leaves the instance alone: a size the player gives
// it afterwards stays when another instance's bounce starts.
TEST_F(InstanceHandlerTest, AnEndedBounceDoesNotUndoALaterScaleWhenAnotherInstanceBounces) {
  Instance& rock = Placed("Rock", -3, 0, 20, 2);
  Instance& tree = Placed("Tree", 3, 0, 20, 2);
  Select(rock);
  InstanceHandler::AnimateInstance({[](float) { return 0.1f; }, 0.2f}, &rock, true, true);
  Steps(30);
  ASSERT_FALSE(InstanceHandler::IsAnimating());
  EXPECT_FLOAT_EQ(ScaleOf(rock).x, 2) << "the bounce ends on the start scale";
  // Written straight to the game object after the bounce is over. If the handler still remembered
  // the start scale of 2, starting the tree's bounce would put it back and undo this 3.
  rock.GetGameObject()->SetScale(3, 3, 1);
  Select(tree);
  InstanceHandler::AnimateInstance({[](float) { return 0.1f; }, 0.2f}, &tree, true, true);
  EXPECT_FLOAT_EQ(ScaleOf(rock).x, 3);
  // No frame has passed since the tree's bounce began, so it is cut off at its very start and has
  // to return the tree to 2.
  InstanceHandler::FinishAnimation();
  EXPECT_FLOAT_EQ(ScaleOf(rock).x, 3);
  EXPECT_FLOAT_EQ(ScaleOf(tree).x, 2) << "a running bounce is ended on its start scale";
}

TEST_F(InstanceHandlerTest, ANearlyFixedScaleRangeRefusesScaling) {
  Instance& rock = Placed("Rock", 0, 0, 20, 1.5f);
  // The range is just 0.05 wide and the current size lies inside it, so the refusal comes from the
  // narrow range and not from a size out of limits or a blocking tag.
  rock.GetGameObject()->SetScaleMinMax(1.5f, 1.55f);
  Select(rock);
  EXPECT_FALSE(InstanceHandler::CanScaleCurrent(false));
}

// --- Callbacks ---

TEST_F(InstanceHandlerTest, OneShotSelectionCallbacksRunOnlyWhenTheirFilterMatches) {
  std::vector<std::string> ran;
  // The second argument is the filter, where an empty string matches any instance; the last one
  // makes the callback one-shot. Selecting "Rock" uses up the unfiltered callback, and the one for
  // "Goal" stays registered until its name comes up.
  InstanceHandler::RegisterOnSelected([&](Instance&) { ran.push_back("goal"); }, "Goal", true);
  InstanceHandler::RegisterOnSelected([&](Instance&) { ran.push_back("any"); }, "", true);
  Select(Placed("Rock", 0, 0));
  EXPECT_EQ(ran, std::vector<std::string>{"any"});
  Select(Placed("Goal", 4, 0));
  EXPECT_EQ(ran, (std::vector<std::string>{"any", "goal"})) << "the filtered one waited; the second is gone";
}

TEST_F(InstanceHandlerTest, ATransformedCallbackRunsOnceAfterAboutFiftyEightUnitsOfMove) {
  Instance& rock = Placed("Rock", 0, 0);
  InstanceHandler& handler = Select(rock);
  int transformed = 0;
  InstanceHandler::RegisterOnTransformed([&](Instance&) { ++transformed; }, "");
  ASSERT_TRUE(handler.StartAction({}, Action::Moving));
  // The wide bounds of SetUp reach 200 units to each side, so the full 58 units count as movement
  // and nothing is cut off.
  handler.SetPosition({58, 0, 20});
  EXPECT_EQ(transformed, 0);
  handler.SetPosition({58.4f, 0, 20});
  EXPECT_EQ(transformed, 1);
  handler.SetPosition({70, 0, 20});
  EXPECT_EQ(transformed, 1) << "one-shot";
}

TEST_F(InstanceHandlerTest, ACallbackMayDropOrDeleteTheSelectionInTheMiddleOfADrag) {
  struct Case {
    const char* name;
    std::function<void()> drop;
  };
  const Case cases[] = {{"deselect", [] { InstanceHandler::UnAttach(false); }},
                        {"delete", [] { InstanceHandler::DestroyInstance(); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Instance& rock = Placed("Rock", 0, 0);
    Select(rock);
    // The callback runs from inside the drag's own frame, so the handler loses its selection while
    // it is still at work. The capture by reference is fine because the cases outlive the drag.
    InstanceHandler::RegisterOnTransformed([&c](Instance&) { c.drop(); }, "");
    // 60 units in three frames passes the transformed threshold mid-drag.
    MouseDrag({0, 0, 0}, {60, 0, 0}, 3);
    Step();
    EXPECT_EQ(InstanceHandler::Singleton(), nullptr);
    // These frames run with the button still held and nothing selected; they must neither fail nor
    // start a new action.
    Steps(3);
    MouseRelease();
    EXPECT_EQ(InstanceHandler::CurrentActionType(), Action::None);
  }
}

TEST_F(InstanceHandlerTest, StartedTranslatingWithoutASelectionRegistersNothing) {
  TestSupport::LogCapture log;
  EXPECT_EQ(InstanceHandler::RegisterOnStartedTranslating([](Instance&) {}, "", 1), nullptr);
  InstanceHandler& handler = Select(Placed("Rock", 0, 0));
  int started = 0;
  // The last argument is the distance that has to be covered first: 0.9 units are not enough for
  // 1, and 1.2 are. In contrast to the call above there is a selection now, so a registration
  // comes back.
  ASSERT_NE(InstanceHandler::RegisterOnStartedTranslating([&](Instance&) { ++started; }, "", 1), nullptr);
  ASSERT_TRUE(handler.StartAction({}, Action::Moving));
  handler.SetPosition({0.9f, 0, 20});
  EXPECT_EQ(started, 0);
  handler.SetPosition({1.2f, 0, 20});
  EXPECT_EQ(started, 1);
}

// --- Scale ---

TEST_F(InstanceHandlerTest, SetScaleKeepsEachAxisOnItsSignAndZAtOne) {
  struct Case {
    Vec3 current;
    Vec3 asked;
    bool keepSign;
    Vec3 wanted;
  };
  // On a negative axis the range is mirrored to -200 to -0.1. Asking for 3 on an axis of -2 gives
  // 3 x -1 = -3 with keepSign; without it 3 lies above the mirrored range and ends on its nearest
  // edge, -0.1. In the third case 500 is cut to 200, and the 7 asked for z becomes 1.
  const Case cases[] = {
      {{-2, 2, 1}, {3, 3, 1}, true, {-3, 3, 1}},
      {{-2, 2, 1}, {3, 3, 1}, false, {-0.1f, 3, 1}},
      {{2, 2, 1}, {500, 4, 7}, true, {200, 4, 1}},
      // The sign is multiplied in, not forced: a request against a positive
      // axis is clamped to its smallest size.
      {{2, -2, 1}, {-5, 5, 1}, true, {0.1f, -5, 1}},
  };
  Instance& rock = Placed("Rock", 0, 0);
  for (const Case& c : cases) {
    // The scale is set before selecting and the selection is dropped at the end of the loop, so
    // each case begins with a handler that knows nothing of the previous one.
    rock.GetGameObject()->SetScale(c.current.x, c.current.y, c.current.z);
    InstanceHandler& handler = Select(rock);
    handler.SetScale(c.asked, c.keepSign);
    EXPECT_NEAR(handler.WantedScale().x, c.wanted.x, 1e-4f);
    EXPECT_NEAR(handler.WantedScale().y, c.wanted.y, 1e-4f);
    EXPECT_FLOAT_EQ(handler.WantedScale().z, 1);
    InstanceHandler::UnAttach(false);
  }
}

TEST_F(InstanceHandlerTest, TheNormalisedScaleIsTheShareOfTheRange) {
  Instance& rock = Placed("Rock", 0, 0);
  // The sign is ignored for the share: (100.05 - 0.1) / (200 - 0.1) = 99.95 / 199.9 = 0.5.
  rock.GetGameObject()->SetScale(-100.05f, 2, 1);
  Select(rock);
  EXPECT_NEAR(InstanceHandler::GetScaleNormalized(), 0.5f, 1e-4f);
  InstanceHandler::UnAttach(false);
  // A scale of 3 would be a share of about 0.015 in the range of 0.1 to 200. An Objective gives
  // exactly 0 instead, as its size counts as fixed.
  Instance& goal = Placed("Goal", 0, 0, 20, 3, movable | TAG::Objective);
  Select(goal);
  EXPECT_FLOAT_EQ(InstanceHandler::GetScaleNormalized(), 0);
}

// --- Duplicating and flipping ---

TEST_F(InstanceHandlerTest, ADuplicateLandsOneStepAwayWithTheSameTransformAndIsSelected) {
  Instance& rock = Placed("Rock", 10, 5, 3);
  // Mirrored and turned, so that a copy made with the blueprint's plain scale and rotation would
  // be noticed. The step to the copy is 0.15 right, 0.15 down and 0.1 less in depth.
  rock.GetGameObject()->SetScale(-2, 2, 1);
  rock.GetGameObject()->SetRotation(0, 0, 30);
  Select(rock);
  InstanceHandler::DuplicateInstance();
  Instance* copy = InstanceHandler::CurrentInstance();
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, &rock);
  EXPECT_NEAR(PositionOf(*copy).x, 10.15f, 1e-4f);
  EXPECT_NEAR(PositionOf(*copy).y, 4.85f, 1e-4f);
  EXPECT_NEAR(PositionOf(*copy).z, 2.9f, 1e-4f);
  EXPECT_FLOAT_EQ(ScaleOf(*copy).x, -2);
  EXPECT_FLOAT_EQ(ScaleOf(*copy).y, 2);
  EXPECT_NEAR(RotationZ(*copy), 30, 1e-3f);
}

TEST_F(InstanceHandlerTest, ADuplicateKeepsEachScriptsValueOfASharedVariableName) {
  auto& blueprint = MakeBlueprint("Walker", movable, 2);
  GiveTwoSpeedScripts(blueprint);
  Instance* rock = &Place(blueprint, 0, 0, 20);
  const auto variables = rock->GetVariableList()->GetList();
  ASSERT_EQ(variables.size(), 2u);
  variables[0]->SetValue(3.0f);
  // Each value is made the instance's own instead of the script's. With 3 and 9 under the same
  // name, copying by name alone would give the copy one of them twice.
  variables[0]->SetSharedWithScript(false);
  variables[1]->SetValue(9.0f);
  variables[1]->SetSharedWithScript(false);
  Select(*rock);
  ASSERT_NE(InstanceHandler::CurrentBehaviorData(), nullptr);
  EXPECT_EQ(InstanceHandler::CurrentBehaviorData()->VariableList().size(), 2u) << "both with their declarations";

  InstanceHandler::DuplicateInstance();
  Instance* copy = InstanceHandler::CurrentInstance();
  ASSERT_NE(copy, rock);
  EXPECT_EQ(Speeds(*copy), (std::vector<float>{3, 9}));
}

TEST_F(InstanceHandlerTest, VariablesWithoutABehaviourAreLeftOutOfTheSelectionsData) {
  auto& blueprint = MakeBlueprint("Walker", movable, 2);
  GiveTwoSpeedScripts(blueprint);
  Instance* rock = &Place(blueprint, 0, 0, 20);
  ASSERT_EQ(rock->GetVariableList()->Count(), 2u);
  // The behaviour goes; the instance's list still holds its two variables.
  blueprint.RemoveResource<TambleEngine::Play::Behavior>();
  // Selecting comes after the removal, because the selection's data is what has to cope with
  // variables whose declarations are gone: it exists, but its list is empty.
  Select(*rock);
  ASSERT_NE(InstanceHandler::CurrentBehaviorData(), nullptr);
  EXPECT_EQ(InstanceHandler::CurrentBehavior(), nullptr);
  EXPECT_TRUE(InstanceHandler::CurrentBehaviorData()->VariableList().empty());
}

TEST_F(InstanceHandlerTest, ADuplicateAtTheRightBoundSitsOnTheBound) {
  EditorManager::SetEditorBounds(Editor::EditorBounds::FromCenterAndSize({0, 0, 0}, {20, 20, 0}));
  // The bounds end at x = 10, exactly where the rock sits. The step to 10.15 is cut back to 10,
  // while the step down to -0.15 is free and still happens.
  Instance& rock = Placed("Rock", 10, 0, 20);
  Select(rock);
  InstanceHandler::DuplicateInstance();
  Instance* copy = InstanceHandler::CurrentInstance();
  ASSERT_NE(copy, &rock);
  EXPECT_NEAR(PositionOf(*copy).x, 10, 1e-4f);
  EXPECT_NEAR(PositionOf(*copy).y, -0.15f, 1e-4f);
}

TEST_F(InstanceHandlerTest, DuplicatingAndFlippingEndAMoveButWaitForOtherActions) {
  Instance& rock = Placed("Rock", 0, 0);
  InstanceHandler& handler = Select(rock);
  for (const Action busy : {Action::Rotating, Action::Scaling, Action::IDLE}) {
    ASSERT_TRUE(handler.StartAction({}, busy));
    // Neither call may take effect during these actions: the selection would change if the
    // duplicate were made, and the scale would become -2 if the flip were. Stopping the action
    // afterwards lets the next one start.
    InstanceHandler::DuplicateInstance();
    InstanceHandler::FlipInstance();
    EXPECT_EQ(InstanceHandler::CurrentInstance(), &rock);
    EXPECT_FLOAT_EQ(ScaleOf(rock).x, 2);
    handler.StopCurrentAction();
  }
  ASSERT_TRUE(handler.StartAction({}, Action::Moving));
  // The two flips treat a move differently: the vertical one is refused and the move goes on,
  // whereas the horizontal one below ends the move and then mirrors.
  InstanceHandler::FlipInstanceVertical();
  EXPECT_FLOAT_EQ(ScaleOf(rock).y, 2) << "the vertical flip waits for a move too";
  InstanceHandler::FlipInstance();
  EXPECT_EQ(InstanceHandler::CurrentActionType(), Action::None) << "the move ended";
  EXPECT_FLOAT_EQ(ScaleOf(rock).x, -2);
  EXPECT_EQ(Count(calls, "PlayFlipInstanceEffect LEFT"), 1);

  ASSERT_TRUE(handler.StartAction({}, Action::Moving));
  InstanceHandler::DuplicateInstance();
  EXPECT_NE(InstanceHandler::CurrentInstance(), &rock);
  EXPECT_EQ(InstanceHandler::CurrentActionType(), Action::None);
}

TEST_F(InstanceHandlerTest, AFixedSizeInstanceStillMirrors) {
  Instance& goal = Placed("Goal", 0, 0, 20, 3, movable | TAG::Objective);
  Select(goal);
  // Mirroring changes the sign and keeps the size of 3, so the fixed size of an Objective does not
  // stand in its way.
  InstanceHandler::FlipInstance();
  EXPECT_FLOAT_EQ(ScaleOf(goal).x, -3);
  InstanceHandler::FlipInstanceVertical();
  EXPECT_FLOAT_EQ(ScaleOf(goal).y, -3);
}

// --- Effects and the outline ---

TEST_F(InstanceHandlerTest, AMoveEffectNeedsMoreThanATenthAndReleasingDropsIt) {
  Instance& rock = Placed("Rock", 0, 0);
  InstanceHandler& handler = Select(rock);
  ASSERT_TRUE(handler.StartAction({}, Action::Moving));
  handler.SetPosition({0.1f, 0, 20});
  InstanceHandler::UpdateCallPersistent();
  EXPECT_EQ(Count(calls, "PlayMoveInstanceEffect"), 0);
  // This is just 0.04 beyond the previous position, so the effect depends on the distance of the
  // move so far, 0.14, and not on the last change. The persistent update is called by hand,
  // without a Step(), to keep pointer input out of it.
  handler.SetPosition({0.14f, 0, 20});
  InstanceHandler::UpdateCallPersistent();
  EXPECT_EQ(Count(calls, "PlayMoveInstanceEffect"), 1);
  EXPECT_TRUE(handler.HasPlayedMoveEffect());
  handler.StopCurrentAction();
  EXPECT_EQ(Count(calls, "PlayDropInstanceEffect"), 1);
  EXPECT_EQ(Count(calls, "UI_ColorSample_Drop"), 1);
}

TEST_F(InstanceHandlerTest, ScalingWithoutARoutineLastsUntilStoppedAndGrowsTheOutline) {
  Instance& rock = Placed("Rock", 0, 0);
  InstanceHandler& handler = Select(rock);
  ASSERT_NE(handler.OutlineObject(), nullptr);
  EXPECT_EQ(handler.OutlineObject()->Name(), "OUTLINE_OBJECT");
  ASSERT_TRUE(handler.StartAction({}, Action::Scaling));
  // No wheel or finger feeds this action, and it does not time out by itself, unlike scaling with
  // the wheel, which ends once the wheel is quiet.
  Steps(5);
  EXPECT_EQ(InstanceHandler::CurrentActionType(), Action::Scaling);
  EXPECT_FLOAT_EQ(handler.OutlineScaleMult(), 1);
  // A square drawing of scale 2: growth 0.06 x 1.65 on both sides.
  EXPECT_NEAR(handler.OutlineScaleAdd().first, 0.099f, 1e-4f);
  auto* outline = Platform::Engine::Transform::Of(*handler.OutlineObject());
  ASSERT_NE(outline, nullptr);
  // The outline eases towards its size, so it gets more frames and a wider tolerance before it is
  // compared with 1 + 0.099.
  Steps(10);
  EXPECT_NEAR(outline->LocalScale().x, 1.099f, 1e-2f);
  EXPECT_FLOAT_EQ(outline->LocalPosition().z, 0.005f);
  handler.StopCurrentAction();
  EXPECT_EQ(InstanceHandler::CurrentActionType(), Action::None);
  EXPECT_FLOAT_EQ(handler.OutlineScaleMult(), 0);
  // The outline object lives as long as the selection and has to be gone from the instance
  // afterwards.
  InstanceHandler::UnAttach(false);
  EXPECT_EQ(rock.GetEditorObject("OUTLINE_OBJECT"), nullptr);
}

// --- Mouse ---

TEST_F(InstanceHandlerTest, TheWheelScalesByThreeTimesItsDeltaOnEitherSign) {
  struct Case {
    float startX;
    float wantedX;
  };
  for (const Case c : {Case{2, 2.3f}, Case{-2, -2.3f}}) {
    Instance& rock = Placed("Rock", 0, 0);
    rock.GetGameObject()->SetScale(c.startX, 2, 1);
    InstanceHandler& handler = Select(rock);
    // The pointer is brought onto the instance a frame before the wheel turns, so the scroll finds
    // it already there.
    ScriptedInput::MoveMouse(Screen(0, 0));
    Step();
    // One notch down is a wheel delta of 0.1.
    ScriptedInput::Scroll(-1);
    Step();
    ASSERT_EQ(InstanceHandler::CurrentActionType(), Action::Scaling);
    ASSERT_FLOAT_EQ(InputHandler::GetDeltaScroll(), 0.1f);
    // The delta of 0.1 times 3 adds 0.3 to the size: 2 becomes 2.3, and the mirrored -2 becomes
    // -2.3, growing away from zero instead of shrinking towards it.
    Steps(2);
    EXPECT_NEAR(handler.WantedScale().x, c.wantedX, 1e-4f);
    EXPECT_NEAR(handler.WantedScale().y, 2.3f, 1e-4f);
    EXPECT_NEAR(ScaleOf(rock).x, c.wantedX, 1e-4f);
    Wait(0.5);
    EXPECT_EQ(InstanceHandler::CurrentActionType(), Action::None) << "the wheel went quiet";
    InstanceHandler::UnAttach(false);
  }
}

TEST_F(InstanceHandlerTest, ScrollingBackFromPastTheLimitFirstSpendsWhatWentBeyond) {
  Instance& rock = Placed("Rock", 0, 0);
  // The upper limit is lowered to 3 so that a few notches pass it: from 2, five notches of 0.3
  // reach 3.5.
  rock.GetGameObject()->SetScaleMinMax(0.1f, 3);
  InstanceHandler& handler = Select(rock);
  ScriptedInput::MoveMouse(Screen(0, 0));
  Step();
  // Five notches up: the triple reaches 3.5, the scale stops at 3.
  for (int i = 0; i < 5; ++i) {
    ScriptedInput::Scroll(-1);
    Step();
  }
  Step();
  EXPECT_NEAR(handler.WantedScale().x, 3, 1e-4f);
  ScriptedInput::Scroll(1);
  Steps(2);
  EXPECT_NEAR(handler.WantedScale().x, 3, 1e-4f) << "3.2 is still past the limit";
  // The first notch back took the unclamped value from 3.5 to 3.2, which still shows as 3. This
  // one takes it to 2.9, the first value inside the limit.
  ScriptedInput::Scroll(1);
  Steps(2);
  EXPECT_NEAR(handler.WantedScale().x, 2.9f, 1e-4f);
  Wait(0.5);
}

// --- Touch ---

TEST_F(InstanceHandlerTest, TwoFingersTurningTenDegreesRotateByThirteenAndAHalf) {
  UseTouch();
  Instance& rock = Placed("Rock", 0, 0);
  Select(rock);
  ASSERT_NE(dynamic_cast<Editor::InstanceHandlerTouch*>(InstanceHandler::Singleton()), nullptr);
  ScriptedInput::BeginTouch(0, Screen(2, 0));
  Step();
  EXPECT_EQ(InstanceHandler::CurrentActionType(), Action::Moving);
  ScriptedInput::BeginTouch(1, Screen(-2, 0));
  Steps(3);
  ASSERT_EQ(InstanceHandler::CurrentActionType(), Action::Rotating) << "the move gave way to a rotation";
  // Both fingers move on a circle of radius 2 around the instance and stay opposite each other.
  // Their distance remains 4, so the angle alone changes and no pinch is mixed in. The rotation is
  // 1.35 times the finger angle: 10 degrees give 13.5.
  const float angle = 10.0f * 3.14159265f / 180.0f;
  ScriptedInput::MoveTouch(0, Screen(2 * std::cos(angle), 2 * std::sin(angle)));
  ScriptedInput::MoveTouch(1, Screen(-2 * std::cos(angle), -2 * std::sin(angle)));
  Steps(3);
  EXPECT_NEAR(RotationZ(rock), 13.5f, 0.05f);
  EXPECT_GE(Count(calls, "SetRotationAngle 13.5 unsigned"), 1);

  // A finger lifted and put down again within 0.3 s pairs with the one that stayed.
  ScriptedInput::EndTouch(1);
  Steps(2);
  EXPECT_EQ(InstanceHandler::CurrentActionType(), Action::Rotating);
  // The finger returns under a new id but in the same place, so the pair begins at the old angle.
  // The rotation continues from 13.5 and does not jump.
  ScriptedInput::BeginTouch(2, Screen(-2 * std::cos(angle), -2 * std::sin(angle)));
  Steps(2);
  EXPECT_EQ(InstanceHandler::CurrentActionType(), Action::Rotating);
  const float more = 20.0f * 3.14159265f / 180.0f;
  ScriptedInput::MoveTouch(0, Screen(2 * std::cos(more), 2 * std::sin(more)));
  ScriptedInput::MoveTouch(2, Screen(-2 * std::cos(more), -2 * std::sin(more)));
  Steps(3);
  EXPECT_NEAR(RotationZ(rock), 27.0f, 0.1f) << "10 more degrees of the new pair";

  LiftFingers(0, 2);
  EXPECT_EQ(InstanceHandler::CurrentActionType(), Action::None);
}

TEST_F(InstanceHandlerTest, TwoFingersAroundASmallSelectionHitItThroughTheirMidpoint) {
  UseTouch();
  // At a scale of 0.2 the drawing is 3.6 pixels wide, so fingers 50 pixels from its centre hit it
  // through the widened touch reach and not through the drawing itself.
  Instance& tiny = Placed("Tiny", 0, 0, 20, 0.2f);
  Select(tiny);
  Step();
  // The 0.1 target is 64 px wide, the 0.27 one 172.8 px: fingers 50 px out.
  ScriptedInput::BeginTouch(0, {320 + 50, 180});
  ScriptedInput::BeginTouch(1, {320 - 50, 180});
  Step();
  EXPECT_TRUE(InstanceHandler::IsInputHitting());
  LiftFingers(0, 1);
  // The midpoint is again the centre of the instance, but 100 pixels out is more than half of
  // 172.8, which is 86.4. With 50 pixels the fingers were inside that and outside the 32 of the
  // smaller target.
  ScriptedInput::BeginTouch(0, {320 + 100, 180});
  ScriptedInput::BeginTouch(1, {320 - 100, 180});
  Step();
  EXPECT_FALSE(InstanceHandler::IsInputHitting()) << "outside the wider reach";
  LiftFingers(0, 1);
}

TEST_F(InstanceHandlerTest, ASecondFingerOnAnInstanceThatMayNotTurnEndsTheMoveAndStartsNothing) {
  UseTouch();
  InstanceHandler::AddRotationBlock(TAG::Objective, "", nullptr);
  Instance& goal = Placed("Goal", 0, 0, 20, 2, movable | TAG::Objective);
  Select(goal);
  ScriptedInput::BeginTouch(0, Screen(0, 0));
  Step();
  // The block covers rotation, so one finger may still move the instance. The second finger then
  // ends that move, and IDLE holds the gesture until the fingers are lifted, so the remaining
  // finger does not go back to dragging.
  ASSERT_EQ(InstanceHandler::CurrentActionType(), Action::Moving);
  ScriptedInput::BeginTouch(1, Screen(-2, 0));
  Steps(3);
  EXPECT_EQ(InstanceHandler::CurrentActionType(), Action::IDLE) << "held, not turned";
  EXPECT_GE(Count(calls, "IndicateLockedRotation"), 1);
  EXPECT_FLOAT_EQ(RotationZ(goal), 0);
  LiftFingers(0, 1);
  EXPECT_EQ(InstanceHandler::CurrentActionType(), Action::None);
}

TEST_F(InstanceHandlerTest, ThePinchScaleLeavesTheSizeAloneWithoutAFingerDistance) {
  UseTouch();
  Instance& rock = Placed("Rock", 0, 0);
  Select(rock);
  auto* touch = dynamic_cast<Editor::InstanceHandlerTouch*>(InstanceHandler::Singleton());
  ASSERT_NE(touch, nullptr);
  // Two fingers that never came down apart: no start distance to divide by.
  ScriptedInput::BeginTouch(0, Screen(1, 0));
  ScriptedInput::BeginTouch(1, Screen(-1, 0));
  // The unrouted frames let the input know both fingers while the handler starts no gesture and so
  // notes no start distance. Scaling is then started by hand in exactly that state.
  Step(false);
  Step(false);
  ASSERT_TRUE(touch->StartAction(touch->ScaleInput(), Action::Scaling));
  Step(false);
  Step(false);
  EXPECT_FLOAT_EQ(ScaleOf(rock).x, 2);
  // A division of zero by zero would give NaN, which compares false with any limit and could pass
  // through the clamping into the scale.
  EXPECT_FALSE(std::isnan(touch->WantedScale().x));
  LiftFingers(0, 1);
}

TEST_F(InstanceHandlerTest, WhileGesturesAreLockedTouchesStartNothing) {
  UseTouch();
  Instance& rock = Placed("Rock", 0, 0);
  Select(rock);
  // The lock is set after selecting, so it is the gesture that is refused and not the selection.
  // Unlocked, this touch and its move of 2 units would drag the instance along.
  InstanceHandler::LockedGestures(true);
  ScriptedInput::BeginTouch(0, Screen(0, 0));
  Step();
  ScriptedInput::MoveTouch(0, Screen(2, 0));
  Steps(2);
  EXPECT_EQ(InstanceHandler::CurrentActionType(), Action::None);
  EXPECT_NEAR(PositionOf(rock).x, 0, 1e-4f);
  ScriptedInput::EndTouch(0);
  Steps(2);
}

}  // namespace
