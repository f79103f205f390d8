// The editor's depth order: the halves of the range, the even re-spacing
// from the middle, the order by sortZIndex, z and guid, front and back
// moves, camera instances at the near clip plane, and the refusals of a
// camera that is off z 0 or rotated.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "editing/Blueprint.h"
#include "editing/Camera.h"
#include "editing/Project.h"
#include "editing/ProjectHandler.h"
#include "editing/Scene.h"
#include "editing/SortOrderManager.h"
#include "engine_objects/GameObject.h"
#include "foundation/support/LogCapture.h"
#include "level/Instance.h"
#include "platform/engine/Application.h"
#include "platform/render/Camera.h"
#include "shell/input/InputHandler.h"
#include "support/EngineFixture.h"
#include "support/PlacedGameObject.h"

namespace {

using namespace TambleEngine;
using GraphicalInterface::InputHandler;
using GraphicalInterface::Editor::SortOrderHandler;
using GraphicalInterface::Editor::SortOrderManager;
using GraphicalInterface::Editor::ZOrderEffect;
using TestSupport::LogCapture;
using TAG = Play::TagItem::TAG;
using Type = Debug::LogType;

// The expected log texts are these names with a message appended, so a renamed class or namespace
// has to be changed here too. Otherwise the counts expected to be 1 come out as 0, and the count
// expected to be 0 passes without checking anything.
const std::string handlerName = "TambleEngine.GraphicalInterface.Editor.SortOrderHandler";
const std::string managerName = "TambleEngine.GraphicalInterface.Editor.SortOrderManager";

// Reads the depth from the game object itself, so a test sees the position that was really applied
// and not just the handler's list order.
float ZOf(const Play::Instance& instance) {
  float x = 0;
  float y = 0;
  float z = 0;
  instance.GetGameObject()->GetPosition(x, y, z);
  return z;
}

// Also puts x and y to 0, so instances in these tests differ in position by depth alone.
void SetZ(Play::Instance& instance, float z) { instance.GetGameObject()->SetPosition(0, 0, z); }

// Keeps the calls in the order they came. The instance pointers are not owned and serve for
// comparison by address.
struct RecordedEffect : ZOrderEffect {
  void PlayChangeZOrderInstanceEffect(Play::Instance& instance, ZOrderEffectType type) override {
    played.emplace_back(&instance, type);
  }
  std::vector<std::pair<Play::Instance*, ZOrderEffectType>> played;
};

// Each test gets a fresh camera, project, main scene and one content blueprint. Place puts
// instances into the scene at a chosen depth, and a handler or the manager then sorts them,
// reading the camera through the source set in SetUp.
class SortOrderTest : public EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    EditingTest::HoldTransforms();
    camera.SetPosition({0, 0, 0});
    // The near plane of 0.3 is the limit for the ranges below: a range from 1 lies inside it,
    // while the 0.1 in the misuse test lies outside.
    camera.SetClipPlanes(0.3f, 1000);
    // The lambda returns the address of the fixture's camera, so a test that moves or rotates it
    // affects the next handler that is set up.
    InputHandler::SetWorldCameraSource([this] { return &camera; });
    project = std::make_unique<Edit::Project>(false);
    scene = GraphicalInterface::Editor::ProjectHandler::GetMainScene(project.get());
    content = &MakeBlueprint("Rock", TAG::ContentObject);
  }
  void TearDown() override {
    // The source captured this, so it is removed before the fixture goes away. The editor objects
    // are cleared while the project still exists, and the base class, set up first, is torn down
    // last.
    InputHandler::SetWorldCameraSource(nullptr);
    Play::Instance::ClearEditorObjects();
    project->Destroy();
    DataType::Creator::RegisterGameObjects({});
    EngineFixture::TearDown();
  }

  // The tag decides who sorts the instances: ContentObject belongs to the content handler, while
  // the manager turns away Platform as invalid.
  Edit::Blueprint& MakeBlueprint(const std::string& name, TAG tag) {
    auto& made = project->Create<Edit::Blueprint>(false, std::vector<Play::Resource::Key>{});
    made.SetName(name);
    made.SetTag(tag);
    return made;
  }
  // The depth is written after placing. Tests then hand the instance to a handler through
  // RegisterInstance or a list update.
  Play::Instance& Place(Edit::Blueprint& blueprint, float z) {
    Play::Instance* placed = Play::Instance::Place(*scene, blueprint);
    EXPECT_NE(placed, nullptr);
    SetZ(*placed, z);
    return *placed;
  }
  // A content handler over [near, far] measured from the camera.
  SortOrderHandler& Handler(float nearPlane, float farPlane) {
    auto* object = Platform::Engine::SceneObject::Create("SortOrderHandler_CONTENT");
    auto& handler = object->AddComponent<SortOrderHandler>();
    // Set may refuse the range or the camera. The handler is still returned, then unset, so that
    // tests can check IsSet and the log. With the camera at z 0, distances from it equal world z.
    handler.Set(project.get(), TAG::ContentObject, {nearPlane, farPlane}, nearPlane);
    return handler;
  }
  // Keeps the order of the handler's list and does not sort, so a list that disagrees with the
  // depths shows up in the comparison.
  static std::vector<float> Depths(const SortOrderHandler& handler) {
    std::vector<float> depths;
    for (const Play::Instance* instance : handler.GetCurrentInstanceList()) depths.push_back(ZOf(*instance));
    return depths;
  }

  Platform::Render::Camera camera;
  std::unique_ptr<Edit::Project> project;
  Edit::Scene* scene = nullptr;
  Edit::Blueprint* content = nullptr;
};

TEST_F(SortOrderTest, InitSplitsTheRangeAndTenContentInstancesReSpaceFromTheMiddle) {
  // The depths run from 13 down to 4, so the instance placed last is the closest and the scene's
  // order is the reverse of the sorted one.
  for (int i = 0; i < 10; ++i) Place(*content, 3.0f + static_cast<float>(10 - i));
  SortOrderManager* manager = SortOrderManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->GetSceneObject().Name(), "SortOrderManager");
  manager->Init(project.get(), 1, 101);
  ASSERT_NE(manager->GetContentHandler(), nullptr);
  ASSERT_NE(manager->GetMapHandler(), nullptr);
  EXPECT_EQ(manager->GetContentHandler()->GetSceneObject().Name(), "SortOrderHandler_CONTENT");
  EXPECT_EQ(manager->GetMapHandler()->GetSceneObject().Name(), "SortOrderHandler_MAP");
  EXPECT_FLOAT_EQ(manager->GetContentHandler()->GetThreshold().x, 1);
  // The middle of 1 to 101 is 51 and each half stops one unit short of it: content gets 1 to 50,
  // the map 52 to 101.
  EXPECT_FLOAT_EQ(manager->GetContentHandler()->GetThreshold().y, 50);
  EXPECT_FLOAT_EQ(manager->GetMapHandler()->GetThreshold().x, 52);
  EXPECT_FLOAT_EQ(manager->GetMapHandler()->GetThreshold().y, 101);

  // The static calls work on the same manager that Instance returned, so they use the range just
  // given to Init. With true the depths are re-spaced as well.
  SortOrderManager::UpdateInstanceLists(true);
  SortOrderHandler& handler = *manager->GetContentHandler();
  // An even share of the half range would be 24.5 / 10 = 2.45, but the step stays at 0.5. The row
  // starts at the middle, (1 + 50) / 2 = 25.5, and goes back to 25.5 + 9 * 0.5 = 30.
  EXPECT_FLOAT_EQ(handler.ZDiff(), 0.5f);
  const std::vector<float> expected = {25.5f, 26, 26.5f, 27, 27.5f, 28, 28.5f, 29, 29.5f, 30};
  EXPECT_EQ(Depths(handler), expected);
  // The closest before re-spacing (the smallest z) is still in front.
  EXPECT_EQ(handler.GetCurrentInstanceList().front(), scene->GetInstanceList().back().get());
  EXPECT_FLOAT_EQ(SortOrderManager::GetFrontZ(), 25.5f);
}

TEST_F(SortOrderTest, TheStepShrinksWithTheCountDownToItsFloor) {
  struct Case {
    int count;
    float step;
    bool solved;
  };
  // The range 1 to 11 has its middle at 6, which leaves 5 behind it. For 1000 instances the step
  // is 5 / 1000 = 0.005 and the last one sits at 10.995. For 100000 it would be 0.00005, so the
  // floor of 0.001 applies, and a row about 100 long cannot end before 11.
  for (const Case& c : {Case{1000, 0.005f, true}, Case{100000, 0.001f, false}}) {
    SCOPED_TRACE(c.count);
    for (int i = 0; i < c.count; ++i) Place(*content, 0);
    SortOrderHandler& handler = Handler(1, 11);
    // Starts after the handler is set, so only messages from the update are counted.
    const LogCapture log;
    handler.UpdateCurrentInstanceList(true);
    EXPECT_FLOAT_EQ(handler.ZDiff(), c.step);
    EXPECT_EQ(handler.IsListWithinThreshold(), c.solved);
    EXPECT_EQ(log.Count(handlerName + ": Tried repositioning all Z values but couldn't solve it."), c.solved ? 0u : 1u);
    // Last placed first: each removal then finds its blueprint listener at once.
    std::vector<Play::Instance*> placed = scene->GetInstanceList(TAG::ContentObject);
    // Walks a copy of the list, so removing instances does not disturb the loop. Without the
    // removal the second case would start with the first case's 1000 instances still in the scene.
    for (auto it = placed.rbegin(); it != placed.rend(); ++it) (*it)->Remove(false);
  }
}

TEST_F(SortOrderTest, AHigherSortZIndexStaysInFrontWhateverItsDepth) {
  Edit::Blueprint& front = MakeBlueprint("Cloud", TAG::ContentObject);
  front.SortZIndex(3);
  Place(*content, 2);
  // At 40 this instance is the farthest of the three, so only its sortZIndex can bring it to the
  // front.
  Play::Instance& raised = Place(front, 40);
  Place(*content, 5);
  SortOrderHandler& handler = Handler(1, 50);
  handler.UpdateCurrentInstanceList(true);
  EXPECT_EQ(handler.ClosestInstance(), &raised);
  // The scene keeps placing order, so this is the instance placed at 2. PlaceFront can move it
  // ahead of the others with its own index, but not past the raised one.
  Play::Instance& other = *scene->GetInstanceList().front();
  handler.PlaceFront(&other);
  EXPECT_EQ(handler.ClosestInstance(), &raised);
  EXPECT_LT(ZOf(raised), ZOf(other));
}

TEST_F(SortOrderTest, TheFirstRegisteredInstanceGoesToTheMiddle) {
  SortOrderHandler& handler = Handler(1, 50);
  handler.UpdateCurrentInstanceList(false);
  ASSERT_TRUE(handler.GetCurrentInstanceList().empty());
  // A depth of 7 is already inside 1 to 50, which shows that registering into an empty list moves
  // the instance to the middle even when its own depth would be allowed.
  Play::Instance& first = Place(*content, 7);
  handler.RegisterInstance(&first);
  EXPECT_FLOAT_EQ(ZOf(first), 25.5f);
  EXPECT_TRUE(handler.IsRegisteredInstance(&first));
  // A second one closer than the first goes before it.
  Play::Instance& second = Place(*content, 25);
  handler.RegisterInstance(&second);
  EXPECT_EQ(handler.ClosestInstance(), &second);
  handler.UnRegisterInstance(&second);
  EXPECT_FALSE(handler.IsRegisteredInstance(&second));
}

TEST_F(SortOrderTest, FrontAndBackMovesReorderAndMovesThatChangeNothingKeepEveryDepth) {
  Play::Instance& a = Place(*content, 10);
  Play::Instance& b = Place(*content, 20);
  Play::Instance& c = Place(*content, 30);
  SortOrderHandler& handler = Handler(1, 50);
  handler.UpdateCurrentInstanceList(true);
  // Three instances give 25.5, 26 and 26.5.
  const std::vector<float> spaced = Depths(handler);

  // a is already first and c already last, so both calls have to leave order and depths alone.
  handler.PlaceFront(&a);
  handler.PlaceBack(&c);
  EXPECT_EQ(Depths(handler), spaced);
  EXPECT_EQ(handler.GetCurrentInstanceList(), (std::vector<Play::Instance*>{&a, &b, &c}));

  handler.PlaceFront(&c);
  EXPECT_EQ(handler.GetCurrentInstanceList(), (std::vector<Play::Instance*>{&c, &a, &b}));
  handler.PlaceBack(&c);
  EXPECT_EQ(handler.GetCurrentInstanceList(), (std::vector<Play::Instance*>{&a, &b, &c}));
  // The depths are exactly those from before the moves, so moving an instance forth and back does
  // not make the row drift through the range.
  EXPECT_EQ(Depths(handler), spaced);
}

TEST_F(SortOrderTest, TheManagerPlaysTheDepthCueWhetherOrNotAHandlerTookTheInstance) {
  Play::Instance& a = Place(*content, 10);
  Play::Instance& b = Place(*content, 20);
  Play::Instance& stray = Place(MakeBlueprint("Stray", TAG::Platform), 5);
  SortOrderManager& manager = *SortOrderManager::Instance();
  RecordedEffect effect;
  manager.SetZOrderEffect(&effect);
  manager.Init(project.get(), 1, 101);
  SortOrderManager::UpdateInstanceLists(true);
  const LogCapture log;
  SortOrderManager::PlaceFront(&b, true);
  // The stray is refused with a log entry, yet its cue still plays, because the cue depends on the
  // second argument and not on a handler having accepted the instance.
  SortOrderManager::PlaceBack(&stray, true);
  SortOrderManager::PlaceBack(&a, false);
  EXPECT_EQ(manager.GetContentHandler()->GetCurrentInstanceList(), (std::vector<Play::Instance*>{&b, &a}));
  // Three moves were made, but the last one passed false and so left no record.
  ASSERT_EQ(effect.played.size(), 2u);
  EXPECT_EQ(effect.played[0], std::make_pair(&b, ZOrderEffect::ZOrderEffectType::FRONT));
  EXPECT_EQ(effect.played[1], std::make_pair(&stray, ZOrderEffect::ZOrderEffectType::BACK));
  EXPECT_EQ(log.Count(managerName + ": Tried placing instance with invalid tag."), 1u);
}

TEST_F(SortOrderTest, ACameraInstanceSitsAtTheNearClipPlaneInFront) {
  Edit::Blueprint& cameraBlueprint = MakeBlueprint("Camera", TAG::ContentObject);
  // The tag is the same as for the rocks, so the camera instance lands in the same list; the
  // Edit::Camera resource sets it apart.
  cameraBlueprint.SetResource(&project->Create<Edit::Camera>());
  Place(*content, 5);
  Place(*content, 6);
  Play::Instance& cameraInstance = Place(cameraBlueprint, 40);
  SortOrderHandler& handler = Handler(1, 50);
  handler.UpdateCurrentInstanceList(true);
  EXPECT_EQ(handler.GetCurrentInstanceList().front(), &cameraInstance);
  EXPECT_FLOAT_EQ(ZOf(cameraInstance), 1);
  // The camera instance takes 1, the near value given to Handler and not the camera's own 0.3. It
  // uses up no place in the spacing: the other two still start at the middle, 25.5 and 26.
  EXPECT_EQ(Depths(handler), (std::vector<float>{1, 25.5f, 26}));
}

TEST_F(SortOrderTest, InstancesOfEqualDepthSortTheSameWayOnEveryRun) {
  // Equal sortZIndex and equal z leave the guid as the only thing that can decide the order.
  for (int i = 0; i < 40; ++i) Place(*content, 12);
  std::vector<Play::Instance*> instances;
  for (const auto& instance : scene->GetInstanceList()) instances.push_back(instance.get());
  // SortMethod answers with a negative, zero or positive number, while std::sort needs a strict
  // "comes before", hence the test for below zero.
  const auto byOrder = [](const Play::Instance* a, const Play::Instance* b) {
    return SortOrderHandler::SortMethod(a, b) < 0;
  };
  std::vector<Play::Instance*> first = instances;
  std::sort(first.begin(), first.end(), byOrder);
  // The fixed seed repeats the same random sequence, so a failure can be reproduced.
  std::mt19937 shuffle(7);
  for (int run = 0; run < 5; ++run) {
    std::vector<Play::Instance*> again = instances;
    std::shuffle(again.begin(), again.end(), shuffle);
    std::sort(again.begin(), again.end(), byOrder);
    EXPECT_EQ(again, first);
  }
  // Zero for an instance against itself and opposite signs for a swapped pair are what std::sort
  // relies on; a comparison without them gives undefined behaviour.
  EXPECT_EQ(SortOrderHandler::SortMethod(first[0], first[0]), 0);
  EXPECT_EQ(SortOrderHandler::SortMethod(first[0], first[1]), -1);
  EXPECT_EQ(SortOrderHandler::SortMethod(first[1], first[0]), 1);
}

TEST_F(SortOrderTest, ACameraOffZeroOrRotatedLeavesTheHandlerUnsetAndTheProgramRunning) {
  // Each case breaks one condition and keeps the other value at 0, so each message can be tied to
  // its own cause.
  struct Case {
    float z;
    float rotation;
    const char* message;
  };
  const Case cases[] = {
      {1, 0, ": The camera that was provided had incorrect Z value, make sure its Z value is always 0"},
      {0, 5,
       ": The camera that was provided was rotated, that is not allowed. Make sure your camera has a rotation of (0, "
       "0, "
       "0)"},
  };
  for (const Case& c : cases) {
    // Position and rotation are both written in each pass, so the z of 1 from the first case does
    // not carry over into the rotation case.
    camera.SetPosition({0, 0, c.z});
    camera.SetRotation(c.rotation);
    const LogCapture log;
    SortOrderHandler& handler = Handler(1, 50);
    EXPECT_FALSE(handler.IsSet());
    EXPECT_EQ(log.Count(handlerName + c.message), 1u);
    // A refused camera is an error for the log only and must not ask the application to quit.
    EXPECT_FALSE(Platform::Engine::Application::IsQuitRequested());
    Place(*content, 3);
    // Instances from the earlier pass are still in the scene; the back of the list is the one just
    // placed.
    handler.RegisterInstance(scene->GetInstanceList().back().get());
    EXPECT_EQ(
        log.Count(handlerName + ": Hasn't been set, make sure to call the set method before calling other methods."),
        1u);
  }
}

TEST_F(SortOrderTest, MisuseIsLoggedAndIgnored) {
  // One capture covers the whole test. The counts do not disturb each other because each step
  // expects a different message.
  const LogCapture log;
  SortOrderHandler& badRange = Handler(20, 10);
  EXPECT_FALSE(badRange.IsSet());
  EXPECT_EQ(log.Count(handlerName + ": Passed incorrect Z thresholds, make sure they are bigger than zero and that x "
                                    "is smaller than y."),
            1u);
  SortOrderManager& manager = *SortOrderManager::Instance();
  // 0.1 is closer than the camera's near plane of 0.3. The handler is created all the same but
  // stays unset, so it can be asked for IsSet.
  manager.Init(project.get(), 0.1f, 101);
  EXPECT_FALSE(manager.GetContentHandler()->IsSet());
  EXPECT_EQ(log.Count(managerName + ": The near-clip-plane you tried assigning was outside of the cameras "
                                    "near-clip-plane, make sure it's inside."),
            1u);
  // A valid Init after a refused one works without a Clear in between. No content has been placed
  // yet, so GetFrontZ has no closest instance and answers 0 with a log entry.
  manager.Init(project.get(), 1, 101);
  EXPECT_FLOAT_EQ(SortOrderManager::GetFrontZ(), 0);
  EXPECT_EQ(log.Count(handlerName + ": Tried getting variable, but it was null."), 1u);
  SortOrderManager::RegisterInstance(&Place(MakeBlueprint("Stray", TAG::Platform), 5));
  EXPECT_EQ(log.Count(managerName + ": Tried registering instance with invalid tag."), 1u);
  // Clear drops the handlers, so the update that follows finds none and only logs.
  manager.Clear();
  SortOrderManager::UpdateInstanceLists(false);
  EXPECT_EQ(log.Count(managerName + ": Tried updating instances sortorder but the handler was null."), 1u);
}

}  // namespace
